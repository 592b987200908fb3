#include "host/session/in_keywords.h"

#include <gtest/gtest.h>

using namespace planx::host::input;

TEST(InKeywords, AbbreviationsGlobalNamesAndCase) {
    struct Case {
        const char* list;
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
    for (const auto& c : cases) {
        auto got = match_keyword(parse_keywords(c.list), c.input);
        if (c.expected) {
            ASSERT_TRUE(got.has_value()) << c.list << " / " << c.input;
            EXPECT_EQ(*got, c.expected) << c.list << " / " << c.input;
        } else {
            EXPECT_FALSE(got.has_value()) << c.list << " / " << c.input << " gave " << *got;
        }
    }
}

TEST(InKeywords, GlobalNamesPairByPosition) {
    auto k = parse_keywords("Ja Nein Vielleicht _ Yes No");
    ASSERT_EQ(k.size(), 3u);
    EXPECT_EQ(k[1].global, "No");
    EXPECT_EQ(k[2].global, "Vielleicht");  // no global name: the word itself
}
