// The rising id lists' helpers give what a sort, a removal of repeats and a search of the list give.
#include "host/select/sel_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using planx::db::ObjId;
using namespace planx::select;

namespace {

// Ids put in order once each, as a sort and a removal of repeats put them: lists in order or not,
// with repeats, short, and long over a narrow range (marked) or a wide one (sorted), ids at the ends of
// the marks' words.
TEST(SelIds, IdsInOrderOnceEachAsASortGivesThem) {
    std::mt19937 rng(11);
    auto drawn = [&](std::size_t n, ObjId top) {
        std::vector<ObjId> v(n);
        for (auto& id : v) id = std::uniform_int_distribution<ObjId>(1, top)(rng);
        return v;
    };
    std::vector<ObjId> rising = drawn(3000, 4000);
    std::sort(rising.begin(), rising.end());
    std::vector<ObjId> falling(rising.rbegin(), rising.rend());
    std::vector<ObjId> one_out = rising;
    std::swap(one_out[1500], one_out[1501]);
    const struct {
        const char* what;
        std::vector<ObjId> ids;
    } cases[] = {
        {"none", {}},
        {"one", {7}},
        {"in order with repeats", {1, 1, 2, 5, 5, 5, 9}},
        {"out of order with repeats", {9, 1, 5, 1, 2, 5}},
        {"long, in order", rising},
        {"long, falling", falling},
        {"long, two swapped", one_out},
        {"long over a narrow range", drawn(5000, 3000)},
        {"long over a wide range", drawn(2000, 1000000)},
        {"long over a range twenty times its length", drawn(2000, 40000)},
        {"long, on the edges of 64", [&] {
             std::vector<ObjId> v = drawn(1500, 1200);
             for (ObjId id : {0, 63, 64, 127, 128, 1279, 1280}) v.push_back(id);
             std::shuffle(v.begin(), v.end(), rng);
             return v;
         }()},
    };
    for (const auto& c : cases) {
        std::vector<ObjId> expected = c.ids;
        std::sort(expected.begin(), expected.end());
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        std::vector<ObjId> got = c.ids;
        sel_ids_distinct_ascending(got);
        EXPECT_EQ(got, expected) << c.what;
    }
}

// Seeking rising ids in a rising list from where the last one was found gives the place a search
// of the rest of the list gives: lists empty, short, sparse and long, ids between, on and beyond
// their entries, in small and large steps.
TEST(SelIds, SeekingFromTheLastPlaceFindsWhatASearchOfTheRestFinds) {
    std::vector<ObjId> dense(1000), sparse;
    for (ObjId i = 0; i < dense.size(); ++i) dense[i] = i + 1;
    for (ObjId i = 3; i < 5000; i += 7 + i % 13) sparse.push_back(i);
    const struct {
        const char* what;
        std::vector<ObjId> list;
        std::vector<ObjId> sought;  // rising
    } cases[] = {
        {"empty", {}, {1, 2, 9}},
        {"one", {5}, {1, 5, 5, 6}},
        {"all below", {1, 2, 3}, {4, 100}},
        {"all above", {10, 20}, {1, 2}},
        {"dense, each", dense, dense},
        {"dense, far steps", dense, {1, 2, 300, 301, 999, 1000, 1001}},
        {"sparse, between and on", sparse, {1, 3, 4, 60, 61, 62, 2000, 4990, 4999, 5000, 6000}},
        {"sparse, every id", sparse, [] {
             std::vector<ObjId> all;
             for (ObjId i = 0; i < 5010; ++i) all.push_back(i);
             return all;
         }()},
    };
    for (const auto& c : cases) {
        std::size_t at = 0;
        for (ObjId id : c.sought) {
            const auto expected = static_cast<std::size_t>(
                std::lower_bound(c.list.begin() + static_cast<std::ptrdiff_t>(at), c.list.end(), id) - c.list.begin());
            at = sel_ids_seek(c.list, at, id);
            ASSERT_EQ(at, expected) << c.what << ", id " << id;
        }
        EXPECT_EQ(sel_ids_seek(c.list, c.list.size() + 3, 1), c.list.size()) << c.what << ", from beyond the end";
    }
}

}  // namespace
