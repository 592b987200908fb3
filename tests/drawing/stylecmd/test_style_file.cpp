// Style files: the disk list of a kind's folder, a loaded style written to its file and read back
// (new or replacing a loaded one), and a named style loaded from its file on demand.
#include "drawing/style_file.h"
#include "drawing/style_blocks.h"
#include "stylecmd_fixture.h"

#include <gmock/gmock.h>

using planx::settings;

namespace {

using namespace stylecmd_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Expected alert for a file whose name breaks the rule. The name is passed without its extension,
// so "a b.DOR" is reported as "a b".
std::string import_alert(const std::string& name) {
    return "The style file \"" + name +
           "\" cannot be imported.\nStyle names must be lowercase, cannot exceed 8 characters,\n"
           "and can consist only of letters, numbers, and '_'.";
}

// Copies the linked list into a vector for the matchers; a null head gives an empty vector.
std::vector<std::string> list_names(const nlist* list) {
    std::vector<std::string> out;
    for (const nlist* n = list; n; n = n->NEXT) out.push_back(n->STR1);
    return out;
}

class StyleFile : public StyleCmdTest {
protected:
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. After a
    // failure the caller still gets whatever was found.
    std::string dir_found() {
        std::string d;
        EXPECT_EQ(style_dir_find(rec.kind, d), 1);
        return d;
    }
    // Only for names that follow the rule. The file itself need not exist, which the failed
    // imports depend on.
    std::string path_of(const std::string& name) {
        std::string p;
        EXPECT_EQ(style_file_path(dir_found(), name, rec.kind, p), 1);
        return p;
    }
};

// Valid names are taken in any spelling and listed in lower case. Those breaking the rule get an
// alert each, while other extensions and the folder sub.DOR are passed over silently.
TEST_F(StyleFile, DiskListHoldsValidNamesOnce) {
    for (const char* f : {"OAK.DOR", "pine.dor", "Std_2.Dor", "toolong12.DOR", "a b.DOR", "notes.txt", "wide.WIN"})
        style_file(f, "x", 1);
    stdfs::create_directories(folder() / "sub.DOR");
    nlist_ptr disk;
    // An entry from an earlier listing must be gone afterwards: the call replaces the list instead
    // of adding to it.
    nlist_add(slot_of(disk), "stale", NLIST_LAST);
    std::string directory;

    ASSERT_EQ(style_list_files(disk, rec.kind, directory, 1), 1);

    EXPECT_THAT(list_names(disk.get()), ElementsAre("oak", "pine", "std_2"));
    EXPECT_EQ(directory, upper_copy(planx::fs::to_dos((tmp.path() / "STYLES" / "DOOR").string())));
    EXPECT_THAT(alerts(), ElementsAre(import_alert("a b"), import_alert("toolong12")));
}

// A file system that tells case apart may hold two spellings of one style file.
TEST_F(StyleFile, TwoSpellingsOfOneFileAreOneStyle) {
    style_file("OAK.DOR", "upper", 1);
    // Where the file system ignores case, this overwrites the first file. The expectation holds in
    // both situations.
    style_file("oak.dor", "lower", 1);
    nlist_ptr disk;
    std::string directory;
    ASSERT_EQ(style_list_files(disk, rec.kind, directory, 1), 1);
    EXPECT_THAT(list_names(disk.get()), ElementsAre("oak"));
}

TEST_F(StyleFile, MissingFolderEndsTheListing) {
    stdfs::remove_all(folder());
    nlist_ptr disk;
    std::string directory;
    EXPECT_EQ(style_list_files(disk, rec.kind, directory, 1), 0);
    EXPECT_EQ(disk.get(), nullptr);
    // ASSERT, because the next line indexes the first alert.
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_THAT(alerts()[0], HasSubstr("The support directory \"STYLES\\DOOR\" was not found"));
}

TEST_F(StyleFile, PathsOnlyForValidNames) {
    const std::string d = dir_found();
    struct Case {
        const char* name;
        int ok;
    };
    // A separator, an empty name or a ninth character is refused. Capitals are accepted here,
    // since the path is written in upper case anyway: "Oak" ends in \OAK.DOR.
    const Case cases[] = {
        {"oak", 1}, {"standard", 1}, {"..\\oak", 0}, {"a/b", 0}, {"", 0}, {"Oak", 1}, {"ninechars", 0},
    };
    for (const Case& c : cases) {
        // The junk value shows that a refused name clears the path instead of leaving an old one
        // in it.
        std::string p = "junk";
        EXPECT_EQ(style_file_path(d, c.name, rec.kind, p), c.ok) << c.name;
        EXPECT_EQ(p, c.ok ? d + "\\" + upper_copy(c.name) + ".DOR" : "") << c.name;
    }
    // A refusal is reported by the result only; any message is up to the caller.
    EXPECT_THAT(alerts(), IsEmpty());
}

TEST_F(StyleFile, ExportThenImportForEachKind) {
    for (int c : all_kinds) {
        use(c);
        rec.styles.clear();
        add_style("oak", "Oak veneer", 32.5);
        const std::string path = path_of("oak");
        ASSERT_EQ(style_export_one(*rec.styles.find("oak"), rec, path), 1) << rec.kind.display_name;
        // The path names the file in capitals, yet on disk it is created in lower case.
        ASSERT_TRUE(stdfs::exists(folder() / ("oak." + lower_copy(rec.kind.extension))));

        // Emptied so that the import adds a new style; with oak still loaded it would replace that
        // one and mark it changed.
        rec.styles.clear();
        ASSERT_EQ(style_import_file("oak", rec, path), 1);
        ASSERT_THAT(names(), ElementsAre("oak"));
        EXPECT_EQ(rec.styles.front().changed, 0) << "a new style is not a change";
        std::string tagged;
        xtag_get_string(rec.styles.front().xdata.get(), STYLE_TAG_NAME, tagged, 0);
        EXPECT_EQ(tagged, "oak");
        EXPECT_EQ(description_of("oak"), "Oak veneer");
        EXPECT_DOUBLE_EQ(rec.size, 32.5);
    }
}

// A loaded style is replaced in place: its definition comes from the file, while the blocks
// already generated for it stay listed, both in the entry and in its stored data.
TEST_F(StyleFile, ImportReplacesALoadedStyleAndKeepsItsBlocks) {
    style_file("oak.dor", "From disk", 40);
    add_style("birch", "Birch", 30);
    style_entry* oak = add_style("oak", "In drawing", 30);
    style_block row;
    row.name = "*U7";
    row.height = 30;
    row.width = 80;
    row.spring = 110;
    row.mode = 1;
    row.variant = 2;
    row.frame = 0.5;
    oak->blocks.push_back(row);

    ASSERT_EQ(style_import_file("oak", rec, path_of("oak")), 1);

    EXPECT_THAT(names(), ElementsAre("birch", "oak"));
    // The same entry, not a new one of the same name, so pointers held to it remain valid.
    ASSERT_EQ(rec.styles.find("oak"), oak);
    EXPECT_EQ(oak->changed, 1);
    EXPECT_EQ(description_of("oak"), "From disk");
    ASSERT_FALSE(oak->blocks.empty());
    // Read back from the extended data, because the replaced data must carry the block rows too,
    // not only the list in memory.
    const style_block_list stored = style_get_blocks(oak->xdata.get(), rec.kind);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().name, "*U7");
    EXPECT_EQ(rec.styles.find("birch")->changed, 0);
}

