// PEDIT: a 2D polyline (a LINE or an ARC turned into one first) joined with the lines, arcs and
// open polylines that meet its ends, given one width for all segments, closed or opened, fitted,
// splined or decurved; 3D polylines and polygon meshes take the options that apply to them. Each
// option changes the polyline when it is answered, so that ending the command in any way keeps
// the work; Undo takes back the last option.
//
// A polyline that Join has worked on keeps its name and handle and goes to the end of the
// drawing's order: it is also the last entity, which is where callers that only know ads_entlast
// look for the result.
#include "host/commands/cmd_curves.h"
#include "host/commands/cmd_edit.h"
#include "host/commands/cmd_polyline.h"
#include "host/commands/cmd_table.h"
#include "host/db/db_entities.h"
#include "host/db/db_kinds.h"
#include "host/session/host_state.h"
#include "host/session/sv_frames.h"
#include "host/session/sv_vars.h"

#include <cmath>

namespace planx::host::cmd {

namespace {

enum class Flavour { Plane, Space, Mesh };

Flavour flavour_of(int flags) {
    if (flags & 16) return Flavour::Mesh;
    if (flags & 8) return Flavour::Space;
    return Flavour::Plane;
}

struct Options {
    std::string prompt, keywords;
};

Options options_for(int flags) {
    bool closed = (flags & 1) != 0;
    switch (flavour_of(flags)) {
    case Flavour::Plane:
        return {std::string(closed ? "Open" : "Close") +
                    "/Join/Width/Edit vertex/Fit/Spline/Decurve/Ltype gen/Undo/eXit <X>: ",
                std::string(closed ? "Open" : "Close") + " Join Width Edit Fit Spline Decurve Ltype Undo eXit"};
    case Flavour::Space:
        return {std::string(closed ? "Open" : "Close") + "/Edit vertex/Spline curve/Decurve/Undo/eXit <X>: ",
                std::string(closed ? "Open" : "Close") + " Edit Spline Decurve Undo eXit"};
    case Flavour::Mesh: {
        std::string m = flags & 1 ? "Mopen" : "Mclose", n = flags & 32 ? "Nopen" : "Nclose";
        return {"Edit vertex/Smooth surface/Desmooth/" + m + "/" + n + "/Undo/eXit <X>: ",
                "Edit Smooth Desmooth " + m + " " + n + " Undo eXit"};
    }
    }
    return {};
}

// Sets and clears bits of group 70; with `surface`, group 75 too (0 takes it out).
void set_flags(db::ObjId id, int set, int clear, std::optional<int> surface = std::nullopt) {
    db::GroupList& g = drawing().edit_entity(id)->groups();
    int flags = (db::group_int(g, 70) | set) & ~clear;
    db::set_group(g, {70, static_cast<std::int16_t>(flags)});
    if (!surface) return;
    if (*surface == 0) db::erase_groups(g, 75);
    else db::set_group(g, {75, static_cast<std::int16_t>(*surface)});
}

// One width for every segment: each vertex's start and end, and the polyline's own defaults.
void set_width(db::ObjId id, double w) {
    db::Drawing& d = drawing();
    auto apply = [w](db::GroupList& g) {
        for (int code : {40, 41}) {
            if (w == 0) db::erase_groups(g, code);
            else db::set_group(g, {code, w});
        }
    };
    apply(d.edit_entity(id)->groups());
    std::vector<db::ObjId> subs = d.entity(id)->subs;
    for (db::ObjId s : subs)
        if (const db::Entity* v = d.entity(s); v && !v->erased && v->row().kind == db::Kind::Vertex)
            apply(d.edit_entity(s)->groups());
}

// The plane a LINE turned into a polyline lies in: the UCS's when it lies flat in it, else its
// own entity system's.
select::EntityCurves line_plane(const db::Entity& line, const select::EntityCurves& own) {
    select::EntityCurves ucs;
    geom::geom_ecs_frame(ucs_normal(), ucs.plane);
    ucs.elevation = geom::geom_from_wcs(ucs.plane, db::group_point(line.groups(), 10), false)[2];
    if (auto in = carried_into(own, ucs); in && lies_in(own, ucs)) {
        ucs.path = *in;
        return ucs;
    }
    return own;
}

// A LINE or an ARC as a new polyline of one segment in its plane, with its properties, standing
// in its place: the new polyline is the last entity.
db::ObjId convert(Ctx& c, const db::Entity& e) {
    db::Drawing& d = drawing();
    auto own = select::sel_entity_curves(d, e);
    if (!own) c.fail("The entity does not lie in one plane.");
    select::EntityCurves where = *own;
    if (e.row().kind == db::Kind::Line) where = line_plane(e, *own);
    const geom::Curve& k = where.path.pieces.front();
    double bulge = geom::curve_bulge(k).value_or(0);

    db::GroupList props = carried_props(e);
    db::GroupList h{{0, std::string("POLYLINE")}};
    h.insert(h.end(), props.begin(), props.end());
    h.push_back({66, std::int16_t{1}});
    h.push_back({10, db::Point3{0, 0, where.elevation}});
    h.push_back({70, std::int16_t{0}});
    const geom::Vec3& z = where.plane.z;
    if (std::abs(z[0]) > 1e-12 || std::abs(z[1]) > 1e-12 || z[2] < 0) h.push_back({210, z});
    make(c, h);
    db::GroupList sub_props;
    for (const db::Group& g : props)
        if (g.code != 39) sub_props.push_back(g);
    for (int i = 0; i < 2; ++i) {
        geom::Vec2 p = i == 0 ? geom::curve_start(k) : geom::curve_end(k);
        db::GroupList v{{0, std::string("VERTEX")}};
        v.insert(v.end(), sub_props.begin(), sub_props.end());
        v.push_back({10, db::Point3{p.x, p.y, where.elevation}});
        if (i == 0 && bulge != 0) v.push_back({42, bulge});
        make(c, v);
    }
    db::GroupList s{{0, std::string("SEQEND")}};
    s.insert(s.end(), sub_props.begin(), sub_props.end());
    make(c, s);
    db::ObjId made = db::last_entity(d);
    carry_extras(e, made);
    erase_all({e.id});
    return made;
}

// The vertices of a line, an arc or an open 2D polyline lying in the polyline's plane, as they
// run there; none for anything else.
std::optional<std::vector<PlineVertex>> joinable(const db::Drawing& d, const db::Entity& e, const Pline2d& to) {
    db::Kind kind = e.row().kind;
    if (kind != db::Kind::Line && kind != db::Kind::Arc && kind != db::Kind::Polyline) return std::nullopt;
    std::optional<Pline2d> other;
    std::optional<select::EntityCurves> curves;
    if (kind == db::Kind::Polyline) {
        other = read_pline(d, e);
        if (!other || other->closed()) return std::nullopt;
        curves = other->where;
    } else {
        curves = select::sel_entity_curves(d, e);
    }
    if (!curves || !lies_in(*curves, to.where)) return std::nullopt;
    auto path = carried_into(*curves, to.where);
    std::vector<geom::Vec2> pts;
    std::vector<double> bulges;
    if (!path || !geom::curve_path_to_bulges(*path, pts, bulges)) return std::nullopt;
    std::vector<PlineVertex> run;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        PlineVertex v{pts[i], 0, 0, bulges[i]};
        if (other) {
            v.start = other->verts[i].start;
            v.end = other->verts[i].end;
        }
        run.push_back(v);
    }
    return run;
}

bool meet(geom::Vec2 a, geom::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y) <= kMeetTol; }

