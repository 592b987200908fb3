// -BOUNDARY: closed polylines round points picked inside areas. For each point the region round
// it is found among the curves of the boundary set (by default every entity the user sees in the
// current space; block contents count, through every level of insert), in the plane of the
// current UCS (geom/geom_curve_region.h). When the points are done, each region's outer
// boundary and then the outline of each island inside it become closed 2D polylines with
// bulges on the current layer, in that order, so that the last one made is the last entity.
// A point round which no region closes is refused with a message that waits for RETURN; the
// command then asks for the next point, so it stays active for the caller to cancel.
#include "host/commands/cmd_table.h"
#include "host/geom/geom_curve_loop.h"
#include "host/select/sel_region.h"
#include "host/session/host_state.h"

#include <optional>
#include <string>
#include <vector>

namespace planx::host::cmd {

namespace {

// Elliptical pieces are drawn by arcs within this of them.
constexpr double kArcTol = 1e-6;

struct Found {
    geom::CurveRegion region;
    double level = 0;  // the height of the point in the UCS
};

// The options of the Advanced prompt: the boundary set (none for everything) and the kind of
// boundary object, which can only be a polyline here.
Task advanced(Ctx& c, std::optional<std::vector<db::ObjId>>& set) {
    for (;;) {
        Reply r = co_await c.ask("Boundary set/Object type/<eXit>: ", kEmpty, "Boundary Object eXit");
        if (r.kind == Reply::Empty || r.is("eXit")) co_return;
        if (r.is("Object")) {
            Reply t = co_await c.ask("Region/<Polyline>: ", kEmpty, "Region Polyline");
            if (t.is("Region")) c.fail("Boundary objects of type Region are not available here.");
            continue;
        }
        Reply b = co_await c.ask("New/<Everything>: ", kEmpty, "New Everything");
        if (!b.is("New")) {
            set.reset();
            continue;
        }
        std::vector<db::ObjId> picked;
        co_await select_objects(c, picked);
        if (picked.empty()) {
            c.say("No objects selected: the boundary set is everything.");
            set.reset();
        } else {
            set = std::move(picked);
        }
    }
}

bool in_region(const geom::CurveRegion& r, const db::Point3& p) {
    std::vector<geom::CurvePath> loops{r.outer};
    loops.insert(loops.end(), r.islands.begin(), r.islands.end());
    return geom::curve_point_in_loops(loops, {p[0], p[1]}) == geom::LoopSide::Inside;
}

// A closed 2D polyline along the loop (UCS coordinates at `level`).
void make_loop(Ctx& c, const geom::CurvePath& loop, double level) {
    std::vector<geom::Vec2> pts;
    std::vector<double> bulges;
    if (!geom::curve_path_to_bulges(geom::curve_path_arcs(loop, kArcTol), pts, bulges) || pts.size() < 2)
        c.fail("A boundary could not be drawn as a polyline.");
    db::GroupList h{{0, std::string("POLYLINE")}};
    for (auto& g : current_props(false, true)) h.push_back(g);
    h.push_back({66, std::int16_t{1}});
    h.push_back({10, db::Point3{0, 0, ucs_to_ecs({pts[0].x, pts[0].y, level})[2]}});
    h.push_back({70, std::int16_t{1}});
    make(c, h);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        db::GroupList v{{0, std::string("VERTEX")}};
        for (auto& g : current_props(false, false)) v.push_back(g);
        v.push_back({10, ucs_to_ecs({pts[i].x, pts[i].y, level})});
        if (bulges[i] != 0) v.push_back({42, bulges[i]});
        make(c, v);
    }
    db::GroupList s{{0, std::string("SEQEND")}};
    for (auto& g : current_props(false, false)) s.push_back(g);
    make(c, s);
}

}  // namespace

Task cmd_boundary(Ctx& c) {
    std::optional<std::vector<db::ObjId>> set;
    std::vector<Found> found;
    for (;;) {
        Reply r;
        if (found.empty()) r = co_await c.ask("Advanced options/<Internal point>: ", kPoint | kEmpty, "Advanced");
        else r = co_await c.ask("Select internal point: ", kPoint | kEmpty);
        if (r.is("Advanced")) {
            co_await advanced(c, set);
            continue;
        }
        if (r.kind == Reply::Empty) break;
        set_lastpoint(r.pt);
        bool again = false;
        for (const Found& f : found) again = again || in_region(f.region, r.pt);
        if (again) {
            c.say("The point lies in a boundary already found.");
            continue;
        }
        geom::CurveRegion region = select::sel_region_at(drawing(), r.pt, set ? &*set : nullptr);
        if (region.status != geom::RegionStatus::Found) {
            c.say(region.status == geom::RegionStatus::OnEdge ? "The point lies on a boundary."
                                                              : "No closed boundary was found round the point.");
            co_await c.ask("Press RETURN to continue: ", kEmpty);
            continue;
        }
        found.push_back({std::move(region), r.pt[2]});
    }
    std::size_t made = 0;
    for (const Found& f : found) {
        make_loop(c, f.region.outer, f.level);
        for (const auto& island : f.region.islands) make_loop(c, island, f.level);
        made += 1 + f.region.islands.size();
    }
    if (made > 0) c.say("BOUNDARY created " + std::to_string(made) + (made == 1 ? " polyline." : " polylines."));
}

}  // namespace planx::host::cmd
