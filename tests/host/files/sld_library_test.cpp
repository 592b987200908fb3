// Finding a slide in a library written in the program's layout, and loading slides by reference.
#include "host/files/sld_library.h"
#include "sld_test_support.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace planx::host::sld;

namespace {

// The slide is a single line at the given x, so reading that x back tells which slide was loaded.
std::string slide_bytes(int x) {
    Slide s;
    s.high_x = 100;
    s.high_y = 100;
    s.items = {{Item::Vector, 7, {{x, 0}, {x, 100}}}};
    return sld_write(s);
}

void write(const std::filesystem::path& p, const std::string& bytes) {
    // Binary mode keeps line-end bytes untouched. An existing file is emptied first, and the
    // temporary stream closes at the end of the statement, so a load that follows sees all the
    // bytes.
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(SlideLibrary, DirectoryOffsetsAndSizes) {
    // The two bytes added to b belong to no slide record. They show that a size comes from the
    // distance to the next offset, not from where the slide's own data ends.
    std::string a = slide_bytes(1), b = slide_bytes(2) + "xx", c = slide_bytes(3);
    std::string lib = sldtest::library({{"FLOOR_1", a}, {"FLOOR_2", b}, {"ROOF", c}});
    std::vector<LibEntry> dir;
    std::string why;
    ASSERT_TRUE(slb_directory(lib, dir, why)) << why;
    ASSERT_EQ(dir.size(), 3u);
    // The 68 is a 32-byte header and a 36-byte end entry; each slide adds 36 bytes, a 32-byte name
    // field and a 4-byte offset.
    EXPECT_EQ(dir[0].offset, 176u);  // 68 + 3 * 36
    EXPECT_EQ(dir[0].size, a.size());
    EXPECT_EQ(dir[1].name, "FLOOR_2");
    EXPECT_EQ(dir[1].size, b.size());
    EXPECT_EQ(dir[2].size, c.size());  // the last runs to the end of the file
}

TEST(SlideLibrary, ExtractByNameInAnyCase) {
    std::string lib = sldtest::library({{"A", slide_bytes(1)}, {"BB", slide_bytes(2)}});
    std::string s, why;
    ASSERT_TRUE(slb_extract(lib, "bb", s, why)) << why;
    EXPECT_EQ(s, slide_bytes(2));
    EXPECT_FALSE(slb_extract(lib, "C", s, why));
    // The message quotes the name as it was asked for.
    EXPECT_NE(why.find("no slide \"C\""), std::string::npos);
}

TEST(SlideLibrary, OnlyTheFirst29HeaderBytesMatter) {
    std::string lib = sldtest::library({{"A", slide_bytes(1)}});
    // Bytes 29 to 31 are the last of the 32-byte header, so the entries after it are not touched.
    lib.replace(29, 3, "abc");
    std::vector<LibEntry> dir;
    std::string why;
    EXPECT_TRUE(slb_directory(lib, dir, why)) << why;
}

// A broken library and a part of the message that must be given for it; the name also serves as
// the test's name.
struct BadLib {
    const char* name;
    std::string bytes;
    const char* why;
};
// Without this, GoogleTest would print the struct's raw contents when a case fails.
void PrintTo(const BadLib& b, std::ostream* os) { *os << b.name; }

class LibraryRefused : public testing::TestWithParam<BadLib> {};

TEST_P(LibraryRefused, WithAReason) {
    std::vector<LibEntry> dir;
    std::string why;
    EXPECT_FALSE(slb_directory(GetParam().bytes, dir, why));
    EXPECT_NE(why.find(GetParam().why), std::string::npos) << why;
}

// A slide asked of the file reads only the library's directory and that slide: the same refusals.
TEST_P(LibraryRefused, AlsoWhenASlideIsAskedOfTheFile) {
    planx::test::TempDir tmp{"planx-sld-bad"};
    const auto path = std::filesystem::path(tmp.path()) / "bad.slb";
    write(path, GetParam().bytes);
    Slide s;
    std::string why;
    // The path is complete, so no function to resolve names is passed. The bytes are refused
    // before the slide A matters, even where the library has no such entry.
    EXPECT_FALSE(sld_load(path.string() + "(A)", nullptr, s, why));
    EXPECT_NE(why.find(GetParam().why), std::string::npos) << why;
    EXPECT_NE(why.find("bad.slb"), std::string::npos) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryRefused,
    testing::Values(BadLib{"empty", "", "not a slide library"},
                    BadLib{"slide_file", slide_bytes(1), "not a slide library"},
                    BadLib{"no_end_entry", sldtest::library({{"A", ""}}).substr(0, 68), "no end entry"},
                    BadLib{"offset_beyond_the_file",
                           [] {
                               // The library is 68 + 36 + 3 = 107 bytes long and A starts at 104.
                               // Byte 64 is the low byte of A's offset, just past its name, and 7F
                               // makes the offset 127, beyond the end.
                               std::string l = sldtest::library({{"A", "abc"}});
                               l[64] = '\x7F';
                               return l;
                           }(),
                           "outside the file"},
                    BadLib{"offsets_out_of_order",
                           [] {
                               // The file has 146 bytes, so 145 alone would lie within it; it is
                               // the order of the two offsets that makes A's size impossible.
                               std::string l = sldtest::library({{"A", "abc"}, {"B", "def"}});
                               l[32 + 32] = '\x91';  // A at 145 starts after B at 143
                               return l;
                           }(),
                           "outside the file"}),
    [](const testing::TestParamInfo<BadLib>& i) { return std::string(i.param.name); });

// Gives each test a folder with one slide and two libraries, and loads references through a
// function that looks names up in that folder.
class SlideByReference : public testing::Test {
protected:
    planx::test::TempDir tmp{"planx-sld-ref"};
    void SetUp() override {
        dir = tmp.path();
        std::filesystem::create_directories(dir);
        write(dir / "door.sld", slide_bytes(10));
        // BAD has a sound directory entry but no slide behind it, so the library opens and only
        // reading that slide fails.
        write(dir / "icons.slb", sldtest::library({{"WIN", slide_bytes(20)}, {"BAD", "junk"}}));
        write(dir / "other.lib", sldtest::library({{"X", slide_bytes(30)}}));
    }

    std::function<std::string(const std::string&)> in_dir() {
        // The function keeps a pointer to the fixture, so it must not be used after the test ends.
        return [this](const std::string& n) { return (dir / n).string(); };
    }
    int first_x(const std::string& ref) {
        Slide s;
        std::string why;
        EXPECT_TRUE(sld_load(ref, in_dir(), s, why)) << ref << ": " << why;
        // A failed expectation does not stop the test, so a slide without items gives -1 instead
        // of an access past the end.
        return s.items.empty() ? -1 : s.items[0].points[0].x;
    }
    std::string refused(const std::string& ref) {
        Slide s;
        std::string why;
        EXPECT_FALSE(sld_load(ref, in_dir(), s, why)) << ref;
        return why;
    }
    std::filesystem::path dir;
};

TEST_F(SlideByReference, FilesAndLibraries) {
    EXPECT_EQ(first_x("door.sld"), 10);
    // A name without an extension gets .sld, or .slb when a slide name in parentheses follows. An
    // extension that is given is kept, as with other.lib, and slide names match in any case.
    EXPECT_EQ(first_x("door"), 10);
    EXPECT_EQ(first_x("icons(win)"), 20);
    EXPECT_EQ(first_x("icons.slb(WIN)"), 20);
    EXPECT_EQ(first_x("other.lib(x)"), 30);
}

TEST_F(SlideByReference, Refusals) {
    EXPECT_NE(refused("window").find("cannot open the slide \"window.sld\""), std::string::npos);
    EXPECT_NE(refused("nolib(a)").find("cannot open the slide library \"nolib.slb\""), std::string::npos);
    EXPECT_NE(refused("icons(door)").find("no slide \"door\""), std::string::npos);
    EXPECT_NE(refused("icons(bad)").find("not a slide file"), std::string::npos);
    // Without parentheses the reference means a slide file, so even a good library is refused.
    EXPECT_NE(refused("icons.slb").find("not a slide file"), std::string::npos);
}

namespace {

// The old route: the slide cut out of the library's bytes (read through a stream) and read on its own.
bool stream_route(const std::string& bytes, const std::string& name, Slide& out, std::string& why) {
    std::string slide;
    // If the slide cannot be cut out, reading is skipped and the reason stays that of the
    // extraction.
    return slb_extract(bytes, name, slide, why) && sld_read(slide, out, why);
}

}  // namespace

// Every slide of every shipped library, twice (the second from the kept library), as the stream route reads it.
TEST(SlideLibrary, ShippedLibrariesAgreeWithTheStreamRoute) {
    const auto dir = std::filesystem::path(PLANX_SOURCE_DIR) / "support" / "slds";
    int libs = 0;
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
        if (f.path().extension() != ".slb") continue;
        ++libs;
        std::ifstream in(f.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<LibEntry> entries;
        std::string why;
        ASSERT_TRUE(slb_directory(bytes, entries, why)) << f.path() << ": " << why;
        // An empty directory would leave the loops below nothing to compare, and the test would
        // pass without checking anything.
        ASSERT_FALSE(entries.empty()) << f.path();
        for (int pass = 0; pass < 2; ++pass) {
            for (const auto& e : entries) {
                Slide want, got;
                std::string why_want, why_got;
                const bool ok_want = stream_route(bytes, e.name, want, why_want);
                const bool ok_got = sld_load(f.path().string() + "(" + e.name + ")", nullptr, got, why_got);
                // Both routes must also agree on what they refuse; the slides are compared only
                // when both succeed, by the bytes they are written as.
                ASSERT_EQ(ok_got, ok_want) << e.name << ": " << why_got;
                if (ok_want) {
                    EXPECT_EQ(sld_write(got), sld_write(want)) << f.path() << "(" << e.name << ")";
                }
            }
        }
    }
    // Guards against a folder without libraries, where nothing would have been compared.
    EXPECT_GE(libs, 1);
}

// A directory longer than the first bytes read of a library, every slide found by name, the last one
// running to the end of the file.
TEST_F(SlideByReference, LongDirectories) {
    // With 1819 slides the entries end at byte 32 + 36 * 1819 = 65516 and the end entry at 65552,
    // so it lies across the 65536 mark. With 1820 the last slide's entry does, and 9000 slides go
    // far beyond it.
    for (int count : {1, 1819, 1820, 1821, 9000}) {
        std::vector<std::pair<std::string, std::string>> slides;
        // The names are not padded, so S1 is also the start of S10 and a match on the beginning
        // alone would find the wrong slide.
        for (int i = 0; i < count; ++i) slides.push_back({"S" + std::to_string(i), slide_bytes(i % 1000)});
        const std::string bytes = sldtest::library(slides);
        write(dir / "long.slb", bytes);
        for (int i : {0, count / 2, count - 1})
            EXPECT_EQ(first_x("long(s" + std::to_string(i) + ")"), i % 1000) << count << " slides";
        EXPECT_NE(refused("long(s" + std::to_string(count) + ")").find("no slide"), std::string::npos);
        // Cut inside the directory, and inside the last slide.
        write(dir / "long.slb", bytes.substr(0, 32 + 36 * static_cast<size_t>(count)));
        // The cut leaves every slide's entry whole and removes only what follows, yet even the
        // first slide is refused.
        EXPECT_NE(refused("long(s0)").find("no end entry"), std::string::npos) << count;
        // The directory is still complete here. The last slide's size is taken from the end of the
        // file, so the loss shows only when the slide itself is read.
        write(dir / "long.slb", bytes.substr(0, bytes.size() - 3));
        EXPECT_NE(refused("long(s" + std::to_string(count - 1) + ")").find("ends before its end record"), std::string::npos);
    }
}

// A library kept from an earlier load is read again once its file changes, even at the same size and time.
TEST_F(SlideByReference, ChangedLibraryIsReadAgain) {
    const auto lib = dir / "kept.slb";
    // One fixed time, put back after each write, so that the file's time cannot give the change
    // away.
    const auto old_time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    write(lib, sldtest::library({{"A", slide_bytes(41)}}));
    std::filesystem::last_write_time(lib, old_time);
    EXPECT_EQ(first_x("kept(a)"), 41);
    // The second load of an unchanged file must give the same slide as the first.
    EXPECT_EQ(first_x("kept(a)"), 41);
    write(lib, sldtest::library({{"A", slide_bytes(42)}}));  // same size
    std::filesystem::last_write_time(lib, old_time);
    EXPECT_EQ(first_x("kept(a)"), 42);
    write(lib, sldtest::library({{"B", slide_bytes(43)}}));
    std::filesystem::last_write_time(lib, old_time);
    EXPECT_NE(refused("kept(a)").find("no slide \"a\""), std::string::npos);
    EXPECT_EQ(first_x("kept(b)"), 43);
    // A library that was loaded before must not be served once its file is gone.
    std::filesystem::remove(lib);
    EXPECT_NE(refused("kept(b)").find("cannot open the slide library \"kept.slb\""), std::string::npos);
}

// A folder named as a library or a slide is refused, not read.
TEST_F(SlideByReference, FolderIsRefused) {
    // On Linux a folder can be opened for reading and only the read fails, so a successful open
    // does not prove there is a file.
    std::filesystem::create_directories(dir / "sub.slb");
    std::filesystem::create_directories(dir / "pic.sld");
    EXPECT_NE(refused("sub(a)").find("cannot open the slide library \"sub.slb\""), std::string::npos);
    EXPECT_NE(refused("pic").find("cannot open the slide \"pic.sld\""), std::string::npos);
}
