// 3DFACE: faces of three or four corners (world coordinates); after the first face each pair of
// further corners makes a face with the last two. An "I" before a corner makes the edge that
// starts there invisible.
#include "host/commands/cmd_table.h"
#include "host/session/in_parse.h"

#include <array>

namespace planx::host::cmd {

namespace {

struct Corner {
    db::Point3 pt;
    bool invisible = false;
};

// A corner answer: a point, optionally after "I" (as "I" alone then the point, or "I0,0").
Task corner(Ctx& c, const std::string& prompt, bool optional, std::optional<Corner>& out) {
    bool invisible = false;
    for (;;) {
        unsigned accept = kPoint | kText | (optional ? kEmpty : 0u);
        Reply r = co_await c.ask(prompt, accept);
        if (r.kind == Reply::Empty) {
            out.reset();
            co_return;
        }
        if (r.kind == Reply::Point) {
            out = Corner{r.pt, invisible};
            co_return;
        }
        std::string t = input::trim(r.text);
        if (t == "I" || t == "i") {
            invisible = true;
            continue;
        }
        c.fail("Invalid point \"" + t + "\".");
    }
}

void make_face(Ctx& c, const std::array<Corner, 4>& k) {
    db::GroupList g{{0, std::string("3DFACE")}};
    for (auto& x : current_props(false, false)) g.push_back(x);
    int flags = 0;
    for (int i = 0; i < 4; ++i) {
        g.emplace_back(10 + i, to_wcs(k[static_cast<std::size_t>(i)].pt));
        if (k[static_cast<std::size_t>(i)].invisible) flags |= 1 << i;
    }
    if (flags) g.emplace_back(70, static_cast<std::int16_t>(flags));
    make(c, g);
}

}  // namespace

Task cmd_3dface(Ctx& c) {
    std::optional<Corner> a, b, p3, p4;
    co_await corner(c, "First point: ", false, a);
    co_await corner(c, "Second point: ", false, b);
    co_await corner(c, "Third point: ", false, p3);
    co_await corner(c, "Fourth point: ", true, p4);
    std::array<Corner, 4> k{*a, *b, *p3, p4 ? *p4 : Corner{p3->pt, p3->invisible}};
    make_face(c, k);
    for (;;) {
        Corner first = k[3], second = k[2];
        co_await corner(c, "Third point: ", true, p3);
        if (!p3) break;
        co_await corner(c, "Fourth point: ", true, p4);
        k = {first, second, *p3, p4 ? *p4 : Corner{p3->pt, p3->invisible}};
        make_face(c, k);
    }
    set_lastpoint(k[2].pt);
}

}  // namespace planx::host::cmd
