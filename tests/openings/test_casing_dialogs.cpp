// The casing dialogs on scripted actions: a style edited and saved with OK and lost with Cancel,
// the approach angle's range, the preview drawn into image2 from the record, the description
// line, and the picks of distances in another unit.
#include "app/pick.h"
#include "core/dlg.h"
#include "core/owned.h"
#include "core/settings.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/xtag.h"
#include "openings/casings/casing_dialogs.h"
#include "openings/casings/casing_insert.h"
#include "openings/casings/casing_preview.h"
#include "openings/casings/casing_style.h"
#include "openings/op_state.h"
#include "openings/test_casing_fixture.h"

#include <gmock/gmock.h>

#include <numbers>

namespace {

using namespace casing_test;
using ::testing::HasSubstr;

// Opens casings.dcl once per test and keeps its id in the record, where the dialogs look for it.
// TearDown frees the set and unloads the dialog file before the base class ends the session.
class CasingDialogs : public CasingTest {
protected:
    ads_name walls = {0, 0};
    void SetUp() override {
        CasingTest::SetUp();
        use_unit("in");
        ASSERT_EQ(dcl_load("casings.dcl", &rec.dcl_id), 1);
        load_styles();
        ss_new(walls);
    }
    void TearDown() override {
        ss_free(walls);
        ads_unload_dialog(rec.dcl_id);
        CasingTest::TearDown();
    }
    // Reads a tile of the dialog shown last, after it has closed. The key must exist in that
    // dialog, as the result of the lookup is dereferenced unchecked.
    static std::string tile(const char* key) { return host::dcl::dcl_tile_value(last(), *last().tile(key)); }
    // Keeps only the vectors in colour 7, in drawing order, so that they compare directly with
    // casing_preview_compute's list.
    static std::vector<casing_preview_vector> preview() {
        std::vector<casing_preview_vector> out;
        for (const auto& op : last().tile("image2")->image)
            if (op.kind == host::dcl::ImageOp::Vector && op.color == 7) out.push_back({op.x1, op.y1, op.x2, op.y2});
        return out;
    }
    // The saved width of "standard", read back from the drawing.
    double saved_width() {
        // Emptying the list first forces the read to come from the drawing, so an edit that lives
        // only in memory does not count as saved.
        rec.styles.clear();
        style_load_existing(rec);
        // -1 stays when the style or its width is missing and can't be mistaken for an expected
        // width.
        double w = -1;
        if (const style_entry* s = rec.styles.find("standard")) xtag_get_real(s->xdata.get(), 18900, &w, 0);
        return w;
    }
};

TEST_F(CasingDialogs, StylesOkSavesCancelLoses) {
    // The order of the rows matters: the first saves 6, and the second types 9, cancels, and must
    // still find that 6 in the drawing.
    const struct {
        std::vector<std::string> lines;
        double width;
    } rows[] = {{{"[casing_styles]", "edit2=6", "!accept"}, 6},
                {{"[casing_styles]", "edit2=9", "^C"}, 6}};
    for (const auto& r : rows) {
        // Applies the stored style to the record again, so a row does not start from the edits of
        // the one before.
        load_styles();
        actions(r.lines);
        casing_styles(rec, walls);
        EXPECT_DOUBLE_EQ(saved_width(), r.width) << r.lines[1];
    }
}

TEST_F(CasingDialogs, ApproachAngleRange) {
    // 89 is the last angle accepted and 90 the first refused. A negative value is not refused
    // everywhere: edit2 rejects -1, while edit4 takes -2.
    const struct {
        const char* line;
        bool refused;
    } rows[] = {{"edit7=89", false}, {"edit7=90", true}, {"edit7=-1", true}, {"edit2=-1", true},
                {"edit5=0", true},   {"edit4=-2", false}};
    for (const auto& r : rows) {
        load_styles();
        // When OK is refused the dialog stays open, and the ^C then closes it.
        actions({"[casing_styles]", r.line, "!accept", "^C"});
        // Cleared for each row, so that an alert seen below was raised by this row.
        host::transcript().clear();
        casing_styles(rec, walls);
        EXPECT_EQ(!alerts().empty(), r.refused) << r.line;
    }
}

TEST_F(CasingDialogs, PreviewAndDescription) {
    casing_prepare(rec, CASING_MODE_ADD);
    actions({"[casing_add]", "^C"});
    casing_add(rec, walls);
    const host::dcl::Tile* image = last().tile("image2");
    ASSERT_NE(image, nullptr);
    ASSERT_FALSE(image->image.empty());
    // The picture drawn is the one computed for the tile's size (its first fill covers it).
    const host::dcl::ImageOp& fill = image->image.front();
    ASSERT_EQ(fill.kind, host::dcl::ImageOp::Fill);
    // The expected picture uses the sizes of "standard", the wide margins and the back face, so
    // this also checks that the dialog passes the record's values on in the right order.
    const casing_preview_picture want =
        casing_preview_compute(fill.x2, fill.y2, true, 4, 8, 0.75, 1, 5.5, std::numbers::pi / 4, 1);
    EXPECT_EQ(preview(), want.vectors);
    EXPECT_EQ(want.vectors.size(), 7u);
    EXPECT_EQ(tile("text1"), "");
    const std::string long_text(80, 'd');
    // The text is cut to 55 characters and marked with ">", which makes a line of 13 + 55 + 1 = 69
    // characters.
    EXPECT_EQ(casing_description_line(long_text, "standard"), "Description: " + std::string(55, 'd') + ">");
    EXPECT_EQ(casing_description_line(long_text, "*VARIES*"), "");
    EXPECT_EQ(casing_description_line("", "standard"), "");
}

TEST_F(CasingDialogs, ModifyOfTwoStylesKeepsEachOne) {
    use(in_2d);
    // "oak": standard but wider; one door cased with each.
    rec.size(CASING_EB_WIDTH) = 6;
    resbuf* oak = nullptr;
    casing_style_to_xdata(rec, "oak", &oak, nullptr);
    // The entry takes over the list that casing_style_to_xdata allocated, so it must not be
    // released here as well.
    rec.styles.insert(style_entry("oak", rb_ptr(oak)));
    ads_name a, b, openings;
    add_opening({}, 0, a);
    add_opening({}, 100, b);
    for (const auto& [door, style] : {std::pair{a, "standard"}, std::pair{b, "oak"}}) {
        // The writer takes the style from this global, not from a parameter, so it is set before
        // each door is cased, each in a set of its own. SetUp puts it back to "standard" for the
        // next test.
        casing_current_style = style;
        ss_new(openings);
        ads_ssadd(door, openings, openings);
        ASSERT_EQ(casing_insert_write(rec, openings, walls), 1);
        ss_free(openings);
    }
    // The first two lines answer the selection prompt, "ALL" and then an empty line to end it; the
    // rest drives the dialog.
    actions({"ALL", "", "[casing_mod]", "!accept"});
    clear_output();
    casing_modify(rec, walls);
    EXPECT_EQ(tile("list1"), std::to_string(rec.styles.size() - 1));
    EXPECT_EQ(tile("error"), "Various styles in selection set.");
    EXPECT_EQ(tile("text1"), "*VARIES*");
    EXPECT_THAT(output(), HasSubstr("2 Casings were modified."));
    // OK was pressed with *VARIES* showing, so each casing must keep the style it had and not take
    // one common style.
    for (const auto& [door, style] : {std::pair{a, "standard"}, std::pair{b, "oak"}}) {
        ads_name c;
        ASSERT_EQ(ads_handent(link_of(door, 18818).c_str(), c), RTNORM);
        rb_ptr x;
        std::string kept;
        xdata_get(c, xtag_default_app, slot_of(x));
        xtag_get_string(x.get(), 10001, kept, 0);
        EXPECT_EQ(kept, style);
    }
}

TEST_F(CasingDialogs, DistancePickInTheStylesUnit) {
    // The picked 20 is in the drawing's inches and the style is in mm, so the record must receive
    // 20 * 25.4 = 508.
    casing_style_set_unit(rec, "mm");
    casing_prepare(rec, CASING_MODE_STYLES);
    host::input::source().set_lines({"20"});
    casing_dialog_pick(CASING_PICK_WIDTH);
    EXPECT_NEAR(rec.size(CASING_EB_WIDTH), 508, 1e-9);
    EXPECT_THAT(output(), HasSubstr("overall width"));
}

}  // namespace
