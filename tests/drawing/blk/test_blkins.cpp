// Interactive block insertion with scripted cursors and answers: the flag word, flips, resize,
// viewport scale, rotation, height, attributes with prefill warnings, and repeats.
#include "core/ctx/ctx_fixture.h"
#include "core/owned.h"
#include "drawing/blkins.h"
#include "drawing/xtag.h"

#include <cmath>
#include <cstring>

using planx::settings;

namespace {

using namespace ctx_test;

constexpr double kPi = 3.14159265358979323846;

// Tests script the cursor and the answers, call blk_insert() and then read the entities back from
// the drawing. CHAIR belongs to the current drawing, so a test that calls set_drawing() has to
// define it again.
class BlkIns : public CtxTest {
protected:
    void SetUp() override {
        CtxTest::SetUp();
        block("CHAIR", {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 0, 0}}}});
        // Keeps attribute prompts out of the scripts, so that attributes take their default or
        // prefilled values.
        host::sv_set_int("attreq", 0);
        clear_out();
    }
    // Starts from the initialised record, so that scale, rotation and extended data have defined
    // values, and sets only the block name and the point.
    static ent_insert record(const char* block, Point3 at = {0, 0, 0}) {
        ent_insert r;
        ent_init_insert(r);
        ent_set_text(r.block, block);
        r.point[0] = at[0], r.point[1] = at[1], r.point[2] = at[2];
        return r;
    }
    // Data lists held together, lent by index.
    struct chains {
        std::vector<rb_ptr> v;
        // The pointer is only lent: it is valid until the chains object is released or destroyed,
        // and must not be freed by the caller.
        resbuf* operator[](std::size_t i) const { return v[i].get(); }
        std::size_t size() const { return v.size(); }
        bool empty() const { return v.empty(); }
    };
    // The data lists of every entity of a type, in drawing order (sub-entities included).
    static chains all(const char* type) {
        chains v;
        ads_name e;
        // A null name starts at the first entity of the drawing, and passing e twice then steps on
        // in place.
        for (int rc = ads_entnext(nullptr, e); rc == RTNORM; rc = ads_entnext(e, e)) {
            rb_ptr rb(ads_entget(e));
            // A matching list is moved into the result and so outlives the loop. Others are freed
            // at the end of the pass.
            if (rb && std::strcmp(ent_assoc(rb.get(), 0)->resval.rstring, type) == 0) v.v.push_back(std::move(rb));
        }
        return v;
    }
    static void release(chains& v) { v.v.clear(); }
    // The list must contain the code, because the entry found is used without a check.
    static double real(resbuf* rb, int code) { return ent_assoc(rb, code)->resval.rreal; }
    static void expect_at(resbuf* rb, int code, Point3 want) {
        const ads_real* p = ent_assoc(rb, code)->resval.rpoint;
        EXPECT_NEAR(p[0], want[0], 1e-9);
        EXPECT_NEAR(p[1], want[1], 1e-9);
        EXPECT_NEAR(p[2], want[2], 1e-9);
    }
};

// With no flags set there is nothing to ask, so the empty script is enough. The name handed back
// must be that of the last entity in the drawing.
TEST_F(BlkIns, FlagsZeroInsertsAtTheRecordsPointWithoutAsking) {
    ent_insert r = record("CHAIR", {3, 4, 0});
    ads_name made;
    answers({});
    EXPECT_EQ(blk_insert(nullptr, r, 0, nullptr, made, nullptr), 1);
    auto ins = all("INSERT");
    ASSERT_EQ(ins.size(), 1u);
    expect_at(ins[0], 10, {3, 4, 0});
    ads_name last;
    ads_entlast(last);
    EXPECT_TRUE(ads_name_equal(made, last));
    EXPECT_EQ(out().find("point"), std::string::npos) << out();
    release(ins);
}

