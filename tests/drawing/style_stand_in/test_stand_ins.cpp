// Without the styled tools the manager reaches their stand-ins: each refuses with a message and a
// result meaning failure.
#include "core/ctx/ctx_fixture.h"
#include "drafting/parl_opening.h"
#include "drawing/style_kind.h"
#include "drawing/style_ops.h"

#include <gmock/gmock.h>

namespace {

using namespace ctx_test;
using ::testing::HasSubstr;

class StandIns : public CtxTest {};

struct stand_in_row {
    int code;
    const char* message;
};

TEST_F(StandIns, EveryKindRefuses) {
    const stand_in_row rows[] = {
        {STYLE_WINDOW, "\nThe Window tool is not available in this build."},
        {STYLE_DOOR, "\nThe Door tool is not available in this build."},
        {STYLE_WALL, "\nThe Wall tool is not available in this build."},
        {STYLE_STAIR, "\nThe Stair tool is not available in this build."},
        {STYLE_RECORD, "\nThe Record tool is not available in this build."},
        {STYLE_CASING, "\nThe Casing tool is not available in this build."},
    };
    for (const stand_in_row& row : rows) {
        SCOPED_TRACE(row.code);
        clear_out();
        style_op_reset(row.code);
        EXPECT_EQ(out(), row.message);
        resbuf* out_chain = ads_newrb(RTSHORT);
        resbuf* keep = out_chain;
        style_op_encode(row.code, "standard", &out_chain, nullptr);
        EXPECT_EQ(out_chain, nullptr);
        ads_relrb(keep);
        EXPECT_EQ(style_op_write_file(row.code, "X.DOR"), 0);
        EXPECT_EQ(style_op_read_file(row.code, "X.DOR"), 0);
        EXPECT_EQ(style_op_save_mesh(row.code), 0);
        EXPECT_EQ(style_op_index_block(row.code, nullptr, nullptr), 0);
    }
}

TEST_F(StandIns, ParallelLinesRefuse) {
    ent_insert a, b;
    ent_init_insert(a);
    ent_init_insert(b);
    EXPECT_EQ(parl_opening_update(a, b, 0), 0);
    EXPECT_EQ(parl_opening_casing_recut(a, 1.0, 2.0, 1), 0);
    EXPECT_THAT(out(), HasSubstr("\nThe Parallel Lines tool is not available in this build."));
}

}  // namespace
