// Every kind the program writes, from a filled record through its builder into the host and back
// through its reader, in the WCS, in a tilted UCS and with an extrusion of its own.
#include "core/owned.h"
#include "drawing/ent.h"
#include "drawing/ent_kinds.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/tbl.h"
#include "drawing/ucs.h"
#include "drawing_fixture.h"

#include "core/names.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Of unit length, since 0.36 + 0.64 = 1, so it can be compared directly with a normal read back.
// It leans away from Z far enough that ECS and WCS coordinates clearly differ.
const ads_point tilt = {0, 0.6, 0.8};

void set_pt(ads_point p, double x, double y, double z) {
    p[X] = x;
    p[Y] = y;
    p[Z] = z;
}

// One kind to test. The fill runs on a record already initialised for the code, so fields it
// leaves alone hold their defaults; the name labels failures and also travels as extended data.
struct Kind {
    const char* name;
    int code;
    std::function<void(ent_any&)> fill;
};

// Distinctive values in every field the host keeps, so that a lost or swapped group shows.
const Kind kinds[] = {
    {"3DFACE", ET_3DFACE, [](ent_any& a) {
         // The corners do not lie in one plane, which a 3DFACE allows because its points are world
         // points. Edge flags 5 is 1 + 4: the first and third edges are hidden.
         auto& r = a.store.face;
         set_pt(r.p1, 1, 2, 3); set_pt(r.p2, 4, 2, 3); set_pt(r.p3, 4, 6, 5); set_pt(r.p4, 1, 6, 7);
         r.edge_flags = 5;
     }},
    {"ARC", ET_ARC, [](ent_any& a) {
         // The centre's Z of 0.5 is an elevation, so a lost Z shows up. Angles are in radians.
         auto& r = a.store.arc;
         set_pt(r.center, 3, 4, 0.5); r.thickness = 2; r.radius = 7; r.start_angle = 0.25; r.end_angle = 2.5;
     }},
    {"ATTDEF", ET_ATTDEF, [](ent_any& a) {
         // Both points have Z 0.25, because a text lies in a single plane and its two points share
         // one elevation.
         auto& r = a.store.attdef;
         ent_set_text(r.value, "default value"); ent_set_text(r.tag, "TAG1"); ent_set_text(r.prompt, "Prompt?");
         set_pt(r.p10, 1, 1, 0.25); set_pt(r.p11, 2, 1, 0.25); r.thickness = 0.5; r.height = 2.5;
         r.width = 0.8; r.rotation = 0.3; r.oblique = 0.1; r.att_flags = 8; r.gen_flags = 2; r.hjust = 1;
         r.field_len = 0; r.vjust = 2;
     }},
    {"CIRCLE", ET_CIRCLE, [](ent_any& a) {
         auto& r = a.store.circle;
         set_pt(r.center, -3, 4, 1); r.thickness = 1.5; r.radius = 2.25;
     }},
    {"DIMENSION", ET_DIMENSION, [](ent_any& a) {
         auto& r = a.store.dimension;
         // The block name is left empty; expect_same makes an exception for that field.
         ent_set_text(r.text, "<>"); ent_set_text(r.dimstyle, "STANDARD");
         // The seven points run from (1,2) to (13,14) without repeating a coordinate, so two
         // swapped groups cannot cancel out.
         set_pt(r.p10, 1, 2, 0); set_pt(r.p11, 3, 4, 0); set_pt(r.p12, 5, 6, 0); set_pt(r.p13, 7, 8, 0);
         set_pt(r.p14, 9, 10, 0); set_pt(r.p15, 11, 12, 0); set_pt(r.p16, 13, 14, 0);
         r.leader_len = 2; r.a50 = 0.5; r.a51 = 0.25; r.a52 = 0.125; r.a53 = 1.5; r.dim_type = 1;
     }},
    {"LINE", ET_LINE, [](ent_any& a) {
         // The ends have different Z values, 3 and -6: a line is stored in world points and need
         // not lie in the plane of its extrusion.
         auto& r = a.store.line;
         set_pt(r.start, 1, 2, 3); set_pt(r.end, -4, 5, -6); r.thickness = 3;
     }},
    {"POINT", ET_POINT, [](ent_any& a) {
         auto& r = a.store.point;
         set_pt(r.point, 7, 8, 9); r.thickness = 1; r.xangle = 0.75;
     }},
    {"SHAPE", ET_SHAPE, [](ent_any& a) {
         auto& r = a.store.shape;
         ent_set_text(r.name, "BOX"); set_pt(r.point, 2, 3, 0.5); r.thickness = 1; r.size = 4; r.xscale = 0.5;
         r.rotation = 1; r.oblique = 0.2;
     }},
    {"SOLID", ET_SOLID, [](ent_any& a) {
         auto& r = a.store.solid;
         // All corners share Z 1, as a solid is flat. The third corner lies opposite the first,
         // not next in a circuit, which is the order a SOLID uses.
         set_pt(r.p1, 0, 0, 1); set_pt(r.p2, 4, 0, 1); set_pt(r.p3, 0, 3, 1); set_pt(r.p4, 4, 3, 1); r.thickness = 2;
     }},
    {"TEXT", ET_TEXT, [](ent_any& a) {
         auto& r = a.store.text;
         ent_set_text(r.value, "Room 101"); set_pt(r.p10, 1, 2, 0.5); set_pt(r.p11, 6, 2, 0.5); r.thickness = 1;
         r.height = 0.25; r.width = 0.9; r.rotation = 0.5; r.oblique = 0.1; r.gen_flags = 4; r.hjust = 2; r.vjust = 1;
     }},
    {"TRACE", ET_TRACE, [](ent_any& a) {
         // A trace uses the same record as a solid, so it is filled through store.solid; only the
         // type code differs.
         auto& r = a.store.solid;
         set_pt(r.p1, 0, 0, 0); set_pt(r.p2, 1, 0, 0); set_pt(r.p3, 0, 1, 0); set_pt(r.p4, 1, 1, 0); r.thickness = 1;
     }},
};

