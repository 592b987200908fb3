// NRV_PLANX_CASINGADD: a style found only as a CAS file imported and saved with the casings, a
// set of openings and other entities cased only where it holds openings, a set without openings
// casing nothing; the rebuild the opening tools call, with an empty set.
#include "app/pick.h"
#include "core/owned.h"
#include "core/rbuf.h"
#include "core/settings.h"
#include "core/tool_hooks.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/xtag.h"
#include "openings/casings/casing_command.h"
#include "openings/casings/casing_insert.h"
#include "openings/casings/casing_style.h"
#include "openings/casings/casing_style_file.h"
#include "openings/casings/casing_style_ops.h"
#include "openings/op_state.h"
#include "openings/test_casing_fixture.h"
#include "support/drawing_builder.h"
#include "support/test_host.h"

#include <gmock/gmock.h>

namespace {

using namespace casing_test;
using ::testing::HasSubstr;

class CasingAdd : public CasingTest {
protected:
    void SetUp() override {
        CasingTest::SetUp();
        use(in_2d);
    }
    // Hands the list to the command as its arguments. RSRSLT is expected even when the set gives
    // nothing to case.
    static void call(resbuf* args) {
        th::set_args(args);
        EXPECT_EQ(nrv_planx_casingadd(), RSRSLT);
    }
    // Reads the style name a casing carries under key 10001. An unknown handle or a missing key
    // gives an empty string, which matches no style.
    static std::string style_of(const std::string& casing) {
        ads_name c;
        if (ads_handent(casing.c_str(), c) != RTNORM) return "";
        rb_ptr x;
        std::string s;
        xdata_get(c, xtag_default_app, slot_of(x));
        xtag_get_string(x.get(), 10001, s, 0);
        return s;
    }
};

TEST_F(CasingAdd, AStyleFromItsFileIsImportedAndSaved) {
    // The record serves only to write the file: a width of 5 goes into OAK.CAS, while the drawing
    // has no such style. The command is then given "oak" in lower case and has to find it through
    // the file.
    casing_style_reset(rec);
    rec.size(CASING_EB_WIDTH) = 5;
    const std::string path = planx::fs::to_dos((casing_styles_dir() / "OAK.CAS").string());
    ASSERT_EQ(casing_style_write_file(rec, path.c_str()), 1);
    ads_name door, line, set;
    add_opening({}, 0, door);
    planx::test::add_line({0, 50, 0}, {10, 50, 0});
    ads_entlast(line);
    // A null set makes ads_ssadd create a new one; the next call adds the line to it.
    ads_ssadd(door, nullptr, set);
    ads_ssadd(line, set, set);
    clear_output();
    call(ads_buildlist(RTPICKS, set, RTSTR, "oak", 0));
    ads_ssfree(set);
    const std::vector<std::string> casings = inserts_of_kind("CASING");
    // One casing for two entities: the door got it and the line was passed over.
    ASSERT_EQ(casings.size(), 1u);
    EXPECT_EQ(style_of(casings[0]), "oak");
    EXPECT_EQ(link_of(door, 18818), casings[0]);
    // The imported style is in the drawing's casing styles now.
    rec.styles.clear();
    // The list was just emptied, so what turns up here was read from the drawing. Finding
    // "standard" as well shows that the import added to the styles and did not replace them.
    ASSERT_EQ(style_load_existing(rec), 1);
    EXPECT_NE(rec.styles.find("oak"), nullptr);
    EXPECT_NE(rec.styles.find("standard"), nullptr);
}

TEST_F(CasingAdd, ASetWithoutOpeningsCasesNothing) {
    ads_name line, set;
    planx::test::add_line({0, 50, 0}, {10, 50, 0});
    ads_entlast(line);
    ads_ssadd(line, nullptr, set);
    call(ads_buildlist(RTPICKS, set, RTNIL, 0));
    ads_ssfree(set);
    EXPECT_TRUE(inserts_of_kind("CASING").empty());
}

// Calls the listing in three states: styles without blocks, a style with one block, and no styles
// at all.
TEST_F(CasingAdd, DebugListsTheGeneratedBlocks) {
    load_styles();
    clear_output();
    casing_spy_blocks();
    EXPECT_THAT(output(), HasSubstr("standard"));
    EXPECT_THAT(output(), ::testing::Not(HasSubstr("SPY: BLOCK")));
    ads_name door, set;
    add_opening({}, 0, door);
    ads_ssadd(door, nullptr, set);
    // The one set serves as both the openings and the walls to collect. The block is made in the
    // 2D look chosen by SetUp, hence "3D: 4" below.
    ASSERT_EQ(casing_insert_write(rec, set, set), 1);
    ads_ssfree(set);
    clear_output();
    casing_spy_blocks();
    EXPECT_THAT(output(), HasSubstr("BOTTOM: 0, 3D: 4"));
    EXPECT_THAT(output(), HasSubstr("HEIGHT:    80.0000"));
    rec.styles.clear();
    clear_output();
    casing_spy_blocks();
    EXPECT_THAT(output(), HasSubstr("No style Casing blocks are defined."));
}

TEST_F(CasingAdd, SwapRebuildsIn3dAndUpdatesTheWalls) {
    load_styles();
    ads_name door, set, walls;
    // Display 4 lacks the 1 bit, so the door itself sits at z = 0. The 80 checked at the end
    // therefore comes from its header height and not from its insertion point.
    add_opening({.display = 4}, 0, door);
    ads_ssadd(door, nullptr, set);
    ss_new(walls);
    ASSERT_EQ(casing_insert_write(rec, set, walls), 1);
    ss_free(walls);
    ads_ssfree(set);
    // Has to run before the list is cleared, because it saves the styles held in the record. The
    // swap then starts with an empty list, as a fresh tool would.
    ASSERT_EQ(casing_style_save_mesh(rec), 1);
    rec.styles.clear();
    ads_name c;
    // The entity name is taken before the swap and read again after it, so the casing must be
    // changed in place; one erased and made anew would fail.
    ASSERT_EQ(ads_handent(link_of(door, 18818).c_str(), c), RTNORM);
    ads_ssadd(c, nullptr, set);
    use(in_3d);
    // With automatic wall updates off, the swap reports the wall it left alone, here the door's
    // baseline.
    planx::settings().wallauto = 0;
    clear_output();
    casing_swap(set);
    ads_ssfree(set);
    EXPECT_THAT(output(), HasSubstr("1 Casing was modified."));
    EXPECT_THAT(output(), HasSubstr("Suppressed update of 1 wall."));
    // The owner frees the list at the end of the test, and the block name is copied out of it into
    // a string. Group 2 is the block name and group 10 the insertion point.
    const rb_ptr list{ads_entget(c)};
    ASSERT_NE(list.get(), nullptr);
    const std::string block = ent_assoc(list.get(), 2)->resval.rstring;
    EXPECT_DOUBLE_EQ(ent_assoc(list.get(), 10)->resval.rpoint[2], 80.0) << "raised to the door's header";
    EXPECT_EQ(block_count(block, "POLYLINE"), 1) << "a mesh";
}

TEST_F(CasingAdd, RebuildOfAnEmptySetSaysNothing) {
    ads_name set;
    ss_new(set);
    clear_output();
    // Even a "0 Casings" line would fail here, since the opening tools call this whether or not
    // there are casings to rebuild.
    casings_update(set);
    EXPECT_EQ(output(), "");
    ss_free(set);
}

}  // namespace
