// Window and crossing selection over 100,000 entity boxes: the grid index against a scan of
// every box, for windows from a pick box's size to most of the drawing, printed as a ratio.
//
// Usage: select_bench
#include "host/select/sel_grid.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

using planx::geom::Rect;
using planx::select::SelGrid;

namespace {

// Seconds on a clock that never steps backwards, so only the difference between two calls has
// meaning.
double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A plan of 100,000 entities: short walls, door and text boxes, a few long lines and large
// blocks, over 2,000 by 1,200 units.
std::vector<SelGrid::Item> plan(int count) {
    // The fixed seed gives the same boxes on each run with the same standard library.
    std::mt19937 rng(16);
    std::uniform_real_distribution<double> x(0, 2000), y(0, 1200), small(0, 6), large(0, 300);
    std::vector<SelGrid::Item> items;
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        double x0 = x(rng), y0 = y(rng);
        // One entity in a hundred draws its sides from 0 to 300 instead of 0 to 6, so some boxes
        // reach past the 2,000 by 1,200 area.
        bool big = i % 100 == 0;
        double w = big ? large(rng) : small(rng), h = big ? large(rng) : small(rng);
        // The height is drawn first and then dropped, so the random sequence does not depend on
        // this case. Entity 700 is both big and level: a line up to 300 long with no height.
        if (i % 7 == 0) h = 0;  // a level wall line
        items.emplace_back(static_cast<SelGrid::Id>(i + 1), Rect{x0, y0, x0 + w, y0 + h});
    }
    return items;
}

// Tests every box whatever the window's size, so its cost follows the item count; keep is a
// template parameter so the test can be inlined.
template <class Keep>
std::vector<SelGrid::Id> scan(const std::vector<SelGrid::Item>& items, Keep keep) {
    std::vector<SelGrid::Id> out;
    for (const auto& [id, b] : items)
        if (keep(b)) out.push_back(id);
    return out;
}

}  // namespace

int main() {
    const int count = 100000;
    std::vector<SelGrid::Item> items = plan(count);
    double t0 = now();
    SelGrid grid(items);
    double built = now() - t0;
    std::printf("select_bench: %d boxes, grid built in %.1f ms\n", count, built * 1e3);

    struct Size {
        const char* name;
        double w, h;
        int queries;
    } sizes[] = {{"pick box", 2, 2, 2000}, {"room", 40, 30, 1000}, {"wing", 400, 300, 200}, {"most", 1800, 1000, 20}};
    std::mt19937 rng(61);
    bool agree = true;
    for (bool crossing : {false, true}) {
        for (const auto& s : sizes) {
            // The corner's range shrinks by the window's size to keep the window within the area:
            // "most" starts at 0 to 200 both ways. A size above 2,000 by 1,200 would invert the
            // range.
            std::uniform_real_distribution<double> x(0, 2000 - s.w), y(0, 1200 - s.h);
            std::vector<Rect> windows;
            for (int q = 0; q < s.queries; ++q) {
                double x0 = x(rng), y0 = y(rng);
                windows.push_back({x0, y0, x0 + s.w, y0 + s.h});
            }
            std::size_t found = 0;
            double g0 = now();
            // The windows are made before the clock starts, so only the queries are timed.
            for (const Rect& r : windows) found += (crossing ? grid.meeting(r) : grid.inside(r)).size();
            double g = (now() - g0) / s.queries;
            std::size_t scanned = 0;
            double s0 = now();
            for (const Rect& r : windows) {
                auto ids = scan(items, [&](const Rect& b) {
                    // Edges count as touching. For a window spanning x 10 to 12, a box from 12 to
                    // 15 passes the crossing test in x but not the window test.
                    return crossing ? b.x0 <= r.x1 && b.x1 >= r.x0 && b.y0 <= r.y1 && b.y1 >= r.y0
                                    : b.x0 >= r.x0 && b.x1 <= r.x1 && b.y0 >= r.y0 && b.y1 <= r.y1;
                });
                scanned += ids.size();
            }
            double sc = (now() - s0) / s.queries;
            // Compares the totals over all queries of this size; one mismatch holds to the end and
            // makes the exit code 1.
            agree = agree && found == scanned;
            std::printf("%-8s %-8s  grid %9.4f ms  scan %8.4f ms  scan/grid %7.1fx  (%.0f found a query)\n",
                        crossing ? "crossing" : "window", s.name, g * 1e3, sc * 1e3, sc / g,
                        static_cast<double>(found) / s.queries);
        }
    }
    if (!agree) {
        std::printf("select_bench: the grid and the scan found different boxes\n");
        return 1;
    }
    return 0;
}