// A run that starts at the chain's end goes on from it: the joint takes the run's first segment.
void append(std::vector<PlineVertex>& chain, const std::vector<PlineVertex>& run) {
    PlineVertex& joint = chain.back();
    joint.start = run.front().start;
    joint.end = run.front().end;
    joint.bulge = run.front().bulge;
    chain.insert(chain.end(), run.begin() + 1, run.end());
}

// A run that ends at the chain's start leads into it.
void prepend(std::vector<PlineVertex>& chain, const std::vector<PlineVertex>& run) {
    chain.insert(chain.begin(), run.begin(), run.end() - 1);
}

// Chains what meets the polyline's ends onto it, in any order and either way round, until
// nothing more fits; what was taken is erased. The number of segments added.
std::size_t join(Ctx& c, db::ObjId id, const std::vector<db::ObjId>& picked) {
    db::Drawing& d = drawing();
    std::optional<Pline2d> pl = read_pline(d, *d.entity(id));
    if (!pl) c.fail("The polyline cannot be joined.");
    if (pl->closed()) {
        c.say("Cannot join to a closed polyline.");
        return 0;
    }
    struct Candidate {
        db::ObjId id;
        std::vector<PlineVertex> run;
    };
    std::vector<Candidate> candidates;
    for (db::ObjId o : picked) {
        if (o == id || !editable(o)) continue;
        if (auto run = joinable(d, *d.entity(o), *pl)) candidates.push_back({o, std::move(*run)});
    }
    std::vector<PlineVertex> chain = pl->verts;
    std::vector<db::ObjId> taken;
    std::size_t added = 0;
    for (bool grew = true; grew;) {
        grew = false;
        for (Candidate& k : candidates) {
            if (k.run.empty()) continue;
            const std::vector<PlineVertex>& run = k.run;
            geom::Vec2 head = chain.front().p, tail = chain.back().p;
            if (meet(tail, run.front().p)) append(chain, run);
            else if (meet(tail, run.back().p)) append(chain, reversed(run));
            else if (meet(head, run.back().p)) prepend(chain, run);
            else if (meet(head, run.front().p)) prepend(chain, reversed(run));
            else continue;  // not yet: it may meet an end that comes later
            added += run.size() - 1;
            taken.push_back(k.id);
            k.run.clear();
            grew = true;
        }
    }
    // A chain that comes back to its start is a closed polyline, the meeting vertex given once.
    const bool loop = added > 0 && chain.size() > 2 && meet(chain.front().p, chain.back().p);
    if (loop) chain.pop_back();
    if (added > 0) {
        write_vertices(d, id, chain);
        erase_all(taken);
    }
    if (loop) set_flags(id, 1, 0);
    move_to_end(d, id);
    c.say(std::to_string(added) + " segments added to polyline");
    return added;
}

}  // namespace

