// Regeneration of wall plans: grids of rooms of about 250, 1,000 and 4,000 walls (L joints at the
// corners, T joints along the sides, X joints inside, a window or a door in every second wall), drawn in 2D and in 3D by a whole run of the
// program, printed as walls per second, against the time the resulting drawing takes to write to
// DXF, with the peak memory of each run.
//
// The plans are built on the scenario drawing of two combined style sets: the style merge finds
// "standard" in both and redraws every wall of that style, which is every wall of the grid. Each
// run is a process of its own, so that its peak memory is its own; the program's start without
// any wall to redraw is timed alike and taken off.
//
// Then stars of 8 to 256 walls meeting at one point, the time per doubling of the walls at it, and
// one star of 512 to 4,096 walls, its time and peak memory per doubling.
//
// Usage: walls_bench [OUTPUT_FOLDER]   (the drawings are written there, default build/bench)
//        walls_bench OUTPUT_FOLDER 0|1 K   (one run of K by K rooms in 2D or 3D in this process, for a
//                                           profiler: valgrind --tool=callgrind
//                                           --toggle-collect='planx::host::run_application*' ...)
//        walls_bench OUTPUT_FOLDER star N [COUNT]   (COUNT stars of N walls, default one, in this
//                                                   process, alike)
#include "bench/bench_host.h"
#include "core/rbuf.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "host/db/db_drawing.h"
#include "host/db/db_records.h"
#include "host/dxf/dxf.h"
#include "host/session/host_state.h"
#include "host/session/in_source.h"
#include "host/session/link_session.h"
#include "host/session/tr_transcript.h"
#include "opening_model/opening_data.h"
#include "opening_model/opening_ops.h"
#include "program/planx_main.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace planx;
using bench::status_kb;
using db::Point3;

