// The program's directories and search lists from the environment.
#include "core/paths.h"
#include "core_session.h"

#include <gmock/gmock.h>

using planx::dirs;

using namespace core_test;
using ::testing::HasSubstr;

namespace {

// Copies STR1 from each node in list order, so a test can compare entries and their order with one
// ==; a null list gives an empty vector.
std::vector<std::string> dirs_of(const nlist* l) {
    std::vector<std::string> v;
    for (; l; l = l->NEXT) v.emplace_back(l->STR1);
    return v;
}

// The names mix upper and lower case on purpose: the tests expect upper() of them, which shows
// that directories are stored in upper case.
struct Dirs : CoreSession {
    stdfs::path a, b;
    void SetUp() override {
        // The base set-up runs first because root is used right after it.
        CoreSession::SetUp();
        a = root / "Users" / "BlocksA";
        b = root / "Users" / "blocksB";
        stdfs::create_directories(a);
        stdfs::create_directories(b);
    }
};

TEST_F(Dirs, DefaultsWithoutEnvironment) {
    setup_dirs();
    std::string d = dos(install);
    EXPECT_EQ(dirs().dir, d);
    EXPECT_EQ(dirs().user_dir, d);
    EXPECT_EQ(dirs().user_dir_separate, 0);
    EXPECT_EQ(dirs().tmp_dir, d + "\\TMP");
    EXPECT_EQ(dirs_of(dirs().blk_dirs.get()), std::vector<std::string>{d + "\\BLKS"});
    EXPECT_EQ(dirs_of(dirs().sld_dirs.get()), std::vector<std::string>{d + "\\SLDS"});
    EXPECT_EQ(dirs_of(dirs().dcl_dirs.get()), std::vector<std::string>{d + "\\DCLSWIN"});
    EXPECT_EQ(out(), "");
}

TEST_F(Dirs, SearchListSkipsWhatIsMissing) {
    std::string missing = (root / "none").string();
    // Four entries: a, a missing directory, an empty one between the two semicolons, and b. The
    // missing and the empty one each cost a warning, hence the count of 2; a and b are kept.
    std::string value = a.string() + ";" + missing + ";;" + b.string();
    setenv("PLANXBLKS", value.c_str(), 1);
    setup_dirs();
    // Order matters here: directories from the environment come first, as given, and the program's
    // own BLKS is last.
    EXPECT_EQ(dirs_of(dirs().blk_dirs.get()),
              (std::vector<std::string>{upper(a.string()), upper(b.string()), dirs().dir + "\\BLKS"}));
    EXPECT_EQ(count(out(), "\nWARNING: PLANXBLKS environment variable = "), 2);
    EXPECT_THAT(out(), HasSubstr("\nWARNING: PLANXBLKS environment variable = \"" + missing +
                                 "\".\nThat directory does not exist!"));
    EXPECT_THAT(out(), HasSubstr("\nWARNING: PLANXBLKS environment variable = \"\".\nThat directory does not exist!"));
}

TEST_F(Dirs, InstallDirectoryIsNotRepeated) {
    // The same directory as the one passed to env_dir_list() below, but in lower case. The list
    // must end with two entries, not three, so the check for a repeat ignores case.
    std::string own = dos(install) + "\\blks";
    for (char& c : own) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    setenv("PLANXSLDS", (a.string() + ";" + own).c_str(), 1);
    // env_dir_list() is called without setup_dirs(), so the directory that the third argument is
    // built from has to be set by hand.
    dirs().dir = dos(install);
    env_dir_list("PLANXSLDS", dirs().sld_dirs, path_join(dirs().dir, "blks").c_str());
    EXPECT_EQ(dirs_of(dirs().sld_dirs.get()), (std::vector<std::string>{upper(a.string()), upper(own)}));
}

TEST_F(Dirs, EntryEndsAtLineFeedAndTooLongIsRefused) {
    std::string longer = "/" + std::string(300, 'x');
    setenv("PLANXDCLS", (a.string() + "\n" + b.string()).c_str(), 1);
    setup_dirs();
    // b stands after the line feed and is dropped without becoming an entry of its own; the
    // program's own directory still follows.
    EXPECT_EQ(dirs_of(dirs().dcl_dirs.get()), (std::vector<std::string>{upper(a.string()), dirs().dir + "\\DCLSWIN"}));
    setenv("PLANXDCLS", longer.c_str(), 1);
    // setup_dirs() left two entries here. With the list emptied and no own directory passed
    // (nullptr), a refused entry of 301 characters must leave the list null.
    dirs().dcl_dirs.reset();
    env_dir_list("PLANXDCLS", dirs().dcl_dirs, nullptr);
    EXPECT_EQ(dirs().dcl_dirs.get(), nullptr);
}

TEST_F(Dirs, AlternateUserAndTemporaryDirectories) {
    setenv("PLANXUSER", a.c_str(), 1);
    setenv("PLANXTMP", b.c_str(), 1);
    setup_dirs();
    EXPECT_EQ(dirs().user_dir, upper(a.string()));
    EXPECT_EQ(dirs().user_dir_separate, 1);
    EXPECT_EQ(dirs().tmp_dir, upper(b.string()));
    // The messages quote the path as it was typed, while the stored values above are in upper
    // case.
    EXPECT_THAT(out(), HasSubstr("\nUsing alternate support directory \"" + a.string() + "\".\n"));
    EXPECT_THAT(out(), HasSubstr("\nUsing alternate temporary directory \"" + b.string() + "\"."));
}

TEST_F(Dirs, MissingOrPlainFileUserAndTemporaryFallBack) {
    write_file(root / "afile", "");
    setenv("PLANXUSER", (root / "afile").c_str(), 1);  // exists, but is no directory
    setenv("PLANXTMP", (root / "gone").c_str(), 1);
    setup_dirs();
    std::string d = dos(install);
    EXPECT_EQ(dirs().user_dir, d);
    EXPECT_EQ(dirs().user_dir_separate, 0);
    EXPECT_EQ(dirs().tmp_dir, d + "\\TMP");
    // The whole output is compared, which also fixes the order: the user directory is settled
    // before the temporary one, and each falls back independently of the other.
    EXPECT_EQ(out(), "\nERROR: PLANXUSER environment variable = \"" + (root / "afile").string() +
                         "\".\nThat directory does not exist!\nUsing standard PLANX directory \"" + d +
                         "\" ...\n\nERROR: PLANXTMP environment variable = \"" + (root / "gone").string() +
                         "\".\nThat directory does not exist!\nUsing standard PLANX directory \"" + d + "\\TMP\" ...");
}

}  // namespace
