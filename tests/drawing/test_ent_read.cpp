/*
 * Builds entities from raw group lists, reads them back through the typed readers and checks the
 * records field by field. The fixture's helpers pass a list to ads_entmake and release it; the
 * tests then find the entity by ads_entlast or ads_entnext and hand its name, or its list, to a
 * reader. Readers return chains for extended data, text chunks, knots and vertices. Where a plain
 * record receives such a chain, the test releases it through rb_ptr or by putting the record in an
 * ent_any for ent_free_parts. Several tests also look at the printed text, because a failed read
 * is reported there as well as in the return value.
 */
#include "core/owned.h"
#include "drawing/ent.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class EntRead : public DrawingTest {
protected:
    // Makes an entity from a raw list (released here) and gives its name.
    static void make(resbuf* raw, ads_name out) {
        // Owned before the first check, so the list is released even when an ASSERT leaves the
        // helper early.
        const rb_ptr list{raw};
        ASSERT_EQ(ads_entmake(list.get()), RTNORM);
        ASSERT_EQ(ads_entlast(out), RTNORM);
    }
    // ads_entmake of a raw list, released here.
    static int put(resbuf* raw) { return ads_entmake(rb_ptr{raw}.get()); }
    // Gives a pointer into a ring of sixteen static points, so a result stays intact until sixteen
    // more calls have been made. Arguments of one ads_buildlist call are all evaluated before it
    // runs, so each point in a list needs a slot of its own; the longest lists here use three.
    static ads_real* pt(double x, double y, double z) {
        static ads_point slots[16];
        static int next = 0;
        ads_real* p = slots[next++ % 16];
        p[X] = x;
        p[Y] = y;
        p[Z] = z;
        return p;
    }
};

// A reader given an entity of another kind has two outcomes. With a found pointer the call
// succeeds and the pointer receives 0; without one the same mismatch makes the call return 0.
TEST_F(EntRead, AnotherKindWithAndWithoutFound) {
    ads_name e;
    make(ads_buildlist(RTDXF0, "CIRCLE", 8, "WALLS", 10, pt(1, 2, 0), 40, 3.0, 0), e);
    ent_line l;
    // Neither 0 nor 1, so the checks below show that the reader wrote the value.
    int found = 7;
    EXPECT_EQ(ent_read_line(e, l, COORD_WCS, nullptr, &found), 1);
    EXPECT_EQ(found, 0);
    EXPECT_STREQ(l.h.type, "CIRCLE");  // the other entity's header
    EXPECT_STREQ(l.h.layer, "WALLS");
    EXPECT_EQ(l.start[X], 0.0);  // the line's defaults
    EXPECT_EQ(ent_read_line(e, l, COORD_WCS, nullptr, nullptr), 0);
    // Even the call that returned 0 printed nothing: a wrong kind is not treated as a database
    // error.
    EXPECT_EQ(dt::printed(), "");
    ent_circle c;
    EXPECT_EQ(ent_read_circle(e, c, COORD_WCS, nullptr, &found), 1);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(c.radius, 3.0);
}

