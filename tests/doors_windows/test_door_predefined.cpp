// Predefined doors: the PDD file read in inch and millimetre drawings and written back, empty
// values and bad percentages keeping the defaults, names that cannot become paths, and Save As
// from a picked door through the chooser.
#include "doors_windows/predefined/predefined.h"
#include "doors_windows/predefined/predefined_dialog.h"
#include "doors_windows/test_door_fixture.h"
#include "drawing/style_kind.h"

#include <gmock/gmock.h>

namespace {

using namespace doors_test;
using ::testing::HasSubstr;

// Checks that a predefined door survives the trip between its text file and the door record in
// either drawing unit. The fixture fills a throwaway install tree and resolves place once, and the
// tests hand that place to the reader, the writer or both. Doors are compared through values(),
// which flattens a record into one string, so a row of a table can state a whole door. Files a
// test needs beyond the shipped one go through install_file() into the same folder that place is
// expected to name.
class DoorPredefined : public DoorTest {
protected:
    predefined_place place;
    void SetUp() override {
        DoorTest::SetUp();
        // The folder has to exist before the copy, and the shipped file is in it before
        // predefined_setup() fills place.
        stdfs::create_directories(folder());
        stdfs::copy_file(shipped("template/predfn/d36x80.pdd"), folder() / "d36x80.pdd");
        ASSERT_EQ(predefined_setup(STYLE_DOOR, place), 1);
        stdfs::copy_file(shipped("dclswin/predfn.dcl"), install / "DclsWin" / "predfn.dcl");
    }
    stdfs::path folder() const { return install / "Template" / "predfn"; }
    void install_file(const char* name, const std::string& text) { write_file(folder() / name, text); }
};

// Fifteen significant digits hide the last-bit noise of unit conversion, so 36 * 25.4 prints as
// 914.4 and can be compared as text. The bars separate style, lengths, and the flag, justification
// and opening percentage.
std::string values(const predefined_door& d) {
    std::ostringstream out;
    out.precision(15);
    out << d.style << "|" << d.height << "," << d.width << "," << d.leaf_width << "," << d.spring << ","
        << d.header_dist << "," << d.offset_iw << "|" << d.header_flag << "," << d.justif << "," << d.percent_open;
    return out.str();
}

TEST_F(DoorPredefined, FilesReadByTheDrawingsUnit) {
    // A null text means the shipped file is read instead of one written here. File lengths are
    // inches: in a millimetre drawing a width of 36 becomes 36 * 25.4 = 914.4, and the built-in 30
    // becomes 762 in the same way. OPENPCT 150 and -1 fall back to 50 while 0 is kept. Spaces drop
    // out of a style name, "12x" reads as 12, "tall" leaves the default height, and the unknown
    // key COLOUR does no harm.
    const struct {
        const char* unit;
        const char* file;
        const char* text;
        const char* values;
    } rows[] = {
        {"in", "d36x80", nullptr, "panel6|80,36,18,30,80,0|1,2,50"},
        {"mm", "d36x80", nullptr, "panel6|2032,914.4,457.2,762,2032,0|1,2,50"},
        {"in", "bare", "STYLE :\n", "standard|80,30,30,30,80,0|1,2,50"},
        {"mm", "bare", "STYLE :\n", "standard|2032,762,762,762,2032,0|1,2,50"},
        {"in", "wide", "OPENPCT : 150\nWIDTH : 42\nJUSTIF : 1\n", "standard|80,42,30,30,80,0|1,1,50"},
        {"in", "below", "OPENPCT : -1\nOFFSET_INWALL : 2.5\n", "standard|80,30,30,30,80,2.5|1,2,50"},
        {"in", "shut", "OPENPCT : 0\nSTYLE : my style\n", "mystyle|80,30,30,30,80,0|1,2,0"},
        {"in", "junk", "HEIGHT : tall\nWIDTH2 : 12x\nCOLOUR : 3\n", "standard|80,30,12,30,80,0|1,2,50"},
    };
    for (const auto& r : rows) {
        use_unit(r.unit);
        if (r.text) install_file((std::string(r.file) + ".pdd").c_str(), r.text);
        predefined_door d;
        ASSERT_EQ(predefined_door_read(r.file, d, &place), 1) << r.file;
        EXPECT_EQ(values(d), r.values) << r.unit << " " << r.file;
        // A second, fresh record is read with no place given, and it must come out the same, unit
        // conversion included.
        predefined_door own;
        ASSERT_EQ(predefined_door_read(r.file, own, nullptr), 1) << "standalone: " << r.file;
        EXPECT_EQ(values(own), r.values) << r.file;
    }
}

// Sizes the door boxes refuse, and numbers no box can hold, are warned about by key and leave the
// built-in value; a leaf width or spring of 0 is what a door saved without them holds.
TEST_F(DoorPredefined, ValuesOutOfRangeAreWarnedAndKeepTheDefault) {
    // Zero is refused for HEIGHT but accepted for WIDTH2 and SPRING, where it replaces the
    // built-in 30. 1e400 is beyond a double, while 1e11 and -1e300 fit in one and are still
    // refused; 99999999999 does not fit a 32-bit integer.
    const struct {
        const char* text;
        const char* values;
        const char* warned;  // the key named, or null for no warning
    } rows[] = {
        {"HEIGHT : 0\n", "standard|80,30,30,30,80,0|1,2,50", "HEIGHT"},
        {"HEIGHT : -80\n", "standard|80,30,30,30,80,0|1,2,50", "HEIGHT"},
        {"WIDTH : -36\n", "standard|80,30,30,30,80,0|1,2,50", "WIDTH"},
        {"WIDTH2 : -1\n", "standard|80,30,30,30,80,0|1,2,50", "WIDTH2"},
        {"SPRING : -2\n", "standard|80,30,30,30,80,0|1,2,50", "SPRING"},
        {"WIDTH2 : 0\nSPRING : 0\n", "standard|80,30,0,0,80,0|1,2,50", nullptr},
        {"HEIGHT : 1e400\n", "standard|80,30,30,30,80,0|1,2,50", "HEIGHT"},
        {"HEIGHT : inf\n", "standard|80,30,30,30,80,0|1,2,50", "HEIGHT"},
        {"WIDTH : nan\n", "standard|80,30,30,30,80,0|1,2,50", "WIDTH"},
        {"HDR_DIST : 1e11\n", "standard|80,30,30,30,80,0|1,2,50", "HDR_DIST"},
        {"OFFSET_INWALL : -1e300\n", "standard|80,30,30,30,80,0|1,2,50", "OFFSET_INWALL"},
        {"OPENPCT : 99999999999\n", "standard|80,30,30,30,80,0|1,2,50", "OPENPCT"},
        {"JUSTIF : x\n", "standard|80,30,30,30,80,0|1,2,50", "JUSTIF"},
    };
    use_unit("in");
    for (const auto& r : rows) {
        // The same name is rewritten for every row, so the reader has to go back to the file each
        // time.
        install_file("bad.pdd", r.text);
        // Cleared per row, or a warning from an earlier row could satisfy this one or spoil the
        // row that expects none.
        clear_output();
        predefined_door d;
        // A refused value does not fail the read: the result is still 1 and only the warning tells
        // of it.
        ASSERT_EQ(predefined_door_read("bad", d, &place), 1) << r.text;
        EXPECT_EQ(values(d), r.values) << r.text;
        if (r.warned)
            EXPECT_THAT(output(), HasSubstr("WARNING: Value out of range for \"" + std::string(r.warned) +
                                            "\" in predefined Door file \""))
                << r.text;
        else
            EXPECT_THAT(output(), ::testing::Not(HasSubstr("WARNING"))) << r.text;
    }
}

TEST_F(DoorPredefined, WrittenInInchesAndReadBackAlike) {
    use_unit("mm");
    predefined_door d;
    d.style = "panel6";
    // Lengths are set in drawing units, here millimetres, and must reach the file divided by 25.4:
    // 2032 gives 80 and 254 gives 10. 2100 has no short inch value, which shows that 15 digits are
    // written, enough for it to read back as 2100.
    d.height = 2032;
    d.width = 914.4;
    d.leaf_width = 457.2;
    d.spring = 254;
    d.header_dist = 2100;
    d.offset_iw = 25.4;
    d.justif = 5;
    d.percent_open = 70;
    ASSERT_EQ(predefined_door_write(place, "p36", "Panel, 36 wide", d), 1);
    const std::string text = read_file(folder() / "p36.pdd");
    // Searching backwards from position 0 can only match at the very start, so this is a
    // starts-with test.
    EXPECT_EQ(text.rfind("##", 0), 0u) << "the warning header first";
    EXPECT_THAT(text, HasSubstr("DESCRIPTION         : Panel, 36 wide\nSTYLE               : panel6\n"
                                "HEIGHT              : 80\nWIDTH               : 36\nWIDTH2              : 18\n"
                                "SPRING              : 10\nHDR_DIST            : 82.6771653543307\n"
                                "OFFSET_INWALL       : 1\nOPENPCT             : 70\nJUSTIF              : 5\n"));
    predefined_door back;
    ASSERT_EQ(predefined_door_read("P36", back, &place), 1) << "names are looked up without case";
    EXPECT_EQ(values(back), values(d));
}

TEST_F(DoorPredefined, MissingFilesAndUnusableNames) {
    predefined_door d;
    EXPECT_EQ(predefined_door_read("nothere", d, &place), 0);
    // Exactly one alert is expected, so the reader must not report the same missing file twice.
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_THAT(alerts()[0], HasSubstr("Cannot find predefined Door\n\""));
    EXPECT_THAT(alerts()[0], HasSubstr("/nothere.pdd\"."));
    // Path separators of both kinds, a space, an empty name and dollar signs are refused by the
    // reader and the writer alike.
    for (const char* name : {"..\\..\\defaults\\dooradd", "../d36x80", "d36 x", "", "$HOME$"}) {
        clear_output();
        EXPECT_EQ(predefined_door_read(name, d, &place), 0) << name;
        EXPECT_EQ(predefined_door_write(place, name, "", d), 0) << name;
        EXPECT_THAT(alerts(), ::testing::Contains(HasSubstr("not a valid predefined Door name"))) << name;
    }
    // This is where "../d36x80" would have landed if the writer had joined it to the folder.
    EXPECT_FALSE(stdfs::exists(install / "Template" / "d36x80.pdd"));
}

TEST_F(DoorPredefined, SaveAsWritesThePickedDoor) {
    // Stands in for picking a door in the drawing. Spring and header distance are left unset and
    // the description is emptied, which the checks below depend on.
    auto pick = [](predefined_door& d, std::string& description) {
        d.style = "standard";
        d.width = 36;
        d.height = 80;
        d.leaf_width = 18;
        d.percent_open = 30;
        description.clear();
        return 1;
    };
    // The script presses the save button in the main dialog, types a name with its extension in
    // the second, then accepts the main dialog again.
    actions({"[predfn_main]", "!button1", "[predfn_get_name_desc]", "edit1=front.pdd", "!accept", "[predfn_main]",
             "!accept"});
    predefined_choice choice;
    ASSERT_EQ(predefined_choose(STYLE_DOOR, choice, predefined_door_pick(pick)), 1);
    // The typed extension is stripped, so the choice holds the bare name that the reader expects.
    EXPECT_EQ(choice.name, "front");
    EXPECT_EQ(choice.place.extension, "PDD");
    EXPECT_EQ(last().tile("dbox")->value, "Predefined Doors");
    // With no description given, the list shows one made from width, height and style.
    EXPECT_THAT(last().tile("list1")->list,
                ::testing::ElementsAre("d36x80\t36 X 80  Six panel door with lever handles",
                                       "front\t36.0000 X 80.0000  standard"));
    // List values count from 0, so "1" is the second row.
    EXPECT_EQ(last().tile("list1")->value, "1") << "the new file is shown chosen";
    predefined_door back;
    ASSERT_EQ(predefined_door_read(choice.name, back, &choice.place), 1);
    // The unset spring and header distance come back as 0, not as the built-in 30 and 80, because
    // a value present in the file wins.
    EXPECT_EQ(values(back), "standard|80,36,18,0,0,0|1,2,30");
}

}  // namespace
