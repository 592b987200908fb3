// The window command's menu: Enter and X leave it, Debug lists the generated blocks, an action
// runs inside its own UNDO group with the walls regenerated once when the command ends; and
// NRV_PLANX_QWINDOW with and without the name of a predefined window.
#include "doors_windows/test_window_plan.h"
#include "doors_windows/windows/window_command.h"
#include "support/test_host.h"

#include <gmock/gmock.h>

namespace {

using namespace windows_test;
using testing::HasSubstr;
using testing::Not;

constexpr const char* menu = "Add/Modify/Predefined/Remove/Update/Styles/<Exit>: ";

class WindowCommand : public WindowPlan {
protected:
    void SetUp() override {
        WindowPlan::SetUp();
        stdfs::copy_file(shipped("dclswin/windows.dcl"), install / "DclsWin" / "windows.dcl");
        stdfs::create_directories(install / "Template" / "predfn");
        stdfs::copy_file(shipped("template/predfn/w36x60.pdw"), install / "Template" / "predfn" / "w36x60.pdw");
        stdfs::copy_file(shipped("styles/window/dblhung.win"), window_styles_dir() / "dblhung.win");
        hang.reset();
    }
    static int count(const std::string& text, const std::string& part) {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

TEST_F(WindowCommand, MenuAnswers) {
    struct row {
        const char* name;
        std::vector<std::string> answers;
        int menus;
        const char* printed;
    };
    const row rows[] = {
        {"Enter leaves", {""}, 1, ""},
        {"X leaves", {"X"}, 1, ""},
        {"Debug, then Exit", {"Debug", "Exit"}, 2, "UBLOCKS for style: standard"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        actions(r.answers);
        clear_output();
        window_command(nullptr);
        EXPECT_EQ(count(output(), menu), r.menus) << output();
        EXPECT_THAT(output(), HasSubstr(r.printed));
    }
}

// An Add places windows until the pick is left empty; the wall they went into is regenerated
// once, after the menu is left.
TEST_F(WindowCommand, AddThenLeave) {
    actions({"Add", "[win_add]", "edit2=48", "edit3=36", "!accept", "50,0", "120,0", "", "[win_add]", "!cancel",
             "Exit"});
    window_command(nullptr);
    EXPECT_EQ(inserts(false).size(), 2u);
    const std::string out = output();
    const std::size_t left = out.rfind(menu);
    ASSERT_NE(left, std::string::npos);
    EXPECT_EQ(count(out, "Updating walls from baseline layer"), 1);
    EXPECT_GT(out.find("Updating walls from baseline layer"), left) << "after the menu is left";
}

// Cancel keeps the values typed for the next Add, as the door and custom-opening tools do.
TEST_F(WindowCommand, CancelledAddKeepsTheValuesTyped) {
    actions({"Add", "[win_add]", "edit2=48", "edit3=40", "!cancel", "Add", "[win_add]", "!cancel", "Exit"});
    window_command(nullptr);
    EXPECT_EQ(last().tile("edit2")->value, "48.0000");
    EXPECT_EQ(last().tile("edit3")->value, "40.0000");
    EXPECT_TRUE(inserts(false).empty());
}

TEST_F(WindowCommand, QuickWindow) {
    struct row {
        const char* name;
        std::function<resbuf*()> args;
        std::vector<std::string> answers;
        std::size_t windows;  // in the drawing after the call
        const char* printed;
    };
    const row rows[] = {
        {"a predefined window", [] { return ads_buildlist(RTSTR, "w36x60", 0); }, {"300,0", ""}, 1,
         "Importing Window style \"dblhung\""},
        {"no argument", [] { return static_cast<resbuf*>(nullptr); }, {}, 1,
         "(LISP) Not enough arguments passed to function."},
        {"not a string", [] { return ads_buildlist(RTSHORT, 3, 0); }, {}, 1,
         "(LISP) Not enough arguments passed to function."},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        planx::settings().verbose = 1;
        actions(r.answers);
        clear_output();
        th::set_args(r.args());
        nrv_planx_qwindow();
        th::last_result();
        EXPECT_EQ(inserts(false).size(), r.windows);
        EXPECT_THAT(output(), HasSubstr(r.printed));
        EXPECT_THAT(output(), Not(HasSubstr(menu))) << "no menu";
    }
}

}  // namespace
