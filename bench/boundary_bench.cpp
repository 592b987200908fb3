// -BOUNDARY round a point in one room of a plan of about 4,000 walls (45 by 45 rooms, each wall
// two faces, a door in every other room, a column and a label in each), against the same room
// drawn alone: the search keeps to what lies near the point, so the room of the large plan
// should cost little more (the goal: within 3 times). Sent as the area boundary tool sends it,
// with no boundary set (the host takes what it shows) and with a set of every line and insert;
// each boundary is taken back with U, outside the timing. The first call in the plan builds the
// grid index and is reported on its own.
//
// Usage: boundary_bench
#include "bench/bench_host.h"
#include "ads.h"
#include "host/db/db_resbuf.h"
#include "host/host_setup.h"
#include "host/session/host_state.h"
#include "host/session/link_rb.h"
#include "host/session/sv_vars.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace planx;
using bench::entmake;
using bench::now;
using db::Point3;

namespace {

constexpr double kRoomW = 120, kRoomH = 96, kWall = 6;
constexpr int kRuns = 200;
constexpr double kPi = 3.14159265358979323846;

db::Value str(const char* s) { return db::Value(std::string(s)); }

void line(double x0, double y0, double x1, double y1) {
    entmake({{0, str("LINE")}, {8, str("WALLS")}, {10, Point3{x0, y0, 0}}, {11, Point3{x1, y1, 0}}});
}

// Rooms `cols` by `rows`: the faces of the walls round each room, the plan's outline, and in
// each room a column, a label and, in every other one, a door standing open in its south wall
// (its opening 36 wide, closed by the door's threshold).
void plan(int cols, int rows) {
    host::reset_host();
    entmake({{0, str("BLOCK")}, {2, str("DOOR")}, {70, std::int16_t{0}}, {10, Point3{0, 0, 0}}});
    entmake({{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{36, 0, 0}}});
    entmake({{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{0, 36, 0}}});
    entmake({{0, str("ARC")}, {10, Point3{0, 0, 0}}, {40, 36.0}, {50, 0.0}, {51, kPi / 2}});
    entmake({{0, str("ENDBLK")}});
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            double x0 = c * (kRoomW + kWall), y0 = r * (kRoomH + kWall), x1 = x0 + kRoomW, y1 = y0 + kRoomH;
            bool door = (r + c) % 2 == 0;
            if (door) {
                line(x0, y0, x0 + 30, y0);
                line(x0 + 66, y0, x1, y0);
                entmake({{0, str("INSERT")}, {2, str("DOOR")}, {8, str("DOORS")}, {10, Point3{x0 + 30, y0, 0}}});
            } else {
                line(x0, y0, x1, y0);
            }
            line(x1, y0, x1, y1);
            line(x1, y1, x0, y1);
            line(x0, y1, x0, y0);
            double cx = x0 + 90, cy = y0 + 60;
            entmake({{0, str("CIRCLE")}, {10, Point3{cx, cy, 0}}, {40, 6.0}});
            entmake({{0, str("TEXT")}, {10, Point3{x0 + 10, y0 + 80, 0}}, {40, 6.0}, {1, str("ROOM")}});
        }
    double w = cols * (kRoomW + kWall) - kWall, h = rows * (kRoomH + kWall) - kWall;
    line(-kWall, -kWall, w + kWall, -kWall);
    line(w + kWall, -kWall, w + kWall, h + kWall);
    line(w + kWall, h + kWall, -kWall, h + kWall);
    line(-kWall, h + kWall, -kWall, -kWall);
}

int send(const std::vector<resbuf*>& items) {
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (resbuf* rb : items) {
        *tail = rb;
        tail = &rb->rbnext;
    }
    int rc = ads_cmd(head);
    host::link::rb_free(head);
    return rc;
}

