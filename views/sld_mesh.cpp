// The SLDSHOWS record: one hidden 3D polyline on the control layer whose vertices carry the
// shows, read through the handle remembered for the drawing or, when that is stale, gathered
// from every such record (merged drawings bring theirs), renamed where names collide and
// written again as one.
#include "views/sld_show.h"

#include "app/ctrlmesh.h"
#include "core/context.h"
#include "core/owned.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "drawing/layer.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/xtag.h"
#include "views/mat_state.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

using planx::settings;

namespace {

// In the record's extended data each of these tags stands just before the text it marks: tag_kind
// before sldshow_kind, tag_drawing before the drawing's name.
constexpr int tag_kind = 12000;
constexpr int tag_drawing = 10003;

void spy(const std::string& text) {
    if (settings().spy) ads_printf("%s", text.c_str());
}

bool is_polyline(const ads_name e) {
    char type[32] = {0};
    return ent_get_type(e, type) && std::string(type) == "POLYLINE";
}

// The polyline and its vertices share this header, so the whole record lies on the control layer.
void control_header(ent_header& h) {
    ent_set_text(h.layer, control_layer_name);
    ent_set_text(h.ltype, "BYLAYER");
    h.color = 1;
}

// Takes the data chain by value, so it is freed on return whether or not the vertex was made; the
// vertex record only borrows it. A null chain makes a plain vertex. Flag 32 marks a vertex of a 3D
// polyline.
bool make_vertex(rb_ptr xdata) {
    ent_vertex v;
    ent_init_vertex(v);
    control_header(v.h);
    v.flags = 32;
    v.xdata = xdata.get();
    const int ok = entmake_vertex(v, ENT_MAKE, COORD_STORED, nullptr);
    return ok != 0;
}

// Drops the remembered handle, so that the next load searches the drawing for records and the next
// save finds no old one to delete.
void forget() {
    sldshow_handle.handle.clear();
    sldshow_handle.valid = 0;
}

}  // namespace

// A name that is free comes back as it is, whatever its length. A taken one is cut or padded to 8
// characters and its end overwritten by the counter: "walkthrough" becomes "walkthr1", and
// "tour___9", if taken as well, becomes "tour__10". Each try starts from the last candidate, so a
// longer number simply covers more of the end.
std::string sldshow_unique_name(const nlist* list, const std::string& name, resbuf** xdata) {
    std::string candidate = name;
    for (int counter = 1; nlist_find_str(const_cast<nlist*>(list), candidate.c_str(), 1); ++counter) {
        std::string padded = candidate;
        padded.resize(8, '_');
        const std::string number = std::to_string(counter);
        padded.replace(padded.size() - std::min(number.size(), padded.size()), std::string::npos,
                       number.substr(number.size() > 8 ? number.size() - 8 : 0));
        candidate = padded;
    }
    if (candidate != name) {
        show_alert(("A duplicate slide show \"" + name + "\" was encountered.\nThe duplicate will be renamed to \"" +
                    candidate + "\".")
                       .c_str());
        // The name inside the data must follow the new one, because sldshow_read_vertices and
        // sldshow_from_xdata take the name from there.
        if (xdata) xtag_set_string(xdata, SLD_NAME, candidate.c_str(), nullptr);
    }
    return candidate;
}

// Walks the entities that follow the polyline in the drawing, which are its vertices, and stops at
// the first one that cannot be read as such.
void sldshow_read_vertices(const ads_name mesh, nlist** list) {
    ads_name e;
    // The walk overwrites its entity name at each step, so it runs on a copy and the caller's name
    // stays usable, as the merge needs for deleting the record.
    ads_name_set(mesh, e);
    while (ads_entnext(e, e) == RTNORM) {
        ent_vertex v;
        ent_init_vertex(v);
        int found = 0;
        if (!ent_read_vertex(e, v, COORD_STORED, xtag_default_app, &found, nullptr) || !found) break;
        // Owns the chain from here on: it is freed when the vertex is passed over, and goes to the
        // list node through release() when a show is found.
        rb_ptr x{v.xdata};
        std::string name;
        if (!x || !xtag_get_string(x.get(), SLD_NAME, name, 0)) continue;  // the safety vertices
        // The list may already hold shows from records read earlier. The first show to arrive
        // keeps its name and the later one is renamed.
        name = sldshow_unique_name(*list, name, slot_of(x));
        nlist_insert(list, nlist_new(name.c_str(), nullptr, nullptr, 0, 0, 0.0, nullptr, x.release()), NLIST_STR1_UP);
    }
}

