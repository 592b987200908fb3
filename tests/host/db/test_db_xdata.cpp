/*
 * Checks extended data, the groups after -3, from the moment a list is given until it is read
 * back: parsing, the 16 KB limit, filtering by application, merging on entmod and refusals.
 * Helpers build lists of groups, which go in through make() and mod() or straight to parse_xdata,
 * merge_xdata and xdata_size. The later tests send the same input down two routes, packed against
 * decoded, or the program's buffers against groups, and demand equal answers and equal records.
 * They share the fixture's drawing, so layers, blocks and applications made early in a test stay
 * for its later rows.
 */
#include "db_fixture.h"

#include "host/db/db_entities.h"
#include "host/db/db_xdata.h"
#include "host/dxf/dxf.h"
#include "host/session/sv_layout.h"
#include "platform/fs/fs_codepage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace planx::db;
using namespace planx::db::testing;
using planx::host::get_errno;

namespace {

// kP and kQ both lie at z 0, so rows that use (1, 2, 5) or (1, 2, -0.0) differ from kP in z alone.
const Point3 kP{1, 2, 0};
const Point3 kQ{4, 6, 0};

const Point3 kO{0, 0, 0};

// A polyface mesh's vertex as the walls make one.
GroupList mesh_vertex(Point3 p) {
    // Flag 192 is 128 + 64, a vertex that gives a position; a face record carries 128 alone.
    // Thickness 0 and colour 256 are given although they are the defaults.
    return {{0, str("VERTEX")}, {6, str("CONTINUOUS")}, {8, str("WALLS")}, {39, 0.0}, {62, S{256}},
            {67, S{0}}, {10, p}, {70, S{192}}};
}

// A face record of a polyface mesh, its corners given.
GroupList mesh_face(int a, int b, int c, int e) {
    // Corners are numbers of the mesh's vertices, counted from 1, and 0 means no corner:
    // mesh_face(1, 2, 3, 0) is a triangle. A negative number names the same vertex as its positive
    // one, so -3 still needs a third vertex.
    return {{0, str("VERTEX")}, {6, str("CONTINUOUS")}, {8, str("WALLS")}, {39, 0.0}, {62, S{256}}, {67, S{0}},
            {10, Point3{0, 0, 0}}, {70, S{128}}, {71, S(a)}, {72, S(b)}, {73, S(c)}, {74, S(e)}};
}

// A line as the walls make one, its extended data included.
GroupList walls_line(Point3 a, Point3 b, const char* layer, S color) {
    // The codes and their order never vary between calls, only the points, the layer and the
    // colour. Rows that make one list after another with new values depend on that.
    return {{0, str("LINE")}, {6, str("CONTINUOUS")}, {8, str(layer)}, {39, 0.0}, {62, color}, {67, S{0}},
            {210, Point3{0, 0, 1}}, {10, a}, {11, b}, {-3, std::monostate{}}, {1001, str("APP_A")},
            {1070, S{1}}, {1000, str("WALL")}, {1005, str("1F")}, {1070, S{3}}};
}

// The same line, its extended data given.
GroupList walls_line_x(GroupList xdata) {
    GroupList g = walls_line(kP, kQ, "WALLS", S{256});
    // Cuts everything behind the -3 and keeps the marker itself. The + 1 is valid because
    // walls_line puts a -3 in its list; without one it would step past the end.
    g.erase(std::find_if(g.begin(), g.end(), [](const Group& x) { return x.code == -3; }) + 1, g.end());
    g.insert(g.end(), xdata.begin(), xdata.end());
    return g;
}

// Four groups come before the extended data: the type, two points and the -3. The subspan(4)
// further down counts on this number, and line_with({}) is a line with a bare -3.
GroupList line_with(GroupList xdata) {
    GroupList g = {{0, str("LINE")}, {10, kP}, {11, kQ}, {-3, std::monostate{}}};
    g.insert(g.end(), xdata.begin(), xdata.end());
    return g;
}

// The groups after -3 of a list.
GroupList xpart(const GroupList& g) {
    // A list without -3 and a list that ends at its -3 both give an empty result, so a test that
    // must tell them apart counts the -3 itself.
    auto it = std::find_if(g.begin(), g.end(), [](const Group& x) { return x.code == -3; });
    return it == g.end() ? GroupList{} : GroupList(it + 1, g.end());
}

}  // namespace

// APP_A and APP_B are registered for all tests here. Any other name is unknown to the drawing
// until a test registers it, and the refusals with errno 50 rest on that.
class DbXdata : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        regapp("APP_A");
        regapp("APP_B");
    }
};

TEST_F(DbXdata, WhatEntmakeAccepts) {
    // The refusals sort into three numbers: 48 for a code that is not extended data, 49 for
    // braces, 50 for a missing or unregistered application. Braces must balance inside one
    // application: an opening one under APP_A is not closed by one under APP_B, and a closing one
    // before its opening fails though the counts match.
    const struct {
        const char* what;
        GroupList x;
        int result, err;
    } cases[] = {
        {"strings and numbers", {{1001, str("APP_A")}, {1000, str("s")}, {1070, S{3}}, {1040, 1.5}, {1010, kP}},
         RTNORM, 0},
        {"app in lower case", {{1001, str("app_a")}, {1000, str("s")}}, RTNORM, 0},
        {"balanced braces", {{1001, str("APP_A")}, {1002, str("{")}, {1002, str("{")}, {1002, str("}")},
                             {1002, str("}")}}, RTNORM, 0},
        {"two applications", {{1001, str("APP_A")}, {1000, str("a")}, {1001, str("APP_B")}, {1000, str("b")}},
         RTNORM, 0},
        {"unregistered", {{1001, str("APP_C")}, {1000, str("s")}}, RTERROR, 50},
        {"data before 1001", {{1000, str("s")}, {1001, str("APP_A")}}, RTERROR, 50},
        {"unclosed brace", {{1001, str("APP_A")}, {1002, str("{")}}, RTERROR, 49},
        {"brace closed too often", {{1001, str("APP_A")}, {1002, str("}")}}, RTERROR, 49},
        {"brace open across applications", {{1001, str("APP_A")}, {1002, str("{")}, {1001, str("APP_B")},
                                            {1002, str("}")}}, RTERROR, 49},
        {"not a brace", {{1001, str("APP_A")}, {1002, str("(")}}, RTERROR, 49},
        {"ordinary group after -3", {{1001, str("APP_A")}, {8, str("0")}}, RTERROR, 48},
        {"application name only", {{1001, str("APP_A")}}, RTNORM, 0},
        {"braces closed before opened", {{1001, str("APP_A")}, {1002, str("}")}, {1002, str("{")}}, RTERROR, 49},
        {"unregistered in lower case", {{1001, str("app_c")}, {1000, str("s")}}, RTERROR, 50},
    };
    for (const auto& c : cases) {
        // Cleared first, because a successful call is expected to read as 0 and an earlier row may
        // have left a number behind.
        planx::host::set_errno(0);
        EXPECT_EQ(make(line_with(c.x)), c.result) << c.what;
        EXPECT_EQ(get_errno(), c.err) << c.what;
        // A list of one application is taken whole; with a second (empty) one after it, the
        // sections are read one by one. Both must read the first part alike.
        GroupList longer = c.x;
        // In the row of two applications this names APP_B a second time. Parsing keeps it as a
        // section of its own, so three sections stand against two; joining equal names is not done
        // at this stage.
        longer.push_back({1001, str("APP_B")});
        Xdata whole, by_sections;
        // parse_xdata answers with the errno itself, 0 for success, so its result can be held
        // against the row's err.
        int e1 = parse_xdata(d(), c.x, whole);
        int e2 = parse_xdata(d(), longer, by_sections);
        EXPECT_EQ(e1, c.err) << c.what;
        EXPECT_EQ(e2, e1) << c.what;
        // Read in place from a part of a longer list (as entmake reads it), the groups moved out.
        GroupList list = line_with(c.x);
        Xdata in_place;
        // The span starts behind the four groups line_with puts first, so the parser sees the
        // extended data and not the -3.
        int e3 = parse_xdata(d(), std::span<Group>(list).subspan(4), in_place);
        EXPECT_EQ(e3, e1) << c.what;
        // Compared only after success: what a refused parse leaves in its output is not laid down
        // here.
        if (e1 == 0 && e3 == 0) {
            EXPECT_EQ(in_place, whole) << c.what;
        }
        // The values behind the fourth group may have been moved out, so only the first four are
        // compared; line_with({}) is just those four.
        EXPECT_EQ(GroupList(list.begin(), list.begin() + 4), GroupList(line_with({}))) << c.what << ": the groups before stay";
        if (e1 == 0 && e2 == 0) {
            // The extra section is the empty APP_B added above. This must be an ASSERT, since the
            // next line steps back from the end.
            ASSERT_EQ(by_sections.size(), whole.size() + 1) << c.what;
            EXPECT_EQ(Xdata(by_sections.begin(), by_sections.end() - 1), whole) << c.what;
            EXPECT_TRUE(by_sections.back().groups.empty()) << c.what;
        }
    }
}

