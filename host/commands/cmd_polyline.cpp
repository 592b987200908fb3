/*
 * Turns a 2D polyline entity into a list of vertices with a matching path, reshapes that list and
 * stores it back in the same entity. read_pline() builds the path from the very vertices it lists,
 * so that piece i of the path leaves vertex i; pline_run() depends on this to share out widths and
 * bulges. Runs and reversed runs are plain lists, and the drawing stays as it is until
 * write_vertices() puts new vertex entities in place of the old ones. That step also notes a
 * change in the journal, by which undo and redo erase and restore the new vertices.
 */
#include "host/commands/cmd_polyline.h"

#include "host/db/db_entities.h"
#include "host/db/db_erase.h"
#include "host/db/db_kinds.h"
#include "host/db/db_undo.h"

#include <cmath>
#include <memory>

namespace planx::host::cmd {

namespace {

// Vertices an edit made: undoing the edit erases them, so that their names resolve no more, and
// redoing it brings them back.
class MadeVertices final : public db::Change {
public:
    MadeVertices(std::vector<db::ObjId> ids, bool erase) : ids_(std::move(ids)), erase_(erase) {}
    // Does what erase_ says and returns the opposite change, so undo and redo keep handing each
    // other the next step.
    std::unique_ptr<db::Change> revert(db::Drawing& d) override {
        for (db::ObjId id : ids_)
            db::set_erased(d, id, erase_);
        return std::make_unique<MadeVertices>(ids_, !erase_);
    }

private:
    std::vector<db::ObjId> ids_;
    // What the next revert does: true erases the vertices, false brings them back.
    bool erase_;
};

bool live_vertex(const db::Entity* v) {
    return v != nullptr && !v->erased && !v->dead() && v->row().kind == db::Kind::Vertex &&
           (db::group_int(v->groups(), 70) & 16) == 0;  // a spline's frame is no vertex of the curve
}

// Path parameters this near a vertex are the vertex.
double snapped(double s) {
    // Without this a parameter of 2.9999999996 would start a run with a sliver of segment 2 in
    // place of vertex 3.
    double r = std::round(s);
    return std::abs(s - r) <= 1e-9 ? r : s;
}

}  // namespace

std::optional<Pline2d> read_pline(const db::Drawing& d, const db::Entity& e) {
    if (e.row().kind != db::Kind::Polyline) return std::nullopt;
    auto curves = select::sel_entity_curves(d, e);
    if (!curves) return std::nullopt;
    Pline2d pl;
    pl.flags = db::group_int(e.groups(), 70);
    // The polyline's own widths serve the vertices that carry no group 40 or 41.
    double w0 = db::group_real(e.groups(), 40), w1 = db::group_real(e.groups(), 41);
    std::vector<geom::Vec2> pts;
    std::vector<double> bulges;
    for (db::ObjId s : e.subs) {
        const db::Entity* v = d.entity(s);
        if (!live_vertex(v)) continue;
        const db::Point3 p = db::group_point(v->groups(), 10);
        PlineVertex x{{p[0], p[1]}, db::group_real(v->groups(), 40, w0), db::group_real(v->groups(), 41, w1),
                      db::group_real(v->groups(), 42)};
        pts.push_back(x.p);
        bulges.push_back(x.bulge);
        pl.verts.push_back(x);
    }
    if (pl.verts.size() < 2) return std::nullopt;
    pl.where = *curves;
    // Rebuilt from the vertices kept above, so that pieces and vertices share their indices.
    pl.where.path = geom::curve_path_from_bulges(pts, bulges, pl.closed());
    return pl;
}

// The whole part of a parameter picks the piece, the fraction the place on it. On a closed
// polyline of 4 pieces, 3.5 to 5 gives the second half of piece 3, then piece 0 by the modulo, and
// then the end vertex. s0 must not be negative; s0 >= s1 gives an empty run.
std::vector<PlineVertex> pline_run(const Pline2d& pl, double s0, double s1) {
    const auto& pieces = pl.where.path.pieces;
    const std::size_t n = pieces.size();
    std::vector<PlineVertex> run;
    if (n == 0) return run;
    s0 = snapped(s0);
    s1 = snapped(s1);
    double s = s0;
    PlineVertex last;
    while (s < s1) {
        double base = std::floor(s);
        std::size_t i = static_cast<std::size_t>(base) % n;
        double e = std::min(s1, base + 1);
        double f0 = s - base, f1 = e - base;
        const geom::Curve& k = pieces[i];
        const PlineVertex& v = pl.verts[i];
        PlineVertex out;
        out.p = geom::curve_point(k, f0);
        // Width changes evenly along the segment: from 0 to 2, a cut from 0.25 to 0.75 runs from
        // 0.5 to 1.5.
        out.start = v.start + (v.end - v.start) * f0;
        out.end = v.start + (v.end - v.start) * f1;
        geom::Curve part = f0 <= 0 && f1 >= 1 ? k : geom::curve_sub(k, f0, f1);
        out.bulge = geom::curve_bulge(part).value_or(0);
        run.push_back(out);
        // Overwritten on each pass, so after the loop it holds the end of the run, with no segment
        // leaving it.
        last = {geom::curve_point(k, f1), out.end, out.end, 0};
        s = e;
    }
    if (run.empty()) return run;
    // Ending at the end of an open polyline: its last vertex as it was.
    if (!pl.closed() && s1 == static_cast<double>(n)) last = pl.verts.back();
    run.push_back(last);
    return run;
}

// Segment data sits on the vertex a segment leaves, so turning round moves it to the other end:
// for A, B, C the data of A-B goes from A to B. Start and end widths swap, and the bulge changes
// sign because the arc is now travelled the other way.
std::vector<PlineVertex> reversed(const std::vector<PlineVertex>& run) {
    std::vector<PlineVertex> out;
    const std::size_t n = run.size();
    for (std::size_t k = 0; k < n; ++k) {
        PlineVertex v;
        v.p = run[n - 1 - k].p;
        if (k + 1 < n) {
            const PlineVertex& seg = run[n - 2 - k];  // the segment that now leaves v
            v.start = seg.end;
            v.end = seg.start;
            v.bulge = -seg.bulge;
        } else {
            v.start = v.end = run.front().start;
        }
        out.push_back(v);
    }
    return out;
}

void write_vertices(db::Drawing& d, db::ObjId id, const std::vector<PlineVertex>& verts) {
    const db::Entity* pl = d.entity(id);
    if (pl == nullptr) return;
    const double elevation = db::group_point(pl->groups(), 10)[2];
    db::GroupList common;
    db::ObjId seqend = 0;
    std::vector<db::ObjId> old;
    for (db::ObjId s : pl->subs) {
        const db::Entity* v = d.entity(s);
        if (v == nullptr) continue;
        if (v->row().kind == db::Kind::Seqend) {
            seqend = s;
            continue;
        }
        // The first old vertex gives the layer, linetype, colour and similar properties for all
        // the new ones; its other groups are not carried over.
        if (old.empty())
            for (const db::Group& g : v->groups())
                if (g.code == 8 || g.code == 6 || g.code == 62 || g.code == 48 || g.code == 60 || g.code == 67)
                    common.push_back(g);
        old.push_back(s);
    }
    // With no old vertex to copy from, the polyline's layer is used, or "0" if it has none.
    if (common.empty()) common.push_back({8, db::group_str(pl->groups(), 8, "0")});
    const db::ObjId block = pl->block;
    std::vector<db::ObjId> made;
    for (const PlineVertex& v : verts) {
        auto e = std::make_unique<db::Entity>();
        e->type = "VERTEX";
        e->groups() = common;
        e->groups().push_back({10, db::Point3{v.p.x, v.p.y, elevation}});
        if (v.start != 0) e->groups().push_back({40, v.start});
        if (v.end != 0) e->groups().push_back({41, v.end});
        if (v.bulge != 0) e->groups().push_back({42, v.bulge});
        e->owner = id;
        e->block = block;
        made.push_back(d.add(std::move(e)));
    }
    d.journal().note(std::make_unique<MadeVertices>(made, true));
    std::vector<db::ObjId> subs = made;
    // The old SEQEND is kept and must follow the new vertices, as it ends the sequence.
    if (seqend != 0) subs.push_back(seqend);
    d.edit_entity(id)->subs = std::move(subs);
    // Erased after the polyline has let go of them, so it does not list erased vertices in
    // between.
    for (db::ObjId o : old)
        if (d.entity(o) != nullptr) db::set_erased(d, o, true);
}

void move_to_end(db::Drawing& d, db::ObjId id) {
    // Already last: nothing is moved.
    if (db::last_entity(d) == id) return;
    d.unplace(id);
    d.place(id);
}

}  // namespace planx::host::cmd
