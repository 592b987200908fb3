// The small core commands by scripted runs: menus, BRAND, HELP, CFG, ABOUT and ABBREV_MSG.
#include "core/dialogs/dlg_session.h"
#include "core/menu.h"
#include "core/owned.h"
#include "core/slb.h"
#include "drawing/xtag.h"
#include "host/commands/cmd_interp.h"
#include "host/files/sld_library.h"
#include "support/host_calls_double.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace core_test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Tests compare this list as a whole, so the number of menu strings and their order both count.
const std::vector<std::string> menu_shown = {"P100=+planx.design", "P100=+planx.doc", "P100=+planx.util",
                                             "T1=planx.tablet1"};

struct CoreCmds : DlgSession {
    const std::vector<std::string>& menus() const { return host::screen().menu_commands; }
    // Counts the started commands of one name in the host's journal, which tells a command that
    // ran from one that was merely refused beforehand.
    static int journal_count(const std::string& name) {
        const auto& j = host::cmd::cmd_journal();
        return static_cast<int>(
            std::count_if(j.begin(), j.end(), [&](const auto& e) { return e.name == name; }));
    }
};

TEST_F(CoreCmds, TheFirstLoadLoadsAndShowsTheMenu) {
    // The script names no menu command, so the load seen here comes from starting the program. The
    // getvar prints filedia afterwards, to show that its value is 1 again.
    run({"(getvar \"filedia\")"});
    EXPECT_EQ(menus(), menu_shown);
    EXPECT_EQ(journal_count("MENULOAD"), 1);
    EXPECT_THAT(out(), HasSubstr("Menu group \"PLANX\" loaded."));
    EXPECT_THAT(out(), HasSubstr("\n1")) << "filedia is back";
    EXPECT_TRUE(alerts().empty() || alerts() == std::vector<std::string>{"The Navigator has been disabled."});
}

TEST_F(CoreCmds, MenuCommandsUnloadAndLoadAgain) {
    // The start has already loaded the menu once, so the unload has something to remove. The menus
    // are therefore shown twice and MENULOAD appears twice in the journal.
    run({"NRV_PLANX_MENUUNLOAD", "NRV_PLANX_MENULOAD"});
    EXPECT_THAT(out(), HasSubstr("Menu group \"PLANX\" unloaded."));
    std::vector<std::string> twice = menu_shown;
    twice.insert(twice.end(), menu_shown.begin(), menu_shown.end());
    EXPECT_EQ(menus(), twice);
    EXPECT_EQ(journal_count("MENULOAD"), 2);
    EXPECT_THAT(alerts(), Not(::testing::Contains("ERROR: Could not load menu. It may already be loaded.")));
}

// The same menu file again is loaded anew; another file holding the group leaves MENULOAD waiting.
TEST_F(CoreCmds, MenuLoadOfTheSameFileAgainIsNoError) {
    run({"NRV_PLANX_MENULOAD"});
    // One message comes from the load at the start, the other from the command.
    EXPECT_EQ(count(out(), "Menu group \"PLANX\" loaded."), 2);
    EXPECT_THAT(alerts(), Not(::testing::Contains("ERROR: Could not load menu. It may already be loaded.")));
}

TEST_F(CoreCmds, MenuLoadWhileLoadedEndsTheWaitingCommand) {
    write_file(root / "other.mnu", "***MENUGROUP=PLANX\n");
    // The program's own menu is unloaded first, so that the other file can take the group name
    // PLANX. The program's load then meets a group that belongs to a different file, and MENULOAD
    // would stay open; the getvar at the end prints 0 because the waiting command was ended.
    run({"NRV_PLANX_MENUUNLOAD", "MENULOAD", (root / "other.mnu").string(), "NRV_PLANX_MENULOAD",
         "(getvar \"cmdactive\")"});
    EXPECT_THAT(alerts(), ::testing::Contains("ERROR: Could not load menu. It may already be loaded."));
    EXPECT_EQ(menus(), menu_shown) << "nothing more is shown";
    EXPECT_FALSE(host::cmd::cmd_active());
    EXPECT_THAT(out(), HasSubstr("\n0"));
}

TEST_F(CoreCmds, MenuUnloadWithoutTheGroup) {
    // The first unload removes the group loaded at the start and the second finds none, so exactly
    // one error is expected.
    run({"NRV_PLANX_MENUUNLOAD", "NRV_PLANX_MENUUNLOAD"});
    EXPECT_EQ(count(out(), "\nU_ERROR: Could not execute the _.MENUUNLOAD command."), 1);
}

