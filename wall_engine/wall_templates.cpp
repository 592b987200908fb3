/*
 * Builds the entity lists for walls when a session begins, so that later calls change single items
 * instead of building again. The pointers in a template, such as layer, color or handle, point
 * into its own list and are valid only as long as that list. wall_templates_init must run first;
 * wall_templates_set_wall then sets the baseline handle and extrusion for a wall, and
 * wall_template_set_props the properties of a component. Material data is the one part that comes
 * and goes, and it is kept at the end of the list.
 */
#include "wall_engine/wall_templates.h"

#include "core/context.h"
#include "core/mem.h"
#include "core/settings.h"
#include "core/tables.h"
#include "drawing/xtag.h"
#include "opening_model/wall_tags.h"
#include "wall_engine/wall_session.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

using planx::settings;

namespace {

constexpr const char* rdx_app = "_NRV_RDX";
constexpr int material_tag = 29000;

// Appends to a list under construction, held by its owner from the first item, and gives the
// new item.
struct list_maker {
    rb_ptr* owner;
    resbuf** tail = nullptr;  // null until the first item
    explicit list_maker(rb_ptr& head) : owner(&head) {}
    resbuf* add(resbuf* rb) {
        // tail is the rbnext link of the last item, so appending needs no walk. rb must be a
        // single item, because its own rbnext becomes the next link to fill.
        if (tail) *tail = rb;
        else owner->reset(rb);
        tail = &rb->rbnext;
        return rb;
    }
    resbuf* text(int code, const char* s) {
        resbuf* rb = safe_newrb(code);
        rb->resval.rstring = safe_strdup(s);
        return add(rb);
    }
    resbuf* shrt(int code, int v) {
        resbuf* rb = safe_newrb(code);
        rb->resval.rint = static_cast<short>(v);
        return add(rb);
    }
    resbuf* real(int code, double v) {
        resbuf* rb = safe_newrb(code);
        rb->resval.rreal = v;
        return add(rb);
    }
    resbuf* point(int code, const ads_point p) {
        resbuf* rb = safe_newrb(code);
        ads_point_set(p, rb->resval.rpoint);
        return add(rb);
    }
};

// The common head of every template: type, linetype, layer, thickness, colour, model space.
list_maker head(ent_template& t, const char* type) {
    list_maker m(t.list);
    m.text(0, type);
    t.ltype = m.text(6, "CONTINUOUS");
    t.layer = m.text(8, "0");
    m.real(39, 0.0);
    t.color = m.shrt(62, 256);
    m.shrt(67, 0);
    return m;
}

// The wall entity's data: kind and baseline handle, and for a LINE its role.
void wall_data(ent_template& t, list_maker& m, bool role) {
    // The -3 item opens the extended data, so a template's ordinary group codes have to be added
    // before this is called.
    m.add(safe_newrb(-3));
    m.text(1001, xtag_default_app);
    m.shrt(1070, WALL_TAG_KIND);
    m.text(1000, wall_kind_wall);
    m.shrt(1070, WALL_TAG_BASELINE);
    t.handle = m.text(1005, "0");
    if (!role) return;
    m.shrt(1070, WALL_TAG_ROLE);
    t.role = m.shrt(1070, WALL_LINE_SIDE);
}

void set_material(ent_template& t, const char* material, bool has_xdata) {
    if (t.material) {
        // The old material data, cut off the list (it may be the whole list) and released.
        if (t.material_at) {
            const rb_ptr cut(std::exchange(*t.material_at, nullptr));
        } else {
            t.list.reset();
        }
        t.material = nullptr;
    }
    if (!material) return;
    rb_ptr rdx;
    list_maker m(rdx);
    // One -3 item serves the whole list; after wall data the new application group simply follows.
    if (!has_xdata) m.add(safe_newrb(-3));
    m.text(1001, rdx_app);
    m.shrt(1070, material_tag);
    m.text(1000, material);
    t.material = rdx.get();
    if (!t.list) {
        t.list = std::move(rdx);
        t.material_at = nullptr;
        return;
    }
    resbuf** end = &rb_last(t.list.get())->rbnext;
    *end = rdx.release();
    t.material_at = end;
}

}  // namespace

ent_template::~ent_template() { reset(); }

