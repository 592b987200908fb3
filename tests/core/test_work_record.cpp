#include "core/work_record.h"

#include "support/test_host.h"

#include <gtest/gtest.h>

namespace {

struct walls_rec : work_record {
    int height = 96;
};
struct doors_rec : work_record {};

struct WorkRecord : ::testing::Test {
    void SetUp() override {
        th::reset();
        work_unhang_all();
    }
};

// A record hangs while its scope lives, and the outer one comes back after it, also when the
// scope is ended early or several nest.
TEST_F(WorkRecord, TheOuterRecordComesBack) {
    walls_rec outer;
    doors_rec inner;
    EXPECT_EQ(work_hung(), nullptr);
    {
        work_scope a(outer);
        EXPECT_EQ(work_hung(), &outer);
        EXPECT_EQ(work_current<walls_rec>().height, 96);
        {
            work_scope b(inner);
            EXPECT_EQ(work_hung(), &inner);
            b.end();
            EXPECT_EQ(work_hung(), &outer) << "ended before the record goes";
        }
        EXPECT_EQ(work_hung(), &outer) << "an ended scope does nothing more";
        {
            work_scope b(inner);
            work_scope c(outer);
            EXPECT_EQ(work_hung(), &outer);
        }
        EXPECT_EQ(work_hung(), &outer);
    }
    EXPECT_EQ(work_hung(), nullptr);
}

// Taking the record as a kind it is not, or when none hangs, is a fault that stops the program
// with both kinds named.
TEST_F(WorkRecord, TheWrongKindStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    walls_rec walls;
    work_scope hang(walls);
    EXPECT_DEATH(work_current<doors_rec>(), "P_ERROR: The working record is a .*walls_rec, not a .*doors_rec\\.");
    hang.end();
    EXPECT_DEATH(work_current<walls_rec>(), "P_ERROR: The working record is missing, not a .*walls_rec\\.");
}

}  // namespace
