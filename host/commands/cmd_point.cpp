// POINT: a point entity (kept in world coordinates).
#include "host/commands/cmd_table.h"

namespace planx::host::cmd {

Task cmd_point(Ctx& c) {
    Reply p = co_await c.ask("Point: ", kPoint);
    db::GroupList g{{0, std::string("POINT")}};
    for (auto& x : current_props(true, true)) g.push_back(x);
    g.push_back({10, to_wcs(p.pt)});
    make(c, g);
    set_lastpoint(p.pt);
}

}  // namespace planx::host::cmd
