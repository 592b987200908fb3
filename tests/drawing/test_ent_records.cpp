/*
 * Checks the entity records by themselves: their defaults, names and codes, text limits, header
 * copying, and the lists and extended data they own. Most tests need no drawing and use plain
 * TEST; those that read system variables or printed output run on the drawing fixture. The pattern
 * is to initialise a record, change it through the helper under test and compare the fields.
 * Records that gain heap parts are then emptied by the matching free function, which must also
 * clear the pointer.
 */
#include "drawing/ent.h"
#include "drawing_fixture.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

TEST(EntRecords, InitialisersGiveTheDefaults) {
    ent_arc arc;
    // Fills the record with a non-zero pattern, so a field the initialiser forgot would not pass
    // by happening to be zero.
    std::memset(&arc, 0x5a, sizeof arc);
    ent_init_arc(arc);
    EXPECT_EQ(arc.radius, 1.0);
    EXPECT_EQ(arc.start_angle, 0.0);
    EXPECT_EQ(arc.end_angle, 1.0);
    EXPECT_EQ(arc.extrusion[Z], 1.0);
    EXPECT_EQ(arc.xdata, nullptr);
    ent_circle c;
    ent_init_circle(c);
    EXPECT_EQ(c.radius, 1.0);
    ent_insert ins;
    ent_init_insert(ins);
    EXPECT_EQ(ins.xscale, 1.0);
    EXPECT_EQ(ins.yscale, 1.0);
    EXPECT_EQ(ins.zscale, 1.0);
    // Columns and rows start at 0, unlike the scales, which start at 1.
    EXPECT_EQ(ins.columns, 0);
    EXPECT_EQ(ins.rows, 0);
    ent_text t;
    ent_init_text(t);
    EXPECT_EQ(t.height, 1.0);
    EXPECT_EQ(t.width, 1.0);
    EXPECT_STREQ(t.style, "STANDARD");
    ent_attrib at;
    ent_init_attrib(at);
    EXPECT_EQ(at.height, 1.0);
    EXPECT_EQ(at.width, 1.0);
    ent_attdef ad;
    ent_init_attdef(ad);
    EXPECT_EQ(ad.height, 1.0);
    EXPECT_EQ(ad.width, 1.0);
    ent_polyline pl;
    ent_init_polyline(pl);
    EXPECT_EQ(pl.vertices_follow, 1);
    ent_mtext mt;
    ent_init_mtext(mt);
    EXPECT_EQ(mt.attachment, 1);
    EXPECT_EQ(mt.direction, 1);
    EXPECT_STREQ(mt.style, "STANDARD");
    ent_leader ld;
    ent_init_leader(ld);
    EXPECT_EQ(ld.arrowhead, 1);
    // This direction runs along X, whereas the ray and xline directions below run along Z.
    EXPECT_EQ(ld.horiz_dir[X], 1.0);
    EXPECT_EQ(ld.horiz_dir[Z], 0.0);
    EXPECT_STREQ(ld.dimstyle, "*UNNAMED");
    ent_ray ray;
    ent_init_ray(ray);
    EXPECT_EQ(ray.direction[Z], 1.0);
    ent_xline xl;
    ent_init_xline(xl);
    EXPECT_EQ(xl.direction[Z], 1.0);
    ent_dimension dim;
    ent_init_dimension(dim);
    EXPECT_STREQ(dim.dimstyle, "*UNNAMED");
    EXPECT_EQ(dim.leader_len, 1.0);
    // The default style differs by kind: "STANDARD" here, "*UNNAMED" for leaders and dimensions.
    ent_tolerance tol;
    ent_init_tolerance(tol);
    EXPECT_STREQ(tol.dimstyle, "STANDARD");
}

TEST(EntRecords, EveryHeaderStartsTheSameWithItsTypeName) {
    // Walks the codes as an unbroken range, so a kind added between these two ends is covered
    // without a change here, and a gap in the numbering fails.
    for (int code = ET_3DFACE; code <= ET_ENDBLK; ++code) {
        ent_any a;
        ASSERT_EQ(ent_init_code(code, a.rec), 1);
        // The same header checks serve every kind because header() gives the common part whatever
        // the record is.
        const ent_header& h = *a.header();
        EXPECT_STREQ(h.type, ent_type_name(code));
        EXPECT_EQ(ent_type_from_name(h.type), code);
        EXPECT_STREQ(h.handle, "0");
        EXPECT_STREQ(h.layer, "0");
        EXPECT_STREQ(h.ltype, "BYLAYER");
        EXPECT_STREQ(h.material, "");
        EXPECT_EQ(h.color, 256);
        EXPECT_EQ(h.ltscale, 1.0);
        EXPECT_EQ(h.coord_mode, -1);
        EXPECT_TRUE(ads_name_nil(h.ename));
    }
    // An unknown code is refused before the record is touched, which is why null can be passed.
    EXPECT_EQ(ent_init_code(99, nullptr), 0);
    EXPECT_EQ(ent_type_from_name("line"), 0);  // exact names only
    EXPECT_EQ(ent_type_from_name("HATCH"), 0);
}