TEST_F(StyleFile, FailedImportChangesNothing) {
    style_entry* oak = add_style("oak", "In drawing", 30);
    struct Case {
        const char* name;
        bool file;
        int refuse;
    };
    // Each name fails in two ways, once without a file and once with a file that the double
    // refuses. oak covers a replacement and pine an addition, and in all four cases the loaded oak
    // must stay as it was.
    const Case cases[] = {{"oak", false, 0}, {"oak", true, 1}, {"pine", false, 0}, {"pine", true, 1}};
    for (const Case& c : cases) {
        const std::string path = path_of(c.name);
        stdfs::remove(folder() / (std::string(c.name) + ".dor"));
        if (c.file) style_file(std::string(c.name) + ".dor", "From disk", 40);
        refuse_files = c.refuse;
        EXPECT_EQ(style_import_file(c.name, rec, path), 0) << c.name;
        EXPECT_THAT(names(), ElementsAre("oak"));
        EXPECT_EQ(oak->changed, 0);
        EXPECT_EQ(description_of("oak"), "In drawing");
    }
}

TEST_F(StyleFile, Autoload) {
    style_file("oak.dor", "From disk", 40);
    style_file("bad.dor", "", 1);
    // Opening the stream empties the file written just before, and the temporary closes it at the
    // end of the statement, so the content is on disk before the loop.
    std::ofstream(folder() / "bad.dor") << "SIZE=3\n";  // no description: the double refuses it
    add_style("birch", "Birch", 30);
    settings().verbose = 1;
    struct Case {
        const char* name;
        int result, loaded;
        const char* alert;
        std::vector<std::string> after;
    };
    // A loaded style is found in any spelling and needs no file, so birch gives result 1 with
    // loaded 0. "OAK" is imported from oak.dor and listed as "oak".
    const Case cases[] = {
        {"birch", 1, 0, "", {"birch"}},
        {"BIRCH", 1, 0, "", {"birch"}},
        {"oak", 1, 1, "", {"birch", "oak"}},
        {"pine", 0, 0, "Could not import Door style \"pine\".", {"birch"}},
        {"bad", 0, 0, "Could not import Door style \"bad\".", {"birch"}},
        {"..\\oak", 0, 0, "Could not import Door style \"..\\oak\".", {"birch"}},
        {"OAK", 1, 1, "", {"birch", "oak"}},
    };
    for (const Case& c : cases) {
        clear_out();
        // oak is taken out before each case, so both "oak" and "OAK" have to come from the file
        // and the failing names leave birch alone.
        rec.styles.erase(rec.styles.find("oak"));
        // Starting at -1 shows that the flag is written in every case, failures included.
        int loaded = -1;
        EXPECT_EQ(style_autoload(rec, c.name, &loaded), c.result) << c.name;
        EXPECT_EQ(loaded, c.loaded) << c.name;
        EXPECT_EQ(names(), c.after) << c.name;
        if (*c.alert) EXPECT_THAT(alerts(), ElementsAre(c.alert)) << c.name;
        else EXPECT_THAT(alerts(), IsEmpty()) << c.name;
        if (c.loaded) {
            // The message repeats the name as it was asked for, so the last case reads "OAK"
            // although the style is stored as "oak".
            EXPECT_THAT(out(), HasSubstr("\nImporting Door style \"" + std::string(c.name) + "\" ..."));
            EXPECT_EQ(description_of("oak"), "From disk");
        }
    }
}

// Here the alert is about the missing folder, not about the style, and it is the only one. The
// flag is still set to 0.
TEST_F(StyleFile, AutoloadWithoutFolder) {
    stdfs::remove_all(folder());
    int loaded = -1;
    EXPECT_EQ(style_autoload(rec, "oak", &loaded), 0);
    EXPECT_EQ(loaded, 0);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_THAT(alerts()[0], HasSubstr("was not found"));
}

}  // namespace