TEST_F(CoreCmds, MenuLoadRefusedByTheHost) {
    // The load is called directly instead of through a script, so the directories have to be set
    // up here before it looks for the menu file.
    setup_dirs();
    clear_output();
    planx::test::HostCallsRecorder refusing;
    refusing.install();
    refusing.answer = [](const std::string&) { return RTERROR; };
    menu_load();
    // The double comes off before the checks, because a failing ASSERT returns at once and would
    // leave it installed for later tests.
    refusing.uninstall();
    ASSERT_FALSE(refusing.requests.empty());
    // A request is recorded as one string with its parts split by "|"; the part before the first
    // one is the command name. The load may try more than one request, so the test looks at the
    // first.
    EXPECT_EQ(refusing.requests.front().substr(0, refusing.requests.front().find('|')), "_.MENULOAD");
    EXPECT_THAT(out(), HasSubstr("\nU_ERROR: Could not execute the _.MENULOAD command."));
    EXPECT_TRUE(menus().empty());
}

TEST_F(CoreCmds, MissingMenuFileStopsTheMenuLoad) {
    // The file is gone before the program starts, so the load at the start and the one by the
    // command both fail. Each raises its own alert, and MENULOAD is never started.
    stdfs::remove_all(install / "Menu");
    run({"NRV_PLANX_MENULOAD"});
    EXPECT_EQ(journal_count("MENULOAD"), 0);
    EXPECT_TRUE(menus().empty());
    std::string missing = "The support file \"PLANXWIN.MNU\" was not found in\n\"" + dos(install) + "\\MENU\".";
    EXPECT_EQ(std::count(alerts().begin(), alerts().end(), missing), 2) << "at the load and by the command";
}

TEST_F(CoreCmds, HelpOpensTheContents) {
    // The file is written in lower case, yet the help call must carry the upper-case DOS path
    // built from the install directory.
    write_file(install / "planxwin.hlp", "help");
    run({"NRV_PLANX_HELP"});
    const auto& calls = host::screen().help_calls;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].file, dos(install) + "\\PLANXWIN.HLP");
    EXPECT_EQ(calls[0].topic, "");
}

TEST_F(CoreCmds, AbbreviationsNotice) {
    run({"NRV_PLANX_ABBREV_MSG"});
    EXPECT_THAT(alerts(), ::testing::Contains("Use Data Mode to insert abbreviations."));
}

TEST_F(CoreCmds, ConfigurationListing) {
    stdfs::path a = root / "blocks a", b = root / "blocks b";
    stdfs::create_directories(a);
    stdfs::create_directories(b);
    // The variable holds several directories split by semicolons. The blanks in the names show
    // that a blank does not split the list.
    setenv("PLANXBLKS", (a.string() + ";" + b.string()).c_str(), 1);
    run({"NRV_PLANX_CFG"});
    std::string d = dos(install);
    // "PLANX blocks directory:" and its five blanks take 28 columns, so further block directories
    // line up below the first. The install's own BLKS directory is listed ahead of those from the
    // environment.
    std::string pad = "\n" + std::string(28, ' ');
    std::string want = "\n\nPLANX Configuration Info\n"
                       "\nVersion:                     13.0b"
                       "\nRelease date:                March 6, 1996\n"
                       "\nPLANX directory:            \"" + d + "\""
                       "\nPLANX personal directory:   \"" + d + "\""
                       "\nPLANX blocks directory:     \"" + d + "\\BLKS\"" + pad + "\"" + upper(a.string()) +
                       "\"" + pad + "\"" + upper(b.string()) + "\""
                       "\nPLANX slides directory:     \"" + d + "\\SLDS\""
                       "\nPLANX DCL directory:        \"" + d + "\\DCLSWIN\""
                       "\nPLANX temporary directory:  \"" + d + "\\TMP\"";
    EXPECT_THAT(out(), HasSubstr(want));
    // The listing also switches the host to its text screen, where several lines can be read at
    // once.
    EXPECT_EQ(host::screen().mode, host::ScreenState::Text);
}