// Copying into a fixed field cuts the text and still ends it: 300 letters become 255 in a layer
// name, and 3000 become ent_text_max in a text value.
TEST(EntRecords, TextFieldsAreCutAtTheirLimit) {
    ent_line l;
    ent_init_line(l);
    std::string longname(300, 'L');
    ent_set_text(l.h.layer, longname.substr(0, 255).c_str());
    EXPECT_EQ(std::strlen(l.h.layer), 255u) << "the longest name a drawing holds fits";
    ent_set_text(l.h.layer, longname.c_str());
    EXPECT_EQ(std::strlen(l.h.layer), 255u);
    ent_text t;
    ent_init_text(t);
    std::string longtext(3000, 'x');
    ent_set_text(t.value, longtext.c_str());
    EXPECT_EQ(std::strlen(t.value), ent_text_max);
    // Null is accepted and empties the field instead of leaving the old text.
    ent_set_text(t.value, nullptr);
    EXPECT_STREQ(t.value, "");
}

// The last two arguments decide whether the type and the entity name are copied. Both are 0 in the
// first call and 1 in the second; the other copied properties do not depend on them.
TEST(EntRecords, CopyHeader) {
    ent_line src, dst;
    ent_init_line(src);
    ent_init_line(dst);
    ent_init_header(dst.h, "CIRCLE");  // a header of another kind
    ent_set_text(src.h.layer, "A");
    ent_set_text(src.h.ltype, "DASHED");
    ent_set_text(src.h.material, "BRICK");
    ent_set_text(src.h.handle, "1F");
    // Each value differs from the default, so a field left out of the copy is noticed, and so is
    // one copied that should not be.
    src.h.ename[0] = 77;
    src.h.color = 5;
    src.h.ltscale = 2;
    src.h.space = 1;
    src.h.invisible = 1;
    src.h.coord_mode = 1;
    src.h.g90 = 9;
    ent_copy_header(dst.h, src.h, 0, 0);
    EXPECT_STREQ(dst.h.handle, "1F");
    EXPECT_STREQ(dst.h.layer, "A");
    EXPECT_STREQ(dst.h.ltype, "DASHED");
    EXPECT_STREQ(dst.h.material, "BRICK");
    EXPECT_EQ(dst.h.color, 5);
    EXPECT_EQ(dst.h.ltscale, 2);
    EXPECT_EQ(dst.h.space, 1);
    EXPECT_STREQ(dst.h.type, "CIRCLE");  // kept
    EXPECT_EQ(dst.h.ename[0], 0);
    EXPECT_EQ(dst.h.invisible, 0);  // never copied
    EXPECT_EQ(dst.h.coord_mode, -1);
    EXPECT_EQ(dst.h.g90, 0);
    ent_copy_header(dst.h, src.h, 1, 1);
    EXPECT_STREQ(dst.h.type, "LINE");
    EXPECT_EQ(dst.h.ename[0], 77);
}

// Covers the colour words, a plain number and a colour name. BYLAYER is 256, BYBLOCK is 0, and
// "red" gives 1.
TEST_F(DrawingTest, UseCurrentProps) {
    struct Case {
        const char* cecolor;
        int color;
    } cases[] = {{"BYLAYER", 256}, {"BYBLOCK", 0}, {"5", 5}, {"red", 1}};
    for (const auto& c : cases) {
        ASSERT_EQ(planx::host::sv_set_str("cecolor", c.cecolor), RTNORM) << c.cecolor;
        ent_line l;
        ent_init_line(l);
        // With only the middle flag set the colour follows cecolor and the layer keeps its
        // default.
        ent_use_current_props(l.h, 0, 1, 0);
        EXPECT_EQ(l.h.color, c.color) << c.cecolor;
        EXPECT_STREQ(l.h.layer, "0");
    }
    planx::host::sv_set_str("celtype", "CONTINUOUS");
    ent_line l;
    ent_init_line(l);
    // The outer two flags empty the layer and take the linetype from celtype. The last loop pass
    // left cecolor at "red", so colour 256 shows that it was not read.
    ent_use_current_props(l.h, 1, 0, 1);
    EXPECT_STREQ(l.h.layer, "");
    EXPECT_STREQ(l.h.ltype, "CONTINUOUS");
    EXPECT_EQ(l.h.color, 256);
}

