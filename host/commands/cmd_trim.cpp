// TRIM: cutting edges (lines, arcs, circles and 2D polylines; RETURN at once takes every entity
// in view), then objects picked one by one: each loses the part under its pick point between the
// edges it crosses there. A line or an arc cut in its middle becomes two (the first part keeps
// the entity), a circle becomes an ARC, a polyline keeps its first part and the second becomes a
// polyline of its own. An object that crosses no edge is refused with a message and the command
// goes on; Undo takes back the last trim.
#include "host/commands/cmd_curves.h"
#include "host/commands/cmd_edit.h"
#include "host/commands/cmd_polyline.h"
#include "host/commands/cmd_table.h"
#include "host/db/db_copy.h"
#include "host/db/db_entities.h"
#include "host/db/db_kinds.h"
#include "host/select/sel_objects.h"
#include "host/session/host_state.h"

#include <algorithm>
#include <cmath>

namespace planx::host::cmd {

namespace {

bool cuttable(db::Kind k) {
    return k == db::Kind::Line || k == db::Kind::Arc || k == db::Kind::Circle || k == db::Kind::Polyline;
}

// Where the object's path crosses the edges, in its path parameters, in order; ends of shared
// parts count as crossings.
std::vector<double> crossings(const db::Drawing& d, db::ObjId object, const select::EntityCurves& obj,
                              const std::vector<db::ObjId>& edges) {
    std::vector<double> out;
    for (db::ObjId id : edges) {
        if (id == object) continue;
        const db::Entity* e = d.entity(id);
        if (e == nullptr || e->erased || e->dead() || !cuttable(e->row().kind)) continue;
        auto curves = select::sel_entity_curves(d, *e);
        if (!curves) continue;
        auto edge = carried_into(*curves, obj);
        if (!edge) continue;
        geom::CurveMeeting m = geom::curve_path_intersect(obj.path, *edge, kMeetTol);
        for (const auto& p : m.points) out.push_back(p.t);
        for (const auto& o : m.overlaps) {
            out.push_back(o.t0);
            out.push_back(o.t1);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The parts of the path left when the part between the crossings around `at` is taken out, as
// path parameter ranges in order; none when no crossing bounds that part.
std::optional<std::vector<std::pair<double, double>>> kept_parts(const geom::CurvePath& path, std::vector<double> cuts,
                                                                 double at) {
    const double n = static_cast<double>(path.pieces.size());
    const double tol = 1e-9;
    std::vector<double> inner;
    for (double t : cuts) {
        if (path.closed && t >= n - tol) t = 0;                      // its start again
        if (!path.closed && (t <= tol || t >= n - tol)) continue;  // an end is no cut
        inner.push_back(t);
    }
    std::sort(inner.begin(), inner.end());
    inner.erase(std::unique(inner.begin(), inner.end(), [tol](double a, double b) { return b - a <= tol; }), inner.end());
    if (inner.empty()) return std::nullopt;
    std::vector<std::pair<double, double>> out;
    if (!path.closed) {
        auto hi = std::upper_bound(inner.begin(), inner.end(), at);
        double from = hi == inner.begin() ? 0 : *(hi - 1);
        double to = hi == inner.end() ? n : *hi;
        if (from > 0) out.push_back({0, from});
        if (to < n) out.push_back({to, n});
        return out;
    }
    if (inner.size() < 2) return std::nullopt;  // a closed object needs two crossings to lose a part
    auto hi = std::upper_bound(inner.begin(), inner.end(), at);
    // Taken out from the crossing before `at` to the one after it, round the start if need be.
    double before = hi == inner.begin() ? inner.back() : *(hi - 1);
    double after = hi == inner.end() ? inner.front() : *hi;
    out.push_back({after, before > after ? before : before + n});
    return out;
}

// Trims the object picked; false (and a message) when it is left as it was.
bool trim_one(Ctx& c, const Pick& pick, std::vector<db::ObjId>& edges) {
    db::Drawing& d = drawing();
    const db::Entity* e = d.entity(pick.id);
    if (!cuttable(e->row().kind)) {
        c.say("Cannot trim this entity.");
        return false;
    }
    if (!editable(pick.id)) {
        c.say("The entity is on a locked layer.");
        return false;
    }
    if (!pick.at) {
        c.say("The entity must be picked at a point.");
        return false;
    }
    std::optional<Pline2d> pl;
    std::optional<select::EntityCurves> obj;
    if (e->row().kind == db::Kind::Polyline) {
        pl = read_pline(d, *e);
        if (pl) obj = pl->where;
    } else {
        obj = select::sel_entity_curves(d, *e);
    }
    if (!obj) {
        c.say("Cannot trim this entity.");
        return false;
    }
    double at = geom::curve_path_closest(obj->path, plane_point(*obj, *pick.at));
    auto parts = kept_parts(obj->path, crossings(d, pick.id, *obj, edges), at);
    if (!parts) {
        c.say("Entity does not intersect an edge.");
        return false;
    }
    db::ObjId id = pick.id;
    if (pl) {
        for (std::size_t i = 0; i < parts->size(); ++i) {
            db::ObjId target = i == 0 ? id : db::copy_entity(d, id);
            write_vertices(d, target, pline_run(*pl, (*parts)[i].first, (*parts)[i].second));
        }
        if (pl->closed()) db::set_group(d.edit_entity(id)->groups(), {70, static_cast<std::int16_t>(pl->flags & ~1)});
        return true;
    }
    const geom::Curve& k = obj->path.pieces.front();
    if (e->row().kind == db::Kind::Circle) {
        const auto [s0, s1] = parts->front();
        geom::Curve arc = geom::curve_sub(k, s0, s1);
        db::GroupList g{{0, std::string("ARC")}};
        for (const db::Group& x : carried_props(*e)) g.push_back(x);
        for (const db::Group& x : arc_piece_groups(arc, *obj)) g.push_back(x);
        make(c, g);
        db::ObjId made = db::last_entity(d);
        carry_extras(*e, made);
        erase_all({id});
        std::replace(edges.begin(), edges.end(), id, made);
        return true;
    }
    for (std::size_t i = 0; i < parts->size(); ++i) {
        db::ObjId target = i == 0 ? id : db::copy_entity(d, id);
        reshape(target, geom::curve_sub(k, (*parts)[i].first, (*parts)[i].second), *obj);
    }
    return true;
}

}  // namespace

Task cmd_trim(Ctx& c) {
    db::Drawing& d = drawing();
    c.say("Select cutting edges: (Projmode = UCS, Edgemode = No extend)");
    std::vector<db::ObjId> edges;
    co_await select_objects(c, edges);
    if (edges.empty()) edges = select::sel_keep(d, d.entities(), select::Reach::Shown, false, nullptr);
    // Before each trim: where the journal stood and the edges then (a circle trimmed is an arc now).
    std::vector<std::pair<db::Journal::Savepoint, std::vector<db::ObjId>>> before;
    for (;;) {
        Reply r = co_await c.ask("<Select object to trim>/Undo: ", kEname | kPoint | kEmpty, "Undo");
        if (r.kind == Reply::Empty) co_return;
        if (r.is("Undo")) {
            if (before.empty()) c.say("Nothing to undo.");
            else {
                d.journal().roll_back(before.back().first);
                edges = std::move(before.back().second);
                before.pop_back();
            }
            continue;
        }
        std::optional<Pick> pick = pick_of(r);
        if (!pick) {
            c.say("No entity found.");
            continue;
        }
        auto here = std::make_pair(d.journal().savepoint(), edges);
        if (trim_one(c, *pick, edges)) before.push_back(std::move(here));
    }
}

}  // namespace planx::host::cmd