// One way of giving points: the convention passed to builder and reader, whether the UCS is
// tilted, and whether the entity gets the tilt as its own extrusion.
struct Scenario {
    const char* name;
    int coord_mode;
    bool tilted_ucs;
    bool own_extrusion;
};

// The third row makes the builder turn world points into the entity's system. The last tilts the
// UCS as well, although stored points must not depend on it.
const Scenario scenarios[] = {
    {"WCS", COORD_WCS, false, false},
    {"tilted UCS", COORD_UCS, true, false},
    {"extrusion, WCS points", COORD_WCS, false, true},
    {"extrusion, stored points", COORD_STORED, true, true},
};

class RoundTrip : public DrawingTest {
protected:
    // Every test attaches extended data or may do so, so the name is registered after the base
    // set-up and before the test body.
    void SetUp() override {
        DrawingTest::SetUp();
        ASSERT_EQ(ads_regapp("_NRV_PLANX"), RTNORM);
    }

    // The record read back equals the one written, field by field.
    static void expect_same(const ent_kind& k, void* want, void* got, const std::string& what) {
        // The casts rely on each record beginning with its header.
        auto* hw = static_cast<ent_header*>(want);
        auto* hg = static_cast<ent_header*>(got);
        EXPECT_STREQ(hg->type, hw->type) << what;
        // Layer names are compared without regard to case.
        EXPECT_EQ(name_icmp(hg->layer, hw->layer), 0) << what;
        EXPECT_STREQ(hg->ltype, hw->ltype) << what;
        EXPECT_EQ(hg->color, hw->color) << what;
        // The kind's field table drives the comparison, so a group added to the table is checked
        // here without new code, provided its kind has a case below.
        for (const auto& f : k.fields) {
            std::string at = what + " group " + std::to_string(f.code);
            switch (f.kind) {
            case fk::text:
                // A dimension made without a block gets the host's "*D" block.
                if (k.code == ET_DIMENSION && f.code == 2 && field_ptr<char>(want, f)[0] == '\0')
                    EXPECT_EQ(std::string(field_ptr<char>(got, f)).substr(0, 2), "*D") << at;
                else
                    EXPECT_STREQ(field_ptr<char>(got, f), field_ptr<char>(want, f)) << at;
                break;
            // Points may have gone through two coordinate conversions and are allowed 1e-9; plain
            // reals are not converted and must agree within 1e-12.
            case fk::point:
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR(field_ptr<double>(got, f)[i], field_ptr<double>(want, f)[i], 1e-9) << at;
                break;
            case fk::real: EXPECT_NEAR(*field_ptr<double>(got, f), *field_ptr<double>(want, f), 1e-12) << at; break;
            // The group is a 16-bit value in the host's list, but the record holds it as an int.
            case fk::int16: EXPECT_EQ(*field_ptr<int>(got, f), *field_ptr<int>(want, f)) << at; break;
            default: break;
            }
        }
    }

