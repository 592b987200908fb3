// The defaults databases: files written from their built-in tables when missing (the shipped
// files are exactly those), lookups in both unit systems, and the files' own values.
#include "core/defdb.h"
#include "core/prefs.h"
#include "core/dialogs/dlg_session.h"

#include <gmock/gmock.h>

using planx::settings;

using namespace core_test;
using ::testing::HasSubstr;

namespace {

// Exercises the defaults lookups by direct calls, in an install tree whose misc, autolayer and
// attribute files do not exist until a test or a lookup writes them. Each test starts in inches;
// use_unit then changes the base unit and the metric flag together, which decide the column read
// and the conversion. A test that changes an entry needs the file on disk first, then edits its
// text and looks the entry up again.
struct DefDb : DlgSession {
    void SetUp() override {
        DlgSession::SetUp();
        baseunits_load(settings().baseunits);
        use_unit("in");
    }
    void use_unit(const char* abbrev) {
        settings().baseunit = find_baseunit(abbrev, 0);
        // A failed ASSERT leaves only this helper, so the null unit is not dereferenced below, but
        // the calling test goes on with the old metric flag.
        ASSERT_NE(settings().baseunit, nullptr);
        settings().metric = settings().baseunit->INT1;
    }
    stdfs::path file(const char* name) const { return install / "Defaults" / name; }
    static std::string shipped(const char* name) {
        return read_file(stdfs::path(PLANX_SOURCE_DIR) / "support" / "defaults" / name);
    }
    // Replaces one line of a defaults file.
    void edit(const char* name, const std::string& from, const std::string& to) {
        // The old text must match exactly, padding included. Only its first occurrence is
        // replaced, and nothing is written when it is absent.
        std::string text = read_file(file(name));
        auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        write_file(file(name), text);
    }
};

TEST_F(DefDb, MissingMiscIsWrittenFromTheTable) {
    use_unit("mm");
    double v = 0;
    EXPECT_EQ(defdb_real(1000, &v, 0), 1);
    EXPECT_EQ(v, 150);
    ASSERT_EQ(alerts().size(), 1u) << "the missing-file alert";
    EXPECT_THAT(alerts()[0], HasSubstr("recreated from defaults"));
    std::string text = read_file(file("misc.dfl"));
    EXPECT_EQ(text, shipped("misc.dfl")) << "the shipped file is the built-in table";
    // The 36 entries are tags 1000 to 1035, which is why EntriesOfTheTable expects 1036 to be
    // refused.
    EXPECT_EQ(count(text, "\n"), 3 + 36);
    EXPECT_THAT(text, HasSubstr("Size5_8             : [0.625][16.88]\n"));
    EXPECT_THAT(text, HasSubstr("Text_line_spacing   : [1.66667][1.66667]\n"));
}

TEST_F(DefDb, ShippedFilesAreTheBuiltInTables) {
    // The writers get paths in capitals, as dos() makes them, yet the files are read back below
    // under lower-case names.
    std::string a = dos(root / "a.dfl"), b = dos(root / "b.dfl"), c = dos(root / "c.dfl");
    ASSERT_EQ(defdb_write(a), 1);
    ASSERT_EQ(al_groups_write(b), 1);
    ASSERT_EQ(att_styles_write(c), 1);
    EXPECT_EQ(read_file(root / "a.dfl"), shipped("misc.dfl"));
    EXPECT_EQ(read_file(root / "b.dfl"), shipped("algroups.dfl"));
    EXPECT_EQ(read_file(root / "c.dfl"), shipped("attstyle.dfl"));
    EXPECT_EQ(count(read_file(root / "b.dfl"), "\n"), 3 + 47);
    EXPECT_THAT(read_file(root / "b.dfl"), HasSubstr("\nleaders             : Leaders\n"));
    EXPECT_EQ(count(read_file(root / "c.dfl"), "\n"), 3 + 14);
    // A folder that does not exist makes the write return 0, and the file is named in the
    // transcript in the capitals it was passed with.
    EXPECT_EQ(defdb_write(dos(root / "nofolder" / "x.dfl")), 0);
    EXPECT_THAT(out(), HasSubstr("X.DFL"));
}

TEST_F(DefDb, LookupsInBothUnitSystems) {
    write_file(file("misc.dfl"), shipped("misc.dfl"));
    // 13 differs from the built-in 12, so the imperial case proves the file is read; the emptied
    // metric column can only give 100 from the built-in table.
    edit("misc.dfl", "Roof_run            : [12][100]", "Roof_run            : [13][]");
    struct Case {
        const char* unit;
        int tag;
        const char* name;
        // With 1 the value comes in the current base unit; with 0 it stays in inches or
        // millimetres as the file has it.
        int convert;
        double value;
    };
    const Case cases[] = {
        {"mm", 1005, nullptr, 0, 100},   // empty metric value: the built-in one
        {"in", 1005, nullptr, 0, 13},    // the file's imperial value
        {"ft", 1000, nullptr, 1, 0.5},   // 6 inches in feet
        {"cm", 1000, nullptr, 1, 15},    // 150 mm in centimetres
        {"mm", 0, "size1_8", 0, 3.18},   // by key, without regard to case
        {"in", 0, "Size5_8", 0, 0.625},
        {"mm", 0, "Size5_8", 0, 16.88},
    };
    for (const auto& c : cases) {
        use_unit(c.unit);
        double v = 0;
        int found = c.name ? defdb_real_named(c.name, &v, c.convert) : defdb_real(c.tag, &v, c.convert);
        EXPECT_EQ(found, 1) << c.unit << " " << c.tag;
        EXPECT_NEAR(v, c.value, 1e-9) << c.unit << " " << c.tag << " " << (c.name ? c.name : "");
    }
    EXPECT_TRUE(alerts().empty());
}

TEST_F(DefDb, MissingEntriesWarnAndGiveOne) {
    write_file(file("misc.dfl"), shipped("misc.dfl"));
    // The whole line goes, newline included. Unlike an empty value, a missing entry does not fall
    // back to the built-in 48: the lookup returns 0 and gives 1.0.
    edit("misc.dfl", "Roof_length         : [48][300]\n", "");
    double v = 0;
    EXPECT_EQ(defdb_real(1006, &v, 0), 0);
    EXPECT_EQ(v, 1.0);
    EXPECT_THAT(out(), HasSubstr("WARNING: Could not find DEFDB tag, using 1.0 as default value!"));
    // The substitute 1.0 counts as one inch, so in feet it becomes 1/12, about 0.0833.
    use_unit("ft");
    EXPECT_EQ(defdb_real_named("NoSuchKey", &v, 1), 0);
    EXPECT_NEAR(v, 1.0 / 12, 1e-12) << "converted like a found value";
    EXPECT_THAT(out(), HasSubstr("WARNING: Could not find DEFDB tag \"NoSuchKey\", using 1.0 as default value!"));
    EXPECT_EQ(defdb_real(999, &v, 0), 0);
    EXPECT_THAT(alerts(), ::testing::Contains("ERROR: Unexpected tag 999 in Defaults Database."));
}

TEST_F(DefDb, EntriesOfTheTable) {
    std::string key, imp, met;
    EXPECT_EQ(defdb_entry(1031, key, imp, met), 1);
    EXPECT_EQ(key, "Size5_8");
    EXPECT_EQ(met, "16.88");
    key = "kept";
    // The by-name tag has no key of its own, so the caller's key is left alone; the two values
    // joined read "11", a "1" for each column.
    EXPECT_EQ(defdb_entry(DEFDB_BY_NAME, key, imp, met), 1);
    EXPECT_EQ(key, "kept");
    EXPECT_EQ(imp + met, "11");
    EXPECT_EQ(defdb_entry(1036, key, imp, met), 0);
}

TEST_F(DefDb, AutolayerGroups) {
    std::string group;
    al_group(2014, group);
    EXPECT_EQ(group, "Leaders");
    EXPECT_EQ(read_file(file("algroups.dfl")), shipped("algroups.dfl")) << "written when missing";
    // The new line has its key in capitals and no padding, so finding it shows that neither
    // matters, and that the file is read again after the first lookup.
    edit("algroups.dfl", "leaders             : Leaders", "LEADERS: Notes");
    al_group(2014, group);
    EXPECT_EQ(group, "Notes");
    al_group(2043, group);
    EXPECT_EQ(group, "Cameras");
    al_group(1996, group);
    EXPECT_EQ(group, "???");
    EXPECT_THAT(alerts(), ::testing::Contains("ERROR: Unexpected tag 1996 in\nAutolayer Defaults Database."));
}

TEST_F(DefDb, AttributeStyles) {
    int flag = -1;
    // Setting 2 takes the flag from the file, 1 gives it regardless and 0 withholds it.
    settings().attribstyle = 2;
    att_style(3005, &flag);
    EXPECT_EQ(flag, ATT_STYLE_FLAG) << "built-in, file written";
    EXPECT_EQ(read_file(file("attstyle.dfl")), shipped("attstyle.dfl"));
    edit("attstyle.dfl", "leaders             : 1", "leaders             : 0");
    att_style(3005, &flag);
    EXPECT_EQ(flag, 0);
    att_style(3004, &flag);
    EXPECT_EQ(flag, ATT_STYLE_FLAG);
    settings().attribstyle = 1;
    // The file still holds 0 for this entry, so the flag can only come from the setting.
    att_style(3005, &flag);
    EXPECT_EQ(flag, ATT_STYLE_FLAG) << "whatever the file says";
    settings().attribstyle = 0;
    // The reverse check: the file turns 3004 on, and setting 0 still gives no flag.
    att_style(3004, &flag);
    EXPECT_EQ(flag, 0);
    std::string key;
    EXPECT_EQ(att_style_entry(3014, key, &flag), 0);
    EXPECT_EQ(key, "???");
    EXPECT_EQ(flag, 0);
}

}  // namespace