// The block has to be in the table before the call, since blk_insert() does not look for files. It
// fails with an alert and leaves no half-made insert behind.
TEST_F(BlkIns, AMissingBlockIsAnErrorAndMakesNothing) {
    ent_insert r = record("NOSUCH");
    EXPECT_EQ(blk_insert(nullptr, r, 0x21, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(host::transcript().alerts().size(), 1u);
    EXPECT_EQ(host::transcript().alerts()[0], "P-ERROR: Block \"NOSUCH\" passed to blk_insert()\nnot yet in table!");
    EXPECT_TRUE(all("INSERT").empty());
}

// The flags build the prompt: 0x0001 adds BP, 0x0100 the two flips and 0x0008 Resize. The result
// is 1 for a placed insert, 0 for cancel, -2 for Resize and -3 for RETURN, and in these rows only
// 1 leaves an insert in the drawing.
TEST_F(BlkIns, InsertionPromptKeywordsAndTheirResults) {
    struct Case {
        const char* what;
        int flags;
        std::vector<std::string> lines;
        int rc;
        const char* prompt;
        int inserts;
        double xscale, yscale;
    } cases[] = {
        {"XFlip then a point", 0x0101, {"#drag 1,1", "XFlip", "#drag 2,2", "5,5"}, 1,
         "\nBP/XFlip/YFlip/<Insertion point>: ", 1, -1, 1},
        {"YFlip twice", 0x0120, {"YFlip", "YFlip", "5,5"}, 1, "\nXFlip/YFlip/<Insertion point>: ", 1, 1, 1},
        {"RETURN", 0x0020, {""}, -3, "\nInsertion point: ", 0, 1, 1},
        {"Resize", 0x0028, {"Resize"}, -2, "\nResize/<Insertion point>: ", 0, 1, 1},
        {"cancel", 0x0020, {"^C"}, 0, "\nInsertion point: ", 0, 1, 1},
        {"cancel before the cursor moves", 0x0001, {"^C", "5,5"}, 0, "", 0, 1, 1},
    };
    for (const auto& c : cases) {
        // A new drawing for each row keeps earlier inserts out of the count, and CHAIR has to be
        // defined again because it went with the old one.
        host::set_drawing(db::Drawing::new_drawing());
        block("CHAIR", {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 0, 0}}}});
        clear_out();
        ent_insert r = record("CHAIR");
        answers(c.lines);
        EXPECT_EQ(blk_insert(nullptr, r, c.flags, nullptr, nullptr, nullptr), c.rc) << c.what;
        // An empty prompt is found in any output, so the row that has one checks only the result
        // and the count.
        EXPECT_NE(out().find(c.prompt), std::string::npos) << c.what << out();
        auto ins = all("INSERT");
        ASSERT_EQ(int(ins.size()), c.inserts) << c.what;
        if (!ins.empty()) {
            expect_at(ins[0], 10, {5, 5, 0});
            EXPECT_DOUBLE_EQ(real(ins[0], 41), c.xscale) << c.what;
            EXPECT_DOUBLE_EQ(real(ins[0], 42), c.yscale) << c.what;
        }
        release(ins);
    }
}

// Without flags the height is added to the point, so z goes from 0 to 36. With 0x0800 z stays at 0
// and the height is only recorded.
TEST_F(BlkIns, HeightAboveFloorRaisesTheInsertUnlessOnlyStored) {
    struct Case {
        int flags;
        double z;
    } cases[] = {{0, 36}, {0x0800, 0}};
    for (const auto& c : cases) {
        host::set_drawing(db::Drawing::new_drawing());
        block("CHAIR", {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 0, 0}}}});
        ent_insert r = record("CHAIR", {1, 2, 0});
        double height = 0.0;
        answers({"36"});
        EXPECT_EQ(blk_insert(nullptr, r, c.flags, nullptr, nullptr, &height), 1) << out();
        const rb_ptr r_xdata(r.xdata);  // the extended data the insert wrote into the record
        EXPECT_DOUBLE_EQ(height, 36.0);
        double stored = 0.0;
        // The height must turn up in three places: the caller's variable, the record's extended
        // data and, further down, the extended data of the insert itself.
        EXPECT_EQ(xtag_get_real(r.xdata, blk_height_tag, &stored, 1), 1);
        EXPECT_DOUBLE_EQ(stored, 36.0);
        auto ins = all("INSERT");
        ASSERT_EQ(ins.size(), 1u);
        expect_at(ins[0], 10, {1, 2, c.z});
        release(ins);
        ads_name last;
        ads_entlast(last);
        rb_ptr x;
        ASSERT_EQ(xdata_get(last, nullptr, slot_of(x)), 1);
        stored = 0.0;
        EXPECT_EQ(xtag_get_real(x.get(), blk_height_tag, &stored, 1), 1);
        EXPECT_DOUBLE_EQ(stored, 36.0);
    }
}

