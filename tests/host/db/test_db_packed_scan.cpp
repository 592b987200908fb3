// The quick walk of packed groups (db_packed_scan.h) against the general one (db_packed.h): the
// same views of the same bytes, for values of every kind and lengths of every size.
#include "host/db/db_drawing.h"
#include "host/db/db_packed_scan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace planx::db;

namespace {

// The what text goes into each failure message, so a mismatch names the case and group it came
// from.
void expect_same(const GroupRef& a, const GroupRef& b, const std::string& what) {
    EXPECT_EQ(a.code, b.code) << what;
    EXPECT_EQ(a.kind, b.kind) << what;
    // The doubles are compared by their bits because == takes 0.0 and -0.0 as equal and would hide
    // a lost sign.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(a.point[i]), std::bit_cast<std::uint64_t>(b.point[i])) << what << " [" << i << "]";
    EXPECT_EQ(a.integer, b.integer) << what;
    EXPECT_EQ(a.bytes.size(), b.bytes.size()) << what;
    // (views of the same store: the same place, not only the same text)
    EXPECT_EQ(a.bytes.data(), b.bytes.data()) << what;
}

// The size check comes first because ASSERT_EQ leaves this helper on a mismatch, which keeps b[i]
// within its bounds. It leaves the helper alone: the calling test goes on.
void expect_same(const std::vector<GroupRef>& a, const std::vector<GroupRef>& b, const std::string& what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i) expect_same(a[i], b[i], what + " group " + std::to_string(i));
}

// Byte i is i * 7 + 3 cut to eight bits: 3, 10, 17, and at i = 37 the sum 262 becomes 6. As 7 is
// odd, the pattern repeats after 256 bytes and not sooner.
Binary binary_of(std::size_t n) {
    Binary b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(i * 7 + 3);
    return b;
}

// Groups of every kind of value; texts and chunks around the lengths that take one, two and three
// bytes in front (128 and 16,384).
GroupList every_kind() {
    GroupList g;
    g.emplace_back(0, std::monostate{});
    // 127 is the last length with one byte in front and 128 the first with two; 16383 and 16384
    // are the same pair for two and three. Length 0 gives views with no bytes, whose place is
    // compared all the same.
    for (std::size_t n : {0u, 1u, 127u, 128u, 300u, 16383u, 16384u, 20000u}) {
        g.emplace_back(1, std::string(n, 'x'));
        g.emplace_back(310, binary_of(n));
    }
    // -0.0 equals 0.0 but has other bits, and 1e-310 is below the smallest normal double, so both
    // show whether a value is carried bit for bit.
    for (double v : {0.0, -0.0, 1.5, -1e300, 1e-310})
        g.emplace_back(40, v);
    // The first two points differ in nothing but the sign of a zero Z, so a walk that fills in Z
    // for a flat point must not do so for -0.0.
    for (Point3 p : {Point3{1, 2, 0}, Point3{1, 2, -0.0}, Point3{-3.25, 4, 5}, Point3{0, 0, 0}, Point3{1e300, -1e-300, 7}})
        g.emplace_back(10, p);
    g.emplace_back(70, std::int16_t{-32768});
    g.emplace_back(71, std::int16_t{32767});
    // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int
    // literal.
    g.emplace_back(90, std::int32_t{-2147483647 - 1});
    g.emplace_back(91, std::int32_t{2147483647});
    g.emplace_back(160, std::int64_t{-9000000000000000000});
    // An id of forty set bits, more than a 32-bit field can hold.
    g.emplace_back(-1, EntRef{0xFFFFFFFFFFull});
    // This code and the next are the two ends of the signed 16-bit range, so a code read without
    // its sign shows here.
    g.emplace_back(-32768, std::int16_t{1});
    g.emplace_back(32767, std::string("last"));
    return g;
}

}  // namespace

