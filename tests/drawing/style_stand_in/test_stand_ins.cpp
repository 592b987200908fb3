// Without the styled tools the manager reaches their "not available" operations: each refuses
// with a message and a result meaning failure. (The wall and door tools register their own.)
#include "core/ctx/ctx_fixture.h"
#include "core/owned.h"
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
        {STYLE_STAIR, "\nThe Stair tool is not available in this build."},
        {STYLE_RECORD, "\nThe Record tool is not available in this build."},
        {STYLE_CASING, "\nThe Casing tool is not available in this build."},
    };
    for (const stand_in_row& row : rows) {
        SCOPED_TRACE(row.code);
        style_kind_unregister(row.code);
        style_work rec;
        style_kind_init(row.code, rec.kind);
        clear_out();
        style_op_reset(rec);
        EXPECT_EQ(out(), row.message);
        rb_ptr keep(ads_newrb(RTSHORT));
        resbuf* out_chain = keep.get();
        style_op_encode(rec, "standard", &out_chain, nullptr);
        EXPECT_EQ(out_chain, nullptr);
        EXPECT_EQ(style_op_write_file(rec, "X.DOR"), 0);
        EXPECT_EQ(style_op_read_file(rec, "X.DOR"), 0);
        EXPECT_EQ(style_op_save_mesh(rec), 0);
        style_block indexed;
        EXPECT_EQ(style_op_index_block(row.code, nullptr, indexed), 0);
        EXPECT_EQ(indexed, style_block{});
        clear_out();
        style_op_merge(row.code);
        EXPECT_EQ(out(), row.message);
        // Walls and records cannot be shown unused without their tool; the other kinds' styles
        // are in use through their blocks, which the manager looks for itself.
        clear_out();
        const bool blocks = style_kind_has_blocks(row.code);
        EXPECT_EQ(style_op_unused(row.code, "standard"), blocks ? -1 : 0);
        EXPECT_EQ(out(), blocks ? "" : row.message);
    }
}

}  // namespace
