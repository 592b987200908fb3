// What ads_entmake costs as the tables grow: lines on existing layers and inserts of existing
// blocks, made in a drawing of 10 layers and blocks and in one of 5,000. Table lookups are
// indexed, so the two costs should stay within 1.5 times of each other.
//
// Usage: entmake_bench
#include "bench/bench_host.h"
#include "ads.h"
#include "host/db/db_resbuf.h"
#include "host/host_setup.h"
#include "host/session/host_state.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace planx;
using bench::entmake;
using bench::now;
using db::Point3;

namespace {

constexpr int kMade = 20000;   // entities made per run
constexpr int kRuns = 15;
constexpr int kSmall = 10, kLarge = 5000;
constexpr double kFlat = 1.5;  // the most the larger tables may cost more

db::Value str(const std::string& s) { return db::Value(s); }

// A drawing with `n` layers and `n` blocks, and the lists that make lines on them and inserts
// of them in turn. Both drawings hold as many records: circles in model space stand for the
// definitions the smaller one lacks, so that only the tables differ.
std::vector<db::ResbufPtr> prepare(int n) {
    host::reset_host();
    for (int i = 0; i < kLarge; ++i) {
        std::string name = std::to_string(i % n);
        if (i < n) entmake({{0, str("BLOCK")}, {2, str("B" + name)}, {70, std::int16_t{0}}, {10, Point3{0, 0, 0}}});
        entmake({{0, str("CIRCLE")}, {8, str("L" + name)}, {10, Point3{0, 0, 0}}, {40, 1.0}});
        if (i < n) entmake({{0, str("ENDBLK")}});
    }
    std::vector<db::ResbufPtr> lists;
    for (int i = 0; i < kMade; ++i) {
        std::string name = std::to_string(i % n);
        Point3 at{double(i % 100), double(i / 100), 0};
        db::GroupList g = i % 2 == 0
            ? db::GroupList{{0, str("LINE")}, {8, str("L" + name)}, {10, at}, {11, Point3{at[0] + 1, at[1], 0}}}
            : db::GroupList{{0, str("INSERT")}, {8, str("L" + name)}, {2, str("B" + name)}, {10, at}};
        lists.emplace_back(db::groups_to_resbuf(host::drawing(), g));
    }
    return lists;
}

// Microseconds per entity made in a fresh drawing with `n` layers and blocks.
double measure(int n) {
    std::vector<db::ResbufPtr> lists = prepare(n);
    double t0 = now();
    for (const auto& rb : lists)
        if (ads_entmake(rb.get()) != RTNORM) {
            std::fprintf(stderr, "entmake refused an entity (errno %d)\n", host::get_errno());
            std::exit(1);
        }
    return (now() - t0) / kMade * 1e6;
}

// The same in a process of its own, so that no run works in a heap an earlier one left behind.
double cost_us(int n) {
    int fds[2];
    if (pipe(fds) != 0) return measure(n);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        double us = measure(n);
        bool written = write(fds[1], &us, sizeof us) == static_cast<ssize_t>(sizeof us);
        _exit(written ? 0 : 1);
    }
    close(fds[1]);
    double us = -1;
    bool read_back = read(fds[0], &us, sizeof us) == static_cast<ssize_t>(sizeof us);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!read_back || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "a measuring run failed\n");
        std::exit(1);
    }
    return us;
}

}  // namespace

int main() {
    // Every run on one processor, so that both sizes meet the same caches and clock.
    if (int cpu = sched_getcpu(); cpu >= 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(static_cast<unsigned>(cpu), &one);
        sched_setaffinity(0, sizeof one, &one);
    }
    // The best of several runs each, taken by turns: the machine is shared, and the best run is
    // the code's own speed.
    double small = 1e9, large = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        small = std::min(small, cost_us(kSmall));
        large = std::min(large, cost_us(kLarge));
    }
    double ratio = large / small;
    std::printf("entmake  %d layers and blocks %.2f us  %d layers and blocks %.2f us  ratio %.2f (%s)\n", kSmall,
                small, kLarge, large, ratio, ratio <= kFlat ? "flat" : "NOT flat");
    return 0;
}