// K is constant and stays part of the block, so only ROOM becomes an ATTRIB. Its place, height and
// rotation have to be worked out from the definition, the base point and the insert.
TEST_F(BlkIns, OnlyVariableAttributesAreMadeRelativeToTheBasePoint) {
    // Base point (10, 0): the variable definition sits 2 above it.
    make({{0, str("BLOCK")}, {2, str("TAG")}, {70, S(2)}, {10, Point3{10, 0, 0}}});
    make({{0, str("ATTDEF")}, {10, Point3{10, 2, 0}}, {40, 1.5}, {1, str("X")}, {3, str("Const")}, {2, str("K")},
          {70, S(2)}});
    make({{0, str("ATTDEF")}, {10, Point3{10, 2, 0}}, {40, 1.5}, {1, str("D")}, {3, str("Room")}, {2, str("ROOM")},
          {70, S(0)}});
    make({{0, str("ENDBLK")}});
    ent_insert r = record("TAG", {100, 0, 0});
    r.xscale = r.yscale = r.zscale = 2.0;
    r.rotation = kPi / 2;
    EXPECT_EQ(blk_insert(nullptr, r, 0, nullptr, nullptr, nullptr), 1) << out();
    auto atts = all("ATTRIB");
    ASSERT_EQ(atts.size(), 1u);
    // The definition lies (0, 2) from the base point. Scaled by 2 that is (0, 4), turned by 90
    // degrees it is (-4, 0), and added to (100, 0) it gives (96, 0). The height grows from 1.5 to
    // 3.0 in the same way.
    expect_at(atts[0], 10, {96, 0, 0});
    EXPECT_NEAR(real(atts[0], 40), 3.0, 1e-12);
    EXPECT_NEAR(real(atts[0], 50), kPi / 2, 1e-12);
    EXPECT_STREQ(ent_assoc(atts[0], 1)->resval.rstring, "D");
    // One variable attribute is enough to need a closing SEQEND, and there must be just one.
    auto ends = all("SEQEND");
    EXPECT_EQ(ends.size(), 1u);
    release(ends);
    release(atts);
}

// Prefilling also has to work while the insert is being made, not just on a finished one. ROOM
// fills the tag "room" despite the case, and the unmatched AREA leaves the result at 1.
TEST_F(BlkIns, PrefillFillsAndWarnsOfTagsTheBlockLacks) {
    block("TAG", {{{0, str("ATTDEF")}, {10, Point3{0, 0, 0}}, {40, 1.0}, {1, str("")}, {3, str("Room")},
                   {2, str("room")}, {70, S(0)}}},
          2);
    nlist_ptr pre;
    nlist_set_str(&nlist_add(slot_of(pre), "ROOM", NLIST_LAST)->STR2, "101");
    nlist_add(slot_of(pre), "AREA", NLIST_LAST);
    settings().verbose = 1;
    ent_insert r = record("TAG");
    answers({});
    EXPECT_EQ(blk_insert(nullptr, r, 0, pre.get(), nullptr, nullptr), 1);
    auto atts = all("ATTRIB");
    ASSERT_EQ(atts.size(), 1u);
    EXPECT_STREQ(ent_assoc(atts[0], 1)->resval.rstring, "101");
    EXPECT_NE(out().find("\nWARNING: Expected to prefill attribute \"AREA\", did not find it."), std::string::npos);
    release(atts);
}

// 0x0400 repeats the insert: after each pick another copy follows the cursor. The final RETURN
// gives -3, drops the copy still being dragged and keeps the three already placed at x = 1, 2 and
// 3.
TEST_F(BlkIns, RepeatKeepsEachPlacedCopyUntilReturn) {
    ent_insert r = record("CHAIR");
    answers({"#drag 0,0", "1,0", "#drag 1,0", "2,0", "#drag 2,0", "3,0", "#drag 3,0", ""});
    EXPECT_EQ(blk_insert(nullptr, r, 0x0421, nullptr, nullptr, nullptr), -3);
    auto ins = all("INSERT");
    ASSERT_EQ(ins.size(), 3u);
    for (int i = 0; i < 3; ++i) expect_at(ins[i], 10, {double(i + 1), 0, 0});
    release(ins);
}