TEST_F(DbXdata, SizeLimitIsSixteenKilobytes) {
    // Each 1000 group of 250 characters costs 252 bytes; the section header "APP_A" costs 7.
    auto with_strings = [](int n, size_t last) {
        // Builds n full strings and one of a chosen length, so the total can be set to the byte: 7
        // + n * 252 + last + 2.
        GroupList x = {{1001, str("APP_A")}};
        for (int i = 0; i < n; ++i) x.emplace_back(1000, std::string(250, 'x'));
        x.emplace_back(1000, std::string(last, 'y'));
        return x;
    };
    // 7 + 64 * 252 = 16135; 16384 - 16135 - 2 = 247 characters fill it exactly.
    EXPECT_EQ(make(line_with(with_strings(64, 247))), RTNORM);
    // One character more than the list above gives 16,385 bytes, so the limit itself is still
    // allowed and the first byte past it is not.
    EXPECT_EQ(make(line_with(with_strings(64, 248))), RTERROR);
    EXPECT_EQ(get_errno(), 51);

    // entmod checks the whole entity, not only the sections it replaces.
    ASSERT_EQ(make(line_with(with_strings(60, 0))), RTNORM);
    Name n = last();
    // The stored data take 7 + 60 * 252 + 2 = 15,129 bytes and this APP_B section 7 + 5 * 252 =
    // 1,267. Together they are 16,396, which is 12 too many, although either part alone would fit.
    GroupList b = {{-1, EntRef{id_of(n)}}, {-3, {}}, {1001, str("APP_B")}};
    for (int i = 0; i < 5; ++i) b.emplace_back(1000, std::string(250, 'z'));
    EXPECT_EQ(mod(b), RTERROR);
    EXPECT_EQ(get_errno(), 51);
    // Of the eight groups four stay: -1, -3, the application and one string. That section costs
    // 259 bytes, and 15,129 + 259 = 15,388 fits.
    b.resize(b.size() - 4);
    EXPECT_EQ(mod(b), RTNORM);
}

// ads_xdsize measures what entmake would count against the limit, registered or not.
TEST_F(DbXdata, XdsizeMeasuresAsTheLimitCounts) {
    // Returns the status and passes the size out through the reference, so that a row can check
    // either one. The chain is freed when the pointer leaves the lambda.
    auto size_of = [&](const GroupList& g, std::int32_t& out) {
        ResbufPtr rb(groups_to_resbuf(d(), g));
        return ads_xdsize(rb.get(), &out);
    };
    // The name NOT_REGISTERED costs 14 + 2 = 16 bytes like any other, though entmake would refuse
    // it: measuring does not ask the APPID table. The whole list comes to 56 bytes.
    const GroupList full = {{1001, str("APP_A")}, {1000, str("abc")}, {1070, S{1}}, {1001, str("NOT_REGISTERED")},
                            {1010, kP}};
    const struct {
        const char* what;
        GroupList list;
        int rc;
        std::int32_t size;  // or the errno
    } cases[] = {
        {"two applications", full, RTNORM, 7 + 5 + 3 + 16 + 25},
        {"from -3", [&] { GroupList g{{-3, std::monostate{}}}; g.insert(g.end(), full.begin(), full.end()); return g; }(),
         RTNORM, 7 + 5 + 3 + 16 + 25},
        {"groups before an application", {{1000, str("x")}}, RTERROR, 50},
        {"a code that is not extended data", {{1001, str("APP_A")}, {8, str("0")}}, RTERROR, 48},
    };
    for (const auto& c : cases) {
        // Begins at -1, which no row expects, so a call that reports success without writing the
        // size is noticed.
        std::int32_t n = -1;
        EXPECT_EQ(size_of(c.list, n), c.rc) << c.what;
        // For a refused list the row's size field holds the errno, so one column serves both
        // outcomes.
        EXPECT_EQ(c.rc == RTNORM ? n : get_errno(), c.size) << c.what;
    }
    std::int32_t n = 0;
    EXPECT_EQ(ads_xdsize(nullptr, &n), RTERROR);
    // Exactly what entmake takes at the limit, and one byte more.
    GroupList at_limit = {{1001, str("APP_A")}};
    for (int i = 0; i < 64; ++i) at_limit.emplace_back(1000, std::string(250, 'x'));
    // 7 + 64 * 252 = 16,135, and this last string adds 247 + 2 bytes, which makes the 16,384
    // expected below.
    at_limit.emplace_back(1000, std::string(247, 'y'));
    ASSERT_EQ(size_of(at_limit, n), RTNORM);
    EXPECT_EQ(n, 16384);
    EXPECT_EQ(make(line_with(at_limit)), RTNORM);
}

TEST(DbXdataSize, EachValueCostsItsOwnBytes) {
    // An application costs its name and two bytes; a group one byte and its value's.
    const struct {
        // For text the value's bytes are its characters and one more, so "abc" costs 4 and an
        // empty string 1. A binary chunk likewise costs one byte beyond its data. A brace is the
        // exception among the text codes: its value costs a single byte, where "1F" under 1005
        // costs 3. The name "APP" accounts for the 5 that most rows begin with.
        const char* what;
        Xdata x;
        std::size_t size;
    } cases[] = {
        {"bare application", {{"APP", {}}}, 5},
        {"string", {{"APP", {{1000, str("abc")}}}}, 5 + 1 + 4},
        {"handle", {{"APP", {{1005, str("1F")}}}}, 5 + 1 + 3},
        {"brace", {{"APP", {{1002, str("{")}, {1002, str("}")}}}}, 5 + 2 + 2},
        {"binary chunk", {{"APP", {{1004, Binary{1, 2, 3}}}}}, 5 + 1 + 4},
        {"empty chunk", {{"APP", {{1004, Binary{}}}}}, 5 + 1 + 1},
        {"real", {{"APP", {{1040, 2.0}}}}, 5 + 1 + 8},
        {"point", {{"APP", {{1010, kP}}}}, 5 + 1 + 24},
        {"short", {{"APP", {{1070, S{7}}}}}, 5 + 1 + 2},
        {"long", {{"APP", {{1071, std::int32_t{7}}}}}, 5 + 1 + 4},
        {"two applications", {{"A", {}}, {"BB", {{1040, 1.0}, {1000, str("")}}}}, 3 + 4 + 1 + 8 + 1 + 1},
    };
    for (const auto& c : cases) EXPECT_EQ(xdata_size(c.x), c.size) << c.what;
}

TEST_F(DbXdata, EntgetxFiltersByApplicationInStoredOrder) {
    // APP_B is stored before APP_A, against both the alphabet and the order of registration, so
    // the expectations below can show which order the read follows.
    ASSERT_EQ(make(line_with({{1001, str("APP_B")}, {1000, str("b")}, {1001, str("APP_A")}, {1070, S{1}}})), RTNORM);
    Name n = last();
    EXPECT_EQ(xpart(*get(n)), GroupList{}) << "entget gives no extended data";
    EXPECT_EQ(xpart(*getx(n, {"APP_A"})), (GroupList{{1001, str("APP_A")}, {1070, S{1}}}));
    EXPECT_EQ(xpart(*getx(n, {"app_b"})), (GroupList{{1001, str("APP_B")}, {1000, str("b")}}));
    // The names are asked for as A, B and come back as B, A: the list of names selects sections
    // but does not arrange them.
    EXPECT_EQ(xpart(*getx(n, {"APP_A", "APP_B"})),
              (GroupList{{1001, str("APP_B")}, {1000, str("b")}, {1001, str("APP_A")}, {1070, S{1}}}));
    EXPECT_EQ(xpart(*getx(n, {"*"})), xpart(*getx(n, {"APP_A", "APP_B"})));
    // A filter that matches nothing is not a failure: the entity's own groups are still returned.
    auto none = getx(n, {"ACAD"});
    ASSERT_TRUE(none);
    // Counted here because xpart gives the same empty result with and without a -3.
    EXPECT_EQ(std::count_if(none->begin(), none->end(), [](const Group& g) { return g.code == -3; }), 0)
        << "no -3 without matching data";
    EXPECT_EQ(stable(*none), stable(*get(n)));
    // Stored in another spelling (as a file may hold it), read after one spelled upper case: its
    // name is given upper case all the same.
    ASSERT_EQ(make(line_with({})), RTNORM);
    Name m = last();
    Record* r = d().edit(id_of(m));
    // Written on the record directly and not through entmake, so that the section is really stored
    // under a name in mixed case.
    r->xdata() = {{"App_b", {{1000, str("m")}}}};
    d().keep_packed(*r);
    EXPECT_EQ(xpart(*getx(m, {"APP_B"})), (GroupList{{1001, str("APP_B")}, {1000, str("m")}}));
}

