// Nrv_String: splitting and the fraction and decimal formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nrvutil/nrv_string.h"

namespace {

// Turns the MFC array into a standard vector, which the test macros can compare whole and print on
// failure.
std::vector<std::string> pieces(const CStringArray& a) {
  std::vector<std::string> out;
  for (int i = 0; i < a.GetSize(); ++i) out.push_back(a[i].str());
  return out;
}

// The piece and its separator are cut from the front of the string. Without a separator the whole
// text is the piece and nothing remains, so "a," and "a" end alike.
TEST(NrvString, GetSubStringTakesThePieceBeforeTheSeparator) {
  struct Case {
    const char* text;
    const char* piece;
    const char* rest;
  } cases[] = {{"a,b,c", "a", "b,c"}, {"abc", "abc", ""}, {"", "", ""}, {",x", "", "x"}, {"a,", "a", ""}};
  for (const Case& c : cases) {
    Nrv_String s(c.text);
    EXPECT_EQ(s.GetSubString(','), c.piece) << c.text;
    EXPECT_EQ(s, c.rest) << c.text;
  }
}

// An empty piece ends the splitting, so "1,2,,x,y" loses x and y, and a leading separator gives no
// pieces at all.
TEST(NrvString, GetSubStringsStopsAtTheFirstEmptyPiece) {
  struct Case {
    const char* text;
    std::vector<std::string> expected;
  } cases[] = {{"a,b,c", {"a", "b", "c"}},
               {"a,,c", {"a"}},
               {"", {}},
               {",a", {}},
               {"a,b,", {"a", "b"}},
               {"1,2,,x,y", {"1", "2"}}};
  for (const Case& c : cases) {
    Nrv_String s(c.text);
    CStringArray out;
    // The entry already in the array must still be there, because the pieces are appended.
    out.Add("kept");
    s.GetSubStrings(out, ',');
    std::vector<std::string> expected{"kept"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(pieces(out), expected) << c.text;
    EXPECT_EQ(s, c.text);  // the source is unchanged
  }
}

// The value is rounded to the nearest step and the fraction reduced: 2.04 * 16 = 32.64 becomes 33
// sixteenths, "2 1/16", while 2.03 * 16 = 32.48 becomes 32, "2". A value that rounds to zero gives
// an empty text, not "0".
TEST(NrvString, MakeFractionTable) {
  struct Case {
    double value;
    int denominator;
    const char* text;
  } cases[] = {
      {0.0, 16, ""},         {0.5, 16, "1/2"},     {0.75, 16, "3/4"},   {2.0, 16, "2"},
      {1.0625, 16, "1 1/16"}, {2.04, 16, "2 1/16"}, {2.03, 16, "2"},     {2.97, 16, "3"},
      {0.99, 16, "1"},       {8.25, 512, "8 1/4"}, {0.5, 512, "1/2"},   {4.0, 512, "4"},
      {1.25, 16, "1 1/4"},   {0.03, 16, ""},       {0.375, 8, "3/8"},   {1.9999, 2, "2"},
  };
  for (const Case& c : cases) {
    // The old text must be replaced, which matters most for the rows whose result is empty.
    Nrv_String s("old");
    s.MakeFraction(c.value, c.denominator);
    EXPECT_EQ(s, c.text) << c.value << " /" << c.denominator;
  }
}

TEST(NrvString, MakeFloatingDecimalTable) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{2.5, "2.5"},   {100.0, "100"},     {0.0, "0"},          {0.0000001, "0"},
               {0.375, "0.375"}, {1.23456789, "1.234568"}, {36.0, "36"}, {12.5, "12.5"}, {-1.5, "-1.5"}};
  for (const Case& c : cases) {
    Nrv_String s;
    s.MakeFloatingDecimal(c.value);
    EXPECT_EQ(s, c.text) << c.value;
  }
}

TEST(NrvString, ConstructorsGiveTheBaseStringsText) {
  const unsigned short wide[] = {'S', 't', 0};
  const unsigned char bytes[] = {'o', 'k', 0};
  EXPECT_EQ(Nrv_String(), "");
  EXPECT_EQ(Nrv_String(CString("c")), "c");
  EXPECT_EQ(Nrv_String('-', 3), "---");
  EXPECT_EQ(Nrv_String(wide), "St");
  // The count limits how much is copied, so the first two characters remain.
  EXPECT_EQ(Nrv_String("abcdef", 2), "ab");
  EXPECT_EQ(Nrv_String(bytes), "ok");
  Nrv_String a("x"), b("y");
  a = b;
  EXPECT_EQ(a, "y");
  const char* asText = a;  // usable wherever a text is expected
  EXPECT_STREQ(asText, "y");
}

}  // namespace
