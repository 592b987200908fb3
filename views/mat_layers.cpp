/*
 * Keeps a drawing's layer materials in an invisible control polyline whose vertices carry (layer,
 * material) strings as xdata. Reading first settles on one such polyline: the add-on's handle or
 * the remembered one is tried, and if it no longer resolves, the drawing is searched and the
 * copies found are merged into one list, erased and written again as a single record. The shared
 * state is matbylayer_handle, which both the search and matbylayer_save update. After a save,
 * mat_notify_handle passes the new handle to the add-on, whose own answer takes precedence at the
 * next read.
 */
#include "views/mat_layers.h"

#include "ads.h"
#include "core/context.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "drawing/ent.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/layer.h"
#include "drawing/tbl.h"
#include "drawing/xtag.h"
#include "views/mat_state.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

using planx::settings;

namespace {

constexpr const char* rdx_app = "_NRV_RDX";
constexpr const char* control_layer = "_NRV_CONTROL";
constexpr const char* addon = "rdx90";
constexpr int tag_kind = 12000;
constexpr int tag_drawing = 10003;
constexpr int tag_pairs = 29001;
// Bounds the xdata a single vertex has to hold: 60 layers fill three vertices with 25, 25 and 10
// pairs.
constexpr int pairs_per_vertex = 25;

void spy_line(const std::string& text) {
    if (settings().spy) ads_printf("%s", text.c_str());
}

bool is_type(const ads_name e, const char* type) {
    char t[32] = {};
    return ent_get_type(e, t) && std::strcmp(t, type) == 0;
}

// Applies the pairs of every vertex of the mesh; the first real material of a layer wins.
void apply_mesh(const ads_name mesh, layer_material_list& list) {
    // The walk starts at the polyline itself, because ads_entnext steps from it to its first
    // vertex. It ends at the first entity that is not a VERTEX, normally the SEQEND.
    ads_name e = {mesh[0], mesh[1]};
    ads_name next;
    while (ads_entnext(e, next) == RTNORM && is_type(next, "VERTEX")) {
        // e must advance before the xdata test, or the continue below would fetch the same vertex
        // again without end.
        ads_name_set(next, e);
        rb_ptr xd;
        if (!xdata_get(e, rdx_app, slot_of(xd))) continue;
        resbuf* cur = xtag_find(xd.get(), tag_pairs, nullptr);
        if (cur) cur = cur->rbnext;
        if (cur && xcur_is_open(cur)) cur = cur->rbnext;
        std::string layer, material;
        while (xcur_string(&cur, layer) && xcur_string(&cur, material)) {
            // A layer missing from the list is dropped. A recorded "NONE" can still be replaced,
            // so the entries NONE, BRICK, STEEL for one layer end as BRICK.
            layer_material_row* n = layer_material_find(list, layer);
            if (!n) {
                spy_line("\nSPY: Non-existant layer \"" + layer + "\" ignored ...");
            } else if (n->recorded && n->material != "NONE") {
                spy_line("\nSPY: Ignoring duplicate entry for layer \"" + layer + "\" ...");
            } else {
                n->material = material;
                n->recorded = true;
            }
        }
    }
}

struct found_mesh {
    ads_name ename;
    std::string drawing;
};

// Every MATBYLAYER record of the drawing, those branded with this drawing's name first.
void find_meshes(std::vector<found_mesh>& current, std::vector<found_mesh>& others) {
    std::string me;
    drawing_name(me, 0);
    const rb_ptr filter{ads_buildlist(RTDXF0, "POLYLINE", 8, control_layer, 0)};
    ads_name ss;
    // "_X" searches the whole drawing. Without a match the result is not RTNORM, so both lists
    // stay as they were and there is no selection set to free.
    int rc = ads_ssget("_X", nullptr, nullptr, filter.get(), ss);
    if (rc != RTNORM) return;
    int32_t count = 0;
    ads_sslength(ss, &count);
    for (int32_t i = 0; i < count; ++i) {
        found_mesh m;
        if (ads_ssname(ss, i, m.ename) != RTNORM) continue;
        rb_ptr xd;
        if (!xdata_get(m.ename, rdx_app, slot_of(xd))) continue;
        std::string kind;
        bool ours = xtag_get_string(xd.get(), tag_kind, kind, 0) && kind == "MATBYLAYER";
        xtag_get_string(xd.get(), tag_drawing, m.drawing, 0);
        if (!ours) continue;
        (name_icmp(m.drawing, me) == 0 ? current : others).push_back(m);
    }
    ads_ssfree(ss);
}

bool ask_addon_handle(std::string& out) {
    if (!app_loaded(addon, nullptr)) {
        spy_line("\nSPY: RDX-90 not loaded, PLANX resolving material polymesh ... ");
        return false;
    }
    spy_line("\nSPY: Calling RDX-90 to resolve material polymesh ... ");
    const rb_ptr args{ads_buildlist(RTSTR, "C:NRV_RDX90_GET_PMESH", 0)};
    rb_ptr reply;
    int rc = ads_invoke(args.get(), slot_of(reply));
    bool ok = false;
    if (rc != RTNORM) report_u_error(msg_code::invoke_failed, "C:NRV_RDX90_GET_PMESH", 0);
    else if (reply && reply->restype == RTSTR && reply->resval.rstring) {
        // Copied because the reply chain is released when this function returns.
        out = reply->resval.rstring;
        ok = true;
    }
    return ok;
}

// Besides the verdict, e receives the entity name, which the later tests in the chain depend on.
// ads_handent can still resolve an entity erased in this session, hence the separate ent_exists
// test.
bool handle_good(ads_name e) {
    return matbylayer_handle.valid && !matbylayer_handle.handle.empty() &&
           ads_handent(matbylayer_handle.handle.c_str(), e) == RTNORM && ent_exists(e) && is_type(e, "POLYLINE");
}

void forget_handle() {
    matbylayer_handle.handle.clear();
    matbylayer_handle.valid = 0;
}

// The handle of the drawing's one MATBYLAYER record, merging and rewriting every copy found
// when the remembered one is gone; empty when there is none.
std::string find_handle() {
    if (!handles_on()) return {};
    std::string answer;
    // The add-on's answer replaces the remembered handle but gets no special trust: it goes
    // through handle_good like a remembered one.
    if (ask_addon_handle(answer)) {
        matbylayer_handle.handle = answer;
        matbylayer_handle.valid = 1;
    }
    ads_name e;
    if (handle_good(e)) {
        spy_line("\nSPY: Using MATBYLAYER polymesh handle ...");
        return matbylayer_handle.handle;
    }
    spy_line("\nSPY: Stale MATBYLAYER polymesh handle ...");
    std::vector<found_mesh> current, others;
    find_meshes(current, others);
    if (current.empty() && others.empty()) {
        spy_line("\nSPY: No MATBYLAYER polymesh found ... ");
        forget_handle();
        return {};
    }
    spy_line("\nSPY: Found " + std::to_string(current.size()) + " polymesh(s) with current drawing name.");
    spy_line("\nSPY: Found " + std::to_string(others.size()) + " polymesh(s) with other drawing names.");
    if (settings().spy || settings().verbose) ads_printf("%s", "\nResolving MATBYLAYER polymesh ... ");
    layer_material_list list;
    // The merge starts from the current layer table with "NONE" everywhere, so pairs for layers
    // the drawing no longer has disappear from the rewritten record.
    matbylayer_layer_list(list);
    for (const auto* group : {&current, &others})
        for (const found_mesh& m : *group) {
            spy_line("\nSPY: Resolving a polymesh from drawing \"" + m.drawing + "\" ...");
            if (!is_type(m.ename, "POLYLINE")) continue;
            // The current group comes first in the loop, so where two records disagree on a layer,
            // this drawing's own material is kept.
            apply_mesh(m.ename, list);
            // The copy can go once its pairs are in the list; erasing the header takes its
            // vertices along.
            ads_entdel(m.ename);
        }
    // On success matbylayer_save has already stored the new handle, which is what gets returned.
    // On failure the remembered one is cleared, and the caller receives an empty string.
    if (!matbylayer_save(list)) forget_handle();
    return matbylayer_handle.handle;
}

void control_header(ent_header& h) {
    ent_set_text(h.layer, control_layer);
    ent_set_text(h.ltype, "BYLAYER");
    h.color = 256;
}

// Takes ownership of the chain, while v.xdata merely borrows it; the chain is freed on return,
// after the vertex has been made.
bool make_vertex(rb_ptr xdata) {
    ent_vertex v;
    ent_init_vertex(v);
    control_header(v.h);
    v.flags = 32;
    v.xdata = xdata.get();
    int ok = entmake_vertex(v, ENT_MAKE, COORD_STORED, nullptr);
    return ok != 0;
}

}  // namespace

