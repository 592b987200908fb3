// The keys of opening markers and inserts: read with the defaults of each kind, dead links read as
// missing, and written back without disturbing the keys of one kind's tool.
#include "drawing/xtag.h"
#include "core/owned.h"
#include "opening_model/opening_data.h"
#include "opening_model/wall_tags.h"
#include "walls/walls_fixture.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using namespace walls_test;

// Each test builds its tag list in memory from an empty rb_ptr, and the setters or encoders fill
// it through slot_of. The decoders then read the same list through get().
class OpeningData : public WallsTest {};

// One tag list to decode and what it should give: a null kind means no kind key is written at all,
// and known is the value the decoder should return.
struct default_row {
    const char* kind;
    int known;
    const char* style;
    double width, height, spring;
};

TEST_F(OpeningData, MissingKeysTakeTheDefaultsOfTheKind) {
    const default_row rows[] = {
        {"DOOR", 1, "standard", 36, 80, 30},
        {"WINDOW", 1, "standard", 60, 60, 30},
        {"CUSTOM_OPENING", 1, "custom", 36, 80, 30},
        {"CASING", 0, "standard", 36, 80, 30},
        {nullptr, 0, "standard", 36, 80, 30},
    };
    for (const default_row& r : rows) {
        SCOPED_TRACE(r.kind ? r.kind : "no kind");
        rb_ptr x;
        // Written in every row so that the row without a kind still has a list with something in
        // it, not one that was never started.
        xtag_set_int(slot_of(x), 19000, 1, xtag_default_app);
        if (r.kind) xtag_set_string(slot_of(x), WALL_TAG_KIND, r.kind, xtag_default_app);
        opening_insert o;
        // A return of 0 for CASING or a missing kind does not mean the record is left untouched:
        // the checks below run for those rows too and expect the door's sizes.
        EXPECT_EQ(opening_insert_decode(x.get(), o), r.known);
        EXPECT_EQ(o.style, r.style);
        EXPECT_DOUBLE_EQ(o.width, r.width);
        EXPECT_DOUBLE_EQ(o.height, r.height);
        // The same for every kind, so a default window is 60 high but still has its header at 80.
        EXPECT_DOUBLE_EQ(o.header_height, 80);
        EXPECT_EQ(o.shape, 1);
        EXPECT_EQ(o.justification, OPEN_JUST_CENTER);
        EXPECT_DOUBLE_EQ(o.offset_in_wall, 0);
        EXPECT_DOUBLE_EQ(o.frame_width, 0);
        EXPECT_DOUBLE_EQ(o.spring, r.spring);
        EXPECT_DOUBLE_EQ(o.parl_distance, 6.0);
        // Follows the width and is not a fixed number: 18 for a width of 36, 30 for the window's
        // 60.
        EXPECT_DOUBLE_EQ(o.leaf2, r.width / 2);
        EXPECT_DOUBLE_EQ(o.percent_open, 50);
        EXPECT_EQ(o.scale_flag, 0);
        EXPECT_DOUBLE_EQ(o.thickness, 1.0);
        EXPECT_TRUE(o.casing.empty() && o.baseline.empty() && o.marker.empty());
    }
}

TEST_F(OpeningData, AGothicTopRisesAsAnEquilateralArch) {
    rb_ptr x;
    xtag_set_string(slot_of(x), WALL_TAG_KIND, "WINDOW", xtag_default_app);
    xtag_set_real(slot_of(x), OPEN_TAG_WIDTH, 40, xtag_default_app);
    xtag_set_int(slot_of(x), OPEN_TAG_SHAPE, 2, xtag_default_app);
    opening_insert o;
    opening_insert_decode(x.get(), o);
    // No spring key is written, so the value comes from shape and width. Each arc has the full
    // width 40 as its radius and rises over half of it: sqrt(40*40 - 20*20) = 20 * sqrt(3), about
    // 34.64, not the flat default of 30.
    EXPECT_NEAR(o.spring, 20 * std::sqrt(3.0), 1e-12);
}

TEST_F(OpeningData, DisplayModeFromTheSettingsWhenMissing) {
    const struct {
        // The expected mode starts at 4, gains 1 for draw_3d and loses 2 for simple_2d, so both
        // together give 4 + 1 - 2 = 3.
        int draw_3d, simple_2d, mode;
    } rows[] = {{0, 0, 4}, {1, 0, 5}, {0, 1, 2}, {1, 1, 3}};
    for (const auto& r : rows) {
        planx::settings().draw_3d = r.draw_3d;
        planx::settings().simple_2d = r.simple_2d;
        EXPECT_EQ(opening_display_mode(), r.mode);
        rb_ptr x;
        xtag_set_string(slot_of(x), WALL_TAG_KIND, "DOOR", xtag_default_app);
        opening_insert o;
        opening_insert_decode(x.get(), o);
        EXPECT_EQ(o.display_mode, r.mode);
        // In the first three rows the settings give 4, 5 and 2, so a 3 there can only come from
        // the stored key.
        xtag_set_int(slot_of(x), OPEN_TAG_DISPLAY, 3, xtag_default_app);
        opening_insert_decode(x.get(), o);
        EXPECT_EQ(o.display_mode, 3) << "a stored mode wins";
    }
}

