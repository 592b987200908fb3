#include "app/dwginfo.h"

#include "app/brand.h"
#include "app/ctrlmesh.h"
#include "app/dwginfo_rec.h"
#include "core/context.h"
#include "core/dwginfo_sections.h"
#include "core/hostcmd.h"
#include "core/owned.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/layer.h"
#include "drawing/xtag.h"

#include <string>

using planx::settings;

namespace {

constexpr const char* kind_text = "PLANXVARS";
constexpr const char* save_failed = "Could not save PLANX variables in drawing.";

void print(const std::string& text) { ads_printf("%s", text.c_str()); }
bool talkative() { return settings().spy || settings().verbose; }

// The record to load: the first of this drawing's own, else the first of another drawing's.
// 0 when the drawing holds none.
int choose_record(ads_name chosen) {
    nlist_ptr own, other;
    int own_count = 0, other_count = 0;
    if (!find_control_meshes(kind_text, xtag_default_app, slot_of(own), slot_of(other), &own_count, &other_count))
        return 0;
    const nlist* pick = own ? own.get() : other.get();
    ads_name_set(pick->ENAME, chosen);
    bool single = own_count + other_count == 1;
    if (settings().spy && !single) {
        print("\nSPY: Found " + std::to_string(own_count) + " polymesh(s) with current drawing name.");
        print("\nSPY: Found " + std::to_string(other_count) + " polymesh(s) with other drawing names.");
        print("\nSPY: Using first PLANXVARS polymesh from drawing \"" + std::string(pick->STR1 ? pick->STR1 : "") +
              "\" ... ");
    }
    return 1;
}

// The file name of a path without directory and extension, upper case.
std::string file_base(std::string path) {
    path_normalize(path);
    std::string dir, name;
    path_split(path, dir, name);
    return fname_strip_ext(name);
}

// The name the record is branded with, and whether the drawing's other records follow it.
void brand_target(int saving, const std::string& command, const std::string& current, std::string& name,
                  int& rebrand) {
    name = current;
    rebrand = 0;
    if (!saving) return;
    std::string savename;
    getvar_str("savename", savename);
    if (savename.empty()) {
        if (command == "SAVEAS") {
            print("\nWARNING: An AutoCAD bug prevents recording the correct drawing name");
            print("\nfor PLANX style definitions. Do not merge this drawing with another");
            print("\nwithout first running the command \"NRV_PLANX_BRAND\" and then");
            print("\nsaving the drawing again with QSAVE.\n");
        }
        return;
    }
    std::string savefile;
    getvar_str("savefile", savefile);
    std::string new_name = file_base(savename);
    if (new_name != file_base(savefile)) {
        name = new_name;
        rebrand = 1;
    }
}

// The POLYLINE with its two vertices and the SEQEND; the POLYLINE's name goes to made. 1, or 0
// with nothing left in the drawing.
int make_record(resbuf* xdata, ads_name made) {
    ent_polyline pl;
    ent_init_polyline(pl);
    ent_set_text(pl.h.layer, control_layer_name);
    pl.h.invisible = 1;
    pl.vertices_follow = 1;
    pl.flags = 8;
    pl.xdata = xdata;
    int ok = entmake_polyline(pl, ENT_MAKE, COORD_WCS);
    pl.xdata = nullptr;
    for (int i = 0; ok && i < 2; ++i) {
        ent_vertex v;
        ent_init_vertex(v);
        ent_copy_header(v.h, pl.h, 0, 0);
        v.flags = VTX_3DPOLY;
        ok = entmake_vertex(v, ENT_MAKE, COORD_WCS, nullptr);
    }
    if (ok) {
        ent_seqend s;
        ent_init_seqend(s);
        ok = entmake_seqend(s, ENT_MAKE, COORD_WCS, &pl.h);
    }
    if (!ok) {
        // A complex entity left open would swallow what is made next.
        entmake_cancel();
        return 0;
    }
    return ads_entlast(made) == RTNORM ? 1 : 0;
}

// Whether two extended-data chains hold the same values (the application's head aside).
bool same_values(const resbuf* a, const resbuf* b) {
    auto past_head = [](const resbuf* r) {
        while (r != nullptr && (r->restype == -3 || r->restype == 1001)) r = r->rbnext;
        return r;
    };
    a = past_head(a);
    b = past_head(b);
    for (; a != nullptr && b != nullptr; a = a->rbnext, b = b->rbnext) {
        if (a->restype != b->restype) return false;
        int t = a->restype;
        if ((t >= 1000 && t <= 1009) || t == RTSTR) {
            if (!a->resval.rstring || !b->resval.rstring) {
                if (a->resval.rstring != b->resval.rstring) return false;
            } else if (std::string(a->resval.rstring) != b->resval.rstring) {
                return false;
            }
        } else if ((t >= 1010 && t <= 1039) || t == RTPOINT || t == RT3DPOINT) {
            for (int i = 0; i < 3; ++i)
                if (a->resval.rpoint[i] != b->resval.rpoint[i]) return false;
        } else if ((t >= 1040 && t <= 1059) || t == RTREAL) {
            if (a->resval.rreal != b->resval.rreal) return false;
        } else if (t == 1071 || t == RTLONG) {
            if (a->resval.rlong != b->resval.rlong) return false;
        } else if (a->resval.rint != b->resval.rint) {
            return false;
        }
    }
    return a == nullptr && b == nullptr;
}

// Whether the drawing holds one record, its own, with what would be written now: then it stays,
// and so do its handles, so that a drawing saved again unchanged is the same file.
bool record_unchanged(const resbuf* wanted) {
    nlist_ptr own, other;
    int own_count = 0, other_count = 0;
    bool found =
        find_control_meshes(kind_text, xtag_default_app, slot_of(own), slot_of(other), &own_count, &other_count);
    ads_name e = {0, 0};
    bool single = found && own_count == 1 && other_count == 0;
    if (single) ads_name_set(own->ENAME, e);
    if (!single) return false;
    owned_rec<ent_polyline, ent_init_polyline> pl;
    if (!ent_read_polyline(e, pl.r, COORD_STORED, xtag_default_app, nullptr)) return false;
    return same_values(pl.r.xdata, wanted);
}

}  // namespace