namespace {

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A baseline of "standard", 96 high, from a to b; its handle.
db::Handle baseline(db::Drawing& d, Point3 a, Point3 b) {
    auto s = [](const char* v) { return db::Value(std::string(v)); };
    auto e = std::make_unique<db::Entity>();
    e->type = "LINE";
    e->groups() = {{8, s("A-WALL_BLINE")}, {10, a}, {11, b}};
    e->xdata().push_back({"_NRV_PLANX_BASELINE",
                        {{1070, std::int16_t{12000}}, {1000, s("BASELINE")}, {1070, std::int16_t{10001}},
                         {1000, s("standard")}, {1070, std::int16_t{13003}}, {1040, 96.0},
                         {1070, std::int16_t{13004}}, {1040, 96.0}, {1070, std::int16_t{13007}}, {1000, s("A-WALL")}}});
    db::ObjId id = d.add(std::move(e));
    d.place(id);
    return d.record(id)->handle;
}

struct plan_wall {
    db::Handle baseline;
    Point3 from, to;
};

// k by k rooms of 120 by 100, one wall per side of each room: 2 k (k + 1) walls, away from the
// scenario's own walls.
std::vector<plan_wall> rooms(db::Drawing& d, int k) {
    const double x0 = 5000, y0 = 5000;
    std::vector<plan_wall> walls;
    auto wall = [&](Point3 a, Point3 b) { walls.push_back({baseline(d, a, b), a, b}); };
    for (int i = 0; i <= k; ++i)
        for (int j = 0; j < k; ++j) {
            wall({x0 + 120.0 * j, y0 + 100.0 * i, 0}, {x0 + 120.0 * (j + 1), y0 + 100.0 * i, 0});
            wall({x0 + 120.0 * i, y0 + 100.0 * j, 0}, {x0 + 120.0 * i, y0 + 100.0 * (j + 1), 0});
        }
    return walls;
}

// Walls meeting at one point: `stars` stars of n walls each, 300 long, from the star's centre
// at equal angles, the stars 1,000 apart, away from the scenario's own walls.
std::vector<plan_wall> stars(db::Drawing& d, int n, int count) {
    const double pi = 3.14159265358979323846;
    std::vector<plan_wall> walls;
    for (int s = 0; s < count; ++s) {
        const Point3 c{5000 + 1000.0 * (s % 8), 5000 + 1000.0 * (s / 8), 0};
        for (int i = 0; i < n; ++i) {
            const double a = 2 * pi * i / n;
            const Point3 to{c[0] + 300 * std::cos(a), c[1] + 300 * std::sin(a), 0};
            walls.push_back({baseline(d, c, to), c, to});
        }
    }
    return walls;
}

constexpr int star_count = 16;
// A plan of the bench: k by k rooms, or (star > 0) `count` stars of that many walls.
struct plan_kind {
    int k = 0;
    int star = 0;
    int count = star_count;
};

std::string text_of(db::Handle h) { return db::handle_text(h); }

// The handle of the entity made last.
std::string last_handle() {
    ads_name e;
    std::string h;
    if (ads_entlast(e) == RTNORM) ent_handle(e, h);
    return h;
}

// An insert of the block with the chain as its extended data (taken over); its handle.
std::string insert(const char* block, const Point3& at, double rotation, double xscale, const char* layer,
                   resbuf* xdata) {
    insert_rec r;
    ent_set_text(r.r.h.layer, layer);
    ent_set_text(r.r.block, block);
    for (int i = 0; i < 3; ++i) r.r.point[i] = at[i];
    r.r.rotation = rotation;
    r.r.xscale = xscale;
    r.r.yscale = 1.0;
    r.set_xdata(xdata);
    if (entmake_insert(r.r, ENT_MAKE, COORD_WCS) != 1) {
        std::fprintf(stderr, "walls_bench: cannot make an insert of %s\n", block);
        std::exit(1);
    }
    return last_handle();
}

// One opening in every second wall, at its middle, as the opening tools leave one: the window or
// door insert linked to its baseline, and the marker on the baseline linked to the insert.
int openings(const std::vector<plan_wall>& walls) {
    ads_regapp("_NRV_PLANX");
    ads_regapp("_NRV_PLANX_BASELINE");
    if (opening_make_primitive_blocks() != 1) return 0;
    bench::entmake({{0, db::Value(std::string("BLOCK"))}, {2, db::Value(std::string("BENCH_OPENING"))},
                    {70, std::int16_t{0}}, {10, Point3{0, 0, 0}}});
    bench::entmake({{0, db::Value(std::string("LINE"))}, {8, db::Value(std::string("0"))}, {10, Point3{0, 0, 0}},
                    {11, Point3{1, 0, 0}}});
    bench::entmake({{0, db::Value(std::string("ENDBLK"))}});
    int made = 0;
    for (std::size_t i = 0; i < walls.size(); i += 2) {
        const plan_wall& w = walls[i];
        const Point3 at{(w.from[0] + w.to[0]) / 2, (w.from[1] + w.to[1]) / 2, 0};
        const double rotation = std::atan2(w.to[1] - w.from[1], w.to[0] - w.from[0]);
        const bool window = (i / 2) % 2 == 0;
        opening_insert in;
        in.kind = window ? opening_kind_window : opening_kind_door;
        in.width = 36;
        in.height = window ? 48 : 80;
        in.header_height = window ? 84 : 80;
        in.display_mode = 4;
        in.baseline = text_of(w.baseline);
        resbuf* x = nullptr;
        opening_insert_encode(in, &x);
        opening_marker m;
        m.kind = window ? marker_kind_window : marker_kind_door;
        m.baseline = in.baseline;
        m.insert = insert("BENCH_OPENING", at, rotation, in.width, window ? "A-GLAZ" : "A-DOOR", x);
        resbuf* mx = nullptr;
        opening_marker_encode(m, &mx);
        insert(opening_block_open, at, rotation, in.width, "A-WALL_BLINE", mx);
        ++made;
    }
    return made;
}

struct figures {
    double run_s = 0, write_s = 0;
    long peak_kb = 0;
    std::size_t entities = 0;
    int openings = 0;
    bool updated = false;
};

// One run of the program over the plan in this process: the script, then the drawing written.
figures run_once(const std::string& base, const std::string& support, plan_kind plan, int draw_3d, bool merge,
                 const std::string& out) {
    figures f;
    auto r = dxf::dxf_read(base);
    if (!r.ok()) {
        std::fprintf(stderr, "walls_bench: cannot read %s: %s\n", base.c_str(), r.error.text().c_str());
        std::exit(1);
    }
    const std::vector<plan_wall> walls =
        plan.star ? stars(*r.drawing, plan.star, plan.count) : rooms(*r.drawing, plan.k);
    host::set_drawing(std::move(r.drawing));
    host::set_drawing_path(out);
    f.openings = plan.star ? 0 : openings(walls);
    std::istringstream script("(NRV_PLANX_SETVAR \"draw_3d\" " + std::to_string(draw_3d) + ")\n" +
                              (merge ? "NRV_PLANX_STYL_MERGE\n" : ""));
    host::input::source().set_stream(&script);
    host::transcript().set_output(nullptr);
    host::transcript().set_capture(true);
    const std::string program = (std::filesystem::path(support) / "planxwin").string();
    double t0 = now();
    host::run_application(planx_main, {program});
    f.run_s = now() - t0;
    f.updated = host::transcript().text().find("Walls were updated") != std::string::npos;
    host::transcript().clear();
    t0 = now();
    if (auto err = dxf::dxf_write(host::drawing(), out)) {
        std::fprintf(stderr, "walls_bench: %s\n", err->text().c_str());
        std::exit(1);
    }
    f.write_s = now() - t0;
    f.entities = host::drawing().entities().size();
    f.peak_kb = status_kb("VmHWM:");
    return f;
}

// The same in a child process; its figures come back through a pipe.
figures run(const std::string& base, const std::string& support, plan_kind plan, int draw_3d, bool merge,
            const std::string& out) {
    figures f;
    if (!bench::in_child([&] { return run_once(base, support, plan, draw_3d, merge, out); }, f)) {
        if (plan.star) std::fprintf(stderr, "walls_bench: the run of stars of %d walls failed\n", plan.star);
        else std::fprintf(stderr, "walls_bench: the run of %d by %d rooms failed\n", plan.k, plan.k);
        std::exit(1);
    }
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "build/bench";
    const std::string source = PLANX_SOURCE_DIR;
    const std::string base = source + "/tests/scenarios/data/walls_rooms.dxf";
    // The program writes its defaults into the install tree: a copy of its own.
    const std::string support = dir + "/walls_support";
    std::filesystem::remove_all(support);
    std::filesystem::create_directories(dir);
    std::filesystem::copy(source + "/support", support, std::filesystem::copy_options::recursive);
    if (argc > 3 && std::strcmp(argv[2], "star") == 0) {
        // Stars of that many walls in this process, for a profiler.
        const int n = std::atoi(argv[3]), count = argc > 4 ? std::atoi(argv[4]) : 1;
        figures f = run_once(base, support, {0, n, count}, 0, true, dir + "/walls_profile.dxf");
        std::printf("2D %d star(s) of %d walls: run %.3f s, write %.3f s\n", count, n, f.run_s, f.write_s);
        return f.updated ? 0 : 1;
    }
    if (argc > 3) {
        // One run in this process, for a profiler.
        const int draw_3d = std::atoi(argv[2]), k = std::atoi(argv[3]);
        figures f = run_once(base, support, {k, 0}, draw_3d, true, dir + "/walls_profile.dxf");
        std::printf("%s %d walls: run %.3f s, write %.3f s\n", draw_3d ? "3D" : "2D", 2 * k * (k + 1), f.run_s,
                    f.write_s);
        return f.updated ? 0 : 1;
    }
    std::printf("walls_bench: grids of rooms regenerated by a whole run, best of three\n");
    for (int draw_3d : {0, 1}) {
        double last_regen = 0;
        int last_walls = 0;
        long last_peak = 0;
        for (int k : {11, 22, 44}) {
            const int walls = 2 * k * (k + 1);
            const std::string out = dir + "/walls_" + std::to_string(walls) + (draw_3d ? "_3d" : "_2d") + ".dxf";
            double start = 1e9, full = 1e9, write_s = 1e9;
            figures f;
            for (int i = 0; i < 3; ++i) {
                start = std::min(start, run(base, support, {k, 0}, draw_3d, false, out).run_s);
                f = run(base, support, {k, 0}, draw_3d, true, out);
                full = std::min(full, f.run_s);
                write_s = std::min(write_s, f.write_s);
            }
            if (!f.updated) {
                std::fprintf(stderr, "walls_bench: the walls of %d by %d rooms were not updated\n", k, k);
                return 1;
            }
            const double regen = std::max(full - start, 1e-9);
            std::printf("%s %5d walls %4d openings  regenerate %7.3f s  %8.0f walls/s  write %7.3f s (%zu entities)  "
                        "regenerate/write %.2f  peak %ld MB",
                        draw_3d ? "3D" : "2D", walls, f.openings, regen, walls / regen, write_s, f.entities,
                        regen / write_s, f.peak_kb / 1024);
            if (last_walls)
                std::printf("  x%.2f walls: time x%.2f, peak x%.2f", static_cast<double>(walls) / last_walls,
                            regen / last_regen, static_cast<double>(f.peak_kb) / last_peak);
            std::printf("\n");
            std::fflush(stdout);
            last_regen = regen;
            last_walls = walls;
            last_peak = f.peak_kb;
        }
    }
    std::printf("limits: time at most x2.3 per doubling (x%.1f per x4 of walls), regenerate/write at most 3\n",
                2.3 * 2.3);
    // Many walls at one point: each joint is resolved once over its walls, so doubling the walls
    // of each star should about double the time, not quadruple it.
    std::printf("walls_bench: %d stars of N walls meeting at their centre, 2D, best of three\n", star_count);
    double last_regen = 0;
    for (int n : {8, 16, 32, 64, 128, 256}) {
        const std::string out = dir + "/walls_star_" + std::to_string(n) + ".dxf";
        double start = 1e9, full = 1e9;
        figures f;
        for (int i = 0; i < 3; ++i) {
            start = std::min(start, run(base, support, {0, n}, 0, false, out).run_s);
            f = run(base, support, {0, n}, 0, true, out);
            full = std::min(full, f.run_s);
        }
        if (!f.updated) {
            std::fprintf(stderr, "walls_bench: the stars of %d walls were not updated\n", n);
            return 1;
        }
        const double regen = std::max(full - start, 1e-9);
        std::printf("2D N = %3d (%4d walls)  regenerate %7.3f s  %8.0f walls/s  (%zu entities)", n, n * star_count,
                    regen, n * star_count / regen, f.entities);
        if (last_regen > 0) std::printf("  x2 walls: time x%.2f", regen / last_regen);
        std::printf("\n");
        std::fflush(stdout);
        last_regen = regen;
    }
    std::printf("limits: time at most x2.3 per doubling of N\n");
    // One joint of thousands of walls: listed once by its point, each wall's records of the
    // others are not made, so memory grows with the walls and time about with them.
    std::printf("walls_bench: one star of N walls meeting at its centre, 2D, best of three\n");
    last_regen = 0;
    long last_peak = 0;
    for (int n : {512, 1024, 2048, 4096}) {
        const std::string out = dir + "/walls_star_one_" + std::to_string(n) + ".dxf";
        double start = 1e9, full = 1e9;
        figures f;
        for (int i = 0; i < 3; ++i) {
            start = std::min(start, run(base, support, {0, n, 1}, 0, false, out).run_s);
            f = run(base, support, {0, n, 1}, 0, true, out);
            full = std::min(full, f.run_s);
        }
        if (!f.updated) {
            std::fprintf(stderr, "walls_bench: the star of %d walls was not updated\n", n);
            return 1;
        }
        const double regen = std::max(full - start, 1e-9);
        std::printf("2D N = %4d  regenerate %7.3f s  %8.0f walls/s  peak %ld MB  (%zu entities)", n, regen, n / regen,
                    f.peak_kb / 1024, f.entities);
        if (last_regen > 0)
            std::printf("  x2 walls: time x%.2f, peak x%.2f", regen / last_regen,
                        static_cast<double>(f.peak_kb) / last_peak);
        std::printf("\n");
        std::fflush(stdout);
        last_regen = regen;
        last_peak = f.peak_kb;
    }
    std::printf("limits: time at most x2.3 per doubling of N, peak about linear\n");
    return 0;
}
