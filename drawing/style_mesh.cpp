/*
 * Loads the styles of a kind from its mesh, an invisible polyline whose vertices each carry one
 * style as extended data, and writes them back the same way. Loading tries the remembered handle
 * first and otherwise searches the control layer; exactly one mesh is accepted there, and several
 * send the user to the merge command. Reading fills the record's store, from which style_apply
 * decodes a single style. Writing builds a complete new mesh before the old one is erased, then
 * remembers the new handle.
 */
#include "drawing/style_mesh.h"

#include "core/context.h"
#include "core/hostcmd.h"
#include "core/names.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/layer.h"
#include "drawing/owned_rec.h"
#include "drawing/style_blocks.h"
#include "drawing/style_guard.h"
#include "drawing/style_msg.h"
#include "drawing/style_ops.h"
#include "drawing/style_ref.h"
#include "drawing/xtag.h"

#include <string>

using planx::settings;

namespace {

constexpr const char* app = xtag_default_app;

using pline_rec = owned_rec<ent_polyline, ent_init_polyline>;

// 1 when the entity reads as a POLYLINE whose tag 12000 is the kind's mesh name.
int read_mesh_pline(const ads_name e, int code, pline_rec& p) {
    int found = 0;
    // found is tested as well as the return value, since the mesh is accepted only when both are
    // set.
    if (!ent_exists(e) || !ent_read_polyline(e, p.r, COORD_STORED, "", &found) || !found) return 0;
    std::string kind;
    return xtag_get_string(p.r.xdata, STYLE_TAG_KIND, kind, 0) && kind == style_mesh_kind_name(code);
}

// The kind's remembered mesh when its handle still names one.
int remembered_mesh(int code, ads_name out) {
    char handle[style_handle_max + 1] = "";
    int loaded = 0;
    style_mesh_handle_get(code, handle, &loaded);
    // The handle counts only if it is marked loaded, is not empty and still resolves; the entity
    // is then checked as well, so a handle naming something else is rejected.
    if (!loaded || handle[0] == '\0' || ads_handent(handle, out) != RTNORM) return 0;
    pline_rec p;
    return read_mesh_pline(out, code, p);
}

}  // namespace

int style_load(style_work& rec) { return style_load_kind(rec, 1); }

int style_load_existing(style_work& rec) { return style_load_kind(rec, 0); }

int style_load_kind(style_work& rec, int make_standard) {
    const style_kind& kind = rec.kind;
    rec.styles.clear();
    var_push_int("HIGHLIGHT", 0);
    ads_name previous{0, 0};
    int none = 1;
    // The user's previous selection is fetched before reading, because the search for meshes makes
    // a selection of its own. On failure none is forced to 1, so the set is neither selected again
    // nor freed below.
    if (!ss_get("_P", nullptr, nullptr, nullptr, previous, 1, &none)) none = 1;
    int ok = style_read_kind(rec);
    if (!none) {
        // Selecting the set again keeps it as the host's previous set.
        const rb_ptr request{ads_buildlist(RTSTR, "_.SELECT", RTPICKS, previous, RTSTR, "", 0)};
        host_cmd(request.get());
        ss_free(previous);
    }
    // Popped before the result is tested, so the variable is restored on the failure path too.
    var_pop("HIGHLIGHT");
    if (!ok) return 0;
    if (make_standard) style_ensure_standard(rec);
    char handle[style_handle_max + 1] = "";
    style_mesh_handle_get(kind.code, handle, nullptr);
    // Marks whatever handle is stored as loaded. If it is empty, remembered_mesh still refuses it
    // and the next load searches again.
    style_mesh_handle_set(kind.code, handle, 1);
    return 1;
}

int style_read_kind(style_work& rec) {
    const style_kind& kind = rec.kind;
    ads_name mesh;
    if (remembered_mesh(kind.code, mesh)) {
        if (settings().spy) ads_printf("\nSPY: Using polymesh handle ...");
        // remembered_mesh drops the record it read for its check, so the mesh is read again here
        // to get at its vertices.
        pline_rec p;
        if (read_mesh_pline(mesh, kind.code, p)) style_read_mesh(p.r, rec);
        return 1;
    }
    if (settings().spy) ads_printf("\nSPY: Stale polymesh handle ...");
    nlist_ptr current;
    nlist_ptr other;
    int ncur = 0, nother = 0;
    if (!style_find_meshes(kind, slot_of(current), slot_of(other), &ncur, &nother)) {
        if (settings().spy || settings().verbose) ads_printf("\nNo %s styles found ... ", kind.display_name.c_str());
        style_mesh_handle_set(kind.code, "", 0);
        // A drawing without styles is a success, which lets style_load_kind go on and create
        // "standard".
        return 1;
    }
    if (settings().spy) {
        ads_printf("\nSPY: Found %d polymesh(s) with current drawing name.", ncur);
        ads_printf("\nSPY: Found %d polymesh(s) with other drawing names.", nother);
    }
    int result = 1;
    // With a total of 1, one of the two lists is empty, and reading that one does nothing.
    if (ncur + nother == 1) {
        ads_printf("\nRetrieving %s styles ... ", kind.display_name.c_str());
        style_read_meshes(current.get(), rec);
        style_read_meshes(other.get(), rec);
        if (style_kind_has_blocks(kind.code)) {
            ads_printf("\nResolving %s block references ...", kind.display_name.c_str());
            style_index_blocks(rec);
        }
        const nlist* kept = current ? current.get() : other.get();
        std::string handle;
        if (ent_handle(kept->ENAME, handle)) style_mesh_handle_set(kind.code, handle.c_str(), 1);
        style_update_block_lists(rec);
    } else {
        show_alert(
            "WARNING: Multiple Style polymeshes were encountered.\nThis is most likely the result of merging two "
            "drawings.\nRun the \"Style Merge\" command to update style information properly.");
        // No styles are read in this case, and style_load_kind returns 0 before it would create
        // "standard".
        result = 0;
    }
    return result;
}

