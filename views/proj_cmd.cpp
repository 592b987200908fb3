// C:NRV_PLANX_PROJ3D2D: the current view plotted through one of the two plotter configurations
// into a temporary plot file, the file's vectors read back into a block, and the block inserted,
// written to a drawing file, or both.
#include "views/proj_tool.h"

#include "core/context.h"
#include "core/dirs.h"
#include "core/hostcmd.h"
#include "core/names.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/rundefs.h"
#include "core/settings.h"
#include "core/tables.h"
#include "core/varstack.h"
#include "drawing/blkins.h"
#include "drawing/dwgstate.h"
#include "drawing/style_guard.h"
#include "drawing/ucs.h"
#include "platform/fs/fs_file.h"

#include <algorithm>

using planx::dirs;

namespace {

// Setting PLOTID doubles as the test for the configuration: a refused name means it cannot be
// used. With alert 0 the refusal stays silent, so that the caller can try another name; both
// selects the message that names the two.
int set_plotter(const char* name, int alert, int both) {
    resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<char*>(name);
    if (ads_setvar("PLOTID", &rb) == RTNORM) return 1;
    if (!alert) return 0;
    if (both) {
        const std::string h = proj_hpgl_name, a = proj_ascii_name;
        show_alert(("Could not set the plotter to\n\"" + h + "\" or \"" + a + "\".\nPlease create a plotter definition\n"
                    "with the name \"" + h + "\" or \"" + a + "\"\nas documented in your PLANX Reference Manual.")
                       .c_str());
    } else {
        show_alert(("Could not set the plotter to\n\"" + std::string(name) + "\".").c_str());
    }
    return 0;
}

// If no unique name can be made, a fixed one in the same directory is used, so the caller always
// gets a path.
std::string temp_name(const char* ext) {
    std::string path;
    if (!temp_file_name(dirs().tmp_dir, path, 1)) path = path_join(dirs().tmp_dir, "_nrv_xxx.tmp");
    fname_set_ext(path, ext);
    return path;
}

// The longer side of the view in drawing units. VIEWSIZE gives only the height; the width follows
// from the pixel proportions: a height of 100 on an 800 by 600 viewport gives about 133.3. A
// viewport taller than wide returns the height.
double view_extent() {
    double h = 1.0;
    getvar_real("VIEWSIZE", &h);
    ads_point screen = {1, 1, 0};
    getvar_point2d("SCREENSIZE", screen);
    const double w = screen[1] != 0.0 ? h * screen[0] / screen[1] : h;
    return w > h ? w : h;
}

int plot_view(proj_tool& t) {
    int plotter_set = 0;
    if (t.ascii) {
        resbuf one{};
        one.restype = RTSHORT;
        one.resval.rint = 1;
        // Whether PLOTTER took the value is remembered, because the answers to PLOT further down
        // depend on it.
        plotter_set = ads_setvar("PLOTTER", &one) == RTNORM;
        if (!set_plotter(proj_ascii_name, 1, 0)) return 0;
    }
    // Clears an older file of this name so that it cannot be taken for the result of this plot.
    planx::fs::remove_file(t.plot_path);
    // With both variables at 0, PLOT asks on the command line, where the list can answer it. They
    // are restored before the result is tested, so that a failed plot does not leave the dialogs
    // switched off.
    var_push_int("CMDDIA", 0);
    var_push_int("FILEDIA", 0);
    ads_printf("%s", "\nCreating Plot of current view ...");
    rb_owner list(t.ascii ? ads_buildlist(RTSTR, "_.PLOT", RTSTR, "_Display", RTSTR, "_File", RTSTR, t.pcp_path.c_str(),
                                          RTSTR, "_Yes", RTSTR, "", RTSTR, "", RTSTR, "", RTSTR, "", RTSTR, "", RTSTR,
                                          "", RTSTR, "", RTSTR, "", RTSTR, "", 0)
                          : ads_buildlist(RTSTR, "_.PLOT", RTSTR, "_Display", RTSTR, "_File", RTSTR,
                                          t.pcp_path.c_str(), RTSTR, "_No", 0));
    // One more answer is hung onto the last node, so that the whole sequence still goes out in a
    // single ads_cmd.
    if (t.ascii && plotter_set) {
        resbuf* last = list.get();
        while (last->rbnext) last = last->rbnext;
        last->rbnext = ads_buildlist(RTSTR, "", 0);
    }
    const int rc = ads_cmd(list.get());
    var_pop("CMDDIA");
    var_pop("FILEDIA");
    if (rc != RTNORM) {
        report_u_error(msg_code::command_failed, "_.PLOT", 0);
        return 0;
    }
    ads_printf("%s", "\nPlot complete.");
    return 1;
}

std::string with_ext(std::string path, const char* ext) {
    // A dot counts as an extension only behind the last separator: C:\A.B\PLAN becomes
    // C:\A.B\PLAN.DXF and the directory stays whole.
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.find_last_of("\\/");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
    return path + "." + ext;
}

// The file a drawing name stands for: NAME.DWG is NAME.DXF beside it.
std::string drawing_file(const std::string& path) {
    std::string ext;
    fname_get_ext(path, ext);
    return name_icmp(ext, "DWG") == 0 ? with_ext(path, "DXF") : path;
}

// The block written to a temporary drawing beside the target, which takes the target's place
// only once it is complete: a failed WBLOCK leaves the old file as it was.
int wblock(const std::string& block, const std::string& target) {
    // The temporary file goes into the target's own directory, so that the final rename does not
    // have to cross drives.
    const std::size_t slash = target.find_last_of("\\/");
    const std::string dir = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    std::string temp;
    if (!temp_file_name(dir, temp, 1)) {
        report_u_error(msg_code::command_failed, "_.WBLOCK", 0);
        return 0;
    }
    // Named quietly: this file is ours alone and never seen.
    const std::size_t cut = temp.find_last_of("\\/");
    // Keeps up to eight characters of the file name: for D:\P\nrv12345.tmp base is 5, the first 13
    // characters remain and the result is D:\P\nrv12345.DWG.
    const std::size_t base = cut == std::string::npos ? 0 : cut + 1;
    temp = temp.substr(0, std::min(temp.size(), base + 8)) + ".DWG";
    // WBLOCK is given the DWG name, but the existence test, the rename and the cleanup all use the
    // DXF name derived from it.
    const std::string written = drawing_file(temp);
    planx::fs::remove_file(written);
    var_push_int("CMDDIA", 0);
    var_push_int("FILEDIA", 0);
    const int rc = ads_command(RTSTR, "_.WBLOCK", RTSTR, temp.c_str(), RTSTR, block.c_str(), RTNONE);
    var_pop("CMDDIA");
    var_pop("FILEDIA");
    const std::string final_file = drawing_file(target);
    // The tests run left to right, so the old target is touched only after the command has
    // succeeded and its output exists.
    if (rc != RTNORM || !planx::fs::exists(written) ||
        (planx::fs::exists(final_file) && !planx::fs::remove_file(final_file)) ||
        !planx::fs::rename(written, final_file)) {
        planx::fs::remove_file(written);
        report_u_error(msg_code::command_failed, "_.WBLOCK", 0);
        return 0;
    }
    return 1;
}

int insert_block(proj_tool& t, const std::string& block) {
    ent_insert rec;
    ent_init_insert(rec);
    ent_set_text(rec.block, block.c_str());
    // Angle zero of the current UCS expressed in world terms, so that the block lies along the
    // user's X axis.
    rec.rotation = ucs_angle_to_wcs(0.0);
    // Location 0 means the space the command was started in; 1 is tiled model space, 2 a floating
    // model viewport, 3 paper space.
    const int location = t.location == 0 ? t.space_kind : t.location;
    int tilemode = 1, cvport = 1;
    getvar_int("TILEMODE", &tilemode);
    double s = 1.0;
    bool scaled = true;
    if (location == 1) {
        if (tilemode != 1) setvar_int("TILEMODE", 1);
        s = t.tm1_scale;
    } else if (location == 2 || location == 3) {
        if (tilemode != 0) setvar_int("TILEMODE", 0);
        // Read after TILEMODE may have changed, since the switch can alter the current viewport.
        // CVPORT 1 is paper space, so the test below switches only when the wanted space is not
        // the current one: location 2 with CVPORT 1 runs MSPACE, location 3 with CVPORT 1 runs
        // nothing.
        getvar_int("CVPORT", &cvport);
        const char* space = location == 2 ? "_.MSPACE" : "_.PSPACE";
        if ((location == 2) == (cvport == 1) && host_cmd_texts({space}) != RTNORM) {
            report_u_error(msg_code::command_failed, space, 0);
            return 0;
        }
        s = location == 2 ? t.tm0_ms_scale : t.tm0_ps_scale;
    } else {
        scaled = false;
    }
    // The scales are divisors: 48 inserts the block at 1/48. Zero is left out to avoid the
    // division.
    if (scaled && s != 0.0) rec.xscale = rec.yscale = rec.zscale = 1.0 / s;
    ads_graphscr();
    return blk_insert(nullptr, rec, BLKINS_DRAG, nullptr, nullptr, nullptr) == 1 ? 1 : 0;
}

// Only a drawing file wanted: the block made for it goes again with the command's UNDO group.
int deliver(proj_tool& t, const std::string& block, int& group_open) {
    if (t.create_dwg) {
        const int written = wblock(block, t.dwg_name);
        if (!t.create_insert) {
            // The group has to be closed first, so that UNDO 1 takes it back as one step. Clearing
            // group_open keeps cmd_proj3d2d from closing it again. This also runs when the file
            // could not be written, so the temporary block does not stay behind.
            undo_mark(1);
            group_open = 0;
            if (host_cmd_texts({"_.UNDO", "1"}) != RTNORM) {
                report_u_error(msg_code::command_failed, "_.UNDO", 0);
                return 0;
            }
            return written;
        }
    }
    return t.create_insert ? insert_block(t, block) : 1;
}

// 1 when UNDO keeps every step, so that a group can be taken back whole.
bool undo_complete() {
    // Bit 1 means UNDO is on, bit 2 that it keeps only one command: 1 and 5 pass, 0 and 3 do not.
    int undoctl = 0;
    getvar_int("UNDOCTL", &undoctl);
    return (undoctl & 1) && !(undoctl & 2);
}

// Each step needs the one before it, and a failure simply returns: closing the undo group and
// removing the temporary files is left to cmd_proj3d2d. The choices are saved right after the
// dialog, so they outlast a failed plot.
void run(proj_tool& t, int& group_open) {
    proj_defaults_read(t);
    if (!proj_dialog(t)) return;
    std::string path;
    if (dfl_write_path(proj_dfl_id, path)) proj_defaults_write(t, path);
    if (t.create_dwg && !t.create_insert && !undo_complete()) {
        show_alert("A drawing file alone is made through a temporary block\nthat UNDO takes back: turn UNDO on "
                   "fully\n(UNDO All) or create a block insert too.");
        return;
    }
    // Replaces the placeholder 1.0 from proj_init, and must happen before the record goes to
    // pcp_write and plot_read_vectors.
    t.drawing_units = view_extent();
    if (!pcp_write(t)) return;
    if (!plot_view(t)) return;
    std::string block;
    if (!plot_read_vectors(t, block)) return;
    deliver(t, block, group_open);
}

}  // namespace

