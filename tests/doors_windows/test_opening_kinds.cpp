// One suite over the three kinds of opening (doors, windows, custom openings): each is placed in
// a wall, loaded into its tool's record and changed through the one modify routine. What they
// share holds alike: the record reads an opening's values, an unchanged record writes it back as
// it was, a value left *VARIES* stays each opening's own, a new width keeps the justified end in
// place with the marker at the middle, and the hinge mirror turns the opening over its width.
#include "app/pick.h"
#include "core/owned.h"
#include "doors_windows/doors/door_changes.h"
#include "doors_windows/doors/door_place.h"
#include "doors_windows/test_door_fixture.h"
#include "doors_windows/test_window_plan.h"
#include "doors_windows/windows/window_modify.h"
#include "doors_windows/windows/window_place.h"
#include "doors_windows/windows/window_tool.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/style_mesh.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"
#include "opening_model/opening_ops.h"
#include "opening_model/wall_tags.h"
#include "openings/custom_opening_modify.h"
#include "openings/custom_opening_place.h"
#include "openings/test_custom_opening_fixture.h"
#include "support/drawing_builder.h"

#include <gmock/gmock.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using windows_test::P;

// Everything the drawing holds of an entity, its extended data of every application included, a
// real to its last digit: two equal dumps are the same entity byte for byte.
std::vector<std::string> dump(const ads_name e) {
    resbuf apps{nullptr, RTSTR, {}};
    apps.resval.rstring = const_cast<char*>("*");
    rb_ptr list(ads_entgetx(e, &apps));
    std::vector<std::string> out;
    for (const resbuf* r = list.get(); r; r = r->rbnext) {
        std::ostringstream s;
        s.precision(17);
        s << r->restype << " ";
        const int c = r->restype;
        if (c < 0 || (c >= 320 && c <= 369)) continue;  // entity names
        if ((c >= 10 && c <= 18) || (c >= 110 && c <= 112) || c == 210 || (c >= 1010 && c <= 1013))
            s << r->resval.rpoint[0] << "," << r->resval.rpoint[1] << "," << r->resval.rpoint[2];
        else if ((c >= 38 && c <= 59) || (c >= 140 && c <= 149) || (c >= 1040 && c <= 1042))
            s << r->resval.rreal;
        else if ((c >= 60 && c <= 79) || (c >= 170 && c <= 179) || (c >= 270 && c <= 289) || c == 1070)
            s << r->resval.rint;
        else if ((c >= 90 && c <= 99) || c == 1071)
            s << r->resval.rlong;
        else
            s << (r->resval.rstring ? r->resval.rstring : "");
        out.push_back(s.str());
    }
    return out;
}

// An opening's insert and marker, read in world coordinates.
struct placed {
    double x = 0, xscale = 0, width = 0, height = 0, marker_x = 0, marker_xscale = 0;
};

void set_stored_int(const ads_name e, int tag, int value) {
    insert_rec r;
    ASSERT_EQ(ent_read_insert(e, r.r, COORD_WCS, xtag_default_app, nullptr), 1);
    xtag_set_int(&r.r.xdata, tag, value, xtag_default_app);
    ASSERT_EQ(entmake_insert(r.r, ENT_MODIFY, COORD_WCS), 1);
}

// The three kinds, each over its tool's fixture: a wall along x from the origin, 200 long, and
// what the suite does with an opening of the kind.
class DoorKind : public doors_test::DoorTest {
protected:
    static constexpr const char* kind = "DOOR";
    static constexpr int width_slot = DOOR_EB_WIDTH, height_slot = DOOR_EB_HEIGHT;
    ads_name wall{}, walls{};