TEST_F(CoreCmds, AboutPagesTheShippedSlides) {
    for (const char* f : {"icon.dcl"})
        stdfs::copy_file(stdfs::path(PLANX_SOURCE_DIR) / "support" / "dclswin" / f, install / "DclsWin" / f);
    stdfs::copy_file(stdfs::path(PLANX_SOURCE_DIR) / "support" / "slds" / "aboutbox.slb",
                     install / "Slds" / "aboutbox.slb");
    // Five presses of button2 lead from page 1 to page 6. The cancel then closes the dialog, which
    // is why the checks below read the tiles of the dialog closed last.
    run({"NRV_PLANX_ABOUT", "!button2", "!button2", "!button2", "!button2", "!button2", "^C"});
    ASSERT_NE(host::dcl::dcl_last_closed(), nullptr);
    EXPECT_EQ(last().tile("text1")->value, "Ask your PLANX dealer about our other products.");
    EXPECT_EQ(last().tile("text2")->value, "Page 6 of 6.");
    const auto& ops = last().tile("image1")->image;
    // The image keeps the drawing steps of the pages shown before, so the search runs from the end
    // to find the slide of the current page.
    auto slide = std::find_if(ops.rbegin(), ops.rend(), [](const auto& op) { return op.kind == op.Slide; });
    ASSERT_NE(slide, ops.rend());
    EXPECT_EQ(slide->slide, dos(install) + "\\SLDS\\ABOUTBOX(about6)");
    EXPECT_GT(slide->drawn.size(), 10u) << "the slide's vectors were drawn";
}

TEST_F(CoreCmds, AboutWithoutTheLibraryShowsEmptySlides) {
    stdfs::copy_file(stdfs::path(PLANX_SOURCE_DIR) / "support" / "dclswin" / "icon.dcl",
                     install / "DclsWin" / "icon.dcl");
    // A lost slide library does not stop the dialog: the second page still shows its text, and no
    // slide is drawn into the image.
    run({"NRV_PLANX_ABOUT", "!button2", "^C"});
    ASSERT_NE(host::dcl::dcl_last_closed(), nullptr);
    EXPECT_EQ(last().tile("text1")->value, "Release Date:  March 6, 1996");
    for (const auto& op : last().tile("image1")->image) EXPECT_NE(op.kind, op.Slide);
}

// The shipped library: about1 to about6, each a slide the host can read.
TEST(AboutLibrary, HoldsSixSlides) {
    std::string bytes = read_file(stdfs::path(PLANX_SOURCE_DIR) / "support" / "slds" / "aboutbox.slb");
    std::vector<host::sld::LibEntry> dir;
    std::string why;
    // The host's own library reader takes the file apart here, so the check does not depend on the
    // code in slb.h. Names are stored in upper case, while the dialog asks for "about6", so the
    // lookup has to ignore case.
    ASSERT_TRUE(host::sld::slb_directory(bytes, dir, why)) << why;
    ASSERT_EQ(dir.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(dir[i].name, "ABOUT" + std::to_string(i + 1));
        host::sld::Slide s;
        EXPECT_TRUE(host::sld::sld_read(bytes.substr(dir[i].offset, dir[i].size), s, why)) << why;
        EXPECT_GT(s.items.size(), 10u);
    }
}

// Style and slide-show records from two drawings merged into one.
struct Brand : CoreCmds {
    std::vector<std::pair<std::string, std::string>> made;  // kind, drawing
    // Makes a 2 by 2 polygon mesh in the order entmake requires: the header, four vertices, then
    // SEQEND, which completes the polyline. The extended data holds pairs of an integer tag and a
    // string, 12000 for the kind and 10003 for the drawing name. The application name must be
    // registered first, or the header is refused.
    void control_record(const char* layer, const char* kind, const char* drawing) {
        rb_ptr head(ads_buildlist(RTDXF0, "POLYLINE", 8, layer, 66, 1, 70, 16, 71, 2, 72, 2, -3, 1001,
                                     xtag_default_app, 1070, 12000, 1000, kind, 1070, 10003, 1000, drawing, 0));
        ASSERT_EQ(ads_entmake(head.get()), RTNORM);
        for (int i = 0; i < 4; ++i) {
            // The index gives the corners (0,0), (1,0), (0,1) and (1,1), one row after the other.
            ads_point p = {double(i % 2), double(i / 2), 0};
            rb_ptr v(ads_buildlist(RTDXF0, "VERTEX", 8, layer, 10, p, 70, 64, 0));
            ASSERT_EQ(ads_entmake(v.get()), RTNORM);
        }
        rb_ptr end(ads_buildlist(RTDXF0, "SEQEND", 8, layer, 0));
        ASSERT_EQ(ads_entmake(end.get()), RTNORM);
    }
    // The drawing names of the records in drawing order, by kind.
    std::vector<std::pair<std::string, std::string>> names() {
        std::vector<std::pair<std::string, std::string>> out;
        ads_name e;
        // Asking for the entity after null gives the first one; in an empty drawing that fails,
        // and the list stays empty.
        if (ads_entnext(nullptr, e) != RTNORM) return out;
        do {
            rb_ptr x;
            // ads_entnext also steps through the vertices and the SEQEND of a polyline. They were
            // made without extended data, so each record is listed once, through its header.
            if (xdata_get(e, nullptr, slot_of(x))) {
                std::string kind, drawing;
                xtag_get_string(x.get(), 12000, kind, 0);
                xtag_get_string(x.get(), 10003, drawing, 0);
                out.emplace_back(kind, drawing);
            }
        } while (ads_entnext(e, e) == RTNORM);
        return out;
    }
    int layer_flags(const char* layer) {
        // The search returns a result chain that the caller must free, so it goes straight into an
        // owner. Group 70 carries the layer's flag bits, of which 1 means frozen and 4 locked.
        rb_ptr t(ads_tblsearch("LAYER", layer, 0));
        int flags = -1;
        for (resbuf* r = t.get(); r; r = r->rbnext)
            if (r->restype == 70) flags = r->resval.rint;
        return flags;
    }
};