TEST_F(DbXdata, EntgetxTakesApplicationPatterns) {
    // Stored as B, then A, so "both" below has that order too.
    ASSERT_EQ(make(line_with({{1001, str("APP_B")}, {1000, str("b")}, {1001, str("APP_A")}, {1070, S{1}}})), RTNORM);
    Name n = last();
    const GroupList a = {{1001, str("APP_A")}, {1070, S{1}}};
    const GroupList b = {{1001, str("APP_B")}, {1000, str("b")}};
    const GroupList both = xpart(*getx(n, {"*"}));
    const struct {
        // A section is given when one of the row's patterns matches it, whatever its case, and
        // given once even if several do: with "APP_?" and "APP_A" together, APP_A still appears a
        // single time. A leading ~ turns a pattern round, and a comma separates alternatives
        // inside one string.
        std::vector<const char*> patterns;
        GroupList expect;
    } cases[] = {
        {{"~APP_A"}, b},  {{"~app_b"}, a},   {{"APP_?"}, both}, {{"*_A"}, a},
        {{"APP_[B]"}, b}, {{"~APP_*"}, {}},  {{"APP_A,APP_B"}, both},
        // A name that matches no section before a pattern that matches one, and the other way.
        {{"APP_X", "*_B"}, b}, {{"*_B", "APP_X"}, b}, {{"app_x", "APP_?", "APP_A"}, both},
        {{"APP_X", "~*"}, {}},
    };
    // The filtered list is compared whole, so a section given twice or out of stored order fails
    // as surely as a missing one.
    for (const auto& c : cases) EXPECT_EQ(xpart(*getx(n, c.patterns)), c.expect) << c.patterns.front();
}

TEST_F(DbXdata, EntmodReplacesOnlyTheApplicationsGiven) {
    ASSERT_EQ(make(line_with({{1001, str("APP_A")}, {1000, str("a1")}, {1001, str("APP_B")}, {1000, str("b1")}})),
              RTNORM);
    Name n = last();
    auto id = EntRef{id_of(n)};
    // The rows build on one another and cannot be reordered. After "bare 1001 removes A" the
    // entity holds APP_B alone, which is why APP_A given anew lands behind it in the next row
    // instead of in its old first place.
    const struct {
        const char* what;
        GroupList x;
        GroupList expect;
    } steps[] = {
        {"replace A", {{1001, str("APP_A")}, {1000, str("a2")}, {1000, str("a3")}},
         {{1001, str("APP_A")}, {1000, str("a2")}, {1000, str("a3")}, {1001, str("APP_B")}, {1000, str("b1")}}},
        {"nothing given keeps all", {},
         {{1001, str("APP_A")}, {1000, str("a2")}, {1000, str("a3")}, {1001, str("APP_B")}, {1000, str("b1")}}},
        {"bare 1001 removes A", {{1001, str("APP_A")}},
         {{1001, str("APP_B")}, {1000, str("b1")}}},
        {"new app goes at the end", {{1001, str("APP_A")}, {1070, S{7}}},
         {{1001, str("APP_B")}, {1000, str("b1")}, {1001, str("APP_A")}, {1070, S{7}}}},
        {"remove both", {{1001, str("APP_B")}, {1001, str("APP_A")}}, {}},
    };
    for (const auto& s : steps) {
        GroupList m = {{-1, id}};
        // For the row with nothing given the list is the -1 alone, without a -3, so the stored
        // sections must survive an entmod that never mentions extended data.
        if (!s.x.empty()) {
            m.emplace_back(-3, std::monostate{});
            m.insert(m.end(), s.x.begin(), s.x.end());
        }
        ASSERT_EQ(mod(m), RTNORM) << s.what;
        // Read back with "*", so sections the step did not name are checked as well.
        EXPECT_EQ(xpart(*getx(n, {"*"})), s.expect) << s.what;
    }
}

TEST_F(DbXdata, EntmodRefusesBadExtendedDataAndKeepsTheOld) {
    ASSERT_EQ(make(line_with({{1001, str("APP_A")}, {1000, str("a1")}})), RTNORM);
    Name n = last();
    EXPECT_EQ(mod({{-1, EntRef{id_of(n)}}, {-3, {}}, {1001, str("NOAPP")}, {1000, str("x")}}), RTERROR);
    EXPECT_EQ(get_errno(), 50);
    // APP_A is stored here, so this list would replace it. The refusal for the open brace has to
    // come before the stored section is touched, or the last check would find it changed.
    EXPECT_EQ(mod({{-1, EntRef{id_of(n)}}, {-3, {}}, {1001, str("APP_A")}, {1002, str("{")}}), RTERROR);
    EXPECT_EQ(get_errno(), 49);
    EXPECT_EQ(xpart(*getx(n, {"*"})), (GroupList{{1001, str("APP_A")}, {1000, str("a1")}}));
}

TEST_F(DbXdata, TableEntriesCarryExtendedDataForEntgetx) {
    // The same -3 form as for an entity, here on a table entry: entmake takes the groups of a
    // DIMSTYLE and its extended data in one list.
    ASSERT_EQ(make({{0, str("DIMSTYLE")}, {2, str("ARCH")}, {70, S{0}}, {-3, {}}, {1001, str("APP_A")},
                    {1000, str("tag")}}),
              RTNORM);
    Name n{0, 0};
    // Looked up in lower case, though the entry was made as ARCH; the name that comes back is then
    // read with getx like an entity's.
    ASSERT_EQ(ads_tblobjname("DIMSTYLE", "arch", n.data()), RTNORM);
    auto got = getx(n, {"APP_A"});
    ASSERT_TRUE(got);
    EXPECT_EQ(xpart(*got), (GroupList{{1001, str("APP_A")}, {1000, str("tag")}}));
}

// split_at_xdata is called with a list it must leave intact and with a temporary whose groups it
// may take; both calls have to divide the list at the same place.
TEST(DbSplit, AListKeptAndAListGivenAwaySplitAlike) {
    const struct {
        const char* what;
        GroupList list;
        std::size_t before;  // groups before -3; all of them when there is none
    } cases[] = {
        {"no extended data", {{0, str("LINE")}, {10, kP}, {11, kQ}}, 3},
        {"extended data after the groups", line_with({{1001, str("APP_A")}, {1000, str("a")}}), 3},
        {"a bare -3 at the end", {{0, str("LINE")}, {-3, std::monostate{}}}, 1},
        {"-3 first", {{-3, std::monostate{}}, {1001, str("APP_A")}, {1040, 2.0}}, 0},
        {"an empty list", {}, 0},
        {"only the first -3 splits", {{8, str("A")}, {-3, std::monostate{}}, {1001, str("APP_A")}, {-3, std::monostate{}}}, 1},
    };
    for (const auto& c : cases) {
        SplitList kept = split_at_xdata(c.list);
        // A copy is made for the temporary, so that the row's list stays whole for the comparisons
        // that follow.
        SplitList taken = split_at_xdata(GroupList(c.list));
        // Worked out from the list itself, independently of the split. A -3 with nothing behind it
        // still counts as marked, which is how an empty extended part differs from none.
        bool marked = std::any_of(c.list.begin(), c.list.end(), [](const Group& g) { return g.code == -3; });
        EXPECT_EQ(kept.has_xdata, marked) << c.what;
        EXPECT_EQ(kept.groups, GroupList(c.list.begin(), c.list.begin() + static_cast<std::ptrdiff_t>(c.before))) << c.what;
        // xpart cuts at the first -3 and leaves later ones in place, so in the last row the second
        // -3 is expected among the extended data.
        EXPECT_EQ(kept.xdata, xpart(c.list)) << c.what;
        EXPECT_EQ(taken.has_xdata, kept.has_xdata) << c.what;
        EXPECT_EQ(taken.groups, kept.groups) << c.what;
        EXPECT_EQ(taken.xdata, kept.xdata) << c.what;
    }
}

// Both ways of handing over the given sections are run against the same expected result, so the
// taking one cannot drift from the copying one.
TEST(DbXdataMerge, TakingTheGivenSectionsMergesAsCopyingThem) {
    auto sec = [](const char* app, GroupList g) { return XdataSection{app, std::move(g)}; };
    const XdataSection a = sec("APP_A", {{1000, str("a")}}), b = sec("APP_B", {{1070, S{2}}, {1040, 0.5}});
    // Given sections are applied in order. A name is matched whatever its case and the stored
    // spelling stays, so "app_b" replaces the data of APP_B; an empty section removes its
    // application; an unknown one goes to the end. Given twice, the later section wins, and one
    // added can be removed again by the same list.
    const struct {
        const char* what;
        Xdata stored, given, want;
    } cases[] = {
        {"replaced", {a, b}, {sec("app_b", {{1000, str("new")}})}, {a, sec("APP_B", {{1000, str("new")}})}},
        {"removed", {a, b}, {sec("APP_A", {})}, {b}},
        {"added at the end", {a}, {b}, {a, b}},
        {"given twice: the last one stays", {a}, {sec("APP_B", {{1000, str("1")}}), sec("APP_B", {{1000, str("2")}})},
         {a, sec("APP_B", {{1000, str("2")}})}},
        {"added and removed again", {a}, {b, sec("APP_B", {})}, {a}},
        {"nothing given", {a, b}, {}, {a, b}},
    };
    for (const auto& c : cases) {
        Xdata copied = c.stored, taken = c.stored;
        merge_xdata(copied, c.given);
        // A copy to move from: the rows are const, and a const list cannot give up its contents.
        Xdata given = c.given;
        merge_xdata(taken, std::move(given));
        EXPECT_EQ(copied, c.want) << c.what;
        EXPECT_EQ(taken, c.want) << c.what;
    }
}

