// Name checks, wildcard strings, file copies, temporary names, linetypes and hatch patterns.
#include "core/dfl.h"
#include "core/owned.h"
#include "core/tables.h"
#include "core_session.h"
#include "host/session/sv_vars.h"

#include <gmock/gmock.h>

#include <set>
#include <sstream>

using planx::settings;
using planx::dirs;

using namespace core_test;
using ::testing::HasSubstr;

namespace {

// The bar output tells whether the name holds a "|", whatever the verdict: "X|LINE" sets it to 1
// both when the bar is refused and when it is allowed. Names pass up to 31 characters. The empty
// name passes too, so a caller that needs a name must test for that itself.
TEST(SymbolNames, Validity) {
    struct Case {
        std::string name;
        int bar_allowed;
        int valid;
        int bar;
    };
    const Case cases[] = {
        {std::string(31, 'A'), 0, 1, 0}, {std::string(32, 'A'), 0, 0, 0}, {"X|LINE", 0, 0, 1}, {"X|LINE", 1, 1, 1},
        {"HAS BLANK", 1, 0, 0},          {"", 0, 1, 0},                   {"a$-_9", 0, 1, 0}, {"DOT.NAME", 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Starting at -1 shows that the function writes the bar flag for invalid names as well,
        // since a skipped write would leave neither 0 nor 1.
        int bar = -1;
        EXPECT_EQ(symbol_name_valid(c.name.c_str(), c.bar_allowed, &bar), c.valid) << c.name;
        EXPECT_EQ(bar, c.bar) << c.name;
    }
    EXPECT_EQ(symbol_name_valid("OK", 0, nullptr), 1);
}

TEST(Wildcards, JoinedWithEscapes) {
    nlist_ptr l;
    nlist_add(slot_of(l), "*U1", NLIST_LAST);
    nlist_add(slot_of(l), "DOOR", NLIST_LAST);
    std::string out;
    // With the last argument 1 a backquote goes before the "*", so AutoCAD matches the anonymous
    // block name *U1 literally. With 0 the star stays a wildcard. The second call replaces the
    // string rather than appending to it.
    EXPECT_EQ(names_to_wildcard(l.get(), out, 1), 1);
    EXPECT_EQ(out, "`*U1,DOOR");
    names_to_wildcard(l.get(), out, 0);
    EXPECT_EQ(out, "*U1,DOOR");
}

// Tests here compare whole outputs, so spy and verbose are turned off and whatever the setup
// printed is cleared last. The settings are freed before the base session is taken down, the
// reverse of the setup order.
struct Tables : CoreSession {
    void SetUp() override {
        CoreSession::SetUp();
        setup_dirs();
        settings_defaults();
        settings().spy = settings().verbose = 0;
        clear_output();
    }
    void TearDown() override {
        settings_free();
        CoreSession::TearDown();
    }
};

TEST_F(Tables, WildcardStopsAtItsLimit) {
    nlist_ptr l;
    // Names of eight characters plus a comma take nine each: 50 names give 449 characters and 51
    // give 458. If names stay whole, the bounds below therefore fit a stop after the 51st name,
    // far short of the 899 characters that 100 names need.
    for (int i = 0; i < 100; ++i) nlist_add(slot_of(l), ("NAME" + std::to_string(1000 + i)).c_str(), NLIST_LAST);
    std::string out;
    names_to_wildcard(l.get(), out, 0);
    EXPECT_GT(out.size(), 450u);
    EXPECT_LE(out.size(), 460u);
    // The local string hides the fixture's method of the same name, hence the explicit this.
    EXPECT_EQ(count(this->out(), "\nN_ERROR: Name limit reached for wildcard string."), 1);
}

TEST_F(Tables, FileCopy) {
    std::string bytes(5000, '\0');
    // Multiplying by 7 runs through all 256 byte values, among them zero, line ends and 0x1A, so a
    // copy made in text mode or stopped at a zero byte would differ.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    write_file(install / "Tmp" / "Source.BIN", bytes);
    // The lower-case paths must still find "Tmp" and "Source.BIN", so the copy depends on the DOS
    // path lookup ignoring case.
    std::string src = dos(install / "tmp" / "source.bin"), dst = dos(install / "tmp" / "copy.bin");
    EXPECT_EQ(file_copy(src.c_str(), dst.c_str()), 1);
    EXPECT_EQ(read_file(install / "Tmp" / "copy.bin"), bytes);
    EXPECT_EQ(file_copy(dos(install / "none").c_str(), dst.c_str()), 0);
    EXPECT_THAT(out(), HasSubstr("\nCould not open file \"" + (install / "none").string() + "\" (read)."));
    EXPECT_EQ(file_copy(src.c_str(), dos(root / "no" / "dir.bin").c_str()), 0);
    EXPECT_THAT(out(), HasSubstr("(write)."));
}

TEST_F(Tables, FileCopyReportsFailedWrites) {
    write_file(install / "Tmp" / "s.bin", std::string(2000, 'x'));
    clear_output();
    // On Linux /dev/full opens normally and then fails writes for lack of space. With 2000 bytes
    // the error may not show before a buffer is flushed or the file closed, so success may be
    // returned only after that point. The message is the same as for a failed open.
    EXPECT_EQ(file_copy(dos(install / "tmp" / "s.bin").c_str(), "/dev/full"), 0);
    EXPECT_EQ(out(), "\nCould not open file \"/dev/full\" (write).");
}

TEST_F(Tables, TemporaryNamesAreUniqueInTheDirectory) {
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        std::string name;
        ASSERT_EQ(temp_file_name(dirs().tmp_dir, name, 0), 1);
        EXPECT_EQ(name.rfind(dirs().tmp_dir, 0), 0u) << name;
        // DOS file names ignore case, so two names that differ only in case would be the same
        // file; they are compared in upper case.
        EXPECT_TRUE(seen.insert(upper(name)).second) << name;
    }
    std::string clean;
    // With the last argument 1 the name begins with _NRV and has no extension. The checks on dots
    // and upper case run over the full path, so they cover the directory part too.
    ASSERT_EQ(temp_file_name(dirs().tmp_dir, clean, 1), 1);
    EXPECT_EQ(clean.rfind(dirs().tmp_dir + "\\_NRV", 0), 0u) << clean;
    EXPECT_EQ(clean.find('.'), std::string::npos) << clean;
    EXPECT_EQ(clean, upper(clean));
    // The old text proves that a failure empties the output, so a caller that ignores the result
    // cannot go on with a stale name.
    std::string none = "old";
    EXPECT_EQ(temp_file_name(dos(root / "gone"), none, 1), 0);
    EXPECT_EQ(none, "") << "no fixed fallback name";
}

TEST_F(Tables, XrefDependentLinetypeBecomesContinuous) {
    // The name is both input and output: the call succeeds by rewriting it, so callers must use
    // the string as it stands afterwards.
    std::string name = "FLOOR|DASHED";
    EXPECT_EQ(ltype_ensure_loaded(name, 0), 1);
    EXPECT_EQ(name, "CONTINUOUS");
    EXPECT_THAT(out(), HasSubstr("\nXref dependent linetype \"FLOOR|DASHED\" specified, using \"CONTINUOUS\" ..."));
}

TEST_F(Tables, LinetypeChecks) {
    std::string name = "CONTINUOUS";
    EXPECT_EQ(ltype_ensure_loaded(name, 0), 1) << "in the drawing already";
    std::string bad = "BAD NAME", empty;
    EXPECT_EQ(ltype_ensure_loaded(bad, 0), 0);
    EXPECT_EQ(ltype_ensure_loaded(empty, 0), 0);
    // CMDACTIVE is a bit code in which 8 means a dialog box is up. The name was accepted a few
    // lines earlier, so the hook alone causes the refusal.
    host::sv_set_cmdactive_hook([] { return 8; });
    name = "CONTINUOUS";
    EXPECT_EQ(ltype_ensure_loaded(name, 0), 0) << "refused while a dialog is up";
    host::sv_set_cmdactive_hook(nullptr);
}

TEST_F(Tables, LinetypeLoadedFromTheHostsFile) {
    std::string name = "dashed";
    // With the second argument 1 the call answers whether the linetype could be had and leaves the
    // LTYPE table alone; with 0 it loads it. The lower-case request ends up as the table entry
    // DASHED.
    EXPECT_EQ(ltype_ensure_loaded(name, 1), 1) << "acad.lin defines it";
    EXPECT_EQ(host::drawing().find_entry("LTYPE", "DASHED"), nullptr) << "checking loads nothing";
    EXPECT_EQ(ltype_ensure_loaded(name, 0), 1) << out();
    EXPECT_NE(host::drawing().find_entry("LTYPE", "DASHED"), nullptr);
    EXPECT_EQ(host::sv_get_int("filedia"), 1) << "put back after the load";
    std::string missing = "NOSUCH";
    EXPECT_EQ(ltype_ensure_loaded(missing, 0), 0);
}

TEST_F(Tables, LayerNameChecks) {
    EXPECT_EQ(layer_name_check("0", 0), 1);
    EXPECT_EQ(layer_name_check("NEWLAYER", LAYER_NEW_OK), 1);
    EXPECT_EQ(layer_name_check("NEWLAYER", 0), 0);
    EXPECT_THAT(out(), HasSubstr("\nLayer \"NEWLAYER\" does not exist ... "));
    EXPECT_EQ(blk_name_check("NEWBLOCK", BLK_NEW_OK), 1);
    // The flag for new names waives the existence test but not the syntax test: the blank in "NEW
    // BLOCK" is refused with its own message.
    EXPECT_EQ(blk_name_check("NEW BLOCK", BLK_NEW_OK), 0);
    EXPECT_THAT(out(), HasSubstr("\nInvalid block name:  \"NEW BLOCK\"."));
    EXPECT_EQ(blk_name_check("NEWBLOCK", 0), 0);
    EXPECT_THAT(out(), HasSubstr("\nBlock \"NEWBLOCK\" does not exist ... "));
}

TEST_F(Tables, FiltersDropMissingNames) {
    nlist_ptr l;
    nlist_add(slot_of(l), "0", NLIST_LAST);
    nlist_add(slot_of(l), "GONE", NLIST_LAST);
    // The filters take the list's slot, not its head, because they may remove the first node; when
    // no name survives, the slot itself becomes null, as the block filter shows below.
    layer_filter_names(slot_of(l), 0);
    ASSERT_EQ(nlist_count(l.get()), 1);
    EXPECT_STREQ(l->STR1, "0");
    EXPECT_EQ(out(), "\n1 layer(s) filtered out.");
    clear_output();
    // Verbose adds one line per dropped name before the total. Layer "0" is no block, so both
    // names go this time.
    settings().verbose = 1;
    nlist_add(slot_of(l), "GONE", NLIST_LAST);
    blk_filter_names(slot_of(l), 0);
    EXPECT_EQ(l.get(), nullptr);
    EXPECT_EQ(out(), "\nSkipping non-existant block \"0\" ... \nSkipping non-existant block \"GONE\" ... "
                     "\n2 block(s) filtered out.");
    settings().verbose = 0;
}

TEST_F(Tables, PatternFilterIsWrittenWhenMissing) {
    nlist_ptr l;
    // The host's acad.pat is found along its search path; the filter marks the names it matches.
    ASSERT_EQ(hatch_pattern_list(slot_of(l), 1), 1);
    nlist* ansi = nlist_find_str(l.get(), "ANSI31", 1);
    nlist* brick = nlist_find_str(l.get(), "BRICK", 1);
    ASSERT_NE(ansi, nullptr);
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(ansi->INT1, 1);
    EXPECT_EQ(brick->INT1, 0);
    std::ostringstream header;
    dfl_header(header);
    // The written file must equal the generated header plus the built-in text, and also the file
    // in the support tree. A change to patfltr_default therefore needs the same change in that
    // file.
    EXPECT_EQ(read_file(install / "Defaults" / "patfltr.dfl"), header.str() + patfltr_default);
    EXPECT_EQ(read_file(install / "Defaults" / "patfltr.dfl"),
              read_file(stdfs::path(PLANX_SOURCE_DIR) / "support" / "defaults" / "patfltr.dfl"))
        << "the install tree ships the same file";
    ASSERT_GE(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0], "The support file \"PATFLTR.DFL\" was not found in\n\"" + dos(install) +
                               "\\DEFAULTS\".\nIt will be recreated from defaults.");
}

TEST_F(Tables, LinetypesOfTheHostsFile) {
    nlist_ptr l;
    ASSERT_EQ(ltype_list_acad_lin(slot_of(l)), 1);
    EXPECT_NE(nlist_find_str(l.get(), "HIDDEN", 1), nullptr);
    EXPECT_EQ(ltype_in_acad_lin("dashed"), 1);
    EXPECT_EQ(ltype_in_acad_lin("NOSUCH"), 0);
    // Reading the linetype file raises no alert, in contrast to the pattern list, which first has
    // to recreate its filter file.
    EXPECT_TRUE(alerts().empty());
}

}  // namespace
