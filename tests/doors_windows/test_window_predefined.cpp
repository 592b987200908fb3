// Predefined windows: the PDW file read in inch and millimetre drawings and written back, empty
// values keeping the defaults, a missing file, the listing of the folder, and the names a PDW
// path may be built from.
#include "doors_windows/predefined/predefined.h"
#include "doors_windows/predefined/predefined_dialog.h"
#include "doors_windows/test_window_fixture.h"
#include "drawing/style_kind.h"

#include <gmock/gmock.h>

namespace {

using namespace windows_test;
using ::testing::HasSubstr;

// Each test starts with a folder holding one shipped file, w36x60.pdw, and with place already
// describing the window kind. Tests that need other files add them through install_file.
class WindowPredefined : public WindowTest {
protected:
    predefined_place place;
    void SetUp() override {
        WindowTest::SetUp();
        stdfs::create_directories(folder());
        stdfs::copy_file(shipped("template/predfn/w36x60.pdw"), folder() / "w36x60.pdw");
        ASSERT_EQ(predefined_setup(STYLE_WINDOW, place), 1);
        stdfs::copy_file(shipped("dclswin/predfn.dcl"), install / "DclsWin" / "predfn.dcl");
    }
    stdfs::path folder() const { return install / "Template" / "predfn"; }
    void install_file(const char* name, const std::string& text) { write_file(folder() / name, text); }
};

// Puts the record on one line as style|height,width,spring,header distance,in-wall offset|header
// flag,justification, so a table row can state a whole record. At 15 digits a conversion error in
// a length would show.
std::string values(const predefined_window& w) {
    std::ostringstream out;
    out.precision(15);
    out << w.style << "|" << w.height << "," << w.width << "," << w.spring << "," << w.header_dist << ","
        << w.offset_iw << "|" << w.header_flag << "," << w.justif;
    return out.str();
}

// Doors and windows share one folder, so only the extension keeps their files apart.
TEST_F(WindowPredefined, TheWindowKindsFolder) {
    EXPECT_EQ(place.word, "Window");
    EXPECT_EQ(place.extension, "PDW");
    predefined_place door;
    ASSERT_EQ(predefined_setup(STYLE_DOOR, door), 1);
    EXPECT_EQ(door.word, "Door");
    EXPECT_EQ(door.extension, "PDD");
    EXPECT_EQ(door.folder, place.folder);
}

TEST_F(WindowPredefined, FilesReadByTheDrawingsUnit) {
    const struct {
        const char* unit;
        const char* file;
        const char* text;
        const char* values;
    } rows[] = {
        {"in", "w36x60", nullptr, "dblhung|60,36,30,80,0|1,2"},
        {"mm", "w36x60", nullptr, "dblhung|1524,914.4,762,2032,0|1,2"},
        {"in", "bare", "STYLE :\n", "standard|80,30,30,80,0|1,2"},
        {"mm", "bare", "STYLE :\n", "standard|2032,762,762,2032,0|1,2"},
        {"in", "spaced", "STYLE : my style\nOFFSET_INWALL : 1 2\nHEIGHT : 48x\nJUSTIF : 1\n",
         "mystyle|48,30,30,80,12|1,1"},
        {"in", "junk", "HEIGHT : tall\nWIDTH : \nCOLOUR : 3\n", "standard|80,30,30,80,0|1,2"},
        {"in", "sizeless", "HEIGHT : -80\nWIDTH : 0\nSPRING : 1e999\n", "standard|80,30,30,80,0|1,2"},
    };
    for (const auto& r : rows) {
        use_unit(r.unit);
        // A row without text uses the shipped file that SetUp installed.
        if (r.text) install_file((std::string(r.file) + ".pdw").c_str(), r.text);
        predefined_window w;
        ASSERT_EQ(predefined_window_read(r.file, w, &place), 1) << r.file;
        EXPECT_EQ(values(w), r.values) << r.unit << " " << r.file;
        // The same file is read again without a place, where the reader has to find the folder
        // itself. A fresh record keeps the first result from hiding a value that was not read.
        predefined_window own;
        ASSERT_EQ(predefined_window_read(r.file, own, nullptr), 1) << "standalone: " << r.file;
        EXPECT_EQ(values(own), r.values) << r.file;
    }
}

// Lengths are divided by 25.4 on writing and multiplied on reading. The width 1234.56789012345 is
// stored as 48.6050350442303 and the header distance 2500 as 98.4251968503937, both cut to 15
// digits.
TEST_F(WindowPredefined, WrittenInInchesAndReadBackAlike) {
    use_unit("mm");
    predefined_window w;
    w.style = "arched";
    w.height = 2032;
    w.width = 1234.56789012345;
    w.spring = 254;
    w.header_dist = 2500;
    w.offset_iw = 25.4;
    w.justif = 9;
    ASSERT_EQ(predefined_window_write(place, "arch1", "Arched, 1234 wide", w), 1);
    const std::string text = read_file(folder() / "arch1.pdw");
    EXPECT_THAT(text, HasSubstr("DESCRIPTION         : Arched, 1234 wide\nSTYLE               : arched\n"
                                "HEIGHT              : 80\nWIDTH               : 48.6050350442303\n"
                                "SPRING              : 10\nHDR_DIST            : 98.4251968503937\n"
                                "OFFSET_INWALL       : 1\nJUSTIF              : 9\n"));
    EXPECT_EQ(text.rfind("##", 0), 0u) << "the warning header first";
    predefined_window back;
    ASSERT_EQ(predefined_window_read("arch1", back, &place), 1);
    EXPECT_EQ(back.style, "arched");
    // The stored text is rounded, so the lengths come back within a tolerance and not exactly.
    EXPECT_NEAR(back.width, w.width, 1e-9);
    EXPECT_NEAR(back.header_dist, 2500, 1e-9);
    EXPECT_EQ(back.justif, 9);
}

// Returns 0 and raises exactly one alert, which names the kind and the full path with forward
// slashes.
TEST_F(WindowPredefined, AMissingFileIsReported) {
    predefined_window w;
    EXPECT_EQ(predefined_window_read("nothere", w, &place), 0);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_THAT(alerts()[0], HasSubstr("Cannot find predefined Window\n\""));
    EXPECT_THAT(alerts()[0], HasSubstr("/nothere.pdw\"."));
}

// A name may hold letters, digits, "_" and "-" and nothing else. Separators, drive letters,
// wildcards, dots, blanks, line breaks and the empty name are refused, so a path cannot leave the
// folder or gain a second extension. The name check and predefined_path must agree on every row.
TEST_F(WindowPredefined, OnlyPlainBaseNamesBecomePaths) {
    const struct {
        const char* name;
        bool ok;
    } rows[] = {{"w36x60", true},   {"W_2-b", true},     {"9", true},        {"", false},
                {"..", false},      {"..\\w36x60", false}, {"a/b", false},   {"c:w36x60", false},
                {"w 36", false},    {"w36x60.pdw", false}, {"*", false},     {"w?", false},
                {"w36\nx", false},  {"$HOME$", false}};
    for (const auto& r : rows) {
        clear_output();
        const std::string path = predefined_path(place, r.name);
        EXPECT_EQ(predefined_name_ok(r.name), r.ok) << r.name;
        EXPECT_EQ(path.empty(), !r.ok) << r.name;
        if (r.ok)
            EXPECT_EQ(path.rfind(place.folder, 0), 0u) << r.name;
        else
            EXPECT_THAT(alerts(), ::testing::Contains(HasSubstr("not a valid predefined Window name"))) << r.name;
    }
    predefined_window w;
    // Reading and writing have to apply the same rule as predefined_path. The folder is
    // Template/predfn, so a "../x" let through would create Template/x.pdw, the file looked for
    // below.
    EXPECT_EQ(predefined_window_read("..\\..\\defaults\\winadd", w, &place), 0);
    EXPECT_EQ(predefined_window_write(place, "../x", "", w), 0);
    EXPECT_FALSE(stdfs::exists(install / "Template" / "x.pdw"));
}

// The order ignores case: by character code "B2" would come before "a1". The extension also
// matches in either case, while the door's .pdd file is left out. The first DESCRIPTION line wins,
// and a file without one is listed with an empty text.
TEST_F(WindowPredefined, TheFolderListedInNameOrder) {
    install_file("B2.PDW", "DESCRIPTION : second\nDESCRIPTION : not this\n");
    install_file("a1.pdw", "STYLE : standard\n");
    install_file("c3.pdd", "DESCRIPTION : a door\n");
    const nlist_ptr list = predefined_list_files(place);
    std::vector<std::string> lines;
    for (const nlist* n = list.get(); n; n = n->NEXT) lines.push_back(std::string(n->STR1) + "\t" + n->STR2);
    EXPECT_THAT(lines, ::testing::ElementsAre("a1\t", "B2\tsecond",
                                              "w36x60\t36 X 60  Double-hung window with divided lites"));
}

// Looks at the dialog session that ran last, so call it only after the chooser has returned.
std::vector<std::string> list_of(const char* key) { return core_test::DlgSession::last().tile(key)->list; }

// With nothing to select, accept does not end the dialog; the scripted cancel after it does, and
// the chooser returns 0. The two buttons that need an entry are disabled, while button1, which
// saves a picked window, stays available.
TEST_F(WindowPredefined, AnEmptyFolderOffersOnlySaveAs) {
    stdfs::remove(folder() / "w36x60.pdw");
    actions({"[predfn_main]", "!accept", "^C"});
    predefined_choice choice;
    EXPECT_EQ(predefined_choose(STYLE_WINDOW, choice), 0);
    EXPECT_EQ(last().name, "predfn_main");
    EXPECT_TRUE(list_of("list1").empty());
    EXPECT_FALSE(last().tile("button2")->enabled);
    EXPECT_FALSE(last().tile("button3")->enabled);
    EXPECT_TRUE(last().tile("button1")->enabled);
    EXPECT_EQ(last().tile("dbox")->value, "Predefined Windows");
    EXPECT_EQ(last().tile("text1")->value, "*.PDW");
}

TEST_F(WindowPredefined, TheChoiceComesBackWithItsFolder) {
    install_file("a1.pdw", "DESCRIPTION : first\nSTYLE : standard\nWIDTH : 24\n");
    // Index 0 is a1, because the list is sorted by name and w36x60 follows it.
    actions({"[predfn_main]", "list1=0", "!accept"});
    predefined_choice choice;
    ASSERT_EQ(predefined_choose(STYLE_WINDOW, choice), 1);
    EXPECT_EQ(choice.name, "a1");
    EXPECT_EQ(choice.place.extension, "PDW");
    EXPECT_EQ(choice.place.folder, place.folder);
    EXPECT_THAT(list_of("list1"), ::testing::ElementsAre("a1\tfirst",
                                                        "w36x60\t36 X 60  Double-hung window with divided lites"));
    // The chooser's record is gone; the file is read through what it handed back.
    predefined_window w;
    ASSERT_EQ(predefined_window_read(choice.name, w, &choice.place), 1);
    EXPECT_EQ(w.width, 24);
}

// The sorted list is a1, b2, w36x60, so index 2 is the shipped file. The first question is
// answered with button2, No, and the file stays; the second with button1, Yes, and it goes. Index
// 2 then no longer exists, so the selection moves to 1, the new last entry. The deletion stands
// although the dialog is cancelled afterwards.
TEST_F(WindowPredefined, DeletingTheLastEntrySelectsTheNewLast) {
    install_file("a1.pdw", "STYLE : standard\n");
    install_file("b2.pdw", "STYLE : standard\n");
    actions({"[predfn_main]", "list1=2", "!button3", "[px_yesd_no]", "!button2", "!button3", "[px_yesd_no]",
             "!button1", "^C"});
    predefined_choice choice;
    EXPECT_EQ(predefined_choose(STYLE_WINDOW, choice), 0);
    EXPECT_THAT(list_of("list1"), ::testing::ElementsAre("a1\t", "b2\t"));
    EXPECT_EQ(last().tile("list1")->value, "1");
    EXPECT_FALSE(stdfs::exists(folder() / "w36x60.pdw"));
    EXPECT_TRUE(stdfs::exists(folder() / "b2.pdw"));
}

TEST_F(WindowPredefined, SaveAsMakesAFileFromAPickedWindow) {
    int picks = 0;
    // Stands in for picking a window in the drawing. Returning 1 reports success, and the emptied
    // description makes the chooser compose its own from the sizes and the style.
    auto pick = [&](predefined_window& w, std::string& description) {
        ++picks;
        w.style = "standard";
        w.width = 36;
        w.height = 80;
        description.clear();
        return 1;
    };
    const struct {
        std::vector<std::string> lines;
        const char* alert;
    } refusals[] = {
        {{"edit1="}, "A filename must be entered."},
        {{"edit1=toolongname"}, "The filename cannot be longer than 8 characters."},
        {{"edit1=../x"}, "The filename may hold only letters, digits, \"_\" and \"-\"."},
    };
    // Each script presses accept on a name that is refused, which leaves the name dialog open. The
    // first cancel closes that dialog and brings back the main one; the second closes the main
    // one, hence the result 0.
    for (const auto& r : refusals) {
        std::vector<std::string> lines = {"[predfn_main]", "!button1", "[predfn_get_name_desc]"};
        lines.insert(lines.end(), r.lines.begin(), r.lines.end());
        lines.insert(lines.end(), {"!accept", "^C", "[predfn_main]", "^C"});
        actions(lines);
        clear_output();
        predefined_choice choice;
        EXPECT_EQ(predefined_choose(STYLE_WINDOW, choice, pick), 0);
        EXPECT_THAT(alerts(), ::testing::Contains(r.alert));
    }
    // An existing name asks first; No keeps the dialog open, then a new name is taken without its
    // extension and shown selected.
    actions({"[predfn_main]", "!button1", "[predfn_get_name_desc]", "edit1=w36x60", "!accept", "[px_yesd_no]",
             "!button2", "edit1=big.pdw", "!accept", "[predfn_main]", "!accept"});
    predefined_choice choice;
    ASSERT_EQ(predefined_choose(STYLE_WINDOW, choice, pick), 1);
    EXPECT_EQ(choice.name, "big");
    // The composed description puts width before height: 36.0000 X 80.0000, then the style.
    const std::string text = read_file(folder() / "big.pdw");
    EXPECT_THAT(text, HasSubstr("DESCRIPTION         : 36.0000 X 80.0000  standard\nSTYLE               : standard\n"
                                "HEIGHT              : 80\nWIDTH               : 36\n"));
    // One pick for each of the three refusals and one for the final save. Declining to overwrite
    // w36x60 does not ask for the window again.
    EXPECT_EQ(picks, 4);
}

}  // namespace
