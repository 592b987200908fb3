#include "core/prefs.h"

#include "core/dirs.h"
#include "core/settings.h"
#include "platform/fs/fs_path.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

using planx::settings;
using planx::dirs;

namespace fs = std::filesystem;

namespace {

using planx::test::read_file;
using planx::test::write_file;

std::string units_of(const nlist* list) {
    std::string s;
    for (; list; list = list->NEXT) {
        s += std::string(list->STR1 ? list->STR1 : "-") + "/" + (list->STR2 ? list->STR2 : "-") + "/" +
             std::to_string(list->INT1) + "/" + std::to_string(list->INT2) + "/" + std::to_string(list->INDEX) + ";";
    }
    return s;
}

const char* const shipped_units =
    "millimeters/mm/1/2/0;centimeters/cm/1/2/1;meters/m/1/2/2;inches/in/0/-1/3;feet/ft/0/2/4;";

// A fresh "defaults" directory of mixed case for every test.
struct Prefs : ::testing::Test {
    std::optional<planx::test::TempDir> tmp;
    fs::path dir;
    void SetUp() override {
        th::reset();
        tmp.emplace("planx-prefs");
        dir = tmp->path() / "Defaults";
        fs::create_directories(dir);
        // The support tree is the temporary folder, named as the program names it.
        use_tree(tmp->path().string());
    }
    static void use_tree(const std::string& root) {
        dirs().user_dir = planx::fs::to_dos(root);
        for (char& c : dirs().user_dir) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        dirs().dir = dirs().user_dir;
        dirs().user_dir_separate = 0;
    }
    void TearDown() override {
        settings_free();
        dirs_free();
        tmp.reset();
    }
    std::string missing_alert(const char* name) const {
        std::string upper = name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return "The support file \"" + upper + "\" was not found in\n\"" + dirs().user_dir +
               "\\DEFAULTS\".\nIt will be recreated from defaults.";
    }
    void load_units(const std::string& text) {
        write_file(dir / "baseunit.dfl", text);
        baseunits_load(settings().baseunits);
    }
};

}  // namespace

TEST_F(Prefs, MissingFilesAreWrittenByteForByte) {
    baseunits_load(settings().baseunits);
    ASSERT_EQ(th::alerts().size(), 1u);
    EXPECT_EQ(th::alerts()[0], missing_alert("baseunit.dfl"));
    EXPECT_EQ(read_file(dir / "baseunit.dfl"), read_file(fs::path(PLANX_TEST_DATA) / "baseunit.dfl"));
    EXPECT_EQ(units_of(settings().baseunits.get()), shipped_units);

    prefs_load();
    ASSERT_EQ(th::alerts().size(), 2u);
    EXPECT_EQ(th::alerts()[1], missing_alert("planxprf.dfl"));
    EXPECT_EQ(read_file(dir / "planxprf.dfl"), read_file(fs::path(PLANX_TEST_DATA) / "planxprf.dfl"));
    EXPECT_EQ(settings().wallres, 48);
    EXPECT_STREQ(settings().baseunit->STR2, "in");
    EXPECT_EQ(th::printed(), "");

    // Read back, nothing more is shown or rewritten.
    th::reset();
    settings_free();
    baseunits_load(settings().baseunits);
    prefs_load();
    EXPECT_TRUE(th::alerts().empty());
    EXPECT_EQ(units_of(settings().baseunits.get()), shipped_units);
    EXPECT_EQ(read_file(dir / "planxprf.dfl"), read_file(fs::path(PLANX_TEST_DATA) / "planxprf.dfl"));
}

TEST_F(Prefs, SavedSettingsComeBack) {
    baseunits_load(settings().baseunits);
    prefs_load();
    settings().wallres = 100;
    settings().spy = 1;
    settings().user_i2 = -70000;
    settings().user_r1 = 0.1;
    settings().user_r5 = 1e-20;
    settings().user_s2 = "two words";
    settings().baseunit = find_baseunit("mm", 0);
    ASSERT_EQ(prefs_write((dir / "planxprf.dfl").string()), 1);
    std::string text = read_file(dir / "planxprf.dfl");
    EXPECT_NE(text.find("baseunit            : mm\n"), std::string::npos);
    EXPECT_NE(text.find("user_r1             : 0.1\n"), std::string::npos);
    EXPECT_NE(text.find("user_s2             : two words\n"), std::string::npos);
    settings_defaults();
    ASSERT_EQ(settings().wallres, 48);
    prefs_load();
    EXPECT_EQ(settings().wallres, 100);
    EXPECT_EQ(settings().spy, 1);
    EXPECT_EQ(settings().user_i2, -70000);
    EXPECT_EQ(settings().user_r1, 0.1);
    EXPECT_EQ(settings().user_r5, 1e-20);
    EXPECT_EQ(settings().user_s2, "two words");
    EXPECT_STREQ(settings().baseunit->STR2, "mm");
    EXPECT_EQ(settings().metric, 1);
    settings().spy = 0;
}

