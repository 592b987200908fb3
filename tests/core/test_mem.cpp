/*
 * Checks the allocators that end the program instead of returning null, and the reserve that is
 * given up on the way out. The fixture installs a hook that notes the state it finds, takes the
 * reserve, and undoes both afterwards. The failure tests run the call under th::run_until_exit,
 * which hands back the exit code, and then read the alerts and the noted events to learn in which
 * order things happened.
 */
#include "core/mem.h"

#include "core/owned.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

// An impossible allocation must come back null here rather than stop the test run.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

std::vector<std::string> events;

void shutdown_hook() {
    events.push_back("shutdown after " + std::to_string(th::alerts().size()) + " alert(s), reserve " +
                     (mem_reserve_held() ? "held" : "free"));
}

struct Mem : ::testing::Test {
    void SetUp() override {
        th::reset();
        events.clear();
        mem_set_shutdown(shutdown_hook);
        mem_reserve_alloc();
    }
    void TearDown() override {
        th::fail_allocations(false);
        mem_set_shutdown(nullptr);
        mem_reserve_free();
    }
};

const char* const fatal = "PLANX FATAL ERROR!\nOut of Memory. PLANX cannot continue.\nTerminating under protest!";

}  // namespace

TEST_F(Mem, AllocatorsGiveUsableMemory) {
    void* p = safe_malloc(32);
    ASSERT_NE(p, nullptr);
    std::free(p);
    char* s = safe_strdup("text");
    EXPECT_STREQ(s, "text");
    std::free(s);
    EXPECT_EQ(safe_strdup(nullptr), nullptr);
    rb_ptr rb(safe_newrb(RTSHORT));
    EXPECT_EQ(rb->restype, RTSHORT);
    EXPECT_EQ(rb->rbnext, nullptr);
}

TEST_F(Mem, ReserveIsTakenOnlyWhenNoneIsHeld) {
    // A second load must not allocate a second reserve (the sanitizer would report the first).
    mem_reserve_alloc();
    mem_reserve_alloc();
    EXPECT_TRUE(mem_reserve_held());
    mem_reserve_free();
    EXPECT_FALSE(mem_reserve_held());
    // Freeing with no reserve held must do nothing, and a new one can still be taken afterwards.
    mem_reserve_free();
    mem_reserve_alloc();
    EXPECT_TRUE(mem_reserve_held());
}

TEST_F(Mem, NoResultBufferEndsTheProgramInOrder) {
    th::fail_allocations(true);
    EXPECT_EQ(th::run_until_exit([] {
                  safe_newrb(RTSTR);
                  ADD_FAILURE() << "safe_newrb returned";
              }),
              -1);
    th::fail_allocations(false);
    ASSERT_EQ(th::alerts().size(), 1u);
    EXPECT_EQ(th::alerts()[0], fatal);
    ASSERT_EQ(events.size(), 1u);
    // The text was built while the hook ran, so it proves that the alert came first and that the
    // reserve was already free before the shutdown.
    EXPECT_EQ(events[0], "shutdown after 1 alert(s), reserve free");
    EXPECT_FALSE(mem_reserve_held());
}

TEST_F(Mem, NoHeapBlockEndsTheProgramInOrder) {
    EXPECT_EQ(th::run_until_exit([] {
                  // Being volatile, the size is not a constant to the compiler, which could
                  // otherwise warn about the call or drop it.
                  volatile std::size_t huge = std::numeric_limits<std::size_t>::max() - 64;
                  safe_malloc(huge);
                  ADD_FAILURE() << "safe_malloc returned";
              }),
              -1);
    ASSERT_EQ(th::alerts().size(), 1u);
    EXPECT_EQ(th::alerts()[0], fatal);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(Mem, WithoutAShutdownTheProgramStillLeaves) {
    mem_set_shutdown(nullptr);
    // Neither hook nor reserve is left, so mem_out_of_memory must reach the exit without them.
    mem_reserve_free();
    EXPECT_EQ(th::run_until_exit([] { mem_out_of_memory(); }), -1);
    EXPECT_EQ(th::alerts().size(), 1u);
    EXPECT_TRUE(events.empty());
}