// A list read already gives the record that the reader by name gives, in every convention, with
// the extended data asked for; another kind is told apart the same way.
TEST_F(EntRead, FromAListAsByName) {
    // Extended data can be attached only under a registered application name, so this precedes
    // every list with a -3 group.
    ASSERT_EQ(ads_regapp("_NRV_PLANX"), RTNORM);
    // Turns the UCS 30 degrees about Z. In an unrotated UCS the WCS and UCS passes below would
    // give equal numbers and prove nothing about conversion.
    ASSERT_EQ(ads_command(RTSTR, "_.UCS", RTSTR, "_Z", RTREAL, 30.0, RTNONE), RTNORM);
    ads_name line, insert, circle;
    make(ads_buildlist(RTDXF0, "LINE", 8, "WALLS", 10, pt(1, 2, 3), 11, pt(40, -5, 3), 210, pt(0, 0, 1), -3, 1001,
                       "_NRV_PLANX", 1000, "baseline", 1040, 1.5, 0),
         line);
    // BLOCK opens a definition, the POINT goes into it and ENDBLK closes it. The INSERT below
    // needs the finished block.
    ASSERT_EQ(put(ads_buildlist(RTDXF0, "BLOCK", 2, "MARK", 10, pt(0, 0, 0), 70, 0, 0)), RTNORM);
    ASSERT_EQ(put(ads_buildlist(RTDXF0, "POINT", 10, pt(0, 0, 0), 0)), RTNORM);
    ASSERT_EQ(put(ads_buildlist(RTDXF0, "ENDBLK", 0)), RTKWORD);  // the block's name is handed back
    make(ads_buildlist(RTDXF0, "INSERT", 8, "WALLS", 2, "MARK", 10, pt(7, 8, 0), 41, -30.0, 42, 30.0, 50, 0.25, -3,
                       1001, "_NRV_PLANX", 1000, "door", 0),
         insert);
    make(ads_buildlist(RTDXF0, "CIRCLE", 8, "WALLS", 10, pt(1, 2, 0), 40, 3.0, 0), circle);
    // Flattens a chain to text so that two separate chains can be compared by content. Codes 1000
    // and 1001 add their string and 1040 its real; other codes show only as a number. A 1000
    // "baseline" followed by 1040 with 1.5 gives "1000:baseline 1040:1.500000 ".
    auto xdata_text = [](const resbuf* x) {
        std::string out;
        for (; x; x = x->rbnext) {
            out += std::to_string(x->restype) + ":";
            if (x->restype == 1000 || x->restype == 1001) out += x->resval.rstring;
            if (x->restype == 1040) out += std::to_string(x->resval.rreal);
            out += " ";
        }
        return out;
    };
    // Three conventions, each without and with an application name, make six passes over the line
    // and the insert.
    for (int mode : {COORD_WCS, COORD_UCS, COORD_STORED}) {
        for (const char* app : {static_cast<const char*>(nullptr), "_NRV_PLANX"}) {
            line_rec by_name, by_list;
            int found_name = 7, found_list = 7;
            ASSERT_EQ(ent_read_line(line, by_name.r, mode, app, &found_name), 1);
            resbuf* list = nullptr;
            ASSERT_EQ(ent_get_list(line, app, &list), 1);
            ASSERT_EQ(ent_read_line_list(list, by_list.r, mode, &found_list), 1);
            EXPECT_EQ(found_name, found_list);
            EXPECT_STREQ(by_name.r.h.layer, by_list.r.h.layer);
            for (int k = 0; k < 3; ++k) {
                // Exact equality of doubles, without a tolerance: both readers have to go through
                // the same arithmetic, not just come close.
                EXPECT_EQ(by_name.r.start[k], by_list.r.start[k]) << mode;
                EXPECT_EQ(by_name.r.end[k], by_list.r.end[k]) << mode;
                EXPECT_EQ(by_name.r.extrusion[k], by_list.r.extrusion[k]) << mode;
            }
            EXPECT_EQ(xdata_text(by_name.r.xdata), xdata_text(by_list.r.xdata));
            // Extended data appears exactly when an application was asked for; a null name leaves
            // the chain null.
            EXPECT_EQ(app != nullptr, by_list.r.xdata != nullptr);

            insert_rec m_name, m_list;
            ASSERT_EQ(ent_read_insert(insert, m_name.r, mode, app, &found_name), 1);
            ASSERT_EQ(ent_get_list(insert, app, &list), 1);
            ASSERT_EQ(ent_read_insert_list(list, m_list.r, mode, &found_list), 1);
            EXPECT_EQ(found_list, 1);
            EXPECT_STREQ(m_name.r.block, m_list.r.block);
            EXPECT_EQ(m_name.r.xscale, m_list.r.xscale);
            EXPECT_EQ(m_name.r.rotation, m_list.r.rotation);
            for (int k = 0; k < 3; ++k) EXPECT_EQ(m_name.r.point[k], m_list.r.point[k]) << mode;
            EXPECT_EQ(xdata_text(m_name.r.xdata), xdata_text(m_list.r.xdata));
        }
        // The circle's list given to the line reader: the call succeeds and found turns from 7 to
        // 0, as with the reader by name.
        line_rec other;
        int found = 7;
        resbuf* list = nullptr;
        ASSERT_EQ(ent_get_list(circle, nullptr, &list), 1);
        EXPECT_EQ(ent_read_line_list(list, other.r, mode, &found), 1);
        EXPECT_EQ(found, 0);
    }
    EXPECT_EQ(dt::printed(), "");
}

// Each access path names the step that failed in its own message. The checks search for a part of
// the text, so other output around it does not matter.
TEST_F(EntRead, MissingEntityIsReported) {
    ads_name gone = {999999, 1};
    ent_line l;
    EXPECT_EQ(ent_read_line(gone, l, COORD_WCS, nullptr, nullptr), 0);
    EXPECT_NE(dt::printed().find("Could not retrieve entity data, ads_entget()."), std::string::npos);
    // The kind has to be known before a record can be chosen, so this reader already fails at
    // group 0.
    ent_any a;
    EXPECT_EQ(ent_read_any(gone, a, COORD_WCS, nullptr), 0);
    EXPECT_NE(dt::printed().find("Could not access ACAD dbase, ent_assoc(0)."), std::string::npos);
    char layer[32];
    EXPECT_EQ(ent_get_layer(gone, layer), 0);
    EXPECT_NE(dt::printed().find("ent_assoc(8)"), std::string::npos);
    ent_header h;
    EXPECT_EQ(ent_read_header(gone, h), 0);
}