TEST_F(OpeningData, DeadLinksReadAsMissing) {
    rb_ptr x;
    xtag_set_string(slot_of(x), WALL_TAG_KIND, "DOOR", xtag_default_app);
    xtag_set_handle(slot_of(x), OPEN_TAG_CASING, "0", xtag_default_app);
    // A handle other than "0" comes back as written, although this test makes no entity for it.
    xtag_set_handle(slot_of(x), WALL_TAG_BASELINE, "2A", xtag_default_app);
    xtag_set_handle(slot_of(x), OPEN_TAG_MARKER, "0", xtag_default_app);
    opening_insert o;
    opening_insert_decode(x.get(), o);
    EXPECT_EQ(o.casing, "");
    EXPECT_EQ(o.marker, "");
    EXPECT_EQ(o.baseline, "2A");
}

TEST_F(OpeningData, InsertKeysRoundTripAndKeepTheToolsOwn) {
    opening_insert o;
    o.kind = "DOOR";
    o.style = "oak";
    o.width = 30;
    o.height = 84;
    o.header_height = 86;
    o.shape = 5;
    o.justification = OPEN_JUST_END_AGAINST;
    o.offset_in_wall = 1.5;
    o.frame_width = 0.75;
    o.spring = 6;
    o.casing = "3F";
    o.display_mode = 5;
    o.baseline = "2A";
    o.marker = "2B";
    rb_ptr x;
    // Stored before the encoder runs on the same list. The default for a width of 30 would be 15,
    // so reading back 12 shows that the encoder left this key in place.
    xtag_set_real(slot_of(x), OPEN_TAG_LEAF2, 12, xtag_default_app);
    opening_insert_encode(o, slot_of(x));
    opening_insert back;
    ASSERT_EQ(opening_insert_decode(x.get(), back), 1);
    EXPECT_EQ(back.style, "oak");
    EXPECT_DOUBLE_EQ(back.width, 30);
    EXPECT_DOUBLE_EQ(back.height, 84);
    EXPECT_DOUBLE_EQ(back.header_height, 86);
    EXPECT_EQ(back.shape, 5);
    // Compared with the number itself, so a change to the constant's value fails here instead of
    // passing unnoticed through the round trip.
    EXPECT_EQ(back.justification, 9);
    EXPECT_DOUBLE_EQ(back.offset_in_wall, 1.5);
    EXPECT_DOUBLE_EQ(back.frame_width, 0.75);
    EXPECT_DOUBLE_EQ(back.spring, 6);
    EXPECT_EQ(back.casing, "3F");
    EXPECT_EQ(back.display_mode, 5);
    EXPECT_EQ(back.baseline, "2A");
    EXPECT_EQ(back.marker, "2B");
    EXPECT_DOUBLE_EQ(back.leaf2, 12) << "a key of the door tool stays";
    EXPECT_EQ(xtag_find(x.get(), OPEN_TAG_PARL_DIST, nullptr), nullptr) << "in a wall: no parallel-line keys";

    // With no baseline set, the encoder takes the other branch: it writes the parallel-line keys
    // and leaves out the baseline key.
    opening_insert parl;
    parl.kind = "CUSTOM_OPENING";
    parl.frame_width = 3;
    parl.parl_distance = 8;
    parl.parl_base = 2;
    parl.has_parl_base = 1;
    rb_ptr y;
    opening_insert_encode(parl, slot_of(y));
    EXPECT_EQ(xtag_find(y.get(), WALL_TAG_BASELINE, nullptr), nullptr);
    EXPECT_EQ(xtag_find(y.get(), OPEN_TAG_FRAME, nullptr), nullptr) << "custom openings have no frame";
    // The record still holds the door's values, among them a frame width of 0.75, so the 0
    // expected below also shows that decoding resets a field whose key is missing.
    opening_insert_decode(y.get(), back);
    EXPECT_DOUBLE_EQ(back.parl_distance, 8);
    EXPECT_EQ(back.has_parl_base, 1);
    EXPECT_DOUBLE_EQ(back.parl_base, 2);
    EXPECT_DOUBLE_EQ(back.frame_width, 0);
}

TEST_F(OpeningData, MarkerKeysRoundTrip) {
    opening_marker m;
    m.kind = "S_WINDOW";
    m.baseline = "2A";
    m.offset_along = 18;
    m.has_offset_along = 1;
    m.ucs.origin[0] = 5;
    m.ucs.ydir[1] = 0;
    m.ucs.ydir[2] = 1;
    m.has_ucs = 1;
    rb_ptr x;
    opening_marker_encode(m, slot_of(x));
    // The application name sits in the second node of the list. Markers are stored under the
    // baseline application, while the insert keys above use the default one.
    ASSERT_STREQ(x->rbnext->resval.rstring, wall_baseline_app);
    opening_marker back;
    ASSERT_EQ(opening_marker_decode(x.get(), back), 1);
    EXPECT_EQ(back.kind, "S_WINDOW");
    EXPECT_EQ(back.baseline, "2A");
    EXPECT_EQ(back.insert, "") << "no insert is written as the dead link";
    std::string stored;
    // Read straight from the list, because the decoder gives an empty string for "0" and for a
    // missing key alike.
    xtag_get_handle(x.get(), OPEN_TAG_INSERT, stored, 0);
    EXPECT_EQ(stored, "0");
    EXPECT_DOUBLE_EQ(back.offset_along, 18);
    EXPECT_EQ(back.has_ucs, 1);
    EXPECT_DOUBLE_EQ(back.ucs.origin[0], 5);
    EXPECT_DOUBLE_EQ(back.ucs.ydir[2], 1);

    rb_ptr other;
    // Stored under the same application as a marker, so the kind alone has to make the decoder
    // return 0.
    xtag_set_string(slot_of(other), WALL_TAG_KIND, "BASELINE", wall_baseline_app);
    EXPECT_EQ(opening_marker_decode(other.get(), back), 0);
}

}  // namespace