    void SetUp() override {
        DoorTest::SetUp();
        ASSERT_EQ(ads_regapp(wall_baseline_app), RTNORM);
        ASSERT_EQ(style_load(rec), 1);
        use(in_3d);
        windows_test::make_baseline({0, 0, 0}, {200, 0, 0}, "A-WALL_BLINE", wall);
        ASSERT_EQ(opening_make_primitive_blocks(), 1);
        ss_new(walls);
        ss_new(rec.recase_set);
    }
    void TearDown() override {
        ss_free(walls);
        ss_free(rec.recase_set);
        DoorTest::TearDown();
    }
    void place(double centre, double width) {
        ASSERT_EQ(door_tool_init(rec, DOOR_MODE_ADD), 1);
        rec.header_height = rec.header_elevation = 80;
        sizes(width, 80, 90, 30, width / 2);
        std::string block;
        ASSERT_EQ(door_block_for_record(rec, block), 1);
        // A point at 45 degrees on the arc of the swing that opens towards +x, +y.
        std::ostringstream pick;
        pick.precision(15);
        pick << centre + width * std::sqrt(0.5) - width / 2 << "," << width * std::sqrt(0.5);
        actions({pick.str()});
        const ads_point origin = {0, 0, 0}, near_pt = {centre, 5, 0};
        ASSERT_EQ(door_insert_in_wall(block, rec, origin, near_pt, 0, wall), 1) << core_test::output();
    }
    void collect(const ads_name set) {
        ASSERT_EQ(door_tool_init(rec, DOOR_MODE_CHANGE), 1);
        door_selection_load(set);
    }
    int modify(const ads_name set, long* count) { return door_apply(set, count, walls, 1); }
    void top(const ads_name, int shape) { rec.top_type = shape; }
};

class WindowKind : public windows_test::WindowPlan {
protected:
    static constexpr const char* kind = "WINDOW";
    static constexpr int width_slot = WINDOW_EB_WIDTH, height_slot = WINDOW_EB_HEIGHT;

    void SetUp() override {
        WindowPlan::SetUp();
        ss_new(rec.recase_set);
        rec.header_height = rec.header_elevation = 80;
    }
    void TearDown() override {
        ss_free(rec.recase_set);
        WindowPlan::TearDown();
    }
    void place(double centre, double width) {
        ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_ADD), 1);
        rec.hdr_tog = 1;
        rec.height = 48;
        rec.width = width;
        rec.spring = 12;
        rec.header_height = rec.header_elevation = 80;
        actions({windows_test::num(centre) + ",0", ""});
        ASSERT_EQ(window_place_loop(rec, walls), 1) << core_test::output();
        ads_ssdel(wall, walls);
        ads_ssdel(wall_y, walls);
    }
    void collect(const ads_name set) {
        ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_MODIFY), 1);
        window_collect_values(set);
    }
    // As the dialog's OK and the LISP function do, the boxes give the record its sizes first.
    int modify(const ads_name set, long* count) {
        window_sizes_from_boxes(rec);
        return window_modify_set(set, count, walls, 1);
    }
    void top(const ads_name, int shape) { rec.top_type = shape; }
};

class CustomKind : public custom_opening_test::CustomOpeningTest {
protected:
    static constexpr const char* kind = "CUSTOM_OPENING";
    static constexpr int width_slot = CUSTOM_EB_WIDTH, height_slot = CUSTOM_EB_HEIGHT;
    ads_name wall{}, walls{};

    void SetUp() override {
        CustomOpeningTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(opening_drawing());
        windows_test::make_baseline({0, 0, 0}, {200, 0, 0}, "A-WALL_BLINE", wall);
        ss_new(walls);
        ss_new(rec.recase_set);
    }
    void TearDown() override {
        ss_free(walls);
        ss_free(rec.recase_set);
        CustomOpeningTest::TearDown();
    }
    void place(double centre, double width) {
        custom_opening_init_mode(rec, CUSTOM_MODE_ADD);
        rec.block = "ARCH";
        rec.scale = 1;
        rec.width() = width;
        rec.justification = 2;
        rec.header_height = rec.header_elevation = 80;
        ent_header props;
        ent_init_header(props, "INSERT");
        const ads_point base = {0, 0, 0}, near_point = {centre, 0, 0};
        const int ok = custom_opening_insert_write(rec, base, near_point, 0, wall, props);
        work_ucs_restore();
        ASSERT_EQ(ok, 1) << core_test::output();
    }
    void collect(const ads_name set) {
        custom_opening_init_mode(rec, CUSTOM_MODE_MODIFY);
        custom_opening_collect_values(rec, set);
    }
    int modify(const ads_name set, long* count) { return custom_opening_modify_set(rec, set, count, walls); }
    // A custom opening's own shape decides: the openings take it before the record does.
    void top(const ads_name set, int shape) {
        int32_t n = 0;
        ads_sslength(set, &n);
        for (int32_t i = 0; i < n; ++i) {
            ads_name e;
            ads_ssname(set, i, e);
            set_stored_int(e, OPEN_TAG_SHAPE, shape);
        }
        rec.shape = shape;
    }
};

