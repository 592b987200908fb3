/*
 * Turns the layer mode of a style component into a concrete layer, colour, linetype and material,
 * and writes such properties onto existing entities. The resolved values stay in the component:
 * STR3 layer, INT2 colour, STR4 linetype, STR5 material. The id and whole-list functions go
 * through props_resolve, except where a clone override supplies the values. al_apply_to_entity
 * works apart from the list, on plain values.
 */
#include "drawing/al_props.h"

#include "core/clone_props.h"
#include "core/context.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/al_resolve.h"
#include "drawing/ent.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/layer.h"
#include "drawing/layerlst.h"
#include "drawing/tbl.h"
#include "drawing/xtag.h"

#include <cmath>
#include <cstring>
#include <string>

using planx::settings;

namespace {

constexpr const char* rdx_app = "_NRV_RDX";
constexpr int material_tag = 29000;

void put_header(ent_header& h, const char* layer, int color, const char* ltype) {
    ent_set_text(h.layer, layer ? layer : "");
    h.color = color;
    ent_set_text(h.ltype, ltype ? ltype : "BYLAYER");
}

void release(ent_any& any) {
    ent_any_free(any);
    ent_free_parts(any);
}

bool is_style_node(const nlist* c) { return std::fabs(c->POINT[1] - props_style_node_mark) <= settings().fuzzreal_tol; }

// The vertices of an old-style polyline follow their header onto the new layer, so the
// polyline never straddles two layers.
void apply_to_vertices(const ads_name header, const char* layer, int color, const char* ltype) {
    ads_name e = {header[0], header[1]};
    ads_name next;
    // ads_entnext walks the drawing in order, so the vertices come directly after the header and
    // the first entity of another type ends the walk.
    while (ads_entnext(e, next) == RTNORM) {
        ads_name_set(next, e);
        ent_any v;
        if (!ent_read_any(e, v, COORD_STORED, nullptr)) break;
        if (v.type != ET_VERTEX) {
            release(v);
            break;
        }
        put_header(*v.header(), layer, color, ltype);
        entmake_any(v, ENT_MODIFY, COORD_STORED);
        release(v);
    }
    // Changed vertices show on screen only once the polyline is updated.
    ads_entupd(header);
}

}  // namespace

void props_resolve(nlist* c, int keep_material) {
    if (!c) return;
    switch (c->INT1) {
    case PROPS_MODE_AUTO: {
        std::string layer, ltype, material;
        int color = 256;
        // STR1 and STR2 serve as description and group. The call may ask the user, and may create
        // or thaw the layer.
        al_resolve(c->STR1, c->STR2, layer, &color, ltype, material);
        nlist_set_str(&c->STR3, layer.c_str());
        c->INT2 = color;
        nlist_set_str(&c->STR4, ltype.c_str());
        if (!keep_material) nlist_set_str(&c->STR5, material.c_str());
        break;
    }
    case PROPS_MODE_FIXED:
        // The fixed layer is created first if the drawing lacks it; colour 256 is BYLAYER, so the
        // component then takes its looks from that layer.
        if (c->STR3 && !tbl_exists("LAYER", c->STR3)) layer_create(c->STR3, 7, "CONTINUOUS", 0, 0, 0);
        c->INT2 = 256;
        nlist_set_str(&c->STR4, "BYLAYER");
        if (!keep_material) nlist_set_str(&c->STR5, "BYLAYER");
        break;
    case PROPS_MODE_KEEP: break;
    // PROPS_MODE_CURRENT and any unknown mode take the drawing's current settings.
    default: {
        std::string text;
        getvar_str("clayer", text);
        nlist_set_str(&c->STR3, text.c_str());
        text.clear();
        getvar_str("cecolor", text);
        c->INT2 = al_color_value(text.c_str());
        text.clear();
        getvar_str("celtype", text);
        nlist_set_str(&c->STR4, text.c_str());
        if (!keep_material) nlist_set_str(&c->STR5, "BYLAYER");
        break;
    }
    }
}

void props_resolve_all(nlist* components) {
    for (nlist* c = components; c; c = c->NEXT)
        if (!is_style_node(c)) props_resolve(c, 0);
}

nlist* props_resolve_id(nlist* components, double id) {
    nlist* c = nlist_find_real(components, id);
    if (c) props_resolve(c, 0);
    return c;
}

nlist* props_resolve_id_for(nlist* components, double id, int api) {
    const nlist* clone = api ? clone_override() : nullptr;
    if (!clone) return props_resolve_id(components, id);
    nlist* c = nlist_find_real(components, id);
    if (!c) return nullptr;
    // The override bypasses props_resolve, so the component's mode is ignored and no layer is
    // created here.
    nlist_set_str(&c->STR3, clone->STR1);
    nlist_set_str(&c->STR4, clone->STR2 ? clone->STR2 : "BYLAYER");
    c->INT2 = clone->INT1;
    nlist_set_str(&c->STR5, "");
    return c;
}

void al_apply_to_entity(const ads_name ename, const char* layer, int color, const char* ltype, const char* material) {
    ent_any any;
    // Reading the rdx_app xdata too lets the material tag be set within what the entity already
    // carries.
    if (!ent_read_any(ename, any, COORD_STORED, rdx_app)) return;
    put_header(*any.header(), layer, color, ltype);
    if (material && reg_app(rdx_app) && settings().materials) {
        resbuf* xd = ent_any_xdata(any);
        xtag_set_string(&xd, material_tag, material, rdx_app);
        // xtag_set_string may replace the head of the chain, so the chain is put back.
        ent_any_set_xdata(any, xd);
    }
    const bool polyline = any.type == ET_POLYLINE && any.store.polyline.vertices_follow;
    // The vertices follow only after the header was changed; if that fails, they are left as they
    // were.
    if (!entmake_any(any, ENT_MODIFY, COORD_STORED)) ads_printf("%s", "\nU_ERROR: Could not add Autolayer properties!");
    else if (polyline) apply_to_vertices(ename, layer, color, ltype);
    release(any);
}