TEST_F(Brand, EveryStyleRecordOfAMergedDrawingGetsItsName) {
    // Extended data can be attached only under a registered application name, so this has to come
    // before the first record is made.
    ads_regapp(xtag_default_app);
    const char* control = "_NRV_CONTROL";
    // The kinds cover the ones BRAND renames and two that it handles otherwise: MATBYLAYER keeps
    // its old drawing name, and PLANXVARS is replaced at the end of the run. One style record on
    // another layer shows that the layer decides as well as the kind.
    control_record(control, "WALLSTYLE", "FIRST");
    control_record(control, "WINSTYLE", "SECOND");
    control_record(control, "DOORSTYLE", "FIRST");
    control_record(control, "STAIRSTYLE", "SECOND");
    control_record(control, "RECORDSTYLE", "SECOND");
    control_record(control, "CASINGSTYLE", "SECOND");
    control_record(control, "SLDSHOWS", "SECOND");
    control_record(control, "PLANXVARS", "SECOND");
    control_record(control, "MATBYLAYER", "SECOND");
    control_record("OTHER", "WALLSTYLE", "SECOND");  // not on the control layer
    run({"NRV_PLANX_BRAND"});
    EXPECT_THAT(out(), HasSubstr("\nAll style polymeshes branded with drawing name \"UNNAMED\"."));
    // The order follows the drawing database. Renamed records keep their places, while the
    // drawing-info record is deleted and made anew, so it moves from eighth place to the end.
    // BRAND writes the name in upper case, the end of the run in lower case.
    std::vector<std::pair<std::string, std::string>> want = {
        {"WALLSTYLE", "UNNAMED"},   {"WINSTYLE", "UNNAMED"},     {"DOORSTYLE", "UNNAMED"},
        {"STAIRSTYLE", "UNNAMED"},  {"RECORDSTYLE", "UNNAMED"},  {"CASINGSTYLE", "UNNAMED"},
        {"SLDSHOWS", "UNNAMED"},    {"MATBYLAYER", "SECOND"},    {"WALLSTYLE", "SECOND"},
        // The end of the run replaces every drawing-info record by this drawing's own.
        {"PLANXVARS", "unnamed"},
    };
    auto got = names();
    // Only the fixture's records and the end's own record are compared.
    ASSERT_GE(got.size(), want.size());
    // Drops what stands ahead of the last ten records. The size check above is needed because
    // stepping back further than the vector's start would be undefined.
    got.erase(got.begin(), got.end() - static_cast<std::ptrdiff_t>(want.size()));
    EXPECT_EQ(got, want);
    int flags = layer_flags(control);
    EXPECT_EQ(flags & 1, 1) << "frozen";
    EXPECT_EQ(flags & 4, 4) << "locked";
}

TEST_F(Brand, NoRecordsNoChange) {
    ads_regapp(xtag_default_app);
    // The kind would qualify but the layer does not, so BRAND finds nothing to do.
    control_record("OTHER", "WALLSTYLE", "SECOND");
    run({"NRV_PLANX_BRAND"});
    EXPECT_THAT(out(), HasSubstr("\nNo style polymeshes found to brand."));
    EXPECT_THAT(out(), Not(HasSubstr("branded with")));
    auto got = names();
    // The record is searched for instead of comparing the whole list, since the run may add a
    // record of its own.
    auto other = std::find(got.begin(), got.end(), std::pair<std::string, std::string>{"WALLSTYLE", "SECOND"});
    EXPECT_NE(other, got.end());
}

}  // namespace
