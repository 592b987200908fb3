// The browser over libraries written for the tests and the sample library: pages of sixteen
// slides, the fifth argument, inserting from a double click, the data dialog, its clipboard and
// the paste, and BLK_INFO.
#include "nav_run.h"

namespace nav_test {
namespace {

class NavBrowser : public NavRun {
protected:
    // An index of n plan entries of the toilet, each its own tag of one data file.
    void write_big(int n) {
        // Both files are built in one loop so that they agree on the tags. An index line holds
        // slide, block, view letter, data file and tag, and the data section of the same tag holds
        // a three-line description. The first entry is tagged t0, so image1 shows t0 and image2
        // shows t1.
        std::string idx = "***D\n**G\n", data;
        for (int i = 0; i < n; ++i) {
            const std::string tag = "t" + std::to_string(i);
            idx += "^/standard(15ptoi01);15ptoi01;p;^\\big;" + tag + "\n";
            data += "**" + tag + "\nDIR:^/15\nGRP:Toilets\nFUNC:blkins,real,in,,,f,f,f,f,f\nDESCRIPTION->:\nLine " +
                    tag + " one\nLine two\nLine three\n<-DESCRIPTION:\n";
        }
        write_support("nav/big.nvx", idx);
        write_support("nav/big.nvi", data);
    }
};

TEST_F(NavBrowser, SeventeenItemsOnTwoPages) {
    write_big(17);
    // button4 turns to the next page and button3 back, and each "@" line records the dialog as it
    // stands at that moment.
    const std::string out = run({"(C:NRV_PLANX_NAV \"big\" \"D\" \"G\" \"plan\")", "[nav_main]", "@page1", "!button4",
                                 "@page2", "!button3", "@back", "^C"});
    const auto& p1 = seen["page1"];
    // Indexing seen with a label never reached creates an empty state, on which at() would throw.
    // This check stops the test first and prints the transcript.
    ASSERT_EQ(p1.name, "nav_main") << out;
    for (int i = 1; i <= 16; ++i) EXPECT_EQ(p1.slides.count("image" + std::to_string(i)), 1u) << i;
    // On the first page there is only a way forward, and on the last only a way back.
    EXPECT_TRUE(p1.enabled.at("button4"));
    EXPECT_FALSE(p1.enabled.at("button3"));
    const auto& p2 = seen["page2"];
    // Page 2 draws the seventeenth slide into image1 and none into the others (cleared).
    EXPECT_EQ(p2.slides.at("image1").size(), 2u);
    for (int i = 2; i <= 16; ++i) EXPECT_EQ(p2.slides.at("image" + std::to_string(i)).size(), 1u) << i;
    EXPECT_FALSE(p2.enabled.at("button4"));
    EXPECT_TRUE(p2.enabled.at("button3"));
    EXPECT_EQ(p2.value.at("text1"), "Block: 15ptoi01");
    // Going back has to draw the sixteenth slide again into a tile that page 2 had left empty.
    EXPECT_EQ(seen["back"].slides.at("image16").size(), 2u);
}

TEST_F(NavBrowser, UnknownViewShowsNothing) {
    write_big(3);
    // "section" names no view, so the browser opens without slides. Choosing plan in the same
    // dialog then brings up the three entries.
    run({"(C:NRV_PLANX_NAV \"big\" \"D\" \"G\" \"section\")", "@first", "rrow2=plan", "@plan", "^C"});
    EXPECT_TRUE(seen["first"].slides.empty());
    EXPECT_EQ(seen["plan"].slides.size(), 3u);
}

TEST_F(NavBrowser, DoubleClickInsertsThenTheBrowserComesBack) {
    write_big(3);
    // The "~4" gives the reason code of a double click. Each insertion is answered with a point,
    // and "[nav_main]" then expects the browser to be open again, until "^C" closes it.
    const std::string out = run({"NRV_PLANX_NAV", "edit1=big", "!image2 ~4", "#drag 1,1", "1,1", "[nav_main]",
                                 "!image3 ~4", "#drag 2,2", "2,2", "[nav_main]", "^C",
                                 "(NRV_PLANX_GETVAR \"spy\")"});
    const auto ins = inserts();
    ASSERT_EQ(ins.size(), 2u) << out;
    // Image tiles count from 1 and tags from 0, so image2 gives t1 and image3 gives t2.
    EXPECT_EQ(ins[0].tag(10055), "t1");
    EXPECT_EQ(ins[1].tag(10055), "t2");
    EXPECT_EQ(ins[1].tag(10054), "^\\big");
    EXPECT_EQ(ins[0].layer, "PLUMBING");
}

TEST_F(NavBrowser, NilFifthArgumentClosesAfterOneInsertAndReturnsTheList) {
    write_big(2);
    // With nil as fifth argument the script has no line for a second browser: after the insertion
    // point the next line is already the LISP call that prints the result.
    const std::string out = run({"(setq r (C:NRV_PLANX_NAV \"big\" \"D\" \"G\" \"plan\" nil))", "!image1 ~4",
                                 "#drag 1,1", "1,1", "(princ r)"});
    EXPECT_EQ(inserts().size(), 1u) << out;
    EXPECT_NE(out.find("(0 )"), std::string::npos) << out;
}

TEST_F(NavBrowser, LispEntryHandsItsTextBack) {
    // The fifth tile of this group holds a LISP entry. Its text comes back as the second element
    // of the result, and the drawing stays without inserts.
    const std::string out = run({"(setq r (C:NRV_PLANX_NAV \"standard\" \"Annotation\" \"Bubbles and Symbols\" "
                                 "\"plan\" T))",
                                 "!image5 ~4", "(princ (cadr r))"});
    EXPECT_TRUE(inserts().empty());
    EXPECT_NE(out.find("(C:NRV_PLANX_GSCALE \"01pgsc01\")"), std::string::npos) << out;
}

TEST_F(NavBrowser, DataDialogCopiesLinesAndThePastePlacesThem) {
    write_big(2);
    // With rb2 chosen, a double click opens the data dialog for the item instead of inserting it.
    const std::string out = run({"(C:NRV_PLANX_NAV \"big\" \"D\" \"G\" \"plan\")", "!rb2", "!image1 ~4",
                                 "[nav_data]", "@data", "!button6", "@all", "!button4",
                                 // The paste: start point, height, angle, spacing.
                                 "0,10", "1", "0", "0.25", "[nav_main]", "^C"});
    const auto& d = seen["data"];
    EXPECT_EQ(d.value.at("text1"), "15ptoi01");
    EXPECT_EQ(d.value.at("text3"), "Toilets");
    // button4 is off when the dialog opens and becomes available once button6 has been pressed, as
    // the second snapshot shows.
    EXPECT_FALSE(d.enabled.at("button4"));
    EXPECT_FALSE(d.enabled.at("button2"));
    EXPECT_TRUE(d.enabled.at("button3"));
    EXPECT_EQ(d.list.at("list1"), (std::vector<std::string>{"Line t0 one", "Line two", "Line three"}));
    EXPECT_TRUE(seen["all"].enabled.at("button4"));
    const auto t = texts();
    ASSERT_EQ(t.size(), 3u) << out;
    // Lines run downwards from the start point 0,10 at the spacing given: 10, then 10 - 0.25 =
    // 9.75, then 9.5.
    const double ys[] = {10, 9.75, 9.5};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(t[i].first[0], 0, 1e-9);
        EXPECT_NEAR(t[i].first[1], ys[i], 1e-9);
    }
    EXPECT_EQ(t[0].second, "Line t0 one");
}

TEST_F(NavBrowser, BlockInfoRefusesOtherInserts) {
    write_big(1);
    // Two inserts of one block are made, a plain one at 20,20 and one through the navigator at
    // 0,0. The block is a circle of radius 1 about its base point, so 21,20 picks the first on its
    // edge and is refused, and 1,0 picks the second. The data file name is escaped twice, for C++
    // and for LISP.
    const std::string out =
        run({"(command \"_.CIRCLE\" \"0,0\" \"1\")", "(command \"_.BLOCK\" \"ring\" \"0,0\" (entlast) \"\")",
             "(command \"_.INSERT\" \"ring\" \"20,20\" \"\" \"\" \"\")",
             "(NRV_PLANX_NAVINSERT \"ring\" \"^\\\\big\" \"t0\" 2)", "#drag 0,0", "0,0", "NRV_PLANX_BLK_INFO",
             "21,20", "1,0", "[nav_data]", "@info", "!accept", ""});
    EXPECT_NE(out.find("This block was not inserted by Navigator."), std::string::npos) << out;
    const auto& info = seen["info"];
    ASSERT_EQ(info.name, "nav_data") << out;
    EXPECT_EQ(info.value.at("text1"), "ring");
    EXPECT_EQ(info.list.at("list1"), (std::vector<std::string>{"Line t0 one", "Line two", "Line three"}));
    EXPECT_FALSE(info.enabled.at("button2"));
    // The same dialog opened from a block in the drawing leaves button3 off, while from the
    // browser it was on.
    EXPECT_FALSE(info.enabled.at("button3"));
}

}  // namespace
}  // namespace nav_test
