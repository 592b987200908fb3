// The readers of door, window and custom-opening inserts: each key a table row of its kind's
// default and whether its absence warns, the casing's extra width reached through the link, and
// the wall cuts finding each kind's reader by the kind.
#include "core/mem.h"
#include "core/owned.h"
#include "doors_windows/doors/door_read.h"
#include "doors_windows/windows/window_read.h"
#include "opening_model/opening_read.h"
#include "opening_model/wall_tags.h"
#include "openings/custom_opening_read.h"
#include "walls/walls_fixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <iterator>
#include <vector>

namespace {

using namespace walls_test;
using ::testing::HasSubstr;
using ::testing::Not;

// Feeds extended data to the door, window and custom-opening readers and checks the values they
// fill in and the warnings they print. Most chains are built in memory with just the keys a test
// needs, so absent keys show each kind's defaults; one test uses a real window and casing to
// follow the link between them. The last test checks the shared key table against single lookups,
// comparing results and messages. Output has to be cleared before each reading whose messages are
// examined.
class OpeningReaders : public WallsTest {};

using reader = int (*)(resbuf*, opening_values&);

// One kind's reader with the values it must give when the data holds nothing but the kind.
struct default_row {
    const char* kind;
    reader read;
    const char* style;
    double height, width, header, spring;
    int display_warns;
    // A tag that is in neither list is not checked for that kind; for windows this holds for 17406
    // and 18816.
    std::vector<int> warned;      // tags whose absence is reported
    std::vector<int> not_warned;  // tags whose absence is not
};

// The kinds differ in more than sizes: a custom opening has an empty style and does not report
// 10001, and it reports 18813 but not 18812, the reverse of doors and windows.
const default_row default_rows[] = {
    {"DOOR", door_read_xdata, "standard", 80, 36, 80, 30, 1,
     {10001, 18802, 18801, 18804, 18803, 17406, 18805, 12022, 18809, 18812}, {18816, 18813, 18818}},
    {"WINDOW", window_read_xdata, "standard", 60, 60, 80, 30, 1,
     {10001, 18802, 18801, 18804, 18803, 18805, 12022, 18809, 18812}, {18813, 18818}},
    {"CUSTOM_OPENING", custom_opening_read_xdata, "", 80, 36, 80, 30, 1,
     {18804, 18810, 18802, 18801, 18811, 18803, 18805, 12022, 18809, 18813}, {18812, 18818, 10001}},
};

TEST_F(OpeningReaders, MissingKeysTakeTheKindsDefaultsAndWarnWhereExpected) {
    for (const default_row& r : default_rows) {
        SCOPED_TRACE(r.kind);
        clear_output();
        rb_ptr x;
        xtag_set_string(slot_of(x), WALL_TAG_KIND, r.kind, xtag_default_app);
        opening_values v;
        // A value left from an earlier reading; the reader has to overwrite it with 0 and not just
        // leave the field alone when the key is absent.
        v.frame_width = 7;
        EXPECT_EQ(r.read(x.get(), v), 1);
        EXPECT_EQ(v.style, r.style);
        EXPECT_DOUBLE_EQ(v.height, r.height);
        EXPECT_DOUBLE_EQ(v.width, r.width);
        EXPECT_DOUBLE_EQ(v.header_height, r.header);
        EXPECT_DOUBLE_EQ(v.spring, r.spring);
        EXPECT_EQ(v.shape, 1);
        EXPECT_EQ(v.justification, 2);
        EXPECT_DOUBLE_EQ(v.frame_width, 0);
        EXPECT_DOUBLE_EQ(v.casing_extra, 0);
        EXPECT_DOUBLE_EQ(v.offset_in_wall, 0);
        EXPECT_EQ(v.display_mode, 1 + 4);  // draw_3d on, simple_2d off
        const std::string out = output();
        // Tags are looked for as plain text. All of them have five digits, so one tag cannot be
        // found inside another.
        for (int tag : r.warned) EXPECT_THAT(out, HasSubstr(std::to_string(tag))) << tag;
        for (int tag : r.not_warned) EXPECT_THAT(out, Not(HasSubstr(std::to_string(tag)))) << tag;
    }
}

// An equilateral arch has a radius equal to its width, so over a width of 40 it rises 40 * sqrt(3)
// / 2, about 34.64. No spring is stored here: doors and windows work it out from shape and width,
// while the custom opening keeps its default of 30.
TEST_F(OpeningReaders, AGothicDoorOrWindowRisesAsAnEquilateralArchButACustomOpeningDoesNot) {
    const struct {
        const char* kind;
        reader read;
        double spring;
    } rows[] = {
        {"DOOR", door_read_xdata, 40 * std::sqrt(3.0) / 2},
        {"WINDOW", window_read_xdata, 40 * std::sqrt(3.0) / 2},
        {"CUSTOM_OPENING", custom_opening_read_xdata, 30},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.kind);
        rb_ptr x;
        xtag_set_string(slot_of(x), WALL_TAG_KIND, r.kind, xtag_default_app);
        xtag_set_int(slot_of(x), OPEN_TAG_SHAPE, 2, xtag_default_app);
        xtag_set_real(slot_of(x), OPEN_TAG_WIDTH, 40, xtag_default_app);
        opening_values v;
        r.read(x.get(), v);
        EXPECT_NEAR(v.spring, r.spring, 1e-9);
    }
}