TEST_F(EntRead, SingleFields) {
    ads_name e;
    make(ads_buildlist(RTDXF0, "LINE", 8, "A", 10, pt(0, 0, 0), 11, pt(1, 0, 0), 0), e);
    // A marker value. The line has no group 39, so the call returns 0 and must leave the caller's
    // variable alone.
    double th = 42;
    EXPECT_EQ(ent_get_thickness(e, &th), 0);
    EXPECT_EQ(th, 42);
    // Extrusion behaves differently from thickness: with no 210 group to keep, the marker 9 is
    // replaced by the default Z of 1.
    ads_point ex = {9, 9, 9};
    ent_get_extrusion(e, ex);
    EXPECT_EQ(ex[Z], 1.0);
    char type[32];
    ASSERT_EQ(ent_get_type(e, type), 1);
    EXPECT_STREQ(type, "LINE");
    ent_header h;
    ASSERT_EQ(ent_read_header(e, h), 1);
    EXPECT_STREQ(h.layer, "A");
    EXPECT_STREQ(h.type, "LINE");
    // An initialised header holds "0" as its handle, so any other text shows that the host's
    // handle was read.
    EXPECT_STRNE(h.handle, "0");
    ads_name c;
    make(ads_buildlist(RTDXF0, "CIRCLE", 10, pt(0, 0, 0), 40, 1.0, 39, 2.5, 210, pt(0, 1, 0), 0), c);
    ASSERT_EQ(ent_get_thickness(c, &th), 1);
    EXPECT_EQ(th, 2.5);
    ent_get_extrusion(c, ex);
    EXPECT_EQ(ex[Y], 1.0);
}

// The application argument has three forms here: an empty string selects the program's own data,
// "*" selects the data of every application, and null selects none.
TEST_F(EntRead, OwnApplicationAndEveryApplication) {
    ASSERT_EQ(ads_regapp("_NRV_PLANX"), RTNORM);
    ASSERT_EQ(ads_regapp("OTHER"), RTNORM);
    ads_name e;
    // OTHER comes first on purpose: finding _NRV_PLANX at the head of the chain then proves
    // selection by name, not by position.
    make(ads_buildlist(RTDXF0, "POINT", 10, pt(0, 0, 0), -3, 1001, "OTHER", 1000, "o", 1001, "_NRV_PLANX", 1070,
                       12000, 0),
         e);
    ent_point p;
    ASSERT_EQ(ent_read_point(e, p, COORD_WCS, "", nullptr), 1);
    // The plain record does not release its chain, so rb_ptr takes it at once. It is reset before
    // each new read, since the reader puts a new pointer in p.xdata.
    rb_ptr xdata{p.xdata};
    ASSERT_NE(p.xdata, nullptr);
    EXPECT_STREQ(p.xdata->resval.rstring, "_NRV_PLANX");
    xdata.reset();
    ASSERT_EQ(ent_read_point(e, p, COORD_WCS, "*", nullptr), 1);
    xdata.reset(p.xdata);
    // Each application's data opens with one 1001 group, so counting those counts the
    // applications.
    int apps = 0;
    for (resbuf* rb = p.xdata; rb; rb = rb->rbnext) apps += rb->restype == 1001;
    EXPECT_EQ(apps, 2);
    xdata.reset();
    ASSERT_EQ(ent_read_point(e, p, COORD_WCS, nullptr, nullptr), 1);
    EXPECT_EQ(p.xdata, nullptr);
}