void ent_template::reset() {
    list.reset();
    ltype = layer = color = p10 = p11 = extrusion = handle = role = material = nullptr;
    for (resbuf*& c : corner) c = nullptr;
    material_at = nullptr;
}

void template_set_text(resbuf* rb, const char* text) {
    if (!rb) return;
    // The old string is freed before the copy is made, so text must not point at this item's own
    // string.
    std::free(rb->resval.rstring);
    rb->resval.rstring = safe_strdup(text ? text : "");
}

int wall_templates_init() {
    wall_session& s = *wall_current_session;
    wall_templates& t = s.templates;
    // Extended data needs its application name registered. On failure no template is built, and
    // wall_session_begin shows its alert.
    if (settings().materials && !reg_app(rdx_app)) return 0;
    const ads_point origin = {0, 0, 0};
    {
        t.line.reset();
        list_maker m = head(t.line, "LINE");
        t.line.extrusion = m.point(210, s.ucs_z);
        t.line.p10 = m.point(10, origin);
        t.line.p11 = m.point(11, origin);
        wall_data(t.line, m, true);
    }
    {
        t.pline.reset();
        list_maker m = head(t.pline, "POLYLINE");
        t.pline.extrusion = m.point(210, s.ucs_z);
        m.point(10, origin);
        m.shrt(66, 1);
        // 64 marks a polyface mesh; of its VERTEX templates below, the points carry 192 (128 + 64)
        // and the faces 128 alone.
        m.shrt(70, 64);
        wall_data(t.pline, m, false);
    }
    {
        t.vertex.reset();
        list_maker m = head(t.vertex, "VERTEX");
        t.vertex.p10 = m.point(10, origin);
        m.shrt(70, 192);
    }
    {
        t.face.reset();
        list_maker m = head(t.face, "VERTEX");
        m.point(10, origin);
        m.shrt(70, 128);
        // Codes 71 to 74 start with the values 1 to 4, and corner keeps the four items so they can
        // be overwritten.
        for (int i = 0; i < 4; ++i) t.face.corner[i] = m.shrt(71 + i, i + 1);
    }
    {
        t.seqend.reset();
        head(t.seqend, "SEQEND");
    }
    return 1;
}

void wall_templates_set_wall(const char* handle, const ads_point ucs_z) {
    wall_templates& t = wall_current_session->templates;
    template_set_text(t.line.handle, handle);
    template_set_text(t.pline.handle, handle);
    ads_point_set(ucs_z, t.line.extrusion->resval.rpoint);
    ads_point_set(ucs_z, t.pline.extrusion->resval.rpoint);
}

void wall_template_set_props(const nlist* props, ent_template& t, int face, const char* wall_layer) {
    std::string layer = props && props->STR3 ? props->STR3 : "";
    // Layer "0" counts as no layer of its own: on a wall layer "WALLS", an entry with "0" gives
    // "WALLS", while one with "BRICK" stays on "BRICK".
    if (layer.empty() || layer == "0") layer = wall_layer ? wall_layer : "0";
    template_set_text(t.layer, layer.c_str());
    std::string ltype = props && props->STR4 ? props->STR4 : "";
    if (ltype.empty()) ltype = "BYLAYER";
    // BYLAYER and BYBLOCK are inherited rather than loaded, so only other names are looked up, and
    // a failed one falls back to CONTINUOUS.
    if (ltype != "BYLAYER" && ltype != "BYBLOCK" && !ltype_ensure_loaded(ltype, 0)) {
        ads_printf("%s", ("\nWARNING: Could not use linetype \"" + ltype + "\", switching to \"CONTINUOUS\".").c_str());
        ltype = "CONTINUOUS";
    }
    template_set_text(t.ltype, ltype.c_str());
    t.color->resval.rint = static_cast<short>(props ? props->INT2 : 256);
    if (!settings().materials || !settings().draw_3d) return;
    const char* material =
        props && props->STR5 && props->STR5[0] && std::strcmp(props->STR5, "BYLAYER") != 0 ? props->STR5 : nullptr;
    // face must be 0 for the LINE and POLYLINE templates, whose wall data already has a -3 item,
    // and nonzero for the VERTEX templates, which need one added.
    set_material(t, material, face == 0);
}