// Every stored number differs from the window's default, so a reader that fell back to defaults
// would be noticed.
TEST_F(OpeningReaders, StoredValuesAreReadAndTheCasingGivesItsExtraWidth) {
    opening_insert o;
    o.kind = "WINDOW";
    o.width = 48;
    o.height = 30;
    o.header_height = 84;
    o.shape = 3;
    o.frame_width = 1.5;
    o.spring = 12;
    o.display_mode = 4;
    ads_name window;
    const std::string h = opening({10, 0, 0}, o, window);
    // The window has to exist first, because the casing stores its handle.
    const std::string c = casing({10, 0, 0}, "0", h);
    rb_ptr x(data_of(window, xtag_default_app));
    // The link is set only in the list held by x. The reader works from that list, so the window
    // in the drawing need not be modified.
    xtag_set_handle(slot_of(x), OPEN_TAG_CASING, c.c_str(), xtag_default_app);
    opening_values v;
    EXPECT_EQ(window_read_xdata(x.get(), v), 1);
    EXPECT_DOUBLE_EQ(v.width, 48);
    EXPECT_DOUBLE_EQ(v.height, 30);
    EXPECT_DOUBLE_EQ(v.header_height, 84);
    EXPECT_EQ(v.shape, 3);
    EXPECT_DOUBLE_EQ(v.frame_width, 1.5);
    EXPECT_DOUBLE_EQ(v.spring, 12);
    EXPECT_EQ(v.display_mode, 4);
    EXPECT_DOUBLE_EQ(v.casing_extra, 2.5);
    // A dead link reads as no casing.
    xtag_set_handle(slot_of(x), OPEN_TAG_CASING, "0", xtag_default_app);
    EXPECT_DOUBLE_EQ(opening_casing_extra(x.get()), 0);
}

// A width of 60 shows that the window's reader was chosen; doors and custom openings share 36. A
// casing is no opening, so its kind gives 0, as does data without a kind.
TEST_F(OpeningReaders, TheCutsFindEachKindsReaderByItsKind) {
    const struct {
        const char* kind;
        int found;
        double width;
    } rows[] = {{"DOOR", 1, 36}, {"WINDOW", 1, 60}, {"CUSTOM_OPENING", 1, 36}, {"CASING", 0, 0}, {nullptr, 0, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.kind ? r.kind : "no kind");
        rb_ptr x;
        // An unrelated key keeps the chain from being empty in the row without a kind, so that row
        // tests a missing kind and not missing data.
        xtag_set_int(slot_of(x), 19000, 1, xtag_default_app);
        if (r.kind) xtag_set_string(slot_of(x), WALL_TAG_KIND, r.kind, xtag_default_app);
        std::string kind;
        opening_values v;
        EXPECT_EQ(opening_read_values(x.get(), kind, v), r.found);
        if (r.found) {
            EXPECT_DOUBLE_EQ(v.width, r.width);
        }
    }
}

// One item of a hand-made extended data chain.
struct item {
    int type;
    double real = 0.0;
    int integer = 0;
    const char* text = nullptr;
};

// tail points at the link to be filled next, first head and then each buffer's rbnext, so items
// keep their order and the first needs no special case. No items give an empty pointer. Texts are
// duplicated so that the chain does not share the literals of the test tables, and a null text
// becomes an empty string.
rb_ptr chain_of(const std::vector<item>& items) {
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (const item& i : items) {
        resbuf* rb = safe_newrb(i.type);
        if (i.type == 1040) rb->resval.rreal = i.real;
        else if (i.type == 1070) rb->resval.rint = static_cast<short>(i.integer);
        else rb->resval.rstring = safe_strdup(i.text ? i.text : "");
        *tail = rb;
        tail = &rb->rbnext;
    }
    return rb_ptr(head);
}