template <class Kind>
class OpeningKinds : public Kind {
protected:
    ads_name chosen{0, 0};

    void TearDown() override {
        if (chosen[0] || chosen[1]) ads_ssfree(chosen);
        Kind::TearDown();
    }
    // Every opening of the kind, in drawing order.
    void choose() {
        if (chosen[0] || chosen[1]) ads_ssfree(chosen);
        ss_new(chosen);
        ads_name e;
        for (int more = ads_entnext(nullptr, e) == RTNORM; more; more = ads_entnext(e, e) == RTNORM) {
            rb_ptr x;
            std::string kind;
            const bool read = xdata_get(e, xtag_default_app, slot_of(x));
            if (read && x) xtag_get_string(x.get(), WALL_TAG_KIND, kind, 0);
            if (kind == Kind::kind) ads_ssadd(e, chosen, chosen);
        }
    }
    ads_name& nth(int i) {
        static ads_name e;
        ads_ssname(chosen, i, e);
        return e;
    }
    placed seen(int i) {
        placed p;
        insert_rec r, m;
        EXPECT_EQ(ent_read_insert(nth(i), r.r, COORD_WCS, xtag_default_app, nullptr), 1);
        p.x = r.r.point[0];
        p.xscale = r.r.xscale;
        xtag_get_real(r.r.xdata, OPEN_TAG_WIDTH, &p.width, 0);
        xtag_get_real(r.r.xdata, OPEN_TAG_HEIGHT, &p.height, 0);
        ads_name marker;
        if (xtag_entity(nth(i), OPEN_TAG_MARKER, marker, xtag_default_app) &&
            ent_read_insert(marker, m.r, COORD_WCS, nullptr, nullptr)) {
            p.marker_x = m.r.point[0];
            p.marker_xscale = m.r.xscale;
        }
        return p;
    }
    long walls_named() const {
        int32_t n = 0;
        ads_sslength(this->walls, &n);
        return n;
    }
    long change() {
        long count = 0;
        EXPECT_EQ(this->modify(chosen, &count), 1) << core_test::output();
        return count;
    }
};

struct kind_names {
    template <class T>
    static std::string GetName(int) {
        if (std::is_same_v<T, DoorKind>) return "door";
        if (std::is_same_v<T, WindowKind>) return "window";
        return "custom_opening";
    }
};

using Kinds = ::testing::Types<DoorKind, WindowKind, CustomKind>;
TYPED_TEST_SUITE(OpeningKinds, Kinds, kind_names);

// The record takes the opening's values through the shared base, and written back unchanged it
// leaves insert and marker as they were, to the last byte, and no wall to regenerate.
TYPED_TEST(OpeningKinds, UnchangedRecordWritesTheOpeningBackAsItWas) {
    ASSERT_NO_FATAL_FAILURE(this->place(100, 36));
    this->choose();
    ads_name marker;
    ASSERT_EQ(xtag_entity(this->nth(0), OPEN_TAG_MARKER, marker, xtag_default_app), 1);
    const std::vector<std::string> insert_before = dump(this->nth(0)), marker_before = dump(marker);
    ASSERT_THAT(insert_before, ::testing::Contains(std::string("1001 _NRV_PLANX"))) << "with its data";
    this->collect(this->chosen);
    const opening_record& rec = this->rec;
    EXPECT_EQ(rec.size_eb[TypeParam::width_slot].value, 36);
    EXPECT_EQ(rec.size_eb[TypeParam::width_slot].varies, 0);
    EXPECT_EQ(rec.header_height, 80);
    EXPECT_EQ(rec.header_elevation, 80) << "in 3D the insert stands at the header";
    EXPECT_EQ(rec.justification, 2);
    EXPECT_EQ(rec.justification_varies + rec.header_height_varies + rec.header_elevation_varies, 0);
    EXPECT_EQ(this->change(), 1);
    EXPECT_EQ(dump(this->nth(0)), insert_before);
    EXPECT_EQ(dump(marker), marker_before);
    EXPECT_EQ(this->walls_named(), 0);
}