Task cmd_pedit(Ctx& c) {
    db::Drawing& d = drawing();
    Reply r = co_await c.ask("Select polyline: ", kEname | kPoint);
    std::optional<Pick> pick = pick_of(r);
    if (!pick) c.fail("No polyline selected.");
    const db::Entity* e = d.entity(pick->id);
    if (!editable(e->id)) c.fail("The entity is on a locked layer.");
    db::ObjId id = e->id;
    db::Kind kind = e->row().kind;
    if (kind == db::Kind::Line || kind == db::Kind::Arc) {
        c.say("Entity selected is not a polyline");
        Reply y = co_await c.ask("Do you want to turn it into one? <Y> ", kEmpty, "Yes No");
        if (y.is("No")) co_return;
        id = convert(c, *e);
    } else if (kind != db::Kind::Polyline) {
        c.fail("Entity selected is not a polyline.");
    } else if (db::group_int(e->groups(), 70) & 64) {
        c.fail("A polyface mesh cannot be edited with PEDIT.");
    }

    // Where the journal stood before each option, for Undo.
    std::vector<db::Journal::Savepoint> before;
    for (;;) {
        int flags = db::group_int(d.entity(id)->groups(), 70);
        Options o = options_for(flags);
        Reply a = co_await c.ask(o.prompt, kEmpty, o.keywords);
        if (a.kind == Reply::Empty || a.is("eXit")) co_return;
        if (a.is("Undo")) {
            if (before.empty()) c.say("Nothing to undo.");
            else {
                d.journal().roll_back(before.back());
                before.pop_back();
            }
            continue;
        }
        before.push_back(d.journal().savepoint());
        if (a.is("Close") || a.is("Mclose")) set_flags(id, 1, 0);
        else if (a.is("Open") || a.is("Mopen")) set_flags(id, 0, 1);
        else if (a.is("Nclose")) set_flags(id, 32, 0);
        else if (a.is("Nopen")) set_flags(id, 0, 32);
        else if (a.is("Fit")) set_flags(id, 2, 4, 0);
        else if (a.is("Spline")) set_flags(id, 4, 2, sv_get_int("splinetype"));
        else if (a.is("Decurve")) set_flags(id, 0, 2 | 4, 0);
        else if (a.is("Smooth")) set_flags(id, 4, 0, sv_get_int("surftype"));
        else if (a.is("Desmooth")) set_flags(id, 0, 4, 0);
        else if (a.is("Ltype")) {
            bool on = (flags & 128) != 0;
            Reply g = co_await c.ask(std::string("Full PLINE linetype ON/OFF <") + (on ? "On" : "Off") + ">: ", kEmpty,
                                     "ON OFF");
            if (g.kind == Reply::Keyword) set_flags(id, g.is("ON") ? 128 : 0, g.is("ON") ? 0 : 128);
        } else if (a.is("Width")) {
            Reply w = co_await c.ask("Enter new width for all segments: ", kNumber);
            if (w.number < 0) c.fail("Value must be positive.");
            set_width(id, w.number);
        } else if (a.is("Join")) {
            std::vector<db::ObjId> picked;
            co_await select_objects(c, picked);
            join(c, id, picked);
        } else if (a.is("Edit")) {
            c.fail("PEDIT Edit vertex is not available here.");
        }
    }
}

}  // namespace planx::host::cmd
