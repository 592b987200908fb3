/*
 * Checks how a keyword list is parsed and how typed text is matched against it. parse_keywords
 * turns the list into entries with a local word, an abbreviation and a global name, and
 * match_keyword returns the global name of the entry that fits, or nothing. parse_keywords_kept
 * has to give the same entries from earlier parses it holds on to, so both are run side by side.
 */
#include "host/session/in_keywords.h"

#include <gtest/gtest.h>

#include <string>

using namespace planx::host::input;

TEST(InKeywords, AbbreviationsGlobalNamesAndCase) {
    struct Case {
        // The capitals of a word are the least that must be typed: "lt" is enough for LType but
        // "L" is not, and eXit takes "x" or "ex" but not "e". A word all in capitals has to be
        // typed in full, unless a comma adds a short form as in "LTYPE,LT".
        const char* list;
        // A leading underscore asks for the global name: with "Ja Nein _ Yes No", "_n" gives No
        // and "_j" gives nothing. Where the list has no global names the words serve as their own,
        // so "_Y" finds Yes.
        const char* input;
        const char* expected;  // null: no match
    } cases[] = {
        {"Yes No", "y", "Yes"},
        {"Yes No", "YES", "Yes"},
        {"Yes No", "n", "No"},
        {"Yes No", "x", nullptr},
        {"Yes No", "yess", nullptr},
        {"LType LWeight", "L", nullptr},
        {"LType LWeight", "lt", "LType"},
        {"LType LWeight", "ltyp", "LType"},
        {"LType LWeight", "lw", "LWeight"},
        {"eXit Undo", "x", "eXit"},
        {"eXit Undo", "ex", "eXit"},
        {"eXit Undo", "e", nullptr},
        {"eXit Undo", "exit", "eXit"},
        {"LTYPE,LT Other", "lt", "LTYPE"},
        {"LTYPE,LT Other", "l", nullptr},
        {"CENTER", "cen", nullptr},
        {"CENTER", "center", "CENTER"},
        {"Save SaveAs", "s", "Save"},
        {"Save SaveAs", "saveas", "SaveAs"},
        {"Yes No ??", "??", "??"},
        {"Yes No ??", "?", nullptr},
        {"Ja Nein _ Yes No", "j", "Yes"},
        {"Ja Nein _ Yes No", "_n", "No"},
        {"Ja Nein _ Yes No", "_j", nullptr},
        {"Yes No", "_Y", "Yes"},
        {"Yes No", "_", nullptr},
        {"  Yes   No  ", "n", "No"},
        {"", "y", nullptr},
        {"Yes", "", nullptr},
    };
    // Twice over: the kept parse answers as a fresh one, also when asked again.
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases) {
            auto got = match_keyword(parse_keywords(c.list), c.input);
            auto kept = match_keyword(parse_keywords_kept(c.list), c.input);
            EXPECT_EQ(got, kept) << c.list << " / " << c.input;
            if (c.expected) {
                ASSERT_TRUE(got.has_value()) << c.list << " / " << c.input;
                EXPECT_EQ(*got, c.expected) << c.list << " / " << c.input;
            } else {
                EXPECT_FALSE(got.has_value()) << c.list << " / " << c.input << " gave " << *got;
            }
        }
}

// A kept list is the list parsed, word for word; many lists asked once each (more than are kept)
// leave the answers unchanged.
TEST(InKeywords, KeptParseIsTheParse) {
    auto same = [](const std::string& list) {
        const auto fresh = parse_keywords(list);
        const auto& kept = parse_keywords_kept(list);
        // This leaves the lambda, not the whole test, and keeps the loop below from indexing past
        // the end of the shorter list.
        ASSERT_EQ(fresh.size(), kept.size()) << list;
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            EXPECT_EQ(fresh[i].local, kept[i].local) << list;
            EXPECT_EQ(fresh[i].abbrev, kept[i].abbrev) << list;
            EXPECT_EQ(fresh[i].global, kept[i].global) << list;
        }
    };
    same("Auto Back Control End Group Mark");
    // The number makes each list new, as in "Word7 LType,LT _ Mot7", so none of them can be
    // answered from an earlier one.
    for (int i = 0; i < 600; ++i) same("Word" + std::to_string(i) + " LType,LT _ Mot" + std::to_string(i));
    same("Auto Back Control End Group Mark");
    same("Ja Nein Vielleicht _ Yes No");
}

TEST(InKeywords, GlobalNamesPairByPosition) {
    auto k = parse_keywords("Ja Nein Vielleicht _ Yes No");
    // Three entries and not five, because the words after the underscore name those before it and
    // are no keywords of their own.
    ASSERT_EQ(k.size(), 3u);
    EXPECT_EQ(k[1].global, "No");
    EXPECT_EQ(k[2].global, "Vielleicht");  // no global name: the word itself
}