    // Where the host keeps each point: converted by the host from the entity's own system to the
    // WCS, it is where the record's point is in the WCS.
    static void expect_host_points(const ent_kind& k, void* rec, int coord_mode, const ads_name e,
                                   const std::string& what) {
        rb_ptr list(ads_entget(e));
        ASSERT_NE(list.get(), nullptr);
        // ads_trans takes its systems as result buffers: an entity name means that entity's own
        // system, and the short 0 means the WCS.
        resbuf from{}, to{};
        from.restype = RTENAME;
        ads_name_set(e, from.resval.rlname);
        to.restype = RTSHORT;
        to.resval.rint = 0;
        for (const auto& f : k.fields) {
            // Triples marked with no space are not positions to be converted, so there is no world
            // point to compare.
            if (f.kind != fk::point || f.sp == space::none) continue;
            if (k.code == ET_DIMENSION) continue;  // mixed systems: checked on its own
            const resbuf* g = list.get();
            while (g && g->restype != f.code) g = g->rbnext;
            ASSERT_NE(g, nullptr) << what << " group " << f.code;
            ads_point world, want;
            // The 0 asks for the value to be treated as a point and not as a displacement.
            ASSERT_EQ(ads_trans(g->resval.rpoint, &from, &to, 0, world), RTNORM);
            ads_point_set(field_ptr<double>(rec, f), want);
            // A record filled in UCS terms is brought to the WCS first, so that both sides are in
            // one system.
            if (coord_mode == COORD_UCS) pt_ucs_to_wcs(want, want);
            // Here want is in stored coordinates and cannot be set against world; expect_same
            // covers these values.
            if (coord_mode == COORD_STORED) continue;  // as held: compared with the record directly
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(world[i], want[i], 1e-9) << what << " group " << f.code;
        }
    }
};

