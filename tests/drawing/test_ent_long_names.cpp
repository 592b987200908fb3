// Drawings bring names longer than the program makes (up to 255 characters) and long texts: an
// entity read into a record and written back keeps every one of them whole, and one whose text
// no record can hold is not read at all rather than cut.
#include "drawing/ent.h"
#include "core/owned.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing_fixture.h"
#include "host/db/db_resbuf.h"
#include "host/db/db_xdata.h"

#include <string>
#include <vector>

namespace {

using planx::db::GroupList;
using planx::db::Point3;
using S = std::int16_t;

const std::string long_layer = "A-WALL-FULL-EXTERIOR-CONCRETE-LOADBEARING";  // 41
const std::string longest_layer = std::string(255, 'L');
const std::string long_ltype = "DASHED-AND-DOTTED-FOR-THE-EXISTING-WORKS";  // 40
const std::string long_block = "DOOR-SINGLE-SWING-EXTERIOR-INSULATED-900";  // 40
const std::string long_text = std::string(300, 'T');

// Reads the entity afresh from the drawing and returns its string for the group code, or an empty
// one if there is none. The last match wins. The code is compared before the string is touched,
// because the value is a union and a point or number group holds no pointer there.
std::string text_of(const ads_name e, int code) {
    rb_ptr list(ads_entget(e));
    std::string out;
    for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
        if (rb->restype == code && rb->resval.rstring) out = rb->resval.rstring;
    return out;
}

// One entity to make, with the one group in it that carries the long text.
struct LongCase {
    const char* what;
    GroupList groups;
    int code;  // the group whose text must come back whole
    std::string want;
};

class LongNames : public DrawingTest {
protected:
    // The rows refer to these layers, this linetype and this block by name, so they must be in the
    // drawing before the first entity is made.
    void SetUp() override {
        DrawingTest::SetUp();
        add_layer(long_layer.c_str());
        add_layer(longest_layer.c_str());
        planx::test::add_ltype(long_ltype.c_str(), {0.5, -0.25});
        // Names this long come from drawing files only: the block is made under a short name.
        planx::test::add_block("B", {{{0, std::string("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 0, 0}}}});
        auto& d = planx::host::drawing();
        // The entry is renamed in place by its id, so the block keeps its contents and an INSERT
        // finds it under the long name.
        d.edit_entry(d.find_entry("BLOCK", "B")->id)->name = long_block;
    }
};

// Each row makes an entity, reads it into a record, writes the record over the same entity and
// then asks the drawing for the text.
TEST_F(LongNames, ARecordWrittenBackKeepsThemWhole) {
    const std::string s_line = "LINE", s_insert = "INSERT", s_text = "TEXT";
    const LongCase cases[] = {
        {"layer of 41", {{0, s_line}, {8, long_layer}, {10, Point3{0, 100, 0}}, {11, Point3{240, 100, 0}}}, 8, long_layer},
        {"layer of 255", {{0, s_line}, {8, longest_layer}, {10, Point3{0, 0, 0}}, {11, Point3{1, 0, 0}}}, 8, longest_layer},
        {"linetype of 40", {{0, s_line}, {6, long_ltype}, {10, Point3{0, 0, 0}}, {11, Point3{1, 0, 0}}}, 6, long_ltype},
        {"block of 40", {{0, s_insert}, {2, long_block}, {10, Point3{0, 0, 0}}}, 2, long_block},
        {"text of 300", {{0, s_text}, {10, Point3{0, 0, 0}}, {40, 1.0}, {1, long_text}}, 1, long_text},
    };
    for (const auto& c : cases) {
        // Cleared so that the check after the entity is made speaks of this row alone.
        planx::host::set_errno(0);
        planx::test::make_entity(c.groups);
        ASSERT_EQ(planx::host::get_errno(), 0) << c.what;
        ads_name e;
        ASSERT_EQ(ads_entlast(e), RTNORM) << c.what;
        ent_any a;
        ASSERT_EQ(ent_read_any(e, a, COORD_WCS, nullptr), 1) << c.what << dt::printed();
        // ENT_MODIFY changes the entity that was read and makes no new one, so e still names the
        // one to check.
        EXPECT_EQ(entmake_any(a, ENT_MODIFY, COORD_WCS), 1) << c.what << dt::printed();
        ent_any_free(a);
        EXPECT_EQ(text_of(e, c.code), c.want) << c.what;
        // Had a name been cut to 31 characters on the way, the write could have brought in a layer
        // of that name.
        EXPECT_EQ(planx::host::drawing().find_entry("LAYER", long_layer.substr(0, 31)), nullptr)
            << c.what << ": no layer of a cut name";
    }
}

TEST_F(LongNames, AnEntityNoRecordHoldsWholeIsNotRead) {
    // One character over the limit, the shortest text that must be refused.
    const std::string longer(ent_text_max + 1, 'X');
    planx::test::make_entity({{0, std::string("TEXT")}, {10, Point3{0, 0, 0}}, {40, 1.0}, {1, longer}});
    ads_name e;
    ASSERT_EQ(ads_entlast(e), RTNORM);
    ent_any a;
    EXPECT_EQ(ent_read_any(e, a, COORD_WCS, nullptr), 0);
    EXPECT_NE(dt::printed().find("too long to be edited"), std::string::npos) << dt::printed();
    // The refusal must leave the drawing alone, with the text still at its full length.
    EXPECT_EQ(text_of(e, 1), longer);
}

}  // namespace

namespace {

// Names one past the 40 a record of old held, and a text of 255: an entity of every kind the
// program reads, read and written back as a tool does, comes back exactly as it was.
const std::string layer41 = "A-FLOR-PATT-EXISTING-TO-REMAIN-LEVEL-0001";
const std::string ltype41 = "HIDDEN-WITH-DOTS-FOR-THE-EXISTING-WORKS-2";
const std::string block41 = "WINDOW-DOUBLE-HUNG-EXTERIOR-INSULATED-120";
const std::string style41 = "ROMAN-SIMPLEX-FOR-THE-ROOM-NAMES-LEVEL-01";
// The letters run from a to z over and over, ending on "u", so a piece lost or moved inside the
// text shows up, which a row of equal letters would show only by its length.
const std::string text255 = [] {
    std::string s;
    for (int i = 0; s.size() < 255; ++i) s += static_cast<char>('a' + i % 26);
    return s;
}();

// The groups are made one after the other, so a complex entity is given as its head, its
// sub-entities and the closing SEQEND.
struct KindCase {
    const char* kind;
    std::vector<GroupList> made;  // made in order
    std::size_t checked;  // the entity checked: this many after the first made
    bool written_back;  // the kind has a builder: written back with ENT_MODIFY
};

// The groups common to all kinds: type, layer, linetype and colour 3. This way each kind carries a
// layer and a linetype name of 41 characters, whatever else it holds.
GroupList head(const char* type) {
    return {{0, std::string(type)}, {8, layer41}, {6, ltype41}, {62, S(3)}};
}
// Takes the first list by value and appends to it, so the common groups stay in front and the
// order of the rest is kept.
GroupList with(GroupList g, GroupList more) {
    g.insert(g.end(), more.begin(), more.end());
    return g;
}

// ATTRIB, VERTEX and SEQEND cannot stand alone, so they are made inside an INSERT or a POLYLINE
// and reached by their step count. For VERTEX the count is 2: one step from the head to the first
// vertex, one more to the second, which has the widths. Kinds marked false are only read, and must
// come through that unchanged.
std::vector<KindCase> kind_cases() {
    const Point3 o{0, 0, 0}, p{4, 3, 0}, q{8, 1, 0}, r{2, 7, 0};
    const std::string seqend = "SEQEND";
    return {
        {"3DFACE", {with(head("3DFACE"), {{10, o}, {11, p}, {12, q}, {13, r}})}, 0, true},
        {"ARC", {with(head("ARC"), {{10, p}, {40, 2.5}, {50, 0.5}, {51, 2.0}})}, 0, true},
        {"ATTDEF",
         {with(head("ATTDEF"), {{10, p}, {40, 1.0}, {1, text255}, {2, text255}, {3, text255}, {7, style41}})},
         0, true},
        {"CIRCLE", {with(head("CIRCLE"), {{10, p}, {40, 2.5}})}, 0, true},
        {"DIMENSION",
         {with(head("DIMENSION"), {{2, block41}, {10, p}, {11, q}, {13, o}, {14, r}, {70, S(1)}, {1, text255}})},
         0, true},
        {"ELLIPSE", {with(head("ELLIPSE"), {{10, p}, {11, Point3{3, 0, 0}}, {40, 0.5}})}, 0, false},
        {"INSERT", {with(head("INSERT"), {{2, block41}, {10, p}, {41, 2.0}, {50, 0.25}})}, 0, true},
        {"ATTRIB",
         {with(head("INSERT"), {{2, block41}, {66, S(1)}, {10, p}}),
          with(head("ATTRIB"), {{10, p}, {40, 1.0}, {1, text255}, {2, text255}, {7, style41}}),
          with(head(seqend.c_str()), {})},
         1, true},
        {"LEADER", {with(head("LEADER"), {{10, o}, {10, p}, {10, q}})}, 0, false},
        {"LINE", {with(head("LINE"), {{10, o}, {11, p}})}, 0, true},
        {"MLINE", {with(head("MLINE"), {{10, o}, {11, o}})}, 0, false},
        {"MTEXT", {with(head("MTEXT"), {{10, p}, {40, 1.0}, {1, text255}, {7, style41}})}, 0, false},
        {"POINT", {with(head("POINT"), {{10, p}})}, 0, true},
        {"POLYLINE",
         {with(head("POLYLINE"), {{66, S(1)}, {10, o}, {70, S(1)}}), with(head("VERTEX"), {{10, o}}),
          with(head("VERTEX"), {{10, p}, {42, 0.5}}), with(head("VERTEX"), {{10, q}}), with(head(seqend.c_str()), {})},
         0, true},
        {"VERTEX",
         {with(head("POLYLINE"), {{66, S(1)}, {10, o}}), with(head("VERTEX"), {{10, o}}),
          with(head("VERTEX"), {{10, p}, {40, 0.5}, {41, 0.25}}), with(head(seqend.c_str()), {})},
         2, true},
        {"SEQEND",
         {with(head("POLYLINE"), {{66, S(1)}, {10, o}}), with(head("VERTEX"), {{10, o}}),
          with(head("VERTEX"), {{10, p}}), with(head(seqend.c_str()), {})},
         3, true},
        {"RAY", {with(head("RAY"), {{10, o}, {11, Point3{0.6, 0.8, 0}}})}, 0, false},
        {"SHAPE", {with(head("SHAPE"), {{10, p}, {40, 1.0}, {2, std::string("BOX")}})}, 0, true},
        {"SOLID", {with(head("SOLID"), {{10, o}, {11, p}, {12, q}, {13, r}})}, 0, true},
        {"SPLINE",
         {with(head("SPLINE"), {{70, S(8)}, {71, S(1)}, {72, S(4)}, {73, S(2)}, {40, 0.0}, {40, 0.0}, {40, 1.0},
                                {40, 1.0}, {10, o}, {10, p}})},
         0, false},
        {"TEXT", {with(head("TEXT"), {{10, p}, {40, 1.0}, {1, text255}, {7, style41}})}, 0, true},
        {"TOLERANCE", {with(head("TOLERANCE"), {{10, p}, {1, text255}})}, 0, false},
        {"TRACE", {with(head("TRACE"), {{10, o}, {11, p}, {12, q}, {13, r}})}, 0, true},
        {"XLINE", {with(head("XLINE"), {{10, p}, {11, Point3{0, 1, 0}}})}, 0, false},
    };
}

// What an entity is in the host: its kind, groups and extended data.
struct Held {
    std::string type;
    GroupList groups;
    planx::db::Xdata xdata;
    // Compares type, groups and extended data, so a difference in any of them counts as a change.
    bool operator==(const Held&) const = default;
};

// Looks into the host's database directly, so the program's own reading code has no part in the
// comparison. The result holds copies and stays as it was when the entity is modified later. An
// unknown name gives an empty type, which the test's check of the kind catches.
Held held(const ads_name e) {
    auto& d = planx::host::drawing();
    const planx::db::Entity* ent = d.entity(planx::db::name_id(d, e));
    if (!ent) return {};
    return {ent->type, ent->groups(), ent->xdata()};
}

// The number of entries in a symbol table, with a table that does not exist counted as empty.
std::size_t entries(const char* table) {
    const planx::db::Table* t = planx::host::drawing().table(table);
    return t ? t->entries().size() : 0;
}

class LongNamesEveryKind : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        add_layer(layer41.c_str());
        planx::test::add_ltype(ltype41.c_str(), {0.5, -0.25, 0.0, -0.25});
        planx::test::add_text_style(style41.c_str(), 0.0);
        planx::test::add_block("B", {{{0, std::string("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 0, 0}}}});
        auto& d = planx::host::drawing();
        d.edit_entry(d.find_entry("BLOCK", "B")->id)->name = block41;
        // A name typed one letter short would weaken the test without a sign. A failed ASSERT in
        // SetUp also keeps the test body from running.
        ASSERT_EQ(layer41.size(), 41u);
        ASSERT_EQ(ltype41.size(), 41u);
        ASSERT_EQ(block41.size(), 41u);
        ASSERT_EQ(style41.size(), 41u);
        ASSERT_EQ(text255.size(), 255u);
    }
};

TEST_F(LongNamesEveryKind, ReadAndWrittenBackNothingChanges) {
    for (const auto& c : kind_cases()) {
        // Adds the kind to each failure in this pass, so the checks below need not name it.
        SCOPED_TRACE(c.kind);
        planx::host::set_errno(0);
        planx::db::ObjId last = 0;
        for (const auto& g : c.made) last = planx::test::make_entity(g);
        ASSERT_EQ(planx::host::get_errno(), 0) << dt::printed();
        // The last made is the entity or, once complete, the head of a complex one, whose
        // sub-entities follow it.
        ads_name e;
        planx::db::make_name(planx::host::drawing(), last, e);
        // Steps from the head into its sub-entities, with e as both start and result. A count of 0
        // stays on the entity itself.
        for (std::size_t i = 0; i < c.checked; ++i) ASSERT_EQ(ads_entnext(e, e), RTNORM);
        const Held before = held(e);
        ASSERT_EQ(before.type, c.kind);
        // Counted before the read and compared after the write: a shortened name would be a new
        // name, and its entry would raise one of these numbers.
        const std::size_t layers = entries("LAYER"), ltypes = entries("LTYPE"), blocks = entries("BLOCK");

        ent_any a;
        ASSERT_EQ(ent_read_any(e, a, COORD_WCS, nullptr), 1) << dt::printed();
        EXPECT_EQ(a.type, ent_type_from_name(c.kind));
        // Looks at the names inside the record, which is the only such check for kinds that are
        // not written back.
        EXPECT_EQ(std::string(a.header()->layer), layer41);
        EXPECT_EQ(std::string(a.header()->ltype), ltype41);
        if (c.written_back) {
            EXPECT_EQ(entmake_any(a, ENT_MODIFY, COORD_WCS), 1) << dt::printed();
        }
        ent_free_parts(a);
        ent_any_free(a);

        EXPECT_TRUE(held(e) == before) << "the entity changed";
        EXPECT_EQ(entries("LAYER"), layers);
        EXPECT_EQ(entries("LTYPE"), ltypes);
        EXPECT_EQ(entries("BLOCK"), blocks);
        // The printed text is not reset between kinds, so a complaint from an earlier one shows
        // here as well.
        EXPECT_EQ(dt::printed().find("too long"), std::string::npos) << dt::printed();
    }
}

}  // namespace