TEST(EntRecords, ChunkAppend) {
    auto chunk = [](const char* t) {
        // Node and text both come from the C heap and pass to the list, which releases them in
        // ent_chunk_list_free.
        auto* c = static_cast<ent_chunk*>(std::malloc(sizeof(ent_chunk)));
        c->text = strdup(t);
        c->code = 1;
        c->next = reinterpret_cast<ent_chunk*>(0x1);  // garbage: the append clears it
        return c;
    };
    ent_chunk* head = nullptr;
    // A null third argument is allowed: the caller then keeps no tail.
    ent_chunk_append(&head, chunk("a"), nullptr);
    ASSERT_NE(head, nullptr);
    EXPECT_STREQ(head->text, "a");
    EXPECT_EQ(head->next, nullptr);
    ent_chunk* tail = nullptr;  // empty tail: walks the list, then keeps the tail
    ent_chunk_append(&head, chunk("b"), &tail);
    EXPECT_STREQ(tail->text, "b");
    ent_chunk_append(&head, chunk("c"), &tail);
    EXPECT_STREQ(tail->text, "c");
    std::string all;
    for (ent_chunk* c = head; c; c = c->next) all += c->text;
    EXPECT_EQ(all, "abc");
    ent_chunk_list_free(&head);
    EXPECT_EQ(head, nullptr);
}

TEST(EntRecords, FreePartsReleasesEveryParameter) {
    ent_any a;
    a.type = ET_MLINE;
    ent_init_mline(a.store.mline);
    // Two vertices with two parameters each, so the release has to go through both levels, four
    // parameters in all.
    for (int i = 0; i < 2; ++i) {
        // Zeroed memory gives the vertex an empty parameter list and no successor, which the
        // append calls below start from.
        auto* v = static_cast<ent_mline_vertex*>(std::calloc(1, sizeof(ent_mline_vertex)));
        ent_mline_vertex_append(&a.store.mline.vertices, v);
        ent_mline_param_append(&v->params, 1.0);
        ent_mline_param_append(&v->params, 2.0);
    }
    ASSERT_NE(a.store.mline.vertices->next, nullptr);
    EXPECT_EQ(a.store.mline.vertices->params->next->value, 2.0);
    ent_free_parts(a);  // the leak checker sees anything left behind
    EXPECT_EQ(a.store.mline.vertices, nullptr);

    ent_any l;
    l.type = ET_LINE;
    ent_init_line(l.store.line);
    ent_free_parts(l);  // nothing to do
    EXPECT_EQ(l.store.line.xdata, nullptr);
}

TEST_F(DrawingTest, AnyRecordXdataAndUnknownCodes) {
    ent_any a;
    a.type = ET_TEXT;
    ent_init_text(a.store.text);
    // The record takes this chain over, and ent_any_free further down releases it.
    resbuf* chain = ads_buildlist(1001, "X", 1000, "y", 0);
    ent_any_set_xdata(a, chain);
    EXPECT_EQ(a.store.text.xdata, chain);
    EXPECT_EQ(ent_any_xdata(a), chain);
    // Moved, the record goes with its chain to storage of its own; the one left holds nothing.
    ent_any moved = std::move(a);
    // rec must point into the new object's own store; a plain member-by-member copy would leave it
    // pointing into a.
    EXPECT_EQ(moved.rec, &moved.store);
    EXPECT_EQ(ent_any_xdata(moved), chain);
    EXPECT_EQ(a.type, 0);
    // Moving back into the emptied object shows that it can be used again after a move.
    a = std::move(moved);
    EXPECT_EQ(ent_any_xdata(a), chain);
    ent_any_free(a);
    EXPECT_EQ(ent_any_xdata(a), nullptr);

    ent_any bad;
    // A code no kind has: asking for its extended data gives null, and freeing it only prints a
    // message.
    bad.type = 42;
    EXPECT_EQ(ent_any_xdata(bad), nullptr);
    ent_any_free(bad);
    EXPECT_NE(dt::printed().find("Unknown entity type"), std::string::npos);
}

}  // namespace
