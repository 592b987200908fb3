/*
 * Checks how text moves between UTF-8 and the bytes of a named code page, how capitals are formed
 * in that page, and which page the program uses by default. CodePage::named supplies the page, and
 * the tables then run from_utf8, to_utf8 and upper against expected bytes. A character the page
 * lacks travels as a \U+ escape, so a round trip loses nothing. The default page is process-wide
 * state.
 */
#include "platform/fs/fs_codepage.h"

#include <gtest/gtest.h>

namespace fs = planx::fs;

namespace {

struct Conversion {
    const char* page;
    const char* utf8;
    const char* text;  // in the code page
};

// Both ways: what a person types becomes the drawing's text, and the drawing's text is shown as typed.
TEST(FsCodePage, TextGoesBothWaysBetweenUtf8AndTheCodePage) {
    // Omega is not in ANSI_1252, so it becomes the seven characters \U+03A9 and is decoded again
    // on the way back. A character beyond four hex digits gets eight, as in \U+0001F600. An
    // unknown page name still converts: NO_SUCH_PAGE turns C3 A9 into E9.
    const Conversion cases[] = {
        {"ANSI_1252", "plain", "plain"},
        {"ANSI_1252", "Gr\xC3\xBC\xC3\x9F", "Gr\xFC\xDF"},
        {"ANSI_1252", "\xE2\x82\xAC 5", "\x80 5"},
        {"ANSI_1252", "\xC3\x89""b\xC3\xA8ne", "\xC9""b\xE8ne"},
        {"ANSI_1252", "\xCE\xA9", "\\U+03A9"},
        {"ANSI_1252", "\xF0\x9F\x98\x80", "\\U+0001F600"},  // one escape per character
        {"ansi_1252", "\xC5\x92", "\x8C"},
        {"ANSI_1251", "\xD0\x96\xD0\xB0", "\xC6\xE0"},
        {"ANSI_1251", "\xC3\xA9", "\\U+00E9"},
        {"ANSI_1250", "\xC5\x81\xC3\xB3\xC4\x91", "\xA3\xF3\xF0"},
        {"ANSI_1253", "\xCE\xA9\xCF\x89", "\xD9\xF9"},
        {"DOS850", "\xC3\xA9", "\x82"},
        {"ISO8859-2", "\xC5\x81", "\xA3"},
        {"ANSI_932", "\xE6\x97\xA5", "\x93\xFA"},
        {"NO_SUCH_PAGE", "\xC3\xA9", "\xE9"},
        {"ANSI_1252", "10 \xC3\x97 20 mm\xC2\xB2, \xCE\xA9 ok", "10 \xD7 20 mm\xB2, \\U+03A9 ok"},
        {"ANSI_1251", "\xD0\x96 plain tail", "\xC6 plain tail"},
    };
    for (const auto& c : cases) {
        const fs::CodePage& cp = fs::CodePage::named(c.page);
        EXPECT_EQ(cp.from_utf8(c.utf8), c.text) << c.page << " " << c.utf8;
        EXPECT_EQ(cp.to_utf8(c.text), c.utf8) << c.page << " " << c.utf8;
        // Runs of ASCII are copied whole: character by character the encoder gives the same.
        std::string one_by_one;
        std::string_view u = c.utf8;
        // Steps by whole characters: bytes of the form 10xxxxxx continue the one before, so E2 82
        // AC is passed as one piece with n = 3. Cutting inside it would hand the encoder invalid
        // UTF-8.
        for (std::size_t i = 0; i < u.size();) {
            std::size_t n = 1;
            while (i + n < u.size() && (static_cast<unsigned char>(u[i + n]) & 0xC0) == 0x80) ++n;
            one_by_one += cp.from_utf8(u.substr(i, n));
            i += n;
        }
        EXPECT_EQ(one_by_one, c.text) << c.page << " " << c.utf8;
    }
}

TEST(FsCodePage, WhatIsNotUtf8IsKept) {
    const fs::CodePage& cp = fs::CodePage::named("ANSI_1252");
    // C3 opens a two-byte sequence but a space follows, so the byte passes through unchanged
    // instead of being dropped or replaced.
    EXPECT_EQ(cp.from_utf8("bad \xC3 byte"), "bad \xC3 byte");
    EXPECT_EQ(cp.to_utf8("\x81"), "\x81");  // a byte 1252 leaves undefined
    // Hex digits may be lower case. An escape with too few digits stays as plain text.
    EXPECT_EQ(cp.to_utf8("\\U+00e9 \\U+12 \\U+"), "\xC3\xA9 \\U+12 \\U+");
    // A backslash before the escape's own backslash keeps it from being decoded.
    EXPECT_EQ(cp.to_utf8("\"\\\\U+00E9\""), "\"\\\\U+00E9\"");  // as LISP prints the text \U+00E9
    EXPECT_TRUE(fs::is_utf8("Gr\xC3\xBC\xC3\x9F"));
    EXPECT_FALSE(fs::is_utf8("Gr\xFC\xDF"));
}

struct Casing {
    const char* page;
    const char* utf8;
    const char* upper;  // UTF-8
};

TEST(FsCodePage, CapitalsFollowTheCodePagesLetters) {
    // Sharp s stays as it is because ANSI_1252 has no capital for it. In ANSI_1254 the dotless i
    // also stays, while i becomes plain I. In ANSI_932 the two bytes of a double-byte character
    // must pass untouched while the letter after them is raised.
    const Casing cases[] = {
        {"ANSI_1252", "\xC3\x89""b\xC3\xA8ne", "\xC3\x89""B\xC3\x88NE"},
        {"ANSI_1252", "stra\xC3\x9F""e \xC5\x93 \xC3\xBF \xC5\xA1", "STRA\xC3\x9F""E \xC5\x92 \xC5\xB8 \xC5\xA0"},
        {"ANSI_1252", "\xCE\xB1", "\xCE\xB1"},  // written \U+03B1: not a letter of the code page
        {"ANSI_1251", "\xD0\xB6\xD1\x91 \xD2\x91", "\xD0\x96\xD0\x81 \xD2\x90"},
        {"ANSI_1253", "\xCE\xAC\xCF\x82", "\xCE\x86\xCE\xA3"},
        {"ANSI_1254", "\xC4\xB1i\xC4\x9F", "\xC4\xB1I\xC4\x9E"},
        {"ANSI_1250", "\xC5\x82\xC5\xBA", "\xC5\x81\xC5\xB9"},
        {"ANSI_932", "\xE6\x97\xA5""a", "\xE6\x97\xA5""A"},
    };
    for (const auto& c : cases) {
        const fs::CodePage& cp = fs::CodePage::named(c.page);
        EXPECT_EQ(cp.to_utf8(cp.upper(cp.from_utf8(c.utf8))), c.upper) << c.page << " " << c.utf8;
    }
    const fs::CodePage& cp = fs::CodePage::named("ANSI_1252");
    // The counter is wider than a byte; an unsigned char would wrap from 255 to 0 and the loop
    // would not end.
    for (unsigned b = 0; b < 256; ++b) {
        auto c = static_cast<unsigned char>(b);
        if (cp.is_lower(c)) {
            EXPECT_EQ(cp.lower(cp.upper(c)), c) << b;
        }
        if (c < 0x80) {
            // ASCII letters shift by 32, so 'a' (97) gives 'A' (65), and other ASCII bytes map to
            // themselves.
            EXPECT_EQ(cp.upper(c), c >= 'a' && c <= 'z' ? c - 32 : c) << b;
        }
    }
}

TEST(FsCodePage, TheProgramsCodePageIsTheOneSet) {
    fs::set_ansi_code_page("ANSI_1251");
    EXPECT_EQ(fs::ansi_code_page().name(), "ANSI_1251");
    // Also leaves ANSI_1252 set for tests that run later in the same process.
    fs::set_ansi_code_page("ANSI_1252");
    EXPECT_EQ(fs::ansi_code_page().name(), "ANSI_1252");
}

}  // namespace
