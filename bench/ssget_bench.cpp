// Window and crossing selection through ads_ssget in a drawing of 100,000 entities (lines,
// circles, texts and inserts laid out as a plan): the first query builds the grid index, later
// ones use it, and a query after an edit brings it up to date. Each is timed; a window round
// the whole drawing must find every entity, and after an entity is moved out of it one fewer.
//
// Usage: ssget_bench
#include "bench/bench_host.h"
#include "ads.h"
#include "host/db/db_resbuf.h"
#include "host/host_setup.h"
#include "host/session/host_state.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace planx;
using bench::entmake;
using bench::now;
using db::Point3;

namespace {

constexpr int kEntities = 100000;

db::Value str(const char* s) { return db::Value(std::string(s)); }

// Walls, doors (a block of a line and an arc), columns and room labels over 2,000 by 1,200 units.
void plan() {
    host::reset_host();
    entmake({{0, str("BLOCK")}, {2, str("DOOR")}, {70, std::int16_t{0}}, {10, Point3{0, 0, 0}}});
    entmake({{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{0, 0.9, 0}}});
    entmake({{0, str("ARC")}, {10, Point3{0, 0, 0}}, {40, 0.9}, {50, 0.0}, {51, 1.5707963}});
    entmake({{0, str("ENDBLK")}});
    std::mt19937 rng(16);
    std::uniform_real_distribution<double> x(0, 2000), y(0, 1200), len(0.5, 6);
    for (int i = 0; i < kEntities; ++i) {
        Point3 p{x(rng), y(rng), 0};
        switch (i % 10) {
        case 0: entmake({{0, str("CIRCLE")}, {10, p}, {40, 0.2}}); break;
        case 1: entmake({{0, str("TEXT")}, {10, p}, {40, 0.3}, {1, str("ROOM")}}); break;
        case 2: entmake({{0, str("INSERT")}, {2, str("DOOR")}, {10, p}}); break;
        default: {
            double l = len(rng);
            Point3 q = i % 2 ? Point3{p[0] + l, p[1], 0} : Point3{p[0], p[1] + l, 0};
            entmake({{0, str("LINE")}, {10, p}, {11, q}});
        }
        }
    }
}

long select(const char* mode, double x0, double y0, double x1, double y1) {
    ads_point a{x0, y0, 0}, b{x1, y1, 0};
    ads_name ss;
    if (ads_ssget(mode, a, b, nullptr, ss) != RTNORM) return 0;
    std::int32_t n = 0;
    ads_sslength(ss, &n);
    ads_ssfree(ss);
    return n;
}

}  // namespace

int main() {
    double t0 = now();
    plan();
    std::printf("ssget_bench: %d entities made in %.0f ms\n", kEntities, (now() - t0) * 1e3);

    double b0 = now();
    long all = select("_W", -10, -10, 2010, 1210);
    std::printf("first window (builds the index): %.1f ms, %ld found\n", (now() - b0) * 1e3, all);
    if (all != kEntities) {
        std::printf("ssget_bench: the whole drawing's window found %ld of %d\n", all, kEntities);
        return 1;
    }

    struct Size {
        const char* name;
        double w, h;
        int queries;
    } sizes[] = {{"room", 40, 30, 200}, {"wing", 400, 300, 20}};
    std::mt19937 rng(61);
    for (const char* mode : {"_W", "_C"}) {
        for (const auto& s : sizes) {
            std::uniform_real_distribution<double> x(0, 2000 - s.w), y(0, 1200 - s.h);
            long found = 0;
            double q0 = now();
            for (int q = 0; q < s.queries; ++q) {
                double x0 = x(rng), y0 = y(rng);
                found += select(mode, x0, y0, x0 + s.w, y0 + s.h);
            }
            double per = (now() - q0) / s.queries;
            std::printf("%-8s %-5s %9.3f ms a query  (%.0f found a query)\n", mode[1] == 'W' ? "window" : "crossing",
                        s.name, per * 1e3, static_cast<double>(found) / s.queries);
        }
    }

    // An edit: the next query files only what changed.
    ads_name last;
    ads_entlast(last);
    ads_point from{0, 0, 0}, to{5000, 5000, 0};
    ads_name one;
    ads_ssadd(last, nullptr, one);
    ads_command(RTSTR, "_.MOVE", RTPICKS, one, RTSTR, "", RTPOINT, from, RTPOINT, to, 0);
    ads_ssfree(one);
    double e0 = now();
    long after = select("_W", -10, -10, 2010, 1210);
    std::printf("window after a MOVE (brings the index up to date): %.1f ms, %ld found\n", (now() - e0) * 1e3, after);
    if (after != kEntities - 1) {
        std::printf("ssget_bench: after the MOVE the window found %ld, not %d\n", after, kEntities - 1);
        return 1;
    }
    return 0;
}