// Four scenarios times eleven kinds give 44 round trips. Each writes a record, reads it into a
// second one, compares the two, and then compares the host's own points with the first.
TEST_F(RoundTrip, EveryKindInEveryConvention) {
    for (const auto& sc : scenarios) {
        if (sc.tilted_ucs) tilted_ucs();
        else set_ucs({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        for (const auto& kd : kinds) {
            std::string what = std::string(kd.name) + " in " + sc.name;
            const ent_kind& k = *ent_kind_of(kd.code);
            ent_any a;
            a.type = kd.code;
            // Defaults go in before the fill, which sets only some of the fields; in the other
            // order they would wipe out the test values.
            ent_init_code(kd.code, a.rec);
            kd.fill(a);
            ent_set_text(a.header()->layer, "WALLS");
            a.header()->color = 3;
            // A kind without an extrusion gives null here and keeps its points as they are.
            if (sc.own_extrusion)
                if (ads_real* ex = kind_extrusion(k, a.rec)) ads_point_set(tilt, ex);
            a.header()->coord_mode = sc.coord_mode;
            // The xdata goes along and comes back.
            resbuf* xd = ads_buildlist(1001, "_NRV_PLANX", 1070, 12000, 1000, kd.name, 0);
            // The chain now belongs to the record and goes with it in ent_any_free.
            ent_any_set_xdata(a, xd);

            ASSERT_EQ(entmake_any(a, ENT_MAKE, sc.coord_mode), 1) << what << dt::printed();
            ads_name e;
            last(e);
            ent_any b;
            // The empty name asks for the program's own extended data.
            ASSERT_EQ(ent_read_any(e, b, sc.coord_mode, ""), 1) << what;
            EXPECT_EQ(b.type, kd.code);
            // The reader notes in the header which convention the points were given in.
            EXPECT_EQ(b.header()->coord_mode, sc.coord_mode);
            expect_same(k, a.rec, b.rec, what);
            resbuf* got = ent_any_xdata(b);
            ASSERT_NE(got, nullptr) << what;
            EXPECT_STREQ(got->resval.rstring, "_NRV_PLANX");
            ASSERT_NE(got->rbnext, nullptr);
            EXPECT_EQ(got->rbnext->resval.rint, 12000);
            // A second check from the host's side: if builder and reader made the same mistake in
            // opposite directions, the records would still agree, but the stored points would be
            // in the wrong place.
            expect_host_points(k, a.rec, sc.coord_mode, e, what);
            ent_any_free(a);
            ent_any_free(b);
        }
    }
    // Checked once after all passes, so a message from any kind or scenario fails the test.
    EXPECT_EQ(dt::printed(), "");
}

// Making and modifying treat the extrusion differently. A new entity given in UCS points takes the
// UCS Z axis, while a modified one keeps what its record says.
TEST_F(RoundTrip, NewEntitiesFromUcsPointsLieInTheUcsPlane) {
    tilted_ucs();
    ads_point z;
    ucs_z_axis(z);
    ent_arc arc;
    ent_init_arc(arc);
    set_pt(arc.center, 1, 1, 0);
    // The record still has the default world Z here; the builder replaces it with the UCS axis and
    // also writes that back into the record.
    ASSERT_EQ(entmake_arc(arc, ENT_MAKE, COORD_UCS), 1);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(arc.extrusion[i], z[i], 1e-12);  // the record keeps it
    ads_name e;
    last(e);
    ent_arc back;
    ASSERT_EQ(ent_read_arc(e, back, COORD_UCS, nullptr, nullptr), 1);
    // The centre was given with Z 0 in the UCS, so it must come back in that plane.
    EXPECT_NEAR(back.center[Z], 0.0, 1e-9);
    ads_point ex;
    ent_get_extrusion(e, ex);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(ex[i], z[i], 1e-12);

    // A modification keeps the record's extrusion.
    const ads_point world_z = {0, 0, 1};
    // Putting world Z in the record while the tilted UCS is still current separates the two rules:
    // taking the UCS axis again would give a different Z from the expected 1.
    ads_point_set(world_z, back.extrusion);
    ASSERT_EQ(entmake_arc(back, ENT_MODIFY, COORD_UCS), 1);
    ent_get_extrusion(e, ex);
    EXPECT_NEAR(ex[Z], 1.0, 1e-12);
}

TEST_F(RoundTrip, DimensionPointsKeepTheirMixedSystems) {
    ent_any a;
    a.type = ET_DIMENSION;
    ent_init_code(ET_DIMENSION, a.rec);
    // Index 4 is the DIMENSION entry of kinds, so changing the order of that table would break
    // this test.
    kinds[4].fill(a);
    ads_point_set(tilt, a.store.dimension.extrusion);
    ASSERT_EQ(entmake_any(a, ENT_MAKE, COORD_WCS), 1);
    ads_name e;
    last(e);
    ent_dimension raw;
    // Reading in stored form skips conversion and shows which system each group is really kept in.
    ASSERT_EQ(ent_read_dimension(e, raw, COORD_STORED, nullptr, nullptr), 1);
    // 10, 13, 14 and 15 are world points; 11, 12 and 16 are kept in the ECS.
    EXPECT_NEAR(raw.p13[X], 7, 1e-12);
    ads_point ecs;
    // For this tilt the ECS X axis is (-1,0,0) and the Y axis (0,-0.8,0.6), so the world point
    // (3,4,0) becomes (-3,-3.2,2.4).
    pt_wcs_to_ecs(a.store.dimension.p11, ecs, tilt);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(raw.p11[i], ecs[i], 1e-9);
}

// A block with an attribute definition, an insert of it with its attribute, and 2D and 3D
// polylines with their vertices: each sub-entity read back as it was made.
TEST_F(RoundTrip, ComplexEntitiesInEveryConvention) {
    tbl_block blk;
    tbl_init_block(blk);
    ent_set_text(blk.name, "DOOR");
    set_pt(blk.base, 0, 0, 0);
    // Opens the definition; the attribute definition made next goes into it until entmake_endblk
    // closes it.
    ASSERT_EQ(entmake_block(blk, ENT_MAKE, COORD_WCS), 1);
    ent_attdef def;
    ent_init_attdef(def);
    ent_set_text(def.tag, "NO");
    ent_set_text(def.prompt, "Number");
    ASSERT_EQ(entmake_attdef(def, ENT_MAKE, COORD_WCS), 1);
    // The "?" is a marker, so finding "DOOR" proves that the call filled the buffer.
    char name[32] = "?";
    ASSERT_EQ(entmake_endblk(name, sizeof name), 1);
    EXPECT_STREQ(name, "DOOR");

    for (const auto& sc : scenarios) {
        if (sc.tilted_ucs) tilted_ucs();
        else set_ucs({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        std::string what = sc.name;

        ent_insert ins;
        ent_init_insert(ins);
        ent_set_text(ins.block, "DOOR");
        set_pt(ins.point, 10, 20, 1);
        // Three different scales show a swap between axes. attribs_follow keeps the insert open,
        // and the attribute and SEQEND below complete it.
        ins.xscale = 2; ins.yscale = 3; ins.zscale = 4; ins.rotation = 0.5; ins.attribs_follow = 1;
        ins.columns = 0; ins.rows = 0;
        if (sc.own_extrusion) ads_point_set(tilt, ins.extrusion);
        ASSERT_EQ(entmake_insert(ins, ENT_MAKE, sc.coord_mode), 1) << what;
        ent_attrib att;
        ent_init_attrib(att);
        ent_set_text(att.tag, "NO");
        ent_set_text(att.value, "D-12");
        set_pt(att.p10, 10, 20, 1);
        // Copied after the insert is made, because making it in UCS points may have changed its
        // extrusion; the attribute has to lie in the same plane.
        ads_point_set(ins.extrusion, att.extrusion);
        ASSERT_EQ(entmake_attrib(att, ENT_MAKE, sc.coord_mode), 1) << what;
        ent_seqend seq;
        ent_init_seqend(seq);
        // The header of the insert is passed as the owner of the sequence.
        ASSERT_EQ(entmake_seqend(seq, ENT_MAKE, 0, &ins.h), 1) << what;
        ads_name e;
        last(e);  // the insert: the sub-entities are not main entities
        ent_insert ins_back;
        ASSERT_EQ(ent_read_insert(e, ins_back, sc.coord_mode, nullptr, nullptr), 1);
        expect_same(*ent_kind_of(ET_INSERT), &ins, &ins_back, "INSERT " + what);
        expect_host_points(*ent_kind_of(ET_INSERT), &ins, sc.coord_mode, e, "INSERT " + what);
        ads_name sub;
        // From the insert, ads_entnext goes down to the attribute and then to the SEQEND.
        ASSERT_EQ(ads_entnext(e, sub), RTNORM);
        ent_attrib att_back;
        ASSERT_EQ(ent_read_attrib(sub, att_back, sc.coord_mode, nullptr, nullptr), 1) << what;
        expect_same(*ent_kind_of(ET_ATTRIB), &att, &att_back, "ATTRIB " + what);
        expect_host_points(*ent_kind_of(ET_ATTRIB), &att, sc.coord_mode, sub, "ATTRIB " + what);
        ASSERT_EQ(ads_entnext(sub, sub), RTNORM);
        ent_seqend seq_back;
        ASSERT_EQ(ent_read_seqend(sub, seq_back, sc.coord_mode, nullptr, nullptr), 1);
        // The end marker leads back to the insert, which is how a walk over sub-entities can find
        // its main entity.
        EXPECT_TRUE(ads_name_equal(seq_back.owner, e));

        // Flag 0 gives a 2D polyline and 8 a 3D one. They differ in where points are kept: 2D
        // vertices in the polyline's own system, 3D vertices in the WCS.
        for (int flags : {0, 8}) {
            std::string pw = what + (flags ? " 3D polyline" : " 2D polyline");
            ent_polyline pl;
            ent_init_polyline(pl);
            pl.flags = flags;
            // The 2D polyline carries its elevation, 2, in the Z of this point, and its vertices
            // below use the same Z. The 3D one has 0 here and a Z of its own at each vertex.
            set_pt(pl.point, 0, 0, flags ? 0 : 2);
            // Only the flat polyline gets the tilt, since an extrusion has no part in placing 3D
            // vertices.
            if (sc.own_extrusion && !flags) ads_point_set(tilt, pl.extrusion);
            ASSERT_EQ(entmake_polyline(pl, ENT_MAKE, sc.coord_mode), 1) << pw;
            ent_vertex v;
            ent_init_vertex(v);
            v.flags = flags ? VTX_3DPOLY : 0;
            set_pt(v.point, 1, 2, flags ? 3 : 2);
            // Bulge and width belong to 2D segments, so a 3D vertex leaves them at 0.
            v.bulge = flags ? 0 : 0.5;
            v.start_width = flags ? 0 : 0.1;
            // The vertex has to be converted with its polyline's extrusion, which is therefore
            // passed in after the polyline is made.
            ASSERT_EQ(entmake_vertex(v, ENT_MAKE, sc.coord_mode, pl.extrusion), 1) << pw;
            ent_vertex v2 = v;
            set_pt(v2.point, 4, 6, flags ? -1 : 2);
            ASSERT_EQ(entmake_vertex(v2, ENT_MAKE, sc.coord_mode, pl.extrusion), 1) << pw;
            ent_seqend end;
            ent_init_seqend(end);
            ASSERT_EQ(entmake_seqend(end, ENT_MAKE, 0, &pl.h), 1) << pw;
            ads_name pe;
            last(pe);
            ent_polyline pl_back;
            ASSERT_EQ(ent_read_polyline(pe, pl_back, sc.coord_mode, nullptr, nullptr), 1) << pw;
            expect_same(*ent_kind_of(ET_POLYLINE), &pl, &pl_back, pw);
            expect_host_points(*ent_kind_of(ET_POLYLINE), &pl, sc.coord_mode, pe, pw);
            ads_name ve;
            ASSERT_EQ(ads_entnext(pe, ve), RTNORM);
            ent_vertex back;
            // Uses the extrusion just read from the polyline, so reading follows the same order as
            // making: owner first, then vertices.
            ASSERT_EQ(ent_read_vertex(ve, back, sc.coord_mode, nullptr, nullptr, pl_back.extrusion), 1) << pw;
            expect_same(*ent_kind_of(ET_VERTEX), &v, &back, pw + " vertex");
            expect_host_points(*ent_kind_of(ET_VERTEX), &v, sc.coord_mode, ve, pw + " vertex");
            // Without the owner's extrusion the vertex's own system is used.
            ent_vertex by_entity;
            ASSERT_EQ(ent_read_vertex(ve, by_entity, sc.coord_mode, nullptr, nullptr, nullptr), 1) << pw;
            expect_same(*ent_kind_of(ET_VERTEX), &v, &by_entity, pw + " vertex by entity");
            // The 2D vertices have bulge 0.5 and the 3D ones 0, so the answer differs between the
            // two passes.
            EXPECT_EQ(pline_has_bulge(pe), flags ? 0 : 1) << pw;
        }
    }
    EXPECT_EQ(dt::printed(), "");
}

}  // namespace
