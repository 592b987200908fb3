// Drawings bring names longer than the program makes (up to 255 characters) and long texts: an
// entity read into a record and written back keeps every one of them whole, and one whose text
// no record can hold is not read at all rather than cut.
#include "drawing/ent.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing_fixture.h"

#include <string>

namespace {

using planx::db::GroupList;
using planx::db::Point3;
using S = std::int16_t;

const std::string long_layer = "A-WALL-FULL-EXTERIOR-CONCRETE-LOADBEARING";  // 41
const std::string longest_layer = std::string(255, 'L');
const std::string long_ltype = "DASHED-AND-DOTTED-FOR-THE-EXISTING-WORKS";  // 40
const std::string long_block = "DOOR-SINGLE-SWING-EXTERIOR-INSULATED-900";  // 40
const std::string long_text = std::string(300, 'T');

std::string text_of(const ads_name e, int code) {
    resbuf* list = ads_entget(e);
    std::string out;
    for (const resbuf* rb = list; rb; rb = rb->rbnext)
        if (rb->restype == code && rb->resval.rstring) out = rb->resval.rstring;
    ads_relrb(list);
    return out;
}

struct LongCase {
    const char* what;
    GroupList groups;
    int code;  // the group whose text must come back whole
    std::string want;
};

class LongNames : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        add_layer(long_layer.c_str());
        add_layer(longest_layer.c_str());
        planx::test::add_ltype(long_ltype.c_str(), {0.5, -0.25});
        // Names this long come from drawing files only: the block is made under a short name.
        planx::test::add_block("B", {{{0, std::string("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 0, 0}}}});
        auto& d = planx::host::drawing();
        d.edit_entry(d.find_entry("BLOCK", "B")->id)->name = long_block;
    }
};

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
        planx::host::set_errno(0);
        planx::test::make_entity(c.groups);
        ASSERT_EQ(planx::host::get_errno(), 0) << c.what;
        ads_name e;
        ASSERT_EQ(ads_entlast(e), RTNORM) << c.what;
        ent_any a;
        ASSERT_EQ(ent_read_any(e, a, COORD_WCS, nullptr), 1) << c.what << dt::printed();
        EXPECT_EQ(entmake_any(a, ENT_MODIFY, COORD_WCS), 1) << c.what << dt::printed();
        ent_any_free(a);
        EXPECT_EQ(text_of(e, c.code), c.want) << c.what;
        EXPECT_EQ(planx::host::drawing().find_entry("LAYER", long_layer.substr(0, 31)), nullptr)
            << c.what << ": no layer of a cut name";
    }
}

TEST_F(LongNames, AnEntityNoRecordHoldsWholeIsNotRead) {
    const std::string longer(ent_text_max + 1, 'X');
    planx::test::make_entity({{0, std::string("TEXT")}, {10, Point3{0, 0, 0}}, {40, 1.0}, {1, longer}});
    ads_name e;
    ASSERT_EQ(ads_entlast(e), RTNORM);
    ent_any a;
    EXPECT_EQ(ent_read_any(e, a, COORD_WCS, nullptr), 0);
    EXPECT_NE(dt::printed().find("too long to be edited"), std::string::npos) << dt::printed();
    EXPECT_EQ(text_of(e, 1), longer);
}

}  // namespace