TEST_F(Prefs, PreferenceLinesAsTheyMayBeEdited) {
    baseunits_load(settings().baseunits);
    th::reset();
    write_file(dir / "planxprf.dfl",
          "# a comment\n"
          "\n"
          "Wallres             : 5\n"
          "casingres           : 64\r\n"
          "baseunit            : ft\n"
          "user_s1             : \n"
          "user_s2:kept\n"
          "timer               : 1\n"
          "nosuch              : 3\n"
          "wallauto            : 9\n");
    prefs_load();
    EXPECT_TRUE(th::alerts().empty());
    EXPECT_EQ(settings().wallres, 48);
    EXPECT_EQ(settings().casingres, 64);
    EXPECT_STREQ(settings().baseunit->STR1, "feet");
    EXPECT_EQ(settings().metric, 0);
    EXPECT_EQ(settings().user_s1, "");
    EXPECT_EQ(settings().user_s2, "kept");
    EXPECT_EQ(settings().timer, 0);
    EXPECT_EQ(settings().wallauto, 1);
}

TEST_F(Prefs, UnknownBaseUnitFallsBackToInches) {
    baseunits_load(settings().baseunits);
    th::reset();
    write_file(dir / "planxprf.dfl", "baseunit            : parsec\n");
    prefs_load();
    ASSERT_EQ(th::alerts().size(), 1u);
    EXPECT_EQ(th::alerts()[0], "Could not find baseunit \"parsec\",\nswitching to \"in\" (inches).");
    EXPECT_STREQ(settings().baseunit->STR2, "in");
}

TEST_F(Prefs, BaseUnitLinesAreChecked) {
    settings().verbose = 1;
    load_units("## header\n"
               "feet , ft , 9 , 0\n"
               "meters,m,2,5\n"
               "\n"
               "chains,ch,0,-1\n"
               "yards,yd,5,0");
    EXPECT_EQ(units_of(settings().baseunits.get()), "feet/ft/0/-1/0;meters/m/1/2/1;chains/ch/1/-1/2;yards/yd/0/5/3;");
    EXPECT_EQ(th::printed(), "\nWARNING: Unit format specifier out of range, reset to current units."
                             "\nWARNING: Unit format specifier out of range, reset to current units.");
    th::reset();
    settings().verbose = 0;
    settings().spy = 0;
    load_units("feet,ft,9,0\n");
    EXPECT_EQ(th::printed(), "");
    settings().verbose = 1;
}

TEST_F(Prefs, NoUsableUnitLeavesInchesAlone) {
    load_units("##  DO NOT EDIT\n# nothing here\n\n");
    EXPECT_EQ(units_of(settings().baseunits.get()), "inches/in/0/-1/0;");
    load_units("");
    EXPECT_EQ(units_of(settings().baseunits.get()), "inches/in/0/-1/0;");
}

TEST_F(Prefs, InchesAreAddedWhenTheUnitFileLacksThem) {
    load_units("millimeters,mm,2,1\nmeters,m,2,1\n");
    th::reset();
    prefs_load();
    ASSERT_FALSE(th::alerts().empty());
    EXPECT_EQ(th::alerts()[0], "Could not find baseunit \"in\",\nswitching to \"in\" (inches).");
    EXPECT_STREQ(settings().baseunit->STR1, "inches");
    EXPECT_EQ(units_of(settings().baseunits.get()), "inches/in/0/-1/0;millimeters/mm/1/2/0;meters/m/1/2/1;");
}

TEST_F(Prefs, FailedWritesAreNotSuccess) {
    baseunits_load(settings().baseunits);
    settings_defaults();
    th::reset();
    EXPECT_EQ(prefs_write("/dev/full"), 0);
    ASSERT_EQ(th::alerts().size(), 1u);
    EXPECT_EQ(th::alerts()[0], "Could not save PLANX preference file\n\"/dev/full\".");
    EXPECT_EQ(prefs_write(dir.string()), 0);
    EXPECT_EQ(baseunits_write("/dev/full"), 0);
    EXPECT_EQ(baseunits_write((dir / "no" / "such" / "baseunit.dfl").string()), 0);
}

TEST_F(Prefs, UnwritableUnitFileStillGivesInches) {
    use_tree((dir / "missing").string());
    baseunits_load(settings().baseunits);
    EXPECT_EQ(units_of(settings().baseunits.get()), "inches/in/0/-1/0;");
    prefs_load();
    EXPECT_STREQ(settings().baseunit->STR2, "in");
    EXPECT_EQ(settings().wallres, 48);
}