int style_find_meshes(const style_kind& kind, nlist** current, nlist** other, int* current_count,
                      int* other_count) {
    *current_count = *other_count = 0;
    // Limits the search to polylines on the control layer that carry this application's extended
    // data; the kind is checked for each entity below.
    rb_owner filter(ads_buildlist(RTDXF0, "POLYLINE", 8, style_control_layer, -3, 1001, app, 0));
    ss_owner set;
    int none = 1;
    if (!ss_get("_X", nullptr, nullptr, filter.get(), set.ss, 1, &none) || none) return 0;
    std::string this_drawing;
    drawing_name(this_drawing, 0);
    int32_t n = 0;
    ss_length(set.ss, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(set.ss, i, e) != RTNORM) continue;
        resbuf* whole = nullptr;
        resbuf* xdata = nullptr;
        if (!xdata_entget(e, app, &whole, &xdata)) continue;
        // Frees the entity's data on every way out of this pass, including the continue below.
        rb_owner own(whole);
        std::string kind_name;
        if (!xtag_get_string(xdata, STYLE_TAG_KIND, kind_name, 1) || kind_name != style_mesh_kind_name(kind.code))
            continue;
        // A mesh without a drawing name keeps this placeholder and so normally lands in the other
        // list.
        std::string dwg = "???";
        xtag_get_string(xdata, STYLE_TAG_DWGNAME, dwg, 1);
        nlist* node = nlist_new(dwg.c_str(), nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr);
        ads_name_set(e, node->ENAME);
        // Case is ignored: a mesh saved in "PLAN" belongs to the current drawing "plan".
        bool mine = name_icmp(dwg, this_drawing) == 0;
        // Appending keeps the order of the selection set, so the head of a list is the first mesh
        // found, the one the merge prefers to keep.
        nlist_insert(mine ? current : other, node, NLIST_LAST);
        ++*(mine ? current_count : other_count);
    }
    return *current_count + *other_count > 0;
}

void style_read_meshes(const nlist* meshes, style_work& rec) {
    for (const nlist* m = meshes; m; m = m->NEXT) {
        pline_rec p;
        int found = 0;
        if (ent_read_polyline(m->ENAME, p.r, COORD_STORED, "", &found) && found) style_read_mesh(p.r, rec);
    }
}

void style_read_mesh(const ent_polyline& pline, style_work& rec) {
    const style_kind& kind = rec.kind;
    if (!pline.vertices_follow) return;
    ads_name cur;
    ads_name_set(pline.h.ename, cur);
    ads_name next;
    // Walks the entities after the polyline; the first one that does not read as a vertex, such as
    // the closing SEQEND, ends the loop.
    while (ads_entnext(cur, next) == RTNORM) {
        ent_vertex v;
        ent_init_vertex(v);
        int found = 0;
        const int read = ent_read_vertex(next, v, COORD_STORED, "", &found, pline.extrusion);
        // Takes the chain over at once, so the break and continue paths below free it.
        rb_ptr data(v.xdata);
        if (!read || !found) break;
        // Must come before the continue statements, or the loop would read the same vertex
        // forever.
        ads_name_set(next, cur);
        std::string name;
        // The safety vertex carries no style.
        if (!data || !xtag_get_string(data.get(), STYLE_TAG_NAME, name, 0)) continue;
        if (style_entry* loaded = rec.styles.find(name)) {
            style_message(-3018, kind.display_name.c_str(), name.c_str(), 0);
            // The style read first stays and the duplicate's data is freed; the mark makes the
            // merge treat the kept style as changed.
            loaded->changed = true;
            continue;
        }
        style_entry entry(name, rb_ptr(data.release()));
        // Reads from entry.xdata because data has already given up the chain.
        if (style_kind_has_blocks(kind.code)) entry.blocks = style_get_blocks(entry.xdata.get(), kind);
        rec.styles.insert(std::move(entry));
    }
}

