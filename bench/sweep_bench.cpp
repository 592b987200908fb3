// The profile sweep: a closed 64-point profile carried along straight zigzag paths of 100, 1,000
// and 10,000 segments into polyface meshes (a mesh past 8,191 faces goes on in another), printed
// as faces per second. Each size is the best of a few runs in a process of its own; growth is the
// time per face of the largest path against the smallest, which stays near 1 when the cost is
// linear in the path.
//
// Usage: sweep_bench
#include "core/hostcall.h"
#include "core/settings.h"
#include "drawing/calc.h"
#include "host/host_setup.h"
#include "openings/sweep/sweep_mesh.h"
#include "program/planx_register.h"

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kProfilePoints = 64;
constexpr int kSizes[] = {100, 1000, 10000};
constexpr int kRuns = 3;
constexpr double kLinear = 1.5;  // the most the largest path may cost more per face

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A circle of radius 1 across the X axis at the origin.
nlist* profile() {
    nlist* list = nullptr;
    sweep_list_writer w(&list);
    const ads_point normal = {1, 0, 0};
    w.header(sweep_closed, normal);
    for (int i = 0; i < kProfilePoints; ++i) {
        const double a = 2 * std::numbers::pi * i / kProfilePoints;
        const ads_point p = {0, std::cos(a), std::sin(a)};
        w.point(p, 0.0, 0, 1);
    }
    return list;
}

// Segments of 10 along X, turning 30 degrees left and right in turn.
nlist* path(int segments) {
    nlist* list = nullptr;
    sweep_list_writer w(&list);
    const ads_point normal = {0, 0, 1};
    w.header(0, normal);
    ads_point p = {0, 0, 0};
    w.point(p, 0.0, 0, 1);
    for (int i = 0; i < segments; ++i) {
        const double a = (i % 2 == 0 ? 1 : -1) * std::numbers::pi / 12;
        p[X] += 10 * std::cos(a);
        p[Y] += 10 * std::sin(a);
        w.point(p, 0.0, 0, 1);
    }
    return list;
}

// Seconds to sweep along a path of that many segments in a fresh drawing.
double measure(int segments) {
    planx::host::reset_host();
    host_calls_set(host_calls_ads());
    if (planx_register() != reg_status::ok) std::abort();
    settings_defaults();
    calc_init();
    nlist* prof = profile();
    nlist* run = path(segments);
    ent_polyline source, pl;
    ent_init_polyline(source);
    ent_vertex vertex;
    mesh_vertex_template = &vertex;
    const double t0 = now();
    const int ok = mesh_begin(pl, vertex, source.h) && sweep_mesh(prof, run, 24, 0) && mesh_end(pl, vertex);
    const double t = now() - t0;
    nlist_free(&prof);
    nlist_free(&run);
    if (!ok) {
        std::fprintf(stderr, "the sweep of %d segments failed\n", segments);
        std::exit(1);
    }
    return t;
}

double seconds(int segments) {
    int fds[2];
    if (pipe(fds) != 0) return measure(segments);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        double t = measure(segments);
        bool written = write(fds[1], &t, sizeof t) == static_cast<ssize_t>(sizeof t);
        _exit(written ? 0 : 1);
    }
    close(fds[1]);
    double t = -1;
    bool read_back = read(fds[0], &t, sizeof t) == static_cast<ssize_t>(sizeof t);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!read_back || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "a measuring run failed\n");
        std::exit(1);
    }
    return t;
}

}  // namespace

int main() {
    double first_per_face = 0, last_per_face = 0;
    for (int segments : kSizes) {
        double best = 1e30;
        for (int run = 0; run < kRuns; ++run) best = std::min(best, seconds(segments));
        const double faces = static_cast<double>(segments) * kProfilePoints;
        const double per_face = best / faces;
        if (first_per_face == 0) first_per_face = per_face;
        last_per_face = per_face;
        std::printf("sweep  %5d segments  %7.0f faces  %8.3f s  %9.0f faces/s\n", segments, faces, best,
                    faces / best);
    }
    const double growth = last_per_face / first_per_face;
    std::printf("sweep  growth per face %d to %d segments %.2f (%s)\n", kSizes[0], kSizes[2], growth,
                growth <= kLinear ? "linear" : "NOT linear");
    return 0;
}
