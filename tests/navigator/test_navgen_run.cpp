// C:NRV_PLANX_NAV_GEN from a script: the main dialog's checks, cancel keeping the typed division
// and group for the next run, and a run over two toilet drawings into a new index with separate
// slide files.
#include "nav_run.h"

#include "platform/fs/fs_path.h"

#include <cctype>
#include <fstream>

namespace nav_test {
namespace {

// Drives the command through scripted sessions and checks what it leaves behind. Each test first
// writes the settings file, which names the block folder and the index to write, then hands run()
// a list of typed commands, bracketed dialog names, tile entries and button presses. The results
// are read from the alerts, from the dialog states kept in seen under an @ label, or from the
// files in nav. A dialog still open at the end of a script is closed with ^C.
class NavGenRun : public NavRun {
protected:
    std::string dos(const std::filesystem::path& p) {
        std::string d = planx::fs::to_dos(p.string());
        for (char& c : d) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return d;
    }
    // The extra text goes in after the INDEX line unchanged, so it must be whole lines, each with
    // its own newline, or be empty.
    void settings_file(const std::string& extra) {
        const std::string text = "##\n##\n##\nPROCESS_DIR         : " + dos(install / "blks" / "15") +
                                 "\nINDEX               : " + dos(install / "nav") + "\\NEW.NVX\n" + extra;
        write_support("defaults/navgen.dfl", text);
    }
};

TEST_F(NavGenRun, ChecksOfTheMainDialog) {
    settings_file("");
    struct check_case {
        std::vector<std::string> lines;
        const char* alert;
    };
    // Each case passes the checks of the cases before it: the third types nothing, so the division
    // and group offered at the start already count as given. A group of one blank counts as none.
    const check_case cases[] = {
        {{"edit1=", "!accept"}, "A division must be specified."},
        {{"edit2= ", "!accept"}, "A group must be specified."},
        {{"!accept"}, "One or more blocks must be selected\nfor processing."},
        {{"list1=0", "!button7", "[blk_settings]", "!button1", "[blk_func]", "pop1=2", "!accept"},
         "A standard table file and tag\nmust be specified."},
    };
    for (const check_case& c : cases) {
        std::vector<std::string> lines = {"NRV_PLANX_NAV_GEN", "[blk_add]"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        // Three cancels cover the deepest case, which is stopped in blk_func, opened from
        // blk_settings, opened from blk_add.
        lines.push_back("^C");
        lines.push_back("^C");
        lines.push_back("^C");
        const std::string out = run(lines);
        ASSERT_FALSE(alerts().empty()) << out;
        EXPECT_EQ(alerts().front(), c.alert) << out;
    }
}

TEST_F(NavGenRun, CancelKeepsTheDivisionAndGroupForTheNextRun) {
    settings_file("");
    const std::string out = run({"NRV_PLANX_NAV_GEN", "[blk_add]", "@first", "edit1=Plumbing", "edit2=Toilet Rooms",
                                 "!cancel", "NRV_PLANX_NAV_GEN", "[blk_add]", "@again", "^C"});
    // Indexing seen makes an empty entry when the label was never reached, so the name is asserted
    // before at() looks up tiles.
    const auto& first = seen["first"];
    ASSERT_EQ(first.name, "blk_add") << out;
    EXPECT_EQ(first.value.at("edit1"), "New");
    EXPECT_FALSE(first.list.at("list1").empty());
    EXPECT_EQ(first.list.at("list1").front(), "15pbdt01");
    EXPECT_EQ(seen["again"].value.at("edit1"), "Plumbing");
    EXPECT_EQ(seen["again"].value.at("edit2"), "Toilet Rooms");
}

TEST_F(NavGenRun, ARunWritesTheIndexAndDataFile) {
    settings_file("SLD_CREATE_SLB      : 0\n");
    // List positions count from 0: 15pbdt01 is at 0, so "1 2" picks 15ptoi01 and 15ptoi02. The
    // dialog comes back after the run and needs its own ^C.
    const std::string out =
        run({"NRV_PLANX_NAV_GEN", "[blk_add]", "edit1=Fixtures", "edit2=Toilets", "list1=1 2", "!accept", "[blk_add]",
             "^C"});
    const std::string idx = read_support("nav/new.nvx");
    const std::string slides = dos(install / "nav");
    EXPECT_EQ(idx, "***Fixtures\n**Toilets\n" + slides + "\\15PTOI01;15ptoi01;p;" + slides + "\\NEW;15ptoi01\n" +
                       slides + "\\15PTOI02;15ptoi02;p;" + slides + "\\NEW;15ptoi02\n")
        << out;
    const std::string nvi = read_support("nav/new.nvi");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the rest of the file is left open.
    EXPECT_EQ(nvi.rfind("**15ptoi01\nDIR:" + dos(install / "blks" / "15") + "\nGRP:Toilets\nFUNC:blkins,real,in,,,t,t,f,f,f\n", 0),
              0u)
        << nvi;
    EXPECT_NE(out.find("\nProcessing blocks ..."), std::string::npos) << out;
}

// The slide step works in a drawing of its own making (a layer of its own, every other layer
// frozen, the drawing attached) and takes it all back, whether UNDO was on or off.
TEST_F(NavGenRun, TheDrawingIsPutBackWhateverUndoSays) {
    settings_file("");
    for (const char* undo : {"_All", "_None", "_One"}) {
        SCOPED_TRACE(undo);
        // Every pass starts from the same index and without the last pass's output; otherwise a
        // slide library left by "_All" would satisfy the check in the two later passes.
        write_support("nav/new.nvx", "***Fixtures\n**Toilets\n");
        std::filesystem::remove(install / "nav" / "new.nvi");
        std::filesystem::remove(install / "nav" / "new.slb");
        const std::string out =
            run({"(command \"_.LAYER\" \"_Make\" \"ROOMS\" \"\")", std::string("(command \"_.UNDO\" \"_Control\" \"") + undo + "\")",
                 "(setq before (getvar \"UNDOCTL\"))", "NRV_PLANX_NAV_GEN", "[blk_add]", "list1=1", "!accept",
                 "[blk_add]", "^C", "(princ (list (tblsearch \"LAYER\" \"_nrv_temp_layer\") (getvar \"CLAYER\") "
                 "(= before (getvar \"UNDOCTL\")) (logand 1 (cdr (assoc 70 (tblsearch \"LAYER\" \"ROOMS\"))))))"});
        // The four values say that the temporary layer is gone, ROOMS is current again, UNDOCTL is
        // as it was before the command, and the frozen bit (1) of ROOMS is clear.
        EXPECT_NE(out.find("(nil ROOMS T 0)"), std::string::npos) << out;
        EXPECT_NE(out.find("\nProcessing completed."), std::string::npos) << out;
        EXPECT_TRUE(std::filesystem::exists(install / "nav" / "new.slb"));
    }
}

}  // namespace
}  // namespace nav_test