// name is both input and result: an empty, varying or unknown name comes back as "standard". The
// result is 0 only if that style is missing too.
int style_apply(std::string& name, style_work& rec) {
    if (name.empty() || name == "*VARIES*" || name == "VARIES") name = "standard";
    style_entry* node = rec.styles.find(name);
    if (!node) {
        name = "standard";
        node = rec.styles.find(name);
        if (!node) return 0;
    }
    style_op_decode(rec, node->xdata.get());
    // The third style in the store gives "2".
    rec.kind.list_pos = std::to_string(rec.styles.position(node));
    return 1;
}

void style_ensure_standard(style_work& rec) {
    if (rec.styles.find("standard")) {
        rec.styles.standard_created = 0;
        return;
    }
    rec.styles.standard_created = 1;
    // The reference stays valid while the record is reset and encoded, because list entries do not
    // move.
    style_entry& node = rec.styles.insert(style_entry("standard"));
    style_op_reset(rec);
    resbuf* xdata = nullptr;
    style_op_encode(rec, "standard", &xdata, nullptr);
    node.xdata.reset(xdata);
}

// Writes the polyline, a safety vertex, one vertex per style and the closing SEQEND, in that
// order. A failure that returns 0 happens before the old mesh and its handle are touched. With
// keep_all set, one style that cannot be written cancels the whole mesh; otherwise that style is
// reported and left out.
int style_mesh_write(style_work& rec, int keep_all) {
    const style_kind& kind = rec.kind;
    const char* display = kind.display_name.c_str();
    if (!reg_app(app)) {
        style_message(-3013, display, nullptr, 0);
        return 0;
    }
    std::string dwg;
    drawing_name(dwg, 0);
    pline_rec p;
    ent_polyline& pl = p.r;
    ent_set_text(pl.h.layer, style_control_layer);
    pl.h.invisible = 1;
    pl.h.color = 1;
    pl.flags = 8;
    pl.vertices_follow = 1;
    xtag_set_string(&pl.xdata, STYLE_TAG_KIND, style_mesh_kind_name(kind.code), app);
    xtag_set_string(&pl.xdata, STYLE_TAG_DWGNAME, dwg.c_str(), app);
    if (!entmake_polyline(pl, ENT_MAKE, COORD_STORED)) {
        entmake_cancel();
        style_message(-3013, display, nullptr, 0);
        return 0;
    }
    ent_vertex v;
    ent_init_vertex(v);
    ent_copy_header(v.h, pl.h, 0, 0);
    v.h.invisible = pl.h.invisible;
    v.flags = VTX_3DPOLY;
    // This vertex has no extended data yet, which is how style_read_mesh recognises and skips it.
    if (!entmake_vertex(v, ENT_MAKE, COORD_STORED, pl.extrusion)) {
        entmake_cancel();
        report_u_error(msg_code::safety_vertex, nullptr, 0);
        return 0;
    }
    if (settings().spy) style_message(-3015, display, nullptr, 0);
    for (style_entry& s : rec.styles) {
        if (settings().spy) style_message(-3016, display, s.name.c_str(), 0);
        if (style_kind_has_blocks(kind.code)) {
            // The chain is released for the call because attaching blocks may replace its head;
            // the entry then takes back whatever pointer results.
            resbuf* xdata = s.xdata.release();
            style_attach_blocks(rec.styles, &xdata, &s);
            s.xdata.reset(xdata);
        }
        v.xdata = s.xdata.get();
        int made = entmake_vertex(v, ENT_MAKE, COORD_STORED, pl.extrusion);
        // The vertex only borrowed the chain, which the style entry still owns, so the pointer
        // must not stay behind.
        v.xdata = nullptr;
        if (made) continue;
        style_message(-3014, display, s.name.c_str(), 0);
        if (keep_all) {
            entmake_cancel();
            return 0;
        }
    }
    ent_seqend end;
    ent_init_seqend(end);
    if (!entmake_seqend(end, ENT_MAKE, 0, &pl.h)) {
        entmake_cancel();
        style_message(-3013, display, nullptr, 0);
        return 0;
    }
    ads_name made;
    std::string handle;
    bool have_handle = ads_entlast(made) == RTNORM && ent_handle(made, handle);
    ads_name old;
    // Has to run before the new handle is stored, since it looks up the old one. The name
    // comparison prevents the new mesh from being erased if both are the same entity. After a
    // merge, the old one is the mesh that was kept.
    if (remembered_mesh(kind.code, old) && !(have_handle && old[0] == made[0] && old[1] == made[1]))
        ads_entdel(old);
    if (have_handle) {
        style_mesh_handle_set(kind.code, handle.c_str(), 1);
    } else {
        style_message(-3017, nullptr, nullptr, 0);
        // The mesh exists but cannot be remembered, so the next load has to search for it; the
        // write still counts as done.
        style_mesh_handle_set(kind.code, "", 0);
    }
    return 1;
}
