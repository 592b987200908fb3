// The library generator's files: a run merged into an index at the end of its group (or of its
// division, or of the index), its data sections and tags, the backups and the restore, and a
// failed backup that stops the run before anything is written; its settings file.
#include "core/dfl_file.h"
#include "core/nlist.h"
#include "core/settings.h"
#include "host/session/tr_transcript.h"
#include "navigator/navgen_settings.h"
#include "platform/fs/fs_path.h"
#include "support/files.h"
#include "support/session.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

namespace {

namespace host = planx::host;
namespace stdfs = std::filesystem;

std::string slurp(const stdfs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class NavGenFiles : public ::testing::Test {
protected:
    std::optional<planx::test::TempDir> tmp;
    stdfs::path root;
    std::string dos;  // the folder in the program's form
    void SetUp() override {
        planx::test::reset_session();
        planx::test::reset_program();
        tmp.emplace("planx-navgen");
        root = tmp->path();
        dos = planx::fs::to_dos(root.string());
        for (char& c : dos) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        planx::test::clear_transcript();
    }
    void TearDown() override {
        planx::test::reset_session();
        planx::test::reset_program();
        tmp.reset();
    }
    // Settings of a run over the blocks into LIB.NVX of the folder.
    void prepare(navgen_settings& s, std::vector<std::string> blocks, const std::string& div, const std::string& grp) {
        s.process_dir = dos + "\\BLOCKS";
        s.index = dos + "\\LIB.NVX";
        s.div = div;
        s.grp = grp;
        s.blocks = std::move(blocks);
        s.all_blocks = 1;
        s.sld_create_slb = 1;
        s.slide_dir = dos;
        s.slb_name = "LIB";
        s.data_desc = {"A block."};
    }
    int write(navgen_settings& s, navgen_files& f, std::vector<navgen_slide_job>& jobs) {
        return navgen_write_files(s, f, jobs);
    }
    std::string entry(const std::string& block, const std::string& tag, const char* view = "p") {
        return dos + "\\LIB(" + block + ");" + block + ";" + view + ";" + dos + "\\LIB;" + tag + "\n";
    }
    std::string section(const std::string& tag) {
        return "**" + tag + "\nDIR:" + dos + "\\BLOCKS\nGRP:" + "G" +
               "\nFUNC:blkins,real,in,,,t,t,f,f,f\nDESCRIPTION->:\nA block.\n<-DESCRIPTION:\n\n";
    }
};

TEST_F(NavGenFiles, FirstRunMakesANewIndexAndDataFile) {
    navgen_settings s;
    prepare(s, {"DOOR", "TOILET"}, "New", "G");
    navgen_files f;
    std::vector<navgen_slide_job> jobs;
    ASSERT_EQ(write(s, f, jobs), 1) << planx::test::transcript_text();
    EXPECT_EQ(slurp(root / "lib.nvx"), "***New\n**G\n" + entry("DOOR", "DOOR") + entry("TOILET", "TOILET"));
    EXPECT_EQ(slurp(root / "lib.nvi"), section("DOOR") + section("TOILET"));
    EXPECT_FALSE(stdfs::exists(root / "lib.onx"));
    EXPECT_FALSE(stdfs::exists(root / "lib.oni"));
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[1].slide_path, dos + "\\TOILET");
    EXPECT_EQ(jobs[1].block, "TOILET");
}

struct merge_case {
    const char* name;
    const char* div;
    const char* grp;
    std::string before, after_template;  // "@" stands for the new entry line
};

TEST_F(NavGenFiles, MergesAtTheRightPlace) {
    const std::string old = "# old\n***First\n**G\nf1;b;p;d;t\n***D\n**G\nd1;b;p;d;t\n**H\nh1;b;p;d;t\n***Last\n**Z\nz;b;p;d;t\n";
    const merge_case cases[] = {
        {"the end of the group of the division, not the earlier one", "d", "g", old,
         "# old\n***First\n**G\nf1;b;p;d;t\n***D\n**G\nd1;b;p;d;t\n@**H\nh1;b;p;d;t\n***Last\n**Z\nz;b;p;d;t\n"},
        {"a new group at the end of its division", "D", "New", old,
         "# old\n***First\n**G\nf1;b;p;d;t\n***D\n**G\nd1;b;p;d;t\n**H\nh1;b;p;d;t\n\n**New\n@***Last\n**Z\nz;b;p;d;t\n"},
        {"a new division at the end", "Other", "G", old, old + "\n***Other\n**G\n@"},
        {"the last group of the index", "Last", "Z", old, old + "\n@"},
    };
    for (const merge_case& c : cases) {
        SCOPED_TRACE(c.name);
        planx::test::write_file(root / "lib.nvx", c.before);
        planx::test::write_file(root / "lib.nvi", "**door\nGRP:Old\n");
        navgen_settings s;
        prepare(s, {"DOOR"}, c.div, c.grp);
        navgen_files f;
        std::vector<navgen_slide_job> jobs;
        ASSERT_EQ(write(s, f, jobs), 1) << planx::test::transcript_text();
        std::string want = c.after_template;
        want.replace(want.find('@'), 1, entry("DOOR", "DOOR_nrv_0"));
        EXPECT_EQ(slurp(root / "lib.nvx"), want);
        EXPECT_EQ(slurp(root / "lib.onx"), c.before);
        EXPECT_EQ(slurp(root / "lib.oni"), "**door\nGRP:Old\n");
        std::string sec = section("DOOR_nrv_0");
        sec.replace(sec.find("GRP:G"), 5, "GRP:" + std::string(c.grp));
        EXPECT_EQ(slurp(root / "lib.nvi"), "**door\nGRP:Old\n\n" + sec);
        stdfs::remove(root / "lib.onx");
        stdfs::remove(root / "lib.oni");
    }
}

TEST_F(NavGenFiles, TagsStayUniqueWithinTheFileAndTheRun) {
    planx::test::write_file(root / "lib.nvi", "**door\n**Door_NRV_0\n");
    navgen_settings s;
    prepare(s, {"DOOR", "DOOR_nrv_1"}, "New", "G");
    navgen_files f;
    std::vector<navgen_slide_job> jobs;
    ASSERT_EQ(write(s, f, jobs), 1);
    const std::string idx = slurp(root / "lib.nvx");
    EXPECT_NE(idx.find(entry("DOOR", "DOOR_nrv_1")), std::string::npos) << idx;
    EXPECT_NE(idx.find(entry("DOOR_nrv_1", "DOOR_nrv_1_nrv_0")), std::string::npos) << idx;
}

TEST_F(NavGenFiles, UniqueTags) {
    const std::vector<std::string> tags = {"door", "DOOR_nrv_0", "sink"};
    EXPECT_EQ(navgen_unique_tag("DOOR", tags), "DOOR_nrv_1");
    EXPECT_EQ(navgen_unique_tag("SINK", tags), "SINK_nrv_0");
    EXPECT_EQ(navgen_unique_tag("TUB", tags), "TUB");
}

TEST_F(NavGenFiles, AFailedBackupStopsTheRunBeforeAnythingIsWritten) {
    const std::string old_index = "***D\n**G\nd1;b;p;d;t\n", old_data = "**t\nGRP:Old\n";
    struct backup_case {
        const char* name;
        const char* blocked;  // a directory where the backup would go
        const char* alert;
    };
    const backup_case cases[] = {
        {"index", "lib.onx", "Could not back up the existing index file."},
        {"data file", "lib.oni", "Could not back up the existing NVI file."},
    };
    for (const backup_case& c : cases) {
        SCOPED_TRACE(c.name);
        planx::test::write_file(root / "lib.nvx", old_index);
        planx::test::write_file(root / "lib.nvi", old_data);
        stdfs::remove_all(root / "lib.onx");
        stdfs::remove_all(root / "lib.oni");
        stdfs::create_directory(root / c.blocked);
        stdfs::create_directory(root / c.blocked / "x");
        navgen_settings s;
        prepare(s, {"DOOR"}, "D", "G");
        navgen_files f;
        std::vector<navgen_slide_job> jobs;
        EXPECT_EQ(write(s, f, jobs), 0);
        ASSERT_FALSE(host::transcript().alerts().empty());
        EXPECT_EQ(host::transcript().alerts().back(), c.alert);
        EXPECT_EQ(slurp(root / "lib.nvx"), old_index);
        EXPECT_EQ(slurp(root / "lib.nvi"), old_data);
        EXPECT_TRUE(jobs.empty());
        stdfs::remove_all(root / c.blocked);
    }
}

TEST_F(NavGenFiles, RestorePutsBothFilesBack) {
    // Existing files come back from their backups.
    planx::test::write_file(root / "lib.nvx", "***D\n**G\n");
    planx::test::write_file(root / "lib.nvi", "**t\n");
    navgen_settings s;
    prepare(s, {"DOOR"}, "D", "G");
    navgen_files f;
    std::vector<navgen_slide_job> jobs;
    ASSERT_EQ(write(s, f, jobs), 1);
    navgen_restore(f);
    EXPECT_EQ(slurp(root / "lib.nvx"), "***D\n**G\n");
    EXPECT_EQ(slurp(root / "lib.nvi"), "**t\n");
    // New ones go.
    stdfs::remove(root / "lib.nvx");
    stdfs::remove(root / "lib.nvi");
    navgen_files g;
    ASSERT_EQ(write(s, g, jobs), 1);
    navgen_restore(g);
    EXPECT_FALSE(stdfs::exists(root / "lib.nvx"));
    EXPECT_FALSE(stdfs::exists(root / "lib.nvi"));
    EXPECT_NE(planx::test::transcript_text().find("\nProcessing canceled."), std::string::npos);
}

TEST_F(NavGenFiles, LocationTexts) {
    struct ref_case {
        int mode;
        const char* var;
        const char* dir;
        const char* file;
        const char* ext;
        const char* text;
    };
    const ref_case cases[] = {
        {REF_CARET, "", "slds", "", "", "^\\SLDS"},
        {REF_CARET, "", "", "lib", "nvi", "^\\LIB.NVI"},
        {REF_ENV, "BLKS", "doors", "", "", "$BLKS$\\DOORS"},
        {REF_ENV, "BLKS", "", "", "", "$BLKS$"},
        {REF_PATH, "", "c:/lib/tbl/", "sizes", "tbl", "C:\\LIB\\TBL\\SIZES.TBL"},
        {REF_PATH, "", "c:/lib/blocks", "", "", "C:\\LIB\\BLOCKS"},
    };
    for (const ref_case& c : cases) EXPECT_EQ(navgen_compose_ref(c.mode, c.var, c.dir, c.file, c.ext), c.text);
}

TEST_F(NavGenFiles, SettingsFileReadsBackTheSame) {
    stdfs::create_directories(root / "blocks");
    planx::test::write_file(root / "lib.nvx", "***D\n");
    navgen_settings s;
    s.process_dir = dos + "\\BLOCKS";
    s.index = dos + "\\LIB.NVX";
    s.div = "Doors and Frames";
    s.blk_view = 3;
    s.height_off = 36.5;
    s.blk_type = 4;
    s.tbl_file = "navsizes";
    s.tbl_tag = "door_leaves";
    s.data_desc = {"First line.", ">>>^\\standard;leaves", "Third line."};
    const std::string text = navgen_settings_text(s);
    planx::test::write_file(root / "navgen.dfl", text);
    navgen_settings back;
    back.data_desc.clear();
    dfl_read_items(dos + "\\NAVGEN.DFL", [&](const std::string& k, const std::string& v) { navgen_apply_item(back, k, v); });
    EXPECT_EQ(navgen_settings_text(back), text);
    EXPECT_NE(text.find("HEIGHT_OFF          : 36.5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("DATA_DESC           : >>>^\\standard;leaves\n"), std::string::npos) << text;
}

}  // namespace