resbuf* text(const char* s) { return host::link::rb_string(s); }
resbuf* point(double x, double y) {
    resbuf* rb = host::link::rb_new(RTPOINT);
    rb->resval.rpoint[0] = x;
    rb->resval.rpoint[1] = y;
    rb->resval.rpoint[2] = 0;
    return rb;
}
resbuf* picks(const ads_name ss) {
    resbuf* rb = host::link::rb_new(RTPICKS);
    rb->resval.rlname[0] = ss[0];
    rb->resval.rlname[1] = ss[1];
    return rb;
}

// One boundary round the point, with the set or none; the area of its outer polyline (the first
// made), or -1 when none was made.
double boundary(double x, double y, const ads_name* set, double& seconds) {
    std::vector<resbuf*> a{text("_.-BOUNDARY"), text("_Advanced"), text("_Object"), text("_Polyline")};
    if (set) {
        for (resbuf* rb : {text("_Boundary"), text("_New"), picks(*set), text("")}) a.push_back(rb);
    }
    for (resbuf* rb : {text(""), point(x, y), text("")}) a.push_back(rb);
    ads_name before;
    bool had = ads_entlast(before) == RTNORM;
    double t0 = now();
    int rc = send(a);
    seconds = now() - t0;
    ads_name outer;
    if (rc != RTNORM || !had || ads_entnext(before, outer) != RTNORM) return -1;
    resbuf* name = host::link::rb_new(RTENAME);
    ads_name_set(outer, name->resval.rlname);
    send({text("_.AREA"), text("_Entity"), name});
    double area = host::sv_get_real("area");
    send({text("_.U")});  // the AREA
    send({text("_.U")});  // the boundary
    return area;
}

struct Timing {
    double first = 0, mean = 0, area = 0;
};

// The room at column c, row r, picked near its north-east corner, away from door and column.
Timing time_room(int c, int r, bool with_set) {
    double x = c * (kRoomW + kWall) + kRoomW - 10, y = r * (kRoomH + kWall) + kRoomH - 10;
    ads_name set;
    if (with_set && ads_ssget("_X", nullptr, nullptr, nullptr, set) != RTNORM) return {};
    Timing t;
    double s = 0;
    t.area = boundary(x, y, with_set ? &set : nullptr, s);
    t.first = s;
    double total = 0;
    for (int i = 0; i < kRuns; ++i) {
        boundary(x, y, with_set ? &set : nullptr, s);
        total += s;
    }
    t.mean = total / kRuns;
    if (with_set) ads_ssfree(set);
    return t;
}

}  // namespace

int main() {
    const int cols = 45, rows = 45;
    const double room_area = kRoomW * kRoomH - 36 * 36 * kPi / 4;  // less the door's swing
    bool ok = true;
    std::printf("boundary_bench: %d by %d rooms, %d walls of two faces\n", cols, rows, cols * (rows + 1) + rows * (cols + 1));
    for (bool with_set : {false, true}) {
        const char* how = with_set ? "a set of everything" : "no boundary set";
        plan(1, 1);
        Timing alone = time_room(0, 0, with_set);
        double t0 = now();
        plan(cols, rows);
        double made = now() - t0;
        Timing large = time_room(cols / 2, rows / 2, with_set);
        if (!with_set) std::printf("  plan made in %.0f ms\n", made * 1e3);
        std::printf("  %-20s  alone %8.3f ms   in the plan %8.3f ms (first %7.1f ms)   plan/alone %5.2fx\n", how,
                    alone.mean * 1e3, large.mean * 1e3, large.first * 1e3, large.mean / alone.mean);
        for (double a : {alone.area, large.area})
            if (std::abs(a - room_area) > 1e-6 * room_area) {
                std::printf("boundary_bench: the room's boundary has area %.6f, not %.6f\n", a, room_area);
                ok = false;
            }
    }
    std::printf("  goal: the room of the plan within 3 times the room alone (no boundary set)\n");
    return ok ? 0 : 1;
}