void matbylayer_layer_list(layer_material_list& list) {
    list.clear();
    tbl_layer r;
    // first = 1 restarts the table scan and 0 continues it, so the loop visits the layers one
    // after another until the read fails.
    for (int first = 1; tbl_read_layer(nullptr, r, first, nullptr); first = 0) {
        // Each read may hand over an xdata chain. The owner frees it at the end of the pass, and
        // the field is nulled so that the next read does not see a dangling pointer.
        const rb_ptr unused_xdata{r.xdata};
        r.xdata = nullptr;
        layer_material_insert(list, layer_material_row{.layer = r.name});
    }
}

void matbylayer_read(layer_material_list& list, int skip) {
    std::string handle = find_handle();
    // skip is tested after find_handle on purpose: the search, merge and rewrite happen there even
    // when the caller does not want the materials.
    if (handle.empty() || skip) return;
    ads_name e;
    // A handle fresh from a rewrite has not passed handle_good, so it is resolved and checked
    // again here.
    if (ads_handent(handle.c_str(), e) != RTNORM || !ent_exists(e) || !is_type(e, "POLYLINE")) {
        show_alert("ERROR: Could not retrieve MATBYLAYER polymesh info!");
        return;
    }
    apply_mesh(e, list);
}

int matbylayer_save(const layer_material_list& list) {
    // Xdata can be attached only under a registered application name, so this precedes the first
    // entmake.
    if (!reg_app(rdx_app)) return 0;
    spy_line("\nSPY: Saving MATBYLAYER polymesh ... ");
    std::string me;
    drawing_name(me, 0);
    ent_polyline p;
    ent_init_polyline(p);
    control_header(p.h);
    p.h.invisible = 1;
    // Announces the vertices and the closing SEQEND, which must follow in that order before the
    // polyline is complete.
    p.vertices_follow = 1;
    p.flags = 8;
    // Has to live until entmake_polyline has run, since p.xdata is a plain pointer into it.
    const rb_ptr mesh_xdata{
        ads_buildlist(1001, rdx_app, 1070, tag_kind, 1000, "MATBYLAYER", 1070, tag_drawing, 1000, me.c_str(), 0)};
    p.xdata = mesh_xdata.get();
    int ok = entmake_polyline(p, ENT_MAKE, COORD_STORED);
    if (!ok) {
        ads_printf("%s", "\nU_ERROR: Could not save the MATBYLAYER polymesh!");
        return 0;
    }
    // From here a failure abandons the open polyline, so that no later entity joins it.
    if (!make_vertex(nullptr)) {
        // The first vertex carries no pairs; the material pairs begin with the second one.
        entmake_cancel();
        report_u_error(msg_code::safety_vertex, nullptr, 0);
        return 0;
    }
    for (std::size_t at = 0; at < list.size(); at += pairs_per_vertex) {
        std::size_t end = std::min(list.size(), at + pairs_per_vertex);
        rb_ptr xd{ads_buildlist(1001, rdx_app, 1070, tag_pairs, 1002, "{", 0)};
        resbuf* tail = xd.get();
        while (tail->rbnext) tail = tail->rbnext;
        // Rows go in last to first, so rows 0 to 24 are stored as 24 down to 0; apply_mesh looks
        // layers up by name and does not depend on the order. Testing before decrementing keeps
        // the unsigned index from wrapping when at is 0.
        for (std::size_t i = end; i-- > at;) {
            const layer_material_row& n = list[i];
            tail->rbnext = ads_buildlist(1000, n.layer.c_str(), 1000, n.material.c_str(), 0);
            // Each pair adds two nodes, so the tail moves on by two.
            tail = tail->rbnext->rbnext;
        }
        tail->rbnext = ads_buildlist(1002, "}", 0);
        if (!make_vertex(std::move(xd))) {
            entmake_cancel();
            return 0;
        }
    }
    ent_seqend s;
    ent_init_seqend(s);
    if (!entmake_seqend(s, ENT_MAKE, 0, &p.h)) {
        entmake_cancel();
        return 0;
    }
    // The old mesh is erased only after the new one is complete, so a failed write above leaves it
    // in place. This must also precede the handle update below, which overwrites the way to find
    // it.
    ads_name old;
    if (!matbylayer_handle.handle.empty() && ads_handent(matbylayer_handle.handle.c_str(), old) == RTNORM &&
        ent_exists(old))
        ads_entdel(old);
    std::string handle;
    if (ent_handle(nullptr, handle)) {
        matbylayer_handle.handle = handle;
        matbylayer_handle.valid = 1;
    } else {
        show_alert("ERROR: Could not retrieve MATBYLAYER polymesh to set handle.");
        // The record itself is written, so the result remains 1. With valid at 0, handle_good
        // refuses the handle and the next find_handle searches the drawing unless the add-on
        // supplies one.
        matbylayer_handle.valid = 0;
    }
    return 1;
}

// Call it after a save: find_handle prefers the add-on's answer, and an outdated one would fail
// handle_good and force a full search and rewrite. The reply's content is ignored.
void mat_notify_handle() {
    if (!app_loaded(addon, nullptr)) return;
    spy_line("\nSPY: Calling RDX-90 to inform of new polymesh handle ... ");
    const rb_ptr args{ads_buildlist(RTSTR, "C:NRV_RDX90_SET_PMESH", RTSTR, matbylayer_handle.handle.c_str(), 0)};
    rb_ptr reply;
    int rc = ads_invoke(args.get(), slot_of(reply));
    reply.reset();
    if (rc != RTNORM) report_u_error(msg_code::invoke_failed, "C:NRV_RDX90_SET_PMESH", 0);
}