TEST_F(EntRead, VariablePartsInOrder) {
    ads_name s;
    // Text groups 1, 3, 3 must become chunks in that order, each keeping its code, which gives
    // "133".
    make(ads_buildlist(RTDXF0, "3DSOLID", 70, 1, 1, "first", 3, "second", 3, "third", 0), s);
    ent_any a;
    ASSERT_EQ(ent_read_any(s, a, COORD_UCS, nullptr), 1);
    EXPECT_EQ(a.type, ET_3DSOLID);
    std::string texts;
    std::string codes;
    for (ent_chunk* c = a.store.solid3d.chunks; c; c = c->next) {
        texts += c->text;
        codes += std::to_string(c->code);
    }
    EXPECT_EQ(texts, "firstsecondthird");
    EXPECT_EQ(codes, "133");
    ent_free_parts(a);

    ads_name sp;
    // The repeated 40 and 10 groups are sorted into two chains, three knots and three control
    // points, with the order inside each kept.
    make(ads_buildlist(RTDXF0, "SPLINE", 71, 2, 40, 0.0, 40, 0.0, 40, 1.0, 10, pt(0, 0, 0), 10, pt(1, 1, 0), 10,
                       pt(2, 0, 0), 0),
         sp);
    ent_spline spl;
    ASSERT_EQ(ent_read_spline(sp, spl, COORD_UCS, nullptr, nullptr), 1);
    int n = 0;
    for (resbuf* rb = spl.control; rb; rb = rb->rbnext, ++n) EXPECT_EQ(rb->restype, 10);
    EXPECT_EQ(n, 3);
    n = 0;
    for (resbuf* rb = spl.knots; rb; rb = rb->rbnext) ++n;
    EXPECT_EQ(n, 3);
    EXPECT_EQ(spl.degree, 2);
    // ent_free_parts chooses what to release by type, so a record read on its own is first placed
    // in an ent_any with the matching type.
    ent_any sa;
    sa.type = ET_SPLINE;
    sa.store.spline = spl;
    ent_free_parts(sa);
}

TEST_F(EntRead, ConvertingNothingForKindsKeptAsGiven) {
    // Origin (5,5,5) with X along world Y. Were the centre (1,2,3) converted, it would come out as
    // (-3,4,-2), so the unchanged 1 and 3 below show that COORD_UCS has no effect on an ellipse.
    set_ucs({5, 5, 5}, {0, 1, 0}, {-1, 0, 0});
    ads_name e;
    make(ads_buildlist(RTDXF0, "ELLIPSE", 10, pt(1, 2, 3), 11, pt(4, 0, 0), 40, 0.5, 0), e);
    ent_ellipse el;
    ASSERT_EQ(ent_read_ellipse(e, el, COORD_UCS, nullptr, nullptr), 1);
    EXPECT_EQ(el.center[X], 1.0);
    EXPECT_EQ(el.center[Z], 3.0);
    EXPECT_EQ(el.major_end[X], 4.0);
    EXPECT_EQ(el.ratio, 0.5);
}

TEST_F(EntRead, EndOfABlockDefinition) {
    tbl_block b;
    tbl_init_block(b);
    ent_set_text(b.name, "B1");
    ASSERT_EQ(entmake_block(b, ENT_MAKE, COORD_WCS), 1);
    ent_line l;
    ent_init_line(l);
    l.end[X] = 1;
    ASSERT_EQ(entmake_line(l, ENT_MAKE, COORD_WCS), 1);
    ASSERT_EQ(entmake_endblk(nullptr, 0), 1);
    tbl_block back;
    ASSERT_EQ(tbl_read_block("B1", back, 0, nullptr), 1);
    ent_any a;
    ASSERT_EQ(ent_read_any(back.first, a, COORD_WCS, nullptr), 1);
    EXPECT_EQ(a.type, ET_LINE);
    ads_name next;
    // The line is the only entity in the block, so the next one after it is the end marker.
    ASSERT_EQ(ads_entnext(back.first, next), RTNORM);
    ent_any end;
    ASSERT_EQ(ent_read_any(next, end, COORD_WCS, nullptr), 1);
    EXPECT_EQ(end.type, ET_ENDBLK);
    EXPECT_TRUE(ads_name_nil(end.store.endblk.h.ename));
    EXPECT_EQ(end.store.endblk.xdata, nullptr);
}

