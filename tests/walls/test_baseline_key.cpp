// The group keys kept for baselines read once: every key asked for is the last one put for that
// entity name, whatever the order of the puts and the asks, checked against a plain map.
#include "wall_engine/baseline_key.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// One step: a put (layer may be null) or, with ask set, a look-up of every name of the row.
struct step {
    int64_t a = 0, b = 0;
    const char* layer = nullptr;
    double z = 0;  // the normal's third coordinate, told apart per put
    bool ask = false;
};

struct memo_row {
    const char* name;
    std::vector<step> steps;
};

step put(int64_t a, int64_t b, const char* layer, double z) { return {a, b, layer, z, false}; }
step ask() { return {0, 0, nullptr, 0, true}; }

TEST(BaselineKeyMemo, EachKeyReadIsTheLastPutForItsName) {
    std::vector<memo_row> rows = {
        {"one key", {put(7, 1, "WALLS", 1), ask()}},
        {"the same name twice: the later", {put(7, 1, "WALLS", 1), put(7, 1, "OTHER", 2), ask()}},
        {"names put falling", {put(9, 1, "A", 1), put(5, 1, "A", 2), put(3, 1, "B", 3), ask()}},
        {"a name put again among others",
         {put(9, 1, "A", 1), put(5, 1, "B", 2), put(9, 1, "C", 3), put(2, 1, "A", 4), put(9, 1, "D", 5), ask()}},
        {"no layer reads as an empty one", {put(4, 1, nullptr, 1), put(6, 1, "", 2), ask()}},
        {"layers taken up again after others",
         {put(1, 1, "A", 1), put(2, 1, "B", 2), put(3, 1, "A", 3), put(4, 1, "C", 4), put(5, 1, "B", 5), ask()}},
        {"puts after asks", {put(8, 1, "A", 1), ask(), put(2, 1, "B", 2), put(8, 1, "C", 3), ask(), put(5, 1, "A", 4), ask()}},
        {"names alike but for the drawing", {put(3, 1, "A", 1), put(3, 2, "B", 2), put(3, 0, "C", 3), ask()}},
        {"names apart in their high bits alone",
         {put(int64_t{1} << 40 | 3, 1, "A", 1), put(3, 1, "B", 2), put(int64_t{1} << 41 | 3, 1, "C", 3),
          put(3, 1, "D", 4), ask()}},
        {"nothing put", {ask()}},
    };
    // Many puts of a few names, in no order: a sort that keeps no order among equals mixes them up.
    memo_row many{"many puts of a few names", {}};
    const char* layers[] = {"A", "B", "C"};
    for (int i = 0; i < 60; ++i) many.steps.push_back(put((i * 7) % 10, 1, layers[i % 3], i));
    many.steps.push_back(ask());
    rows.push_back(many);
    // Many names, falling, some put again: the filed places wrap around their table.
    memo_row names{"hundreds of names, falling, some twice", {}};
    for (int i = 300; i > 0; --i) names.steps.push_back(put(i * 16, 1, layers[i % 3], i));
    for (int i = 1; i <= 300; i += 7) names.steps.push_back(put(i * 16, 1, "AGAIN", -i));
    names.steps.push_back(ask());
    rows.push_back(names);
    // Runs of consecutive names filling whole blocks of neighbouring slots, falling, with names of
    // another drawing among them: a name not put probes past full blocks.
    memo_row blocks{"whole blocks of consecutive names, falling, two drawings", {}};
    for (int i = 255; i >= 0; --i) blocks.steps.push_back(put(800 + i, i % 5 ? 1 : 2, layers[i % 3], i));
    blocks.steps.push_back(ask());
    rows.push_back(blocks);
    for (const memo_row& row : rows) {
        SCOPED_TRACE(row.name);
        baseline_key_memo memo;
        std::map<std::pair<int64_t, int64_t>, std::pair<std::string, double>> want;
        for (const step& s : row.steps) {
            if (!s.ask) {
                const ads_point normal = {0.5, -0.25, s.z};
                const ads_name e = {s.a, s.b};
                memo.put(e, s.layer, normal);
                want[{s.a, s.b}] = {s.layer ? s.layer : "", s.z};
                continue;
            }
            for (const step& t : row.steps) {
                // Every name of the row, and one beside each, which was never put.
                for (int64_t b : {t.b, t.b + 7}) {
                    const ads_name e = {t.a, b};
                    std::string layer = "before";
                    ads_point normal = {9, 9, 9};
                    const int got = memo.get(e, layer, normal);
                    auto it = want.find({t.a, b});
                    ASSERT_EQ(got, it != want.end() ? 1 : 0) << t.a << "," << b;
                    if (it == want.end()) continue;
                    EXPECT_EQ(layer, it->second.first);
                    EXPECT_EQ(normal[0], 0.5);
                    EXPECT_EQ(normal[1], -0.25);
                    EXPECT_EQ(normal[2], it->second.second);
                }
            }
        }
    }
}

}  // namespace
