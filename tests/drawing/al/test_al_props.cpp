// Resolving the components of a style's PROPS list by their layer modes, and putting resolved
// properties on entities already in the drawing.
#include "al_fixture.h"
#include "core/clone_props.h"
#include "core/owned.h"
#include "drawing/al_props.h"
#include "drawing/ent.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/props.h"
#include "drawing/xtag.h"

#include <gmock/gmock.h>

using planx::settings;

using namespace al_test;

namespace {

struct AlProps : AlSession {
    // Builds a node whose own values, colour 5, DASHED and OAK, differ from what resolving gives,
    // so a test can tell kept values from replaced ones. The caller owns the node. mark_y becomes
    // the y of the node's marks.
    static nlist* component(int mode, const char* group, const char* layer, double id = 1.0, double mark_y = 0.0) {
        const ads_point marks = {0.0, mark_y, 0.0};
        return props_node_new("Part", mode, group, layer, 5, "DASHED", "OAK", id, marks);
    }
    // Turns a null into "(null)", because a std::string must not be built from a null pointer. It
    // also keeps a missing value apart from an empty one.
    static std::string text(const char* s) { return s ? s : "(null)"; }
};

TEST_F(AlProps, EachLayerModeResolvesItsOwnWay) {
    struct Case {
        const char* what;
        int mode;
        int keep_material;
        const char* layer;
        int color;
        const char* ltype;
        const char* material;
    };
    // Mode 0 resolves the group, 1 takes the node's layer, 2 leaves the node alone, and 3 or an
    // unknown mode takes the current settings. The second number only decides the material: OAK
    // stays when it is 1 and becomes BYLAYER when it is 0, except in mode 2, which keeps
    // everything.
    const Case cases[] = {
        {"automatic", 0, 0, "WALLS", 256, "BYLAYER", "BYLAYER"},
        {"automatic, material kept", 0, 1, "WALLS", 256, "BYLAYER", "OAK"},
        {"fixed layer", 1, 0, "FIXED", 256, "BYLAYER", "BYLAYER"},
        {"fixed layer, material kept", 1, 1, "FIXED", 256, "BYLAYER", "OAK"},
        {"kept as it is", 2, 0, "FIXED", 5, "DASHED", "OAK"},
        {"current settings", 3, 0, "0", 256, "BYLAYER", "BYLAYER"},
        {"any other mode", 9, 1, "0", 256, "BYLAYER", "OAK"},
    };
    for (const Case& c : cases) {
        nlist_ptr n(component(c.mode, "Walls", "FIXED"));
        props_resolve(n.get(), c.keep_material);
        EXPECT_EQ(text(n->STR3), c.layer) << c.what;
        EXPECT_EQ(n->INT2, c.color) << c.what;
        EXPECT_EQ(text(n->STR4), c.ltype) << c.what;
        EXPECT_EQ(text(n->STR5), c.material) << c.what;
    }
    // The fixed layer now exists in the drawing. It was made with colour 7 and CONTINUOUS, not
    // with the node's own 5 and DASHED.
    LayerState fixed = layer("FIXED");
    ASSERT_TRUE(fixed.exists);
    EXPECT_EQ(fixed.color, 7);
    EXPECT_EQ(fixed.ltype, "CONTINUOUS");
}

TEST_F(AlProps, AWholeListSkipsTheStylesOwnNode) {
    nlist_ptr list;
    // Both nodes would change if they were resolved: the first to WALLS, the second from OLD to
    // the current layer "0". Only the first has the mark 888.888, and the pass over the list must
    // skip it.
    nlist_insert(slot_of(list), component(0, "Walls", "0", 6050.0, 888.888), NLIST_LAST);
    nlist_insert(slot_of(list), component(3, "NONE", "OLD", 6051.0), NLIST_LAST);
    props_resolve_all(list.get());
    EXPECT_EQ(text(list->STR3), "0");  // the style's own node is left alone
    EXPECT_EQ(text(list->NEXT->STR3), "0");
    EXPECT_EQ(list->NEXT->INT2, 256);
    // No WALLS layer means the skipped node's group was never even looked up, since resolving it
    // would have made the layer.
    EXPECT_FALSE(layer("WALLS").exists);

    // Ids are reals and are compared within fuzzreal_tol, so half the tolerance off still finds
    // the node. Asked for by id, the style's own node is resolved as well. An id with no match
    // gives null.
    nlist* own = props_resolve_id(list.get(), 6050.0 + settings().fuzzreal_tol / 2);
    ASSERT_EQ(own, list.get());
    EXPECT_EQ(text(own->STR3), "WALLS");
    EXPECT_EQ(props_resolve_id(list.get(), 7000.0), nullptr);
}

// CLONE's layer, linetype and colour replace automatic layering only for a LISP call while CLONE
// holds a layer; the material is dropped then.
TEST_F(AlProps, CloneTakesOverOnlyForALispCallWithALayer) {
    struct Case {
        const char* what;
        int api;
        const char* clone_layer;  // null: CLONE not running
        const char* layer;
        int color;
        const char* ltype;
        const char* material;
    };
    // Each of the first three rows lacks one condition: the LISP call, a running CLONE, or a layer
    // name that is not empty. They resolve "Walls" as usual, and only the last row takes CLONE's
    // values.
    const Case cases[] = {
        {"command, CLONE running", 0, "CLONED", "WALLS", 256, "BYLAYER", "BYLAYER"},
        {"LISP, CLONE not running", 1, nullptr, "WALLS", 256, "BYLAYER", "BYLAYER"},
        {"LISP, CLONE without a layer", 1, "", "WALLS", 256, "BYLAYER", "BYLAYER"},
        {"LISP, CLONE with a layer", 1, "CLONED", "CLONED", 4, "HIDDEN", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlist_ptr list(component(0, "Walls", "0", 6050.0));
        if (c.clone_layer) clone_entity_props.reset(nlist_new(c.clone_layer, "HIDDEN", nullptr, 4, 0, 0.0, nullptr, nullptr));
        nlist* got = props_resolve_id_for(list.get(), 6050.0, c.api);
        ASSERT_EQ(got, list.get());
        EXPECT_EQ(text(got->STR3), c.layer);
        EXPECT_EQ(got->INT2, c.color);
        EXPECT_EQ(text(got->STR4), c.ltype);
        // In the last row the material is an empty string and not null, as text() would show a
        // null as "(null)".
        EXPECT_EQ(text(got->STR5), c.material);
        EXPECT_EQ(props_resolve_id_for(list.get(), 7000.0, c.api), nullptr);
        // The CLONE node is global. Left in place after the first row, it would make CLONE look as
        // if it were running in the second.
        clone_entity_props.reset();
    }
}

TEST_F(AlProps, PropertiesGoOntoAnExistingEntity) {
    add_layer("WALLS", 1);
    ent_line l;
    ent_init_line(l);
    l.end[0] = 10.0;
    ASSERT_EQ(entmake_line(l, ENT_MAKE, COORD_WCS), 1);
    ads_name e;
    ASSERT_EQ(ads_entlast(e), RTNORM);
    // Materials off comes first, while the line carries no material yet, so an empty result shows
    // that none was written. Layer, colour and linetype are set in both passes.
    for (int on : {0, 1}) {
        settings().materials = on;
        al_apply_to_entity(e, "WALLS", 3, "CONTINUOUS", "BRICK");
        ent_header h;
        ASSERT_EQ(ent_read_header(e, h), 1);
        EXPECT_STREQ(h.layer, "WALLS");
        EXPECT_EQ(h.color, 3);
        EXPECT_STREQ(h.ltype, "CONTINUOUS");
        rb_ptr xd;
        std::string material;
        // Without extended data for this application the read fails and material stays empty, the
        // expected outcome of the first pass.
        if (xdata_get(e, "_NRV_RDX", slot_of(xd))) {
            xtag_get_string(xd.get(), 29000, material, 0);
        }
        EXPECT_EQ(material, on ? "BRICK" : "") << on;
    }
}

TEST_F(AlProps, APolylinesVerticesFollowItsHeader) {
    add_layer("WALLS", 1);
    ent_polyline p;
    ent_init_polyline(p);
    // The header must announce that vertices follow. The host completes the polyline only when the
    // closing seqend arrives, so header, vertices and seqend have to be made in this order.
    p.vertices_follow = 1;
    ASSERT_EQ(entmake_polyline(p, ENT_MAKE, COORD_WCS), 1);
    for (double x : {0.0, 5.0}) {
        ent_vertex v;
        ent_init_vertex(v);
        v.point[0] = x;
        ASSERT_EQ(entmake_vertex(v, ENT_MAKE, COORD_WCS, nullptr), 1);
    }
    ent_seqend s;
    ent_init_seqend(s);
    ASSERT_EQ(entmake_seqend(s, ENT_MAKE, 0, &p.h), 1);
    ads_name e;
    ASSERT_EQ(ads_entlast(e), RTNORM);
    // The entity passed is the polyline's header, and a null material is accepted.
    al_apply_to_entity(e, "WALLS", 256, "BYLAYER", nullptr);
    int vertices = 0;
    ads_name sub = {e[0], e[1]};
    // Starting from the header, ads_entnext steps through the vertices. The seqend is the first
    // entity of another type and ends the loop.
    while (ads_entnext(sub, sub) == RTNORM) {
        ent_header h;
        ASSERT_EQ(ent_read_header(sub, h), 1);
        if (std::string(h.type) != "VERTEX") break;
        EXPECT_STREQ(h.layer, "WALLS");
        ++vertices;
    }
    // Without this count the test would pass even if the loop had met no vertex at all.
    EXPECT_EQ(vertices, 2);
}

}  // namespace