void sldshow_load_mesh(nlist** list) {
    // The old nodes are held until the function returns, while the caller's list starts empty.
    const nlist_ptr previous{std::exchange(*list, nullptr)};  // the list is read anew
    ads_name e;
    // The handle counts only if it leads to an entity that still exists and is a polyline; a
    // handle can still resolve after its entity was erased. When any test fails, the records are
    // searched for instead.
    if (sldshow_handle.valid && !sldshow_handle.handle.empty() &&
        ads_handent(sldshow_handle.handle.c_str(), e) == RTNORM && ent_exists(e) && is_polyline(e)) {
        spy("\nSPY: Using polymesh handle \"" + sldshow_handle.handle + "\" ...");
        sldshow_read_vertices(e, list);
        return;
    }
    spy("\nSPY: Stale polymesh handle \"" + sldshow_handle.handle + "\" ...");
    nlist_ptr own, other;
    int own_count = 0, other_count = 0;
    if (!find_control_meshes(sldshow_kind, nullptr, slot_of(own), slot_of(other), &own_count, &other_count)) {
        if (settings().spy || settings().verbose) ads_printf("%s", "\nNo Slide Shows found ... ");
        forget();
        return;
    }
    spy("\nSPY: Found " + std::to_string(own_count) + " polymesh(es) with current drawing name.");
    spy("\nSPY: Found " + std::to_string(other_count) + " polymesh(es) with other drawing names.");
    if (settings().spy || settings().verbose) ads_printf("%s", "\nResolving Slide Show polymesh ... ");
    control_layer_unlocked unlocked;
    // The merge: this drawing's records first, each read and then deleted.
    for (nlist* group : {own.get(), other.get()})
        for (nlist* m = group; m; m = m->NEXT) {
            spy("\nSPY: Resolving a polymesh from drawing \"" + std::string(m->STR1 ? m->STR1 : "???") + "\" ...");
            if (!is_polyline(m->ENAME)) continue;
            // Reading comes before deleting because the vertices go with their polyline. As this
            // drawing's own records are read first, their shows keep their names when another
            // drawing's collide with them.
            sldshow_read_vertices(m->ENAME, list);
            ads_entdel(m->ENAME);
        }
    // The records read above are deleted, so the handle is cleared before saving and
    // sldshow_save_mesh does not look for an old record to replace.
    forget();
    // Saving takes over the list it is given and empties its data, so it gets a copy and the
    // caller keeps the list. If no show was read, no new record is written.
    if (*list) sldshow_save_mesh(nlist_copy(*list));
}

void sldshow_save_mesh(nlist* list) {
    // The list belongs to this function from here, so it is freed on the early returns as well.
    const nlist_ptr shows{list};
    spy("\nSPY: Saving Slide Show polymesh ... ");
    // The old record goes from the control layer, which is locked again if it was.
    control_layer_unlocked unlocked;
    std::string me;
    drawing_name(me, 0);
    ent_polyline p;
    ent_init_polyline(p);
    control_header(p.h);
    p.h.invisible = 1;
    p.vertices_follow = 1;
    p.flags = 8;
    // Group 1001 names the application and has to come first; the 1070 and 1000 groups after it
    // belong to it. The chain is owned here and only lent to the polyline.
    const rb_ptr mesh_xdata{ads_buildlist(1001, xtag_default_app, 1070, tag_kind, 1000, sldshow_kind, 1070,
                                          tag_drawing, 1000, me.c_str(), 0)};
    p.xdata = mesh_xdata.get();
    // The application is registered first because AutoCAD refuses extended data under a name it
    // does not know.
    const int ok = reg_app(xtag_default_app) && entmake_polyline(p, ENT_MAKE, COORD_STORED);
    if (!ok) {
        ads_printf("%s", "\nU_ERROR: Could not save the Slide Shows polymesh!");
        return;
    }
    // Two vertices without data keep the polyline whole even when the list is empty or a show's
    // own vertex fails.
    for (int i = 0; i < 2; ++i)
        if (!make_vertex(nullptr)) {
            report_u_error(msg_code::safety_vertex, nullptr, 0);
            return;
        }
    // Each chain is taken out of its node before make_vertex frees it, so the list does not free
    // it again.
    for (nlist* n = shows.get(); n; n = n->NEXT)
        make_vertex(rb_ptr{std::exchange(n->RB, nullptr)});  // a failing show does not stop the others
    ent_seqend s;
    ent_init_seqend(s);
    // The new polyline is complete only once its end is made. The old record is deleted after
    // that, so a failure up to here leaves the old one and its handle in place.
    if (!entmake_seqend(s, ENT_MAKE, 0, &p.h)) return;
    ads_name old;
    // The existence test matters: ads_entdel on an entity that is already erased would bring it
    // back.
    if (!sldshow_handle.handle.empty() && ads_handent(sldshow_handle.handle.c_str(), old) == RTNORM && ent_exists(old))
        ads_entdel(old);
    std::string handle;
    if (ent_handle(nullptr, handle)) {
        sldshow_handle.handle = handle;
        sldshow_handle.valid = 1;
    } else {
        show_alert("ERROR: Could not retrieve the Slide Show polymesh to set its handle.");
        // With valid at 0 the next load ignores the handle text and searches the drawing for the
        // record.
        sldshow_handle.valid = 0;
    }
}