item app(const char* name) { return {1001, 0, 0, name}; }
// A tag and an integer value are both 1070 items, so only their position in the chain tells them
// apart. The two helpers exist to keep the rows readable.
item tag(int t) { return {1070, 0, t}; }
item real(double v) { return {1040, v}; }
item integer(int v) { return {1070, 0, v}; }
item text(const char* v) { return {1000, 0, 0, v}; }
item brace(const char* b) { return {1002, 0, 0, b}; }

// Runs the table reader and the single lookups over the same chains and requires equal results.
// The rows hold no expected values: the single lookups set the standard, including for malformed
// chains.
TEST_F(OpeningReaders, TheKeyTableReadsEachKeyAsItsOwnLookupDoes) {
    using V = opening_values;
    // Two keys of one tag, keys that warn and keys that do not.
    const opening_key keys[] = {
        {.tag = 100, .real = &V::height, .real_default = 80.0},
        {.tag = 101, .integer = &V::shape, .int_default = 1},
        {.tag = 102, .text = &V::style, .text_default = "standard"},
        {.tag = 103, .real = &V::width, .real_default = 36.0, .warn = 0},
        {.tag = 100, .real = &V::spring, .real_default = 30.0},
        {.tag = 104, .integer = &V::justification, .int_default = 2, .warn = 0},
    };
    const struct {
        const char* name;
        std::vector<item> items;
    } rows[] = {
        {"every key", {app("_NRV_PLANX"), tag(100), real(7), tag(101), integer(3), tag(102), text("ARCH"), tag(103),
                       real(9), tag(104), integer(1)}},
        {"no data", {}},
        {"keys missing", {app("_NRV_PLANX"), tag(102), text("ARCH")}},
        {"the first of a tag twice", {app("_NRV_PLANX"), tag(100), real(1), tag(100), real(2)}},
        {"a tag as another's value", {app("_NRV_PLANX"), tag(105), tag(100), real(5), tag(101), integer(4)}},
        {"a tag inside a group", {app("_NRV_PLANX"), tag(106), brace("{"), tag(100), real(5), brace("}"), tag(101),
                                  integer(4)}},
        {"a group never closed", {app("_NRV_PLANX"), tag(106), brace("{"), tag(100), real(5)}},
        {"a tag in the next application", {app("_NRV_PLANX"), tag(101), integer(4), app("OTHER"), tag(100), real(5)}},
        {"a value of the wrong type", {app("_NRV_PLANX"), tag(100), text("7"), tag(101), real(2), tag(102), real(1)}},
        {"a tag without a value at the end", {app("_NRV_PLANX"), tag(101), integer(4), tag(100)}},
        {"a tag met as the last value", {app("_NRV_PLANX"), tag(107), tag(100)}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        rb_ptr x(chain_of(r.items));
        // Each key looked up on its own, as the readers do outside the table.
        clear_output();
        V each;
        for (const opening_key& k : keys) {
            if (k.real) {
                // The default goes in before the lookup, so it remains when the lookup finds
                // nothing to store.
                each.*k.real = k.real_default;
                xtag_get_real(x.get(), k.tag, &(each.*k.real), k.warn);
            } else if (k.integer) {
                each.*k.integer = k.int_default;
                xtag_get_int(x.get(), k.tag, &(each.*k.integer), k.warn);
            } else {
                each.*k.text = k.text_default;
                xtag_get_string(x.get(), k.tag, each.*k.text, k.warn);
            }
        }
        const std::string each_said = output();
        clear_output();
        V table;
        opening_read_keys(x.get(), keys, std::size(keys), table);
        // Comparing the whole text also fixes the order of the warnings, which has to follow the
        // order of the keys.
        EXPECT_EQ(output(), each_said);
        EXPECT_EQ(table.height, each.height);
        EXPECT_EQ(table.shape, each.shape);
        EXPECT_EQ(table.style, each.style);
        EXPECT_EQ(table.width, each.width);
        EXPECT_EQ(table.spring, each.spring);
        EXPECT_EQ(table.justification, each.justification);
    }
}

}  // namespace