namespace {

// A chain as text, node by node, with every byte of its values (reals by their bits, names as
// both halves, binary chunks in full): two chains that print alike are alike.
std::string chain_text(const resbuf* rb) {
    std::string out;
    // Comparing bits tells -0.0 from 0.0, which the == of doubles does not, and lets a NaN equal
    // itself.
    auto bits = [](double v) { return std::to_string(std::bit_cast<std::uint64_t>(v)); };
    for (; rb != nullptr; rb = rb->rbnext) {
        out += std::to_string(rb->restype) + ":";
        switch (resbuf_kind(rb->restype)) {
        // A null pointer is written without quotes and an empty string as a pair of quotes, so the
        // two cannot be mistaken for each other.
        case GroupKind::String: out += rb->resval.rstring != nullptr ? "\"" + std::string(rb->resval.rstring) + "\"" : "null"; break;
        case GroupKind::Real: out += bits(rb->resval.rreal); break;
        case GroupKind::Point:
            for (double v : rb->resval.rpoint) out += bits(v) + ",";
            break;
        case GroupKind::Int16: out += std::to_string(rb->resval.rint); break;
        case GroupKind::Int32: out += std::to_string(rb->resval.rlong); break;
        case GroupKind::Int64:
        case GroupKind::EName:
            out += std::to_string(rb->resval.rlname[0]) + "/" + std::to_string(rb->resval.rlname[1]);
            break;
        case GroupKind::Binary:
            // The length is written before the bytes, so an empty chunk shows as 0[] and still
            // leaves its mark in the text.
            out += std::to_string(rb->resval.rbinary.clen) + "[";
            for (short i = 0; i < rb->resval.rbinary.clen; ++i)
                out += std::to_string(static_cast<unsigned char>(rb->resval.rbinary.buf[i])) + " ";
            out += "]";
            break;
        case GroupKind::None: break;
        }
        out += "\n";
    }
    return out;
}

}  // namespace

// Lists read while the record's groups and extended data are still packed are read in place;
// the same reads after the record decoded its lists give the same chains, node for node.
TEST_F(DbXdata, ReadsOfPackedListsGiveTheChainsOfDecodedOnes) {
    // A third application beside the fixture's two, with a name long enough for the pattern
    // "*LONG*" to pick it alone.
    regapp("APP_LONG_NAME_C");
    const std::string long_text(300, 'w');
    // Holds what is easily lost between two forms of storage: negative zeros in reals and points,
    // an empty string, an empty chunk, negative integers, a byte above 127 and an application name
    // in lower case.
    const GroupList both = {{1001, str("APP_A")}, {1000, long_text}, {1002, str("{")}, {1000, str("")},
                            {1002, str("}")}, {1004, Binary{0, 255, 7}}, {1004, Binary{}}, {1005, str("1F")},
                            {1010, Point3{1, -0.0, -0.0}}, {1011, Point3{2, 3, 0}}, {1040, -0.0}, {1070, S{-7}},
                            {1071, std::int32_t{-70000}}, {1001, str("APP_B")}, {1000, str("\xe4 b")},
                            {1001, str("app_long_name_c")}, {1070, S{1}}};
    const struct {
        const char* what;
        GroupList groups;
        GroupList xdata;
    } cases[] = {
        {"line, no extended data", {{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 2, 3}}}, {}},
        {"line, three applications", {{0, str("LINE")}, {8, str("walls")}, {10, Point3{0, 0, -0.0}}, {11, Point3{1, 2, 0}}},
         both},
        {"circle with a thickness of -0", {{0, str("CIRCLE")}, {10, Point3{5, 5, 0}}, {40, 2.5}, {39, -0.0}},
         {{1001, str("APP_B")}, {1071, std::int32_t{1}}}},
        {"text of a long string", {{0, str("TEXT")}, {1, long_text}, {10, Point3{0, 0, 0}}, {40, 1.0}, {7, str("STANDARD")}},
         both},
        {"point with a bare application", {{0, str("POINT")}, {10, Point3{1, 1, 1}}}, {{1001, str("APP_A")}}},
    };
    // The empty entry calls ads_entgetx with a null list of names, which differs from the null
    // pointer read() takes to mean ads_entget. The others cover one name, patterns, a name that
    // matches nothing, and names in another order than the stored one.
    const std::vector<std::vector<const char*>> asked = {
        {}, {"*"}, {"APP_A"}, {"app_b"}, {"APP_?"}, {"OTHER"}, {"APP_B", "APP_A"}, {"*LONG*"}, {"OTHER", "*"}};
    auto read = [&](const Name& n, const std::vector<const char*>* apps) {
        if (apps == nullptr) {
            ResbufPtr rb(ads_entget(n.data()));
            return chain_text(rb.get());
        }
        resbuf* head = nullptr;
        // Points at the pointer to be filled next, first the head and then each node's rbnext, so
        // the names are chained in the order given with no special case for the first.
        resbuf** link = &head;
        for (const char* a : *apps) {
            *link = ads_newrb(RTSTR);
            (*link)->resval.rstring = dup_cstr(a);
            link = &(*link)->rbnext;
        }
        // Takes over the chain of names so that it is freed on return; head still points at it for
        // the call below.
        ResbufPtr names(head);
        ResbufPtr rb(ads_entgetx(n.data(), head));
        return chain_text(rb.get());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GroupList list = c.groups;
        if (!c.xdata.empty()) {
            list.push_back({-3, std::monostate{}});
            list.insert(list.end(), c.xdata.begin(), c.xdata.end());
        }
        ASSERT_EQ(make(list), RTNORM);
        const Name n = last();
        const Record* r = d().record(id_of(n));
        ASSERT_NE(r, nullptr);
        // Were the record decoded already, the test would compare decoded reads with decoded reads
        // and prove nothing, so the state is asserted before the first read.
        ASSERT_TRUE(r->packed_state().groups);
        // A record without extended data has nothing packed there, hence the comparison with the
        // row and not with true.
        ASSERT_EQ(r->packed_state().xdata, !c.xdata.empty());
        ASSERT_NE(r->view_form(), nullptr);  // read as stored, not rebuilt
        // Slot 0 holds the ads_entget text and slot i + 1 the text for asked[i]; the comparisons
        // at the end use the same offset.
        std::vector<std::string> packed;
        packed.push_back(read(n, nullptr));
        for (const auto& a : asked) packed.push_back(read(n, &a));
        // Had one of the reads decoded the lists, those after it would have run on the decoded
        // form.
        ASSERT_TRUE(r->packed_state().groups) << "a read decoded the groups";
        ASSERT_EQ(r->packed_state().xdata, !c.xdata.empty()) << "a read decoded the extended data";
        // Called for their effect: asking for the lists makes the record decode them, and the
        // results are dropped. The assertions below confirm that the packed state is gone.
        r->groups();
        r->xdata();
        ASSERT_FALSE(r->packed_state().groups);
        ASSERT_FALSE(r->packed_state().xdata);
        // The same reads on the same record, now decoded. The texts hold names and handles as
        // well, which are unchanged because no new entity was made.
        EXPECT_EQ(read(n, nullptr), packed[0]);
        for (std::size_t i = 0; i < asked.size(); ++i) EXPECT_EQ(read(n, &asked[i]), packed[i + 1]) << "apps #" << i;
    }
}

namespace {

// Copies the bytes out, which gives a vector that can be compared with == and no longer depends on
// the record.
std::vector<std::byte> bytes_of(Bytes b) { return {b.begin(), b.end()}; }

}  // namespace

