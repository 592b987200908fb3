// LINE: segments from point to point. A number is a distance along the last segment's
// direction (the X axis for the first: there is no cursor to show the way); RETURN at the first
// prompt continues from the end of the last line or arc.
#include "host/commands/cmd_table.h"
#include "host/db/db_entities.h"
#include "host/session/host_state.h"

#include <cmath>

namespace planx::host::cmd {

Task cmd_line(Ctx& c) {
    Reply r = co_await c.ask("From point: ", kPoint | kEmpty);
    db::Point3 first;
    double dir = 0;
    if (r.kind == Reply::Empty) {
        if (!continuation().valid) c.fail("No line or arc to continue.");
        first = continuation().end;
        dir = continuation().angle;
    } else {
        first = r.pt;
    }
    set_lastpoint(first);
    db::Point3 last = first;
    std::vector<db::Point3> points{first};
    std::vector<db::ObjId> made;
    for (;;) {
        std::string kws = made.size() >= 2 ? std::string("Close Undo") : std::string("Undo");
        Reply t = co_await c.ask("To point: ", kPoint | kEmpty | kNumber, kws);
        if (t.kind == Reply::Empty) break;
        if (t.is("Undo")) {
            if (made.empty()) {
                c.say("All segments already undone.");
                continue;
            }
            ads_name n = {static_cast<std::int64_t>(made.back()), drawing().tag};
            ads_entdel(n);
            made.pop_back();
            points.pop_back();
            last = points.back();
            set_lastpoint(last);
            continue;
        }
        db::Point3 to;
        if (t.is("Close")) to = first;
        else if (t.kind == Reply::Number) to = {last[0] + t.number * std::cos(dir), last[1] + t.number * std::sin(dir), last[2]};
        else to = t.pt;
        db::GroupList g{{0, std::string("LINE")}};
        for (auto& x : current_props(true, true)) g.push_back(x);
        g.push_back({10, to_wcs(last)});
        g.push_back({11, to_wcs(to)});
        make(c, g);
        made.push_back(db::last_entity(drawing()));
        if (to[0] != last[0] || to[1] != last[1]) dir = std::atan2(to[1] - last[1], to[0] - last[0]);
        last = to;
        points.push_back(to);
        set_lastpoint(last);
        continuation() = {true, last, dir};
        if (t.is("Close")) break;
    }
}

}  // namespace planx::host::cmd