// Widths left *VARIES* stay each opening's own while a new height reaches both; their wall is
// named once.
TYPED_TEST(OpeningKinds, VariesKeepsEachOpeningsOwnValue) {
    ASSERT_NO_FATAL_FAILURE(this->place(50, 30));
    ASSERT_NO_FATAL_FAILURE(this->place(130, 42));
    this->choose();
    this->collect(this->chosen);
    eb_dist* box = this->rec.size_eb;
    EXPECT_EQ(box[TypeParam::width_slot].varies, 1);
    EXPECT_EQ(box[TypeParam::height_slot].varies, 0);
    box[TypeParam::height_slot].value = 60;
    EXPECT_EQ(this->change(), 2);
    const placed a = this->seen(0), b = this->seen(1);
    EXPECT_EQ(a.width, 30);
    EXPECT_EQ(b.width, 42);
    EXPECT_EQ(a.height, 60);
    EXPECT_EQ(b.height, 60);
    EXPECT_EQ(this->walls_named(), 1);
}

// A 36 wide opening centred at 100 (from 82 to 118) made 48 wide: Center keeps its middle, End
// 5 the end towards the wall's start, End 9 the end towards its end, whichever end the insertion
// point is at (the low end, or the high one once mirrored); the marker goes to the new middle.
TYPED_TEST(OpeningKinds, NewWidthKeepsTheJustifiedEnd) {
    struct row {
        const char* name;
        int justification;
        bool mirrored;
        double low_end_after;
    } const rows[] = {
        {"center", 2, false, 76},           {"end 5", 5, false, 82},           {"end 9", 9, false, 70},
        {"center, mirrored", 2, true, 76}, {"end 5, mirrored", 5, true, 82}, {"end 9, mirrored", 9, true, 70},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_NO_FATAL_FAILURE(this->place(100, 36));
        this->choose();
        ASSERT_EQ(this->seen(0).x, 82) << "the insertion point is at the opening's low end";
        ASSERT_EQ(this->seen(0).marker_x, 100);
        if (r.mirrored) {
            this->collect(this->chosen);
            this->rec.mirror_hinge = 1;
            EXPECT_EQ(this->change(), 1);
            ASSERT_NEAR(this->seen(0).x, 118, 1e-9);
        }
        ASSERT_NO_FATAL_FAILURE(set_stored_int(this->nth(0), OPEN_TAG_JUST, r.justification));
        ads_ssdel(this->wall, this->walls);
        this->collect(this->chosen);
        this->rec.size_eb[TypeParam::width_slot].value = 48;
        EXPECT_EQ(this->change(), 1);
        const placed p = this->seen(0);
        EXPECT_EQ(p.width, 48);
        EXPECT_NEAR(p.x, r.low_end_after + (r.mirrored ? 48 : 0), 1e-9);
        EXPECT_NEAR(p.marker_x, r.low_end_after + 24, 1e-9);
        EXPECT_NEAR(std::fabs(p.marker_xscale), 48, 1e-9);
        EXPECT_EQ(this->walls_named(), 1) << "the wall is cut again";
        ads_ssdel(this->wall, this->walls);
        ads_name marker;
        ASSERT_EQ(xtag_entity(this->nth(0), OPEN_TAG_MARKER, marker, xtag_default_app), 1);
        ASSERT_EQ(ads_entdel(marker), RTNORM);
        ASSERT_EQ(ads_entdel(this->nth(0)), RTNORM);
    }
}

// The hinge mirror moves the insertion point one width along the wall and turns its X scale
// round; only a top that is not symmetric (Quarter-round, Trapezoid) changes the wall.
TYPED_TEST(OpeningKinds, HingeMirrorTurnsTheOpeningOverItsWidth) {
    struct row {
        const char* name;
        int top;
        long walls;
    };
    const row rows[] = {{"rectangular", 1, 0}, {"quarter-round", 4, 1}, {"trapezoid", 8, 1}};
    ASSERT_NO_FATAL_FAILURE(this->place(100, 36));
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        this->choose();
        const placed before = this->seen(0);
        this->collect(this->chosen);
        this->top(this->chosen, r.top);
        this->rec.mirror_hinge = 1;
        EXPECT_EQ(this->change(), 1);
        const placed after = this->seen(0);
        EXPECT_NEAR(after.x, before.x + (before.xscale > 0 ? 36 : -36), 1e-9);
        EXPECT_EQ(after.xscale, -before.xscale);
        EXPECT_NEAR(after.marker_x, 100, 1e-9) << "the middle stays";
        EXPECT_EQ(this->walls_named(), r.walls);
        ads_ssdel(this->wall, this->walls);
    }
}

}  // namespace