TEST_F(BlkIns, RotationAndScaleAreAskedByDrag) {
    ent_insert r = record("CHAIR");
    // The answers come in the order of the prompts: point, scale, rotation. The angle is typed in
    // degrees and stored in radians, so 90 is read back as kPi / 2.
    answers({"5,5", "3", "90"});
    EXPECT_EQ(blk_insert(nullptr, r, 0x0020 | 0x0002 | 0x0040, nullptr, nullptr, nullptr), 1);
    EXPECT_NE(out().find("\nScale factor: <1.0000>: "), std::string::npos) << out();
    EXPECT_NE(out().find("\nBP/Rotation angle <0>: "), std::string::npos) << out();
    auto ins = all("INSERT");
    ASSERT_EQ(ins.size(), 1u);
    expect_at(ins[0], 10, {5, 5, 0});
    EXPECT_NEAR(real(ins[0], 41), 3.0, 1e-9);
    EXPECT_NEAR(real(ins[0], 50), kPi / 2, 1e-9);
    release(ins);
}

// 0x0200 offers Vpscale. The record's 0.5 times the drawing scale of 4 gives 2.0, and the result
// is the same whether or not the keyword is typed before the point.
TEST_F(BlkIns, ViewportScaleFollowsTheDrawingScale) {
    host::sv_set_real("dimscale", 4.0);
    struct Case {
        std::vector<std::string> lines;
    } cases[] = {{{"5,5"}}, {{"Vpscale", "5,5"}}};
    for (const auto& c : cases) {
        host::set_drawing(db::Drawing::new_drawing());
        // The value has to be set after the drawing is replaced, because the drawing scale is kept
        // with the drawing.
        host::sv_set_real("dimscale", 4.0);
        block("CHAIR", {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 0, 0}}}});
        ent_insert r = record("CHAIR");
        r.xscale = r.yscale = r.zscale = 0.5;
        clear_out();
        answers(c.lines);
        EXPECT_EQ(blk_insert(nullptr, r, 0x0220, nullptr, nullptr, nullptr), 1);
        EXPECT_NE(out().find("\nVpscale/<Insertion point>: "), std::string::npos) << out();
        auto ins = all("INSERT");
        ASSERT_EQ(ins.size(), 1u);
        EXPECT_NEAR(real(ins[0], 41), 2.0, 1e-9);
        EXPECT_NEAR(real(ins[0], 43), 2.0, 1e-9);
        release(ins);
    }
}

// The point has already been accepted when the cancel comes, so the insert must be taken back as a
// whole. Both rows share one drawing, so a leftover from the first would also show in the second.
TEST_F(BlkIns, ACancelledScaleOrRotationLeavesNoInsert) {
    struct Case {
        int flags;
        std::vector<std::string> lines;
    } cases[] = {
        {0x0020 | 0x0004, {"5,5", "^C"}},
        {0x0020 | 0x0010, {"5,5", "^C"}},
    };
    for (const auto& c : cases) {
        ent_insert r = record("CHAIR");
        answers(c.lines);
        EXPECT_EQ(blk_insert(nullptr, r, c.flags, nullptr, nullptr, nullptr), 0);
        EXPECT_TRUE(all("INSERT").empty());
    }
}

TEST_F(BlkIns, NewBasePointDuringTheInsertDragShiftsThePick) {
    ent_insert r = record("CHAIR");
    // The preview stands at (2, 0) when the new base (3, 0) is chosen; picking (10, 0) moves it
    // by a further 7.
    answers({"#drag 0,0", "#drag 2,0", "BP", "3,0", "10,0"});
    // Flag 0x0001 alone is enough to drag the insert and to offer BP.
    EXPECT_EQ(blk_insert(nullptr, r, 0x0001, nullptr, nullptr, nullptr), 1);
    EXPECT_NE(out().find("\nNew base point: "), std::string::npos) << out();
    auto ins = all("INSERT");
    ASSERT_EQ(ins.size(), 1u);
    // The insert moves from 2 by 10 - 3 = 7 and ends at 9. Had the new base been ignored, it would
    // stand at the picked 10.
    expect_at(ins[0], 10, {9, 0, 0});
    release(ins);
}

}  // namespace