TEST(DbPackedScan, GroupsReadAsTheGeneralWalkReadsThem) {
    struct Case {
        const char* what;
        GroupList groups;
    };
    std::vector<Case> cases = {
        {"none", {}},
        {"one text", {{8, std::string("WALLS")}}},
        {"layer and linetype names beside other texts",
         {{6, std::string("CONTINUOUS")}, {1, std::string("WALLS")}, {8, std::string("WALLS")}, {8, std::string()},
          {6, std::string(300, 'n')}, {3, std::string("CONTINUOUS")}, {8, std::string("A-WALL")}}},
        {"a flat point alone", {{10, Point3{2, 3, 0}}}},
        {"every kind", every_kind()},
        {"numbers a float holds and numbers beside them",
         {{40, 3.0}, {41, 0.1}, {42, double(std::numeric_limits<float>::max())}, {43, 2.0 * std::numeric_limits<float>::max()},
          {44, double(std::numeric_limits<float>::denorm_min())}, {45, 16777216.0}, {46, 16777217.0}, {47, -2.75},
          {10, Point3{1.5, 2.5, 0}}, {11, Point3{1.5, 0.1, 0}}, {12, Point3{1.5, 2.5, -0.0}}, {13, Point3{1.5, 2.5, 1e300}},
          {14, Point3{-4, 8, 81.5}}, {15, Point3{1e-310, 2, 3}}}},
    };
    for (const auto& c : cases) {
        PackStore store;
        // The two empty arguments are the kept runs and the extended data, so groups are all that
        // is packed.
        PackedLists p = pack_lists(store, c.groups, {}, {});
        // p.groups is a length in bytes, not a number of groups.
        Bytes packed(p.data, p.groups);
        std::vector<GroupRef> general, quick;
        packed_group_refs(packed, general);
        quick.emplace_back();  // (a list in use is cleared first)
        scan_group_refs(packed, quick);
        expect_same(general, quick, c.what);
        // The first text of each code as find_packed_group and packed_text find it.
        for (const auto& g : c.groups) {
            // An offset equal to packed.size() means the code was not found. A code listed several
            // times, such as 8, is asked as often and must give the same place from both.
            std::size_t at = find_packed_group(packed, g.code);
            std::optional<std::string_view> want = at == packed.size() ? std::nullopt : packed_text(packed, at);
            std::optional<std::string_view> got = scan_text(packed, g.code);
            // This has to stop the test on a mismatch, since got is dereferenced below on the
            // strength of want alone.
            ASSERT_EQ(want.has_value(), got.has_value()) << c.what << " code " << g.code;
            if (want) {
                EXPECT_EQ(want->data(), got->data()) << c.what << " code " << g.code;
            }
        }
        // No case uses code 999, so the scan must run to the end and report nothing, also over the
        // zero bytes of the first case.
        EXPECT_FALSE(scan_text(packed, 999).has_value()) << c.what;
    }
}

TEST(DbPackedScan, ExtendedDataReadAsTheGeneralWalkReadsIt) {
    struct Case {
        const char* what;
        Xdata xdata;
    };
    std::vector<Case> cases = {
        {"none", {}},
        {"one application without groups", {{"ACAD", {}}}},
        {"two applications", {{"PLANX", {{1000, std::string("a")}, {1040, 2.5}}}, {"OTHER", {{1010, Point3{1, 2, 3}}}}}},
        {"every kind, a long name", {{std::string(200, 'N'), every_kind()}, {"B", {{1070, std::int16_t{3}}}}}},
    };
    for (const auto& c : cases) {
        PackStore store;
        PackedLists p = pack_lists(store, {}, {}, c.xdata);
        // With groups and kept runs empty, the extended data starts at p.data itself.
        Bytes packed(p.data, p.xdata);
        std::vector<RunRef> general_apps, quick_apps;
        std::vector<GroupRef> general, quick;
        packed_xdata_refs(packed, general_apps, general);
        scan_xdata_refs(packed, quick_apps, quick);
        expect_same(general, quick, c.what);
        ASSERT_EQ(general_apps.size(), quick_apps.size()) << c.what;
        // Applications are compared apart from the flat group list: that list could agree while a
        // run's first or count put groups under the wrong name.
        for (std::size_t i = 0; i < general_apps.size(); ++i) {
            EXPECT_EQ(general_apps[i].name.data(), quick_apps[i].name.data()) << c.what;
            EXPECT_EQ(general_apps[i].name.size(), quick_apps[i].name.size()) << c.what;
            EXPECT_EQ(general_apps[i].first, quick_apps[i].first) << c.what;
            EXPECT_EQ(general_apps[i].count, quick_apps[i].count) << c.what;
        }
        std::vector<std::string> want, got;
        // The callbacks copy the names they are handed, so here the texts are compared; their
        // places in the store were compared above.
        each_packed_app(packed, [&](std::string_view a) { want.emplace_back(a); });
        scan_xdata_apps(packed, [&](std::string_view a) { got.emplace_back(a); });
        EXPECT_EQ(want, got) << c.what;
        // The names are also held against the input, which catches both walks being wrong in the
        // same way. The size check keeps c.xdata[i] in bounds.
        ASSERT_EQ(got.size(), c.xdata.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], c.xdata[i].app) << c.what;
    }
}

TEST(DbPackedScan, ARecordCutShortIsRefused) {
    GroupList groups = {{1, std::string(200, 'y')}, {10, Point3{1, 2, 3}}};
    PackStore store;
    PackedLists p = pack_lists(store, groups, {}, {});
    std::vector<GroupRef> out;
    // Cuts run from one byte to all but one. Zero bytes are left out because an empty span is a
    // valid list of no groups.
    for (std::size_t cut = 1; cut < p.groups; ++cut) {
        // 200 is above 127, so the text's length takes 2 bytes; with 3 more in the group's head,
        // the first group ends at byte 205.
        Bytes packed(p.data, p.groups - cut);
        // (a cut that ends exactly after the text leaves a whole first group)
        if (p.groups - cut == 3 + 2 + 200) continue;
        // The same out list serves all cuts, so a walk may begin with whatever a refused one left
        // in it.
        EXPECT_THROW(scan_group_refs(packed, out), std::logic_error) << "cut " << cut;
    }
}