// ads_entmake packs extended data straight from the program's buffers when nothing in them is
// wrong; the same lists made from groups (the route every other list takes) make the same
// records, byte for byte, read alike, and any list either refuses both refuse alike.
TEST_F(DbXdata, ExtendedDataPackedFromBuffersAsFromGroups) {
    // Registered so that rows can use a third valid application; APP_Z stays unregistered for the
    // refusals.
    regapp("APP_C");
    const std::string long_text(200, 'w');  // its length takes two bytes
    // One list with text, braces, a layer name, chunks, a handle, points, reals and both sizes of
    // integer, so a single row takes the packing through all these kinds of value.
    const GroupList every = {{1001, str("APP_A")}, {1000, long_text}, {1000, str("")}, {1002, str("{")},
                             {1003, str("walls")}, {1002, str("}")}, {1004, Binary{0, 255, 7}}, {1004, Binary{}},
                             {1005, str("1F")}, {1010, Point3{1, -0.0, -0.0}}, {1011, Point3{2, 3, 0}},
                             {1012, Point3{1, 2, 3}}, {1040, -0.0}, {1041, 2.5}, {1042, 1e300}, {1070, S{-7}},
                             {1071, std::int32_t{-70000}}};
    // The -3 is added even when x is empty, which gives the row "-3 alone" its list.
    auto with = [](GroupList g, const GroupList& x) {
        g.push_back({-3, std::monostate{}});
        g.insert(g.end(), x.begin(), x.end());
        return g;
    };
    const GroupList line = {{0, str("LINE")}, {8, str("walls")}, {10, kP}, {11, kQ}};
    const GroupList limit_full = [] {
        GroupList x = {{1001, str("APP_A")}};
        // 7 + 64 * 252 + 248 + 2 = 16,385 bytes; dropping one character of the last string, as
        // limit_at does, gives exactly 16,384.
        for (int i = 0; i < 64; ++i) x.emplace_back(1000, std::string(250, 'x'));
        x.emplace_back(1000, std::string(248, 'y'));  // one byte over
        return x;
    }();
    GroupList limit_at = limit_full;
    std::get<std::string>(limit_at.back().value).pop_back();  // at the limit
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        int taken;  // how many of the lists the buffers' route takes (it declines the others)
        std::vector<GroupList> lists;  // made one after another
    } rows[] = {
        {"no extended data", 1, {line}},
        {"-3 alone", 1, {with(line, {})}},
        {"a bare application", 1, {with(line, {{1001, str("APP_A")}})}},
        {"every kind of value", 1, {with(line, every)}},
        {"reals of 0 in the extended data", 1, {with(line, {{1001, str("APP_A")}, {1040, 0.0}, {1070, S{0}}, {1041, 0.0}})}},
        {"two applications, lower case", 1, {with(line, {{1001, str("app_b")}, {1070, S{1}}, {1001, str("APP_C")}})}},
        {"one application twice", 0, {with(line, {{1001, str("APP_A")}, {1000, str("a")}, {1001, str("APP_A")}})}},
        {"a circle", 1, {with({{0, str("CIRCLE")}, {10, kP}, {40, 2.0}}, every)}},
        {"a text", 1, {with({{0, str("TEXT")}, {10, kP}, {40, 1.0}, {1, long_text}}, {{1001, str("APP_B")}})}},
        {"a polyline and its vertices", 4,
         {with({{0, str("POLYLINE")}, {66, S{1}}}, every), with({{0, str("VERTEX")}, {10, kP}}, every),
          {{0, str("VERTEX")}, {10, kQ}}, with({{0, str("SEQEND")}}, {{1001, str("APP_B")}})}},
        {"a block's member", 1, {{{0, str("BLOCK")}, {2, str("*U")}, {70, S{1}}, {10, kP}}, with(line, every), {{0, str("ENDBLK")}}}},
        {"unregistered", 0, {with(line, {{1001, str("APP_Z")}, {1000, str("s")}})}},
        {"data before the application", 0, {with(line, {{1000, str("s")}, {1001, str("APP_A")}})}},
        {"not extended data", 0, {with(line, {{1001, str("APP_A")}, {62, S{1}}})}},
        {"a brace left open", 0, {with(line, {{1001, str("APP_A")}, {1002, str("{")}})}},
        {"a brace open across applications", 0,
         {with(line, {{1001, str("APP_A")}, {1002, str("{")}, {1001, str("APP_B")}, {1002, str("}")}})}},
        {"not a brace", 0, {with(line, {{1001, str("APP_A")}, {1002, str("x")}})}},
        {"an infinite real", 0, {with(line, {{1001, str("APP_A")}, {1040, inf}})}},
        {"a point of no number", 0, {with(line, {{1001, str("APP_A")}, {1010, Point3{0, std::nan(""), 0}}})}},
        {"over the limit", 0, {with(line, limit_full)}},
        {"a bad entity before good extended data", 0, {with({{0, str("LINE")}, {62, S{999}}, {10, kP}, {11, kQ}}, every)}},
        {"a bad entity before bad extended data", 0,
         {with({{0, str("LINE")}, {62, S{999}}, {10, kP}, {11, kQ}}, {{1001, str("APP_Z")}})}},
        // The groups before the -3, of every kind, given as a program may give them.
        {"a polyface mesh as the walls make it", 7,
         {with({{0, str("POLYLINE")}, {6, str("CONTINUOUS")}, {8, str("walls")}, {39, 0.0}, {62, S{256}},
                {67, S{0}}, {210, Point3{0, 0, 1}}, {10, Point3{0, 0, 0}}, {66, S{1}}, {70, S{64}}},
               {{1001, str("APP_A")}, {1000, str("w")}}),
          mesh_vertex(kP), mesh_vertex(kQ), mesh_vertex(Point3{7, 1, -0.0}),
          {{0, str("VERTEX")}, {8, str("walls")}, {10, Point3{0, 0, 0}}, {70, S{128}}, {71, S{1}}, {72, S{-2}},
           {73, S{3}}},
          {{0, str("VERTEX")}, {8, str("walls")}, {70, S{128}}, {71, S{3}}, {72, S{2}}, {73, S{1}}, {74, S{0}}},
          {{0, str("SEQEND")}, {6, str("CONTINUOUS")}, {8, str("walls")}, {62, S{256}}, {67, S{0}}}}},
        {"a face naming a vertex not made", 4,
         {{{0, str("POLYLINE")}, {66, S{1}}, {70, S{64}}}, mesh_vertex(kP),
          {{0, str("VERTEX")}, {10, kO}, {70, S{128}}, {71, S{1}}, {72, S{2}}, {73, S{1}}}, {{0, str("SEQEND")}}}},
        {"a 2D polyline of bulges, no layer given", 4,
         {{{0, str("POLYLINE")}, {70, S{1}}, {66, S{0}}}, {{0, str("VERTEX")}, {10, kP}, {42, 0.5}},
          {{0, str("VERTEX")}, {42, -1.0}, {10, kQ}, {70, S{0}}}, {{0, str("SEQEND")}}}},
        {"an insert with attributes", 3,
         {{{0, str("INSERT")}, {2, str("door")}, {10, kP}, {66, S{1}}, {41, 2.0}},
          {{0, str("ATTRIB")}, {10, kQ}, {40, 1.0}, {1, str("value")}, {2, str("tag")}, {7, str("standard")}},
          {{0, str("SEQEND")}}}},
        {"an insert with nothing following", 1, {{{0, str("INSERT")}, {2, str("DOOR")}, {10, kP}, {66, S{0}}}}},
        {"members of a block", 6,
         {{{0, str("BLOCK")}, {2, str("*U")}, {70, S{1}}, {10, kP}}, {{0, str("CIRCLE")}, {10, kP}, {40, 2.0}},
          {{0, str("POLYLINE")}, {66, S{1}}}, {{0, str("VERTEX")}, {10, kP}}, {{0, str("SEQEND")}},
          {{0, str("INSERT")}, {2, str("DOOR")}, {10, kP}}, with({{0, str("TEXT")}, {10, kP}, {40, 1.0}, {1, str("t")}}, every),
          {{0, str("ENDBLK")}}}},
        {"groups out of order", 1, {{{11, kQ}, {62, S{3}}, {0, str("LINE")}, {10, kP}, {8, str("walls")}}}},
        {"groups given twice", 1,
         {{{0, str("LINE")}, {62, S{3}}, {8, str("walls")}, {10, kP}, {62, S{300}}, {11, kQ}, {8, str("nowhere")},
           {10, kQ}, {210, Point3{0, 0, 1}}, {210, Point3{0, 0, 0}}}}},
        {"names in lower case", 2,
         {{{0, str("line")}, {8, str("Walls")}, {6, str("continuous")}, {10, kP}, {11, kQ}},
          {{0, str("text")}, {8, str("wAlls")}, {10, kP}, {40, 1.0}, {1, str("abc")}, {7, str("standard")}}}},
        {"groups given as their defaults", 1,
         {{{0, str("LINE")}, {6, str("bylayer")}, {62, S{256}}, {67, S{0}}, {39, -0.0}, {48, 1.0}, {60, S{0}},
           {10, kP}, {11, kQ}, {210, Point3{0, 0, 1}}}}},
        {"groups of no default given otherwise", 1,
         {{{0, str("LINE")}, {6, str("BYBLOCK")}, {62, S{0}}, {67, S{1}}, {39, 2.0}, {48, 0.5}, {60, S{1}},
           {10, Point3{1, 2, -0.0}}, {11, kQ}, {210, Point3{0, 0, -1}}}}},
        {"codes the kind does not list, and codes dropped", 1,
         {{{0, str("LINE")}, {5, str("FF")}, {100, str("AcDbLine")}, {10, kP}, {1, str("note")}, {40, 2.5},
           {90, std::int32_t{70000}}, {160, std::int64_t{1} << 40}, {310, Binary{1, 2, 3}}, {1000, str("x")},
           {11, kQ}}}},
        {"a circle of no radius", 0, {{{0, str("CIRCLE")}, {10, kP}, {40, 0.0}}}},
        {"an arc of a radius of no number", 0,
         {{{0, str("ARC")}, {10, kP}, {40, std::nan("")}, {50, 0.0}, {51, 1.0}}}},
        {"a line without its end", 0, {{{0, str("LINE")}, {10, kP}}}},
        {"a layer of a bad name", 0, {{{0, str("LINE")}, {8, str("a*b")}, {10, kP}, {11, kQ}}}},
        {"a linetype not loaded", 0, {{{0, str("LINE")}, {6, str("DASHED9")}, {10, kP}, {11, kQ}}}},
        {"a colour of 257", 0, {{{0, str("LINE")}, {62, S{257}}, {10, kP}, {11, kQ}}}},
        {"a space of 2", 0, {{{0, str("LINE")}, {67, S{2}}, {10, kP}, {11, kQ}}}},
        {"an extrusion of no length", 0, {{{0, str("LINE")}, {210, kO}, {10, kP}, {11, kQ}}}},
        {"an infinite point", 0,
         {{{0, str("LINE")}, {10, Point3{std::numeric_limits<double>::infinity(), 0, 0}}, {11, kQ}}}},
        {"a style not loaded", 0, {{{0, str("TEXT")}, {10, kP}, {40, 1.0}, {1, str("t")}, {7, str("NOSTYLE")}}}},
        {"an insert of no block", 0, {{{0, str("INSERT")}, {2, str("NOBLOCK")}, {10, kP}}}},
        {"a vertex of no polyline", 0, {{{0, str("VERTEX")}, {10, kP}}, {{0, str("SEQEND")}}}},
        {"an attribute of a polyline, a line amid its vertices", 2,
         {{{0, str("POLYLINE")}, {66, S{1}}}, {{0, str("ATTRIB")}, {10, kQ}, {40, 1.0}, {1, str("v")}, {2, str("T")}},
          line, {{0, str("VERTEX")}, {10, kP}}}},
        {"a kind of no table, no type", 0, {{{0, str("LWPOLYLINE")}, {10, kP}}, {{10, kP}}}},
        {"kinds the general route makes", 0,
         {{{0, str("SOLID")}, {10, kP}, {11, kQ}, {12, kO}}, {{0, str("VIEWPORT")}, {10, kP}, {40, 1.0}, {41, 1.0}}}},
        // Lists of the same codes one after another, as a program makes them from one list whose
        // values it changes: the buffers' route makes each from the one before.
        {"lines of one list, their numbers and names changed", 12,
         {walls_line(kP, kQ, "WALLS", S{256}), walls_line(kQ, kP, "WALLS", S{256}),
          walls_line(Point3{1, 2, 5}, kQ, "WALLS", S{256}), walls_line(Point3{1, 2, -0.0}, kQ, "WALLS", S{256}),
          walls_line(kP, kQ, "WALLS", S{3}), walls_line(kP, kQ, "WALLS", S{0}), walls_line(kP, kQ, "WALLS", S{256}),
          walls_line(kP, kQ, "Walls", S{256}), walls_line(kP, kQ, "WALLS", S{7}),
          walls_line(kP, kQ, "WALLS_OF_A_LONGER_NAME", S{7}),
          walls_line(kQ, Point3{1, 2, 3}, "WALLS_OF_A_LONGER_NAME", S{8}), walls_line(kP, kO, "WALLS", S{9}),
          walls_line(kP, kQ, "WALLS", S{257}), walls_line(kP, Point3{std::nan(""), 0, 0}, "WALLS", S{256}),
          walls_line(kP, kQ, "a*b", S{256}), walls_line(kP, kQ, "WALLS", S{-1})}},
        {"lines of one list, their extended data changed", 16,
         {walls_line_x({{1001, str("APP_A")}, {1070, S{1}}, {1000, str("WALL")}, {1005, str("1F")}, {1070, S{3}}}),
          walls_line_x({{1001, str("APP_A")}, {1070, S{1}}, {1000, str("WALL")}, {1005, str("2A")}, {1070, S{4}}}),
          walls_line_x({{1001, str("APP_A")}, {1070, S{1}}, {1000, str("WALL")}, {1005, str("2AB")}, {1070, S{4}}}),
          walls_line_x({{1001, str("APP_A")}, {1070, S{1}}, {1000, str("WALX")}, {1005, str("2A")}, {1070, S{4}}}),
          walls_line_x({{1001, str("APP_A")}, {1070, S{1}}, {1000, str("")}, {1005, str("2A")}, {1070, S{4}}}),
          walls_line_x({{1001, str("app_a")}, {1070, S{1}}, {1000, str("")}, {1005, str("2A")}, {1070, S{4}}}),
          walls_line_x({{1001, str("APP_B")}, {1070, S{1}}, {1000, str("")}, {1005, str("2A")}, {1070, S{4}}}),
          walls_line_x({{1001, str("APP_Z")}, {1070, S{1}}, {1000, str("")}, {1005, str("2A")}, {1070, S{4}}}),
          walls_line_x({{1001, str("APP_A")}, {1002, str("{")}, {1005, str("1F")}, {1002, str("}")}, {1040, 1.5},
                        {1010, kP}, {1004, Binary{1, 2}}, {1071, std::int32_t{7}}, {1001, str("APP_B")}, {1070, S{2}}}),
          walls_line_x({{1001, str("APP_A")}, {1002, str("{")}, {1005, str("2A")}, {1002, str("}")}, {1040, -0.0},
                        {1010, Point3{1, 2, -0.0}}, {1004, Binary{3, 4}}, {1071, std::int32_t{-7}}, {1001, str("APP_B")},
                        {1070, S{-2}}}),
          walls_line_x({{1001, str("APP_A")}, {1002, str("{")}, {1005, str("2A")}, {1002, str("}")}, {1040, 2.0},
                        {1010, Point3{1, 2, 3}}, {1004, Binary{3, 4}}, {1071, std::int32_t{-7}}, {1001, str("APP_B")},
                        {1070, S{-2}}}),
          walls_line_x({{1001, str("APP_A")}, {1002, str("{")}, {1005, str("2A")}, {1002, str("}")}, {1040, 2.0},
                        {1010, Point3{1, 2, 0}}, {1004, Binary{3, 4, 5}}, {1071, std::int32_t{-7}}, {1001, str("APP_B")},
                        {1070, S{-2}}}),
          walls_line_x({{1001, str("APP_A")}, {1002, str("{")}, {1005, str("2A")}, {1002, str("}")}, {1040, 2.0},
                        {1010, Point3{1, 2, 0}}, {1004, Binary{}}, {1071, std::int32_t{-7}}, {1001, str("APP_B")},
                        {1070, S{-2}}}),
          walls_line_x({{1001, str("APP_A")}, {1002, str("}")}, {1005, str("2A")}, {1002, str("{")}, {1040, 2.0},
                        {1010, Point3{1, 2, 0}}, {1004, Binary{}}, {1071, std::int32_t{-7}}, {1001, str("APP_B")},
                        {1070, S{-2}}}),
          walls_line_x({{1001, str("APP_A")}, {1002, str("{")}, {1005, str("2A")}, {1002, str("}")}, {1040, 2.0},
                        {1010, Point3{1, 2, 0}}, {1004, Binary{}}, {1071, std::int32_t{-7}}, {1001, str("APP_B")},
                        {1070, S{-2}}}),
          walls_line_x({{1001, str("APP_A")}, {1002, str("{")}, {1005, str("2A")}, {1002, str("x")}, {1040, 2.0},
                        {1010, Point3{1, 2, 0}}, {1004, Binary{}}, {1071, std::int32_t{-7}}, {1001, str("APP_B")},
                        {1070, S{-2}}}),
          walls_line_x({{1001, str("APP_A")}, {1002, str("{")}, {1005, str("2A")}, {1002, str("}")}, {1040, inf},
                        {1010, Point3{1, 2, 0}}, {1004, Binary{}}, {1071, std::int32_t{-7}}, {1001, str("APP_B")},
                        {1070, S{-2}}}),
          walls_line_x({{1001, str("APP_A")}, {1002, str("{")}, {1005, str("2A")}, {1002, str("}")}, {1040, 2.0},
                        {1010, Point3{1, std::nan(""), 0}}, {1004, Binary{}}, {1071, std::int32_t{-7}},
                        {1001, str("APP_B")}, {1070, S{-2}}}),
          walls_line_x({{1001, str("APP_A")}, {1002, str("{")}, {1005, str("2A")}, {1002, str("}")}, {1040, 2.0},
                        {1010, Point3{1, 2, 0}}, {1004, Binary{}}, {1071, std::int32_t{-7}}, {1001, str("APP_A")},
                        {1070, S{-2}}}),
          walls_line_x({{1001, str("APP_A")}, {1002, str("{")}, {1005, str("2A")}, {1002, str("}")}, {1040, 2.0},
                        {1010, Point3{1, 2, 0}}, {1004, Binary{}}, {1071, std::int32_t{-7}}, {1001, str("APP_C")},
                        {1070, S{-2}}}),
          walls_line_x({{1001, str("APP_A")}, {1002, str("{")}, {1005, str("2A")}, {1002, str("}")}, {1040, 2.0},
                        {1010, Point3{1, 2, 0}}, {1004, Binary{}}, {1071, std::int32_t{-7}}, {1001, str("APP_C")},
                        {1070, S{-2}}, {1000, str("one more")}}),
          walls_line_x({{1001, str("APP_A")}, {1002, str("{")}, {1005, str("2A")}, {1002, str("}")}, {1040, 2.0},
                        {1010, Point3{1, 2, 0}}, {1004, Binary{}}, {1071, std::int32_t{-7}}, {1001, str("APP_C")}})}},
        {"lists at the limit, then over it", 2,
         {with(line, limit_at), with(line, limit_full), with(line, limit_at)}},
        {"circles of one list", 3,
         {{{0, str("CIRCLE")}, {10, kP}, {40, 2.0}, {39, 0.0}}, {{0, str("CIRCLE")}, {10, kQ}, {40, 3.0}, {39, 1.5}},
          {{0, str("CIRCLE")}, {10, kQ}, {40, 0.0}, {39, 1.5}}, {{0, str("CIRCLE")}, {10, kQ}, {40, -1.0}, {39, -0.0}},
          {{0, str("CIRCLE")}, {10, kO}, {40, 4.0}, {39, 0.0}}}},
        {"vertices of one list, their reals onto 0, off it and to -0", 6,
         {{{0, str("POLYLINE")}, {66, S{1}}},
          {{0, str("VERTEX")}, {10, kP}, {40, 0.0}, {41, 0.5}, {42, 0.0}},
          {{0, str("VERTEX")}, {10, kQ}, {40, 1.0}, {41, 0.0}, {42, -0.0}},
          {{0, str("VERTEX")}, {10, kP}, {40, 0.0}, {41, 0.0}, {42, 2.0}},
          {{0, str("VERTEX")}, {10, kO}, {40, -0.0}, {41, 0.0}, {42, 0.0}},
          {{0, str("SEQEND")}}}},
        {"vertices of one list, their layer and linetype names changed", 7,
         {{{0, str("POLYLINE")}, {66, S{1}}, {8, str("WALLS")}},
          {{0, str("VERTEX")}, {8, str("WALLS")}, {6, str("CONTINUOUS")}, {10, kP}},
          {{0, str("VERTEX")}, {8, str("WALLS")}, {6, str("CONTINUOUS")}, {10, kQ}},
          {{0, str("VERTEX")}, {8, str("WALLS_OF_A_LONGER_NAME")}, {6, str("CONTINUOUS")}, {10, kQ}},
          {{0, str("VERTEX")}, {8, str("WALLS_OF_A_LONGER_NAME")}, {6, str("BYBLOCK")}, {10, kP}},
          {{0, str("VERTEX")}, {8, str("walls_of_a_longer_name")}, {6, str("byblock")}, {10, kP}},
          {{0, str("SEQEND")}, {8, str("WALLS_OF_A_LONGER_NAME")}}}},
        {"vertices of one list, their numbers into floats and out of them", 7,
         {{{0, str("POLYLINE")}, {66, S{1}}, {70, S{64}}}, mesh_vertex(Point3{76.5, 2.75, 81.5}),
          mesh_vertex(Point3{76.5, 1.0 / 3, 81.5}), mesh_vertex(Point3{76.5, 2.75, 0}), mesh_vertex(Point3{0.1, 2.75, 0}),
          mesh_vertex(Point3{2, 2.75, -0.0}), {{0, str("SEQEND")}}}},
        {"circles of one list, their radius into a float and out of it", 4,
         {{{0, str("CIRCLE")}, {10, kP}, {40, 2.5}}, {{0, str("CIRCLE")}, {10, kP}, {40, 0.1}},
          {{0, str("CIRCLE")}, {10, kP}, {40, 0.2}}, {{0, str("CIRCLE")}, {10, kP}, {40, 4.0}}}},
        {"texts of one list", 4,
         {{{0, str("TEXT")}, {10, kP}, {40, 1.0}, {1, str("a")}, {7, str("STANDARD")}, {210, Point3{0, 0, 1}}},
          {{0, str("TEXT")}, {10, kP}, {40, 2.0}, {1, long_text}, {7, str("STANDARD")}, {210, Point3{0, 0, -1}}},
          {{0, str("TEXT")}, {10, kP}, {40, 2.0}, {1, str("")}, {7, str("NOSTYLE")}, {210, Point3{0, 0, 1}}},
          {{0, str("TEXT")}, {10, kP}, {40, 2.0}, {1, str("b")}, {7, str("standard")}, {210, Point3{0, 0, 1}}},
          {{0, str("TEXT")}, {10, kP}, {40, 2.0}, {1, str("c")}, {7, str("STANDARD")}, {210, kO}},
          {{0, str("TEXT")}, {10, kP}, {40, 2.0}, {1, str("d")}, {7, str("STANDARD")}, {210, Point3{1, 0, 0}}}}},
        {"face records of one list, a corner at 0 and back", 9,
         {{{0, str("POLYLINE")}, {66, S{1}}, {70, S{64}}}, mesh_vertex(kP), mesh_vertex(Point3{1, 2, 3}),
          mesh_vertex(kQ), mesh_face(1, 2, 3, 0), mesh_face(-1, 2, -3, 1), mesh_face(3, 2, 1, 2),
          mesh_face(1, 3, 2, 0), {{0, str("SEQEND")}}}},
        {"inserts of one list, attributes after some", 6,
         {{{0, str("INSERT")}, {2, str("DOOR")}, {10, kP}, {66, S{0}}}, {{0, str("INSERT")}, {2, str("DOOR")}, {10, kQ}, {66, S{1}}},
          {{0, str("SEQEND")}}, {{0, str("INSERT")}, {2, str("DOOR")}, {10, kP}, {66, S{0}}},
          {{0, str("INSERT")}, {2, str("NOBLOCK")}, {10, kP}, {66, S{0}}}, {{0, str("INSERT")}, {2, str("door")}, {10, kP}, {66, S{1}}},
          {{0, str("SEQEND")}}}},
        {"polylines of one list, whatever 66 they are given", 6,
         {{{0, str("POLYLINE")}, {66, S{0}}}, {{0, str("SEQEND")}}, {{0, str("POLYLINE")}, {66, S{1}}}, {{0, str("SEQEND")}},
          {{0, str("POLYLINE")}, {66, S{5}}}, {{0, str("SEQEND")}}}},
        // (last: it leaves the block of the inserts above without members)
        {"an insert of the block being defined", 0,
         {{{0, str("BLOCK")}, {2, str("DOOR")}, {10, kP}}, {{0, str("INSERT")}, {2, str("door")}, {10, kP}},
          {{0, str("ENDBLK")}}}},
    };
    // Declared outside the lambda because it counts across a whole call of made(); it is reset
    // before the run from buffers, the only one that adds to it.
    int taken = 0;
    // Gives a status and an errno for each list, so that two routes can be compared list by list
    // and not just by what they leave in the drawing.
    auto made = [&](bool from_buffers, const std::vector<GroupList>& lists) {
        std::vector<std::pair<int, int>> answers;
        for (const auto& l : lists) {
            // Cleared for each list, so a number left by the one before cannot be taken for this
            // list's answer.
            planx::host::set_errno(0);
            if (from_buffers) {
                // The buffers' route as ads_entmake tries it; a list it declines goes to ads_entmake
                // (which declines it again and reads it as groups).
                ResbufPtr rb(groups_to_resbuf(d(), l));
                // An empty optional means the route declines and has no answer. A value is an
                // answer even when it is a refusal, so taken counts lists answered, not entities
                // made.
                const std::optional<Outcome> o = make_from_buffers(d(), rb.get(), &planx::host::layout_in_paper_space);
                taken += o.has_value() ? 1 : 0;
                // The fallback gets the very chain the buffers' route has just declined, so
                // declining must leave that chain as it was.
                const int rc = o ? o->status : ads_entmake(rb.get());
                // The errno counts only with RTERROR. Other statuses, such as the RTKWORD an
                // ENDBLK returns, are recorded with 0, as the general branch does too.
                answers.emplace_back(rc, rc != RTERROR ? 0 : o ? o->error : get_errno());
            } else {
                // Works on a copy, because the row's lists are const and are used for both runs.
                Outcome o = make_entity(d(), GroupList(l));
                answers.emplace_back(o.status, o.status == RTERROR ? o.error : 0);
            }
        }
        // What a row leaves under construction goes before the next.
        db_abandon_construction(d());
        return answers;
    };
    // A record as the test compares it: its packed bytes, its read with every application (less
    // what names this record or another) and its kind's row.
    auto record_of = [&](ObjId id) {
        // Two records made from one list differ in name, handle and owner by necessity, so groups
        // -1, -2, 5 and 330 are taken out of the read. The packed bytes are compared unaltered.
        const Record* r = d().record(id);
        std::optional<GroupList> read = getx(name_of(id), {"*"});
        if (read)
            std::erase_if(*read, [](const Group& g) { return g.code == -1 || g.code == -2 || g.code == 5 || g.code == 330; });
        // The cast holds for entities alone, so other kinds of record get a null row instead.
        const KindRow* row = r->kind == RecordKind::Entity ? &static_cast<const Entity*>(r)->row() : nullptr;
        // The packed state of the extended data is compared apart from its bytes, so a difference
        // between no packed data and an empty packing is seen too.
        return std::tuple(r->type, bytes_of(r->packed_groups()), bytes_of(r->packed_xdata()), r->packed_state().xdata, read, row);
    };
    ASSERT_EQ(make(line), RTNORM);  // its layer made before the records counted
    // Makes the longer layer name ahead of the rows as well. Otherwise the first route to use it
    // would add a layer entry, the second would not, and the two counts of records would differ.
    ASSERT_EQ(make({{0, str("LINE")}, {8, str("WALLS_OF_A_LONGER_NAME")}, {10, kP}, {11, kQ}}), RTNORM);
    // The block DOOR gets one line as its member, so inserts of it have something to refer to; its
    // ENDBLK answers RTKWORD, which is success here.
    ASSERT_EQ(make({{0, str("BLOCK")}, {2, str("DOOR")}, {10, kO}}), RTNORM);
    ASSERT_EQ(make(line), RTNORM);
    ASSERT_EQ(make({{0, str("ENDBLK")}}), RTKWORD);
    // Every entity's read by id (with all its extended data); none for one taken out.
    auto reads = [&](ObjId to) {
        std::vector<std::optional<GroupList>> out;
        // Starts at 1, since 0 stands for no entity, and stops before "to", so a reading can be
        // limited to what existed before a row.
        for (ObjId id = 1; id < to; ++id)
            out.push_back(d().entity(id) != nullptr ? getx(name_of(id), {"*"}) : std::nullopt);
        return out;
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Ids are handed out in ascending order, so the next id taken before and after a run
        // encloses the records that run added.
        const ObjId fast_from = d().next_id();
        const auto before = reads(fast_from);
        // Taken before either run: one roll back at the end of the row undoes both.
        const Journal::Savepoint start = d().journal().savepoint();
        taken = 0;
        // The second run follows without undoing the first, so both sets of records stand in the
        // drawing side by side and can be compared directly.
        const auto fast = made(true, row.lists);
        // A route that quietly declined everything would still agree with the general one, since
        // its lists would go there; the count shows that it did the work.
        EXPECT_EQ(taken, row.taken);
        const ObjId general_from = d().next_id();
        const auto general = made(false, row.lists);
        const ObjId general_to = d().next_id();
        EXPECT_EQ(fast, general);
        // Equal counts let record i of one run be paired with record i of the other. With 4
        // records from id 40, number 2 is 42 against 46. It is an ASSERT because the loop below
        // relies on the pairing.
        ASSERT_EQ(general_from - fast_from, general_to - general_from);
        // An anonymous block's entry is numbered on: the two are compared member by member.
        for (ObjId i = 0; fast_from + i < general_from; ++i) {
            if (d().record(fast_from + i)->kind != RecordKind::Entity) continue;
            EXPECT_EQ(record_of(fast_from + i), record_of(general_from + i)) << "record #" << i;
        }
        // Saved, read back and saved again, the drawing is written the same.
        planx::dxf::DxfError err;
        // The text covers the entities of both runs, since neither has been rolled back yet.
        const std::string written = planx::dxf::dxf_write_string(d(), &err);
        ASSERT_FALSE(written.empty()) << err.text();
        planx::dxf::DxfReadResult back = planx::dxf::dxf_read_buffer(written);
        ASSERT_TRUE(back.ok()) << back.error.text();
        // Compares the second writing with the first, so anything the reader drops or alters in
        // these records shows as a difference in the text.
        EXPECT_EQ(planx::dxf::dxf_write_string(*back.drawing), written);
        // Taken back, both routes leave the drawing as they found it.
        ASSERT_TRUE(d().journal().roll_back(start));
        // Read up to the same bound as before the runs, so a change to an older entity, such as a
        // block's member, is noticed and not just leftovers of the new ones.
        EXPECT_EQ(reads(fast_from), before);
        // Covers the records of both runs, since general_to lies behind the last of them; none may
        // answer a read after the roll back.
        for (ObjId id = fast_from; id < general_to; ++id)
            EXPECT_FALSE(getx(name_of(id), {"*"}).has_value()) << "record " << id << " still resolves";
    }
}