// Returns 1 for tiled model space, 2 for a floating viewport and 3 for paper space. TILEMODE is
// tested first because CVPORT 1 stands for paper space only when TILEMODE is 0.
int proj_space_kind() {
    int tilemode = 1, cvport = 2;
    getvar_int("TILEMODE", &tilemode);
    if (tilemode == 1) return 1;
    getvar_int("CVPORT", &cvport);
    return cvport == 1 ? 3 : 2;
}

// Needs t.ascii already set, as the plot area depends on it.
void proj_init(proj_tool& t) {
    t.plot_path = temp_name("PLT");
    t.pcp_path = temp_name("pcp");
    const double area = t.ascii ? 65.0 : 35.0;
    t.size[0] = t.size[1] = area;
    t.plotted_inches = area;
    t.drawing_units = 1.0;
    t.scale_box.key = "edit1";
    t.scale_box.label = "insert scale";
    t.scale_box.value = 1.0;
    t.scale_box.units = -1;
    t.scale_box.flags = EB_POSITIVE;
    t.space_kind = proj_space_kind();
    double s = 1.0;
    dwg_scale(&s);
    if (s == 0.0) s = 1.0;
    // insert_block divides by these values. With a drawing scale of 48, a block made in paper
    // space gets 1/48 for model space and is enlarged 48 times there; one made in model space gets
    // 48 for paper space and is shrunk to 1/48.
    if (t.space_kind == 3) {
        t.tm1_scale = t.tm0_ms_scale = 1.0 / s;
        t.tm0_ps_scale = 1.0;
    } else {
        t.tm1_scale = t.tm0_ms_scale = 1.0;
        t.tm0_ps_scale = s;
    }
}