void dwg_info_load() {
    dwg_info_reset();
    control_layer_state(control_layer_name, CTRL_LAYER_QUIET_LOCK);
    if (!settings().save_in_dwg) {
        if (talkative()) print("\nSkipping search for previous PLANX drawing info ...");
        return;
    }
    if (talkative()) print("\nRetrieving previous PLANX drawing info ...");
    ads_name chosen;
    if (!choose_record(chosen)) {
        if (talkative()) print("\nNo PLANX drawing info found, using defaults ...");
        return;
    }
    owned_rec<ent_polyline, ent_init_polyline> pl;
    if (!ent_read_polyline(chosen, pl.r, COORD_STORED, xtag_default_app, nullptr)) return;
    dwg_info_apply(pl.r.xdata);
    dwg_info_sections_loaded();
    if (talkative()) multilevel_status(1);
    metric_from_unit(settings().baseunit, &settings().metric);
    tolerances_update();
}

void dwg_info_save(int saving) {
    std::string command;
    getvar_str("cmdnames", command);
    if (command == "CONFIG") return;
    if (!settings().save_in_dwg) {
        if (talkative()) print("\nSkipping save of PLANX drawing info ...");
        return;
    }
    if (settings().spy) print("\nSPY: Saving PLANX drawing info ...");
    if (!reg_app(xtag_default_app)) return;

    std::string current, name;
    int rebrand = 0;
    drawing_name(current, 0);
    brand_target(saving, command, current, name, rebrand);

    int ok = 0;
    ads_name made;
    {
        rb_ptr xdata(dwg_info_xdata(name.c_str()));
        if (!rebrand && record_unchanged(xdata.get())) return;
        // The new record comes first, so that a failed write leaves the old one in place.
        if (!control_layer_state(control_layer_name, CTRL_LAYER_UNLOCK)) return;
        ok = make_record(xdata.get(), made);
    }
    // The style records follow a new name whether or not the record could be written; the old
    // records go only once the new one is there.
    if (ok || rebrand) brand_meshes(current.c_str(), name.c_str(), rebrand, ok, ok ? made : nullptr);
    control_layer_state(control_layer_name, CTRL_LAYER_LOCK);
    if (!ok) {
        show_alert(save_failed);
        return;
    }
    host_cmd(nullptr);
    host_cmd(nullptr);
}