TEST_F(DbXdata, EntmodAnswersAsTheTablesStandAfterEveryChange) {
    // What entmod keeps from call to call (the entity's layer entry, the applications of the
    // extended data it packed last) must be the tables' answer after each change, in whichever
    // drawing and under whichever code page the call comes.
    struct FirstCodePage {
        // A failing ASSERT leaves the test at once, so the code page is restored by a destructor
        // and not by a last statement that might be skipped; the tests that follow would otherwise
        // run under the wrong one.
        ~FirstCodePage() { planx::fs::set_ansi_code_page("ANSI_1252"); }
    } first_code_page;
    const char* const app = "\xE9t\xE9";  // upper-cased by the first code page, not by the other
    regapp(app);
    // A second drawing in which the application is never registered, so the right answer for it
    // differs from the first drawing's.
    auto other = Drawing::new_drawing();
    // Making the line also brings the layer L into the drawing, which the find_entry calls below
    // count on when they dereference its entry.
    auto line_in = [](Drawing& dr) {
        EXPECT_EQ(make_entity(dr, GroupList{{0, str("LINE")}, {8, str("L")}, {10, kP}, {11, kQ}}).status, RTNORM);
        return last_entity(dr);
    };
    const ObjId mine = line_in(d()), theirs = line_in(*other);
    // Bit 4 of group 70 is the locked flag of a layer. The change goes through edit_entry, so it
    // is made as an edit of the table and not behind its back.
    auto set_locked = [&](bool locked) {
        TableEntry* e = d().edit_entry(d().find_entry("LAYER", "L")->id);
        set_group(e->groups(), {70, S(locked ? 4 : 0)});
    };
    // Finds the entry by its present name and must therefore be given the name left by the last
    // renaming; an unknown one would be a null pointer here.
    auto rename_app = [&](const char* from, const char* to) { d().edit_entry(d().find_entry("APPID", from)->id)->name = to; };
    // Their tables changed as often, so that only the drawing tells them apart.
    auto as_often = [&] {
        // An edit that alters nothing still raises the count, so the drawing that lags behind is
        // edited until both are level. If the first stands at 9 and the other at 5, the other gets
        // four empty edits.
        for (Drawing* dr : {&d(), other.get()})
            while (dr->table_changes() < std::max(d().table_changes(), other->table_changes()))
                dr->edit_entry(dr->find_entry("LAYER", "L")->id);
        ASSERT_EQ(d().table_changes(), other->table_changes());
    };
    // Each route's answer to the same list.
    auto agree = [&](Drawing& dr, ObjId id, const char* step, int want) {
        // The three calls send the same change to the same entity. An accepted one stores the same
        // string again, so the next call still meets the same situation and must give the same
        // answer.
        SCOPED_TRACE(step);
        const GroupList xdata = {{-3, {}}, {1001, str(app)}, {1000, str("x")}};
        GroupList list = {{-1, EntRef{id}}, {0, str("LINE")}};
        list.insert(list.end(), xdata.begin(), xdata.end());
        GroupList room;
        // The second list gives back the entity's stored groups as well, since the route under
        // test takes an entity returned as it is stored; list names just the entity and its type.
        GroupList own = {{-1, EntRef{id}}, {0, str("LINE")}};
        // The room handed to groups_view stays alive until the groups have been copied into own.
        const GroupList& stored = static_cast<const Entity*>(dr.record(id))->groups_view(room);
        own.insert(own.end(), stored.begin(), stored.end());
        own.insert(own.end(), xdata.begin(), xdata.end());
        // Reduces an outcome to one number, 0 for success or the errno, to match the want column.
        auto answer = [](const Outcome& o) { return o.status == RTNORM ? 0 : o.error; };
        ResbufPtr chain(groups_to_resbuf(dr, list));
        std::optional<ChainParts> parts = resbuf_to_parts(dr, chain.get());
        // An ASSERT, because the parts are moved out of the optional on the next line.
        ASSERT_TRUE(parts.has_value());
        EXPECT_EQ(answer(modify_entity(dr, std::move(*parts))), want) << "from the program's buffers";
        ResbufPtr own_chain(groups_to_resbuf(dr, own));
        const std::optional<Outcome> as_stored = modify_as_stored(dr, own_chain.get());
        // This route may decline by giving nothing. Here it has to answer, or the call would not
        // test what it keeps from call to call.
        ASSERT_TRUE(as_stored.has_value());
        EXPECT_EQ(answer(*as_stored), want) << "its own groups given back";
        EXPECT_EQ(answer(modify_entity(dr, list)), want) << "as groups";
    };
    // The state carries over from row to row. The layer locked in the second row is still locked
    // when the first drawing is used again, so 35 is expected there although the other drawing has
    // just answered 50.
    const struct {
        const char* what;
        std::function<void()> change;
        int want;               // 0, or the refusal: a locked layer (35) before an application not registered (50)
        // Calling in the other drawing right after as_often leaves the count of table changes
        // equal, so an answer kept by that count alone would wrongly give 35.
        bool in_other = false;  // the call comes in the other drawing, where the layer is free and
                                // the application not registered
    } steps[] = {
        {"as made", [] {}, 0},
        {"the layer locked", [&] { set_locked(true); }, 35},
        {"another drawing", as_often, 50, true},
        {"the first drawing again", as_often, 35},
        {"the layer free again", [&] { set_locked(false); }, 0},
        {"the application renamed", [&] { rename_app(app, "OTHER"); }, 50},
        {"named as before", [&] { rename_app("OTHER", "\xC9T\xC9"); }, 0},
        {"another code page", [] { planx::fs::set_ansi_code_page("DOS850"); }, 50},
        {"the first code page again", [] { planx::fs::set_ansi_code_page("ANSI_1252"); }, 0},
    };
    // The change is made before the drawing is chosen, so as_often has levelled both by the time
    // either is asked.
    for (const auto& s : steps) {
        s.change();
        if (s.in_other)
            agree(*other, theirs, s.what, s.want);
        else
            agree(d(), mine, s.what, s.want);
    }
}
