// Directory chooser, slide show and icon menu.
#include "core/infodlg.h"
#include "core/owned.h"
#include "core/slidedlg.h"
#include "core/dialogs/dlg_session.h"

#include <gmock/gmock.h>

using namespace core_test;
using ::testing::HasSubstr;

namespace {

// Drives the icon menu, the slide show and the directory chooser with scripted actions and checks
// what they return and show. Each test queues its actions before the call that uses them, then
// reads the tiles of the dialog closed last. SetUp runs the base one first, since copying the
// dialog files needs the install folder in place.
struct Slides : DlgSession {
    void SetUp() override {
        DlgSession::SetUp();
        for (const char* f : {"icon.dcl", "io.dcl"})
            stdfs::copy_file(stdfs::path(PLANX_SOURCE_DIR) / "support" / "dclswin" / f, install / "DclsWin" / f);
    }
    static nlist* slides(int n) {
        nlist* l = nullptr;
        for (int i = 1; i <= n; ++i)
            nlist_insert(&l, nlist_new(("Slide " + std::to_string(i)).c_str(), ("LIB(S" + std::to_string(i) + ")").c_str(),
                                       nullptr, 0, 0, 0, nullptr, nullptr),
                         NLIST_LAST);
        return l;
    }
    static bool enabled(const char* key) { return host::dcl::dcl_last_closed()->tile(key)->enabled; }
};

TEST_F(Slides, IconMenuPages) {
    nlist_ptr l(slides(13));
    // Six slides fill a page, so 13 make pages of 6, 6 and 1; button4 jumps to the last, where
    // only the first image has a slide.
    actions({"[icon_menu]", "!button4", "^C"});
    EXPECT_EQ(icon_menu("Pick", l.get()), nullptr);
    EXPECT_EQ(last().tile("text7")->value, "Page 3 of 3.");
    EXPECT_EQ(last().tile("text1")->value, "Slide 13");
    EXPECT_EQ(last().tile("text2")->value, "");
    EXPECT_TRUE(enabled("image1"));
    EXPECT_FALSE(enabled("image2"));
    EXPECT_FALSE(enabled("button2"));
    EXPECT_TRUE(enabled("button1"));

    // button2 moves on to page 2, which starts at slide 7, so its third image is slide 9.
    actions({"!button2", "!image3 ~4"});
    nlist* got = icon_menu("Pick", l.get());
    ASSERT_NE(got, nullptr);
    EXPECT_STREQ(got->STR1, "Slide 9");

    // Exactly six slides must count as one page, without an empty second one.
    l.reset(slides(6));
    actions({"^C"});
    EXPECT_EQ(icon_menu(nullptr, l.get()), nullptr);
    for (const char* b : {"button1", "button2", "button3", "button4"}) EXPECT_FALSE(enabled(b)) << b;
    EXPECT_EQ(last().tile("text7")->value, "Page 1 of 1.");
}

TEST_F(Slides, SlideShow) {
    nlist_ptr l(slides(3));
    // Two presses reach slide 3, the last; the third must leave the show there.
    actions({"[slide_show]", "!button2", "!button2", "!button2", "^C"});
    EXPECT_EQ(slide_show("Show", l.get()), 1);
    EXPECT_EQ(last().tile("text1")->value, "Slide 3");
    EXPECT_EQ(last().tile("text2")->value, "Page 3 of 3.");
    EXPECT_FALSE(enabled("button4"));
    EXPECT_TRUE(enabled("button3"));
    const auto& ops = last().tile("image1")->image;
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.front().kind, host::dcl::ImageOp::Fill);
    EXPECT_EQ(ops.front().color, -2) << "a slide's tile is cleared to the background";

    nlist_ptr one(slides(1));
    actions({"^C"});
    EXPECT_EQ(slide_show(nullptr, one.get()), 1);
    for (const char* b : {"button1", "button2", "button3", "button4"}) EXPECT_FALSE(enabled(b)) << b;
    stdfs::remove(install / "DclsWin" / "icon.dcl");
    EXPECT_EQ(slide_show(nullptr, nullptr), 0);
}

TEST_F(Slides, Directories) {
    stdfs::create_directories(root / "Dirs" / "Alpha");
    stdfs::create_directories(root / "Dirs" / "Beta");
    std::string start = dos(root / "Dirs");
    // Row 0 is "..", then the folders by name.
    actions({"[get_directory]", "list1=2", "list1=1 ~4", "!accept"});
    std::string out;
    EXPECT_EQ(get_directory("Where", start.c_str(), out), 1);
    // Row 2 is only selected, while ~4 on row 1 opens Alpha. start is compared as it stands, so
    // dos() has to give it in upper case.
    EXPECT_EQ(upper(out), start + "\\ALPHA");
    EXPECT_EQ(upper(last().tile("edit1")->value), start + "\\ALPHA");

    actions({"list1=0 ~4", "!accept"});
    EXPECT_EQ(get_directory("Where", (start + "\\ALPHA").c_str(), out), 1);
    EXPECT_EQ(upper(out), start);

    // A missing folder raises the alert and keeps the dialog open, so the script needs ^C to end
    // it with 0.
    actions({"edit1=" + start + "\\NONE", "!accept", "^C"});
    EXPECT_EQ(get_directory("Where", start.c_str(), out), 0);
    EXPECT_THAT(alerts(), ::testing::ElementsAre("Could not find the directory\n\"" + start + "\\NONE\"."));
}

}  // namespace
