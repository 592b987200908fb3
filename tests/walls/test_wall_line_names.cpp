// The session's table of wall_lines by baseline name: every look-up finds the line put last for
// that name, or none, whatever the order of the puts, the growth of the table and the clears,
// checked against a plain map.
#include "wall_engine/wall_session.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <map>
#include <utility>
#include <vector>

namespace {

// One step: a put of a fresh line under the name, a clear, or a look-up of every name the row
// has used (and of one beside each, never put).
struct step {
    enum { PUT, CLEAR, ASK } what = PUT;
    int64_t a = 0, b = 0;
};

struct names_row {
    const char* name;
    std::vector<step> steps;
};

step put(int64_t a, int64_t b) { return {step::PUT, a, b}; }
step clear() { return {step::CLEAR, 0, 0}; }
step ask() { return {step::ASK, 0, 0}; }

TEST(WallLineNames, EachLookUpFindsTheLinePutLastForItsName) {
    std::vector<names_row> rows = {
        {"nothing put", {ask()}},
        {"one name", {put(7, 1), ask()}},
        {"the same name twice: the later", {put(7, 1), put(7, 1), ask()}},
        {"names alike but for the drawing", {put(3, 1), put(3, 2), put(3, 5), ask()}},
        {"names apart in their high bits alone",
         {put(int64_t{1} << 40 | 3, 1), put(3, 1), put(int64_t{1} << 41 | 3, 1), put(3, 1), ask()}},
        {"a clear, then the same names again", {put(4, 1), put(5, 1), clear(), ask(), put(5, 1), ask()}},
        {"a clear of an empty table", {clear(), put(2, 1), ask()}},
    };
    // Consecutive names, as a plan's baselines have: runs of neighbouring slots, some put again.
    names_row run{"hundreds of consecutive names, some twice, growing the table", {}};
    for (int64_t i = 1; i <= 700; ++i) run.steps.push_back(put(1000 + i, 9));
    for (int64_t i = 1; i <= 700; i += 13) run.steps.push_back(put(1000 + i, 9));
    run.steps.push_back(ask());
    rows.push_back(run);
    // Names that differ above any table's mask only: every one probes past the others.
    names_row same_slot{"names that share their low bits, past a table's growth", {}};
    for (int64_t i = 1; i <= 300; ++i) same_slot.steps.push_back(put(i << 20, 1));
    same_slot.steps.push_back(ask());
    same_slot.steps.push_back(clear());
    for (int64_t i = 300; i > 0; i -= 3) same_slot.steps.push_back(put(i << 20 | 1, 1));
    same_slot.steps.push_back(ask());
    rows.push_back(same_slot);
    // Consecutive names filling whole blocks of neighbouring slots, some of another drawing, then
    // every other block again after a clear: a name not put probes past full blocks.
    names_row blocks{"whole blocks of consecutive names, two drawings", {}};
    for (int64_t i = 0; i < 512; ++i) blocks.steps.push_back(put(4096 + i, i % 5 ? 3 : 4));
    blocks.steps.push_back(ask());
    blocks.steps.push_back(clear());
    for (int64_t i = 0; i < 512; ++i)
        if ((i / 8) % 2 == 0) blocks.steps.push_back(put(4096 + i, 3));
    blocks.steps.push_back(ask());
    rows.push_back(blocks);
    for (const names_row& row : rows) {
        SCOPED_TRACE(row.name);
        wall_line_names names;
        std::list<wall_line> lines;  // the lines put, each at an address of its own
        std::map<std::pair<int64_t, int64_t>, wall_line*> want;
        for (const step& s : row.steps) {
            if (s.what == step::PUT) {
                wall_line* line = &lines.emplace_back();
                names.put({s.a, s.b}, line);
                want[{s.a, s.b}] = line;
                continue;
            }
            if (s.what == step::CLEAR) {
                names.clear();
                want.clear();
                continue;
            }
            for (const step& t : row.steps) {
                if (t.what != step::PUT) continue;
                for (int64_t b : {t.b, t.b + 7}) {
                    auto it = want.find({t.a, b});
                    EXPECT_EQ(names.find({t.a, b}), it != want.end() ? it->second : nullptr) << t.a << "," << b;
                }
            }
        }
    }
}

}  // namespace