int cmd_proj3d2d() {
    cmd_entry(CMD_NO_UNDO | CMD_NO_MLSTATUS);
    {
        proj_tool t;
        work_scope hang(t);
        int plotter = 0;
        getvar_int("PLOTTER", &plotter);
        // Puts back the plotter number read above, before PLOTID or plot_view could change it;
        // each exit below has to call this ahead of cmd_exit.
        auto finish = [&] {
            setvar_int("PLOTTER", plotter);
            hang.end();
        };
        // The first name is tried silently, and only when the second fails too does the user see a
        // message, naming both.
        if (set_plotter(proj_hpgl_name, 0, 0)) {
            t.ascii = 0;
        } else if (set_plotter(proj_ascii_name, 1, 1)) {
            t.ascii = 1;
        } else {
            finish();
            cmd_exit();
            return RSRSLT;
        }
        proj_init(t);
        if (!dcl_load("proj2d.dcl", &t.dcl_id)) {
            finish();
            cmd_exit();
            return RSRSLT;
        }
        if (!no_paper_space(0) && !viewport_check(-1, "\nChange to viewport and RETURN to project: ", 1)) {
            // The dialog file is loaded from here on, so this exit has to unload it as well.
            ads_unload_dialog(t.dcl_id);
            finish();
            cmd_exit();
            return RSRSLT;
        }
        int group_open = undo_mark(0);
        run(t, group_open);
        // deliver may have closed the group already and set group_open to 0.
        if (group_open) undo_mark(1);
        ads_unload_dialog(t.dcl_id);
        planx::fs::remove_file(t.plot_path);
        planx::fs::remove_file(t.pcp_path);
        finish();
    }
    cmd_exit();
    return RSRSLT;
}
