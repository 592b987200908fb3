/*
 * Checks ads_wcmatch, the wildcard match of a text against a pattern, with a table that runs
 * through the syntax piece by piece. Two more tests cover a pattern with very many stars and null
 * arguments. RTNORM means a match and RTERROR means none.
 */
#include "host/include/ads.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* text;
    const char* pattern;
    bool match;
};

// A leading ~ negates its own alternative and not the whole list. For A*,~B* the text C1 fails the
// first part but passes the second, while B1 fails both. Inside a set a backquote takes the next
// character literally, so [a`-c] holds a, the dash and c, but not b.
TEST(Wcmatch, EachElementOfThePatternSyntax) {
    const Case cases[] = {
        // literals, case-sensitive
        {"WALL", "WALL", true},
        {"WALL", "wall", false},
        {"WALL", "WAL", false},
        {"", "", true},
        {"A", "", false},
        {"", "A", false},
        {"WAL", "WALL", false},
        {"WALLS", "WALL", false},
        {"a-b]", "a-b]", true},  // a dash or closing bracket outside a set is itself
        {"a-c", "a-b]", false},
        // # @ . ?
        {"A1", "@#", true},
        {"AB", "@#", false},
        {"-", ".", true},
        {"a", ".", false},
        {"7", ".", false},
        {" ", ".", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        // *
        {"PLANX_WALL", "PLANX*", true},
        {"PLANX", "PLANX*", true},
        {"XPLANX", "PLANX*", false},
        {"abc", "*", true},
        {"", "*", true},
        {"abcabd", "*ab?", true},
        {"aXbXc", "a*b*c", true},
        {"aXbXd", "a*b*c", false},
        {"abc", "**c", true},
        // ~ leading
        {"WALL", "~WALL", false},
        {"DOOR", "~WALL", true},
        {"DOOR", "~*OO*", false},
        {"a~b", "a~b", true},  // not leading: itself
        // sets
        {"b", "[abc]", true},
        {"d", "[abc]", false},
        {"m", "[a-z]", true},
        {"M", "[a-z]", false},
        {"5", "[0-4]", false},
        {"d", "[~abc]", true},
        {"a", "[~abc]", false},
        {"-", "[a-]", true},
        {"-", "[-a]", true},
        {"]", "[]a]", true},
        {"]", "[~]a]", false},
        {"L2", "L[0-9]", true},
        {"L23", "L[0-9]", false},
        {"x", "[z-a]", false},  // a reversed range holds nothing
        {"[", "[", true},       // no closing bracket: itself
        {"[ab", "[ab", true},
        // alternatives
        {"DOOR", "WALL,DOOR", true},
        {"WINDOW", "WALL,DOOR", false},
        {"A,B", "A`,B", true},
        {"A", "A`,B", false},
        {"b", "[a,b]", true},  // a comma inside a set belongs to it
        {",", "[a,b]", true},
        {"B1", "A*,~B*", false},
        {"C1", "A*,~B*", true},
        {"", "A,", true},      // an empty alternative matches the empty text
        // escapes
        {"*", "`*", true},
        {"a", "`*", false},
        {"#", "`#", true},
        {"1", "`#", false},
        {"`", "``", true},
        {"a`", "a`", true},   // a trailing backquote is itself
        {"~A", "`~A", true},
        {"]", "[`]]", true},
        {"-", "[a`-c]", true},
        {"b", "[a`-c]", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ads_wcmatch(c.text, c.pattern), c.match ? RTNORM : RTERROR)
            << '"' << c.text << "\" against \"" << c.pattern << '"';
}

// The 5000 letters can be shared out among the 200 stars in a vast number of ways, and with no b
// at the end a matcher that tried them all would not finish in useful time. Adding the b makes the
// same pattern match.
TEST(Wcmatch, ManyStarsStayFast) {
    std::string text(5000, 'a');
    std::string pattern;
    for (int k = 0; k < 200; ++k) pattern += "*a";
    pattern += "*b";
    EXPECT_EQ(ads_wcmatch(text.c_str(), pattern.c_str()), RTERROR);
    EXPECT_EQ(ads_wcmatch((text + "b").c_str(), pattern.c_str()), RTNORM);
}

TEST(Wcmatch, NullArgumentsFail) {
    // Null gives the same RTERROR as a plain mismatch, even against *, which matches any text.
    EXPECT_EQ(ads_wcmatch(nullptr, "*"), RTERROR);
    EXPECT_EQ(ads_wcmatch("a", nullptr), RTERROR);
}

}  // namespace
