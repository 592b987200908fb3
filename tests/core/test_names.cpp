/*
 * Checks the text helpers for names and paths: comparing and converting case, bounded copying,
 * shortening a path for display and reading the working directory. The tests are independent of
 * each other and run tables or small buffers through the helpers.
 */
#include "core/names.h"

#include "support/test_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

TEST(Names, CompareWithoutRegardToCase) {
    // The underscore cases show that letters are compared as capitals: "_" is 95 and "Z" is 90, so
    // "z" comes before "_", although a small "z" is 122.
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"Standard", "STANDARD", 0}, {"a", "B", -1}, {"B", "a", 1}, {"", "", 0}, {"", "a", -1},
        {"abc", "ab", 1}, {"layer_1", "LAYER_2", -1}, {"_x", "ax", 1}, {"z", "_", -1},
    };
    for (const auto& c : cases) {
        int r = name_icmp(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
    }
    EXPECT_EQ(name_nicmp("DOORS", "door", 4), 0);
    EXPECT_LT(name_nicmp("DOOR", "doors", 5), 0);
    EXPECT_EQ(name_nicmp("abc", "abd", 0), 0);
}

TEST(Names, CaseConversionInPlace) {
    th::reset();
    char text[] = "Wall-1 a";
    EXPECT_EQ(upcase(text), text);
    EXPECT_STREQ(text, "WALL-1 A");
    EXPECT_STREQ(downcase(text), "wall-1 a");
    std::string s = "MiXeD";
    EXPECT_EQ(upcase(s), "MIXED");
    EXPECT_EQ(downcase(s), "mixed");
    EXPECT_EQ(upcase(static_cast<char*>(nullptr)), nullptr);
}

TEST(Names, CopyAtMostNCharacters) {
    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    // Five characters fill indexes 0 to 4 and the terminator goes to index 5, so the buffer needs
    // n + 1 bytes.
    copy_n(buf, "abcdefghij", 5);
    EXPECT_STREQ(buf, "abcde");
    copy_n(buf, "ab", 5);
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(buf[5], '\0');
    copy_n(buf, nullptr, 3);
    EXPECT_STREQ(buf, "");
}

TEST(Names, PathShortenedForDisplay) {
    const struct {
        const char* path;
        std::size_t max;
        const char* out;
    } cases[] = {
        {"C:\\TOOLS\\STYLES\\DOOR\\STANDARD.DOR", 25, "C:\\TOOLS\\...\\STANDARD.DOR"},
        {"C:\\TOOLS\\STYLES\\DOOR\\STANDARD.DOR", 40, "C:\\TOOLS\\STYLES\\DOOR\\STANDARD.DOR"},
        {"C:\\TOOLS\\STYLES\\DOOR\\STANDARD.DOR", 33, "C:\\TOOLS\\STYLES\\DOOR\\STANDARD.DOR"},
        {"C:\\TOOLS\\STYLES\\DOOR\\STANDARD.DOR", 30, "C:\\TOOLS\\...\\DOOR\\STANDARD.DOR"},
        {"C:\\TOOLS\\AVERYLONGFILENAME.TXT", 20, "C:\\TOOLS\\..."},
    };
    // The long path has 33 characters, so a limit of 33 leaves it alone. At 30 only STYLES gives
    // way to the dots, which makes exactly 30, and at 25 DOOR goes too.
    for (const auto& c : cases) EXPECT_EQ(path_abbrev(c.path, c.max), c.out) << c.path << " " << c.max;
}

TEST(Names, WorkingDirectory) {
    std::string cwd;
    EXPECT_EQ(get_cwd(cwd), 1);
    EXPECT_EQ(cwd, std::filesystem::current_path().string());
}