// A polyface mesh: four vertices and two faces, one with three corners and an invisible edge.
TEST_F(EntRead, PolyfaceFaceCorners) {
    ads_name pe;
    // Flag 64 marks a polyface mesh; 71 and 72 give its four vertices and two faces.
    ASSERT_EQ(put(ads_buildlist(RTDXF0, "POLYLINE", 66, 1, 70, 64, 71, 4, 72, 2, 0)), RTNORM);
    const double corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}};
    // 192 is 128 + 64, a vertex that holds a position. The face records below carry 128 alone.
    for (const auto& c : corners)
        ASSERT_EQ(put(ads_buildlist(RTDXF0, "VERTEX", 10, pt(c[0], c[1], c[2]), 70, 192, 0)), RTNORM);
    // Groups 71 to 74 are indexes into the positions, counted from 1. In the second face the minus
    // sign hides an edge, and the absent 74 makes it a triangle.
    ASSERT_EQ(put(ads_buildlist(RTDXF0, "VERTEX", 10, pt(0, 0, 0), 70, 128, 71, 1, 72, 2, 73, 3, 74, 4, 0)),
              RTNORM);
    ASSERT_EQ(put(ads_buildlist(RTDXF0, "VERTEX", 10, pt(0, 0, 0), 70, 128, 71, 1, 72, -3, 73, 4, 0)),
              RTNORM);
    ASSERT_EQ(put(ads_buildlist(RTDXF0, "SEQEND", 0)), RTNORM);
    ASSERT_EQ(ads_entlast(pe), RTNORM);

    // A copy to walk with, so that pe still names the polyline for the bulge check at the end.
    ads_name v = {pe[0], pe[1]};
    ads_name faces[2];
    // Steps 0 to 3 pass the positions; steps 4 and 5 are the two faces.
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(ads_entnext(v, v), RTNORM);
        if (i >= 4) ads_name_set(v, faces[i - 4]);
    }
    ent_vertex face;
    ent_polyline pl;
    ads_point c1, c2, c3, c4;
    ASSERT_EQ(ent_read_vertex(faces[0], face, COORD_STORED, nullptr, nullptr, nullptr), 1);
    ASSERT_EQ(pface_face_points(face, c1, c2, c3, c4, pl), 1);
    // Index 3 is (1,1,0) and index 4 is (0,1,1).
    EXPECT_EQ(c3[X], 1.0);
    EXPECT_EQ(c4[Z], 1.0);
    EXPECT_EQ(pl.flags & 64, 64);
    ASSERT_EQ(ent_read_vertex(faces[1], face, COORD_STORED, nullptr, nullptr, nullptr), 1);
    ASSERT_EQ(pface_face_points(face, c1, c2, c3, c4, pl), 1);
    EXPECT_EQ(c2[X], 1.0);  // index -3: the third vertex all the same
    EXPECT_EQ(c2[Y], 1.0);
    EXPECT_EQ(c3[Z], 1.0);
    // A triangle repeats its third corner as the fourth, here (0,1,1) twice.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c4[i], c3[i]);
    EXPECT_EQ(pline_has_bulge(pe), 0);
}

}  // namespace

namespace {

TEST_F(EntRead, MlineVerticesAndLeaderPoints) {
    ads_name m;
    make(ads_buildlist(RTDXF0, "MLINE", 2, "STANDARD", 41, 9.0, 10, pt(0, 0, 0), 41, 1.0, 41, 2.0, 10, pt(5, 0, 0), 41,
                       3.0, 0),
         m);
    // One vertex per 10, each with the 41 values that follow it in the host's list; values before
    // the first 10 have no vertex and are dropped.
    std::vector<int> expected;
    // The expectation is counted from the list the host returns, not from the one given to it. If
    // the groups come back as made, 9.0 is dropped and the counts are {2, 1}.
    const rb_ptr raw{ads_entget(m)};
    for (resbuf* rb = raw.get(); rb; rb = rb->rbnext) {
        if (rb->restype == 10) expected.push_back(0);
        if (rb->restype == 41 && !expected.empty()) ++expected.back();
    }
    ent_mline ml;
    ASSERT_EQ(ent_read_mline(m, ml, COORD_UCS, nullptr, nullptr), 1);
    std::vector<int> got;
    for (ent_mline_vertex* v = ml.vertices; v; v = v->next) {
        got.push_back(0);
        for (ent_mline_param* p = v->params; p; p = p->next) ++got.back();
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(got.size(), 2u);
    EXPECT_EQ(ml.vertices->next->point[X], 5.0);
    ent_any a;
    a.type = ET_MLINE;
    a.store.mline = ml;
    ent_free_parts(a);

    ads_name l;
    make(ads_buildlist(RTDXF0, "LEADER", 10, pt(0, 0, 0), 10, pt(1, 1, 0), 10, pt(2, 1, 0), 76, 3, 0), l);
    ent_leader ld;
    ASSERT_EQ(ent_read_leader(l, ld, COORD_UCS, nullptr, nullptr), 1);
    int n = 0;
    for (resbuf* rb = ld.vertices; rb; rb = rb->rbnext) ++n;
    EXPECT_EQ(n, 3);
    EXPECT_EQ(ld.vertices->rbnext->resval.rpoint[Y], 1.0);
    ent_any la;
    la.type = ET_LEADER;
    la.store.leader = ld;
    ent_free_parts(la);
    // Checked on la, the record that was freed: its pointer is cleared, while ld is a separate
    // copy.
    EXPECT_EQ(la.store.leader.vertices, nullptr);
}

}  // namespace
