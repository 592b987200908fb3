// EXPLODE: a block insert into its members (placed as the insert places them, attributes
// dropped), a dimension into its block's members, a 2D polyline into lines and arcs, a 3D
// polyline into lines.
#include "host/commands/cmd_blocks.h"
#include "host/commands/cmd_edit.h"
#include "host/commands/cmd_table.h"
#include "host/db/db_copy.h"
#include "host/db/db_entities.h"
#include "host/db/db_kept.h"
#include "host/db/db_kinds.h"
#include "host/db/db_records.h"
#include "host/select/sel_shape.h"
#include "host/session/host_state.h"

#include <cmath>
#include <numbers>

namespace planx::host::cmd {

namespace {

db::GroupList common_of(const db::GroupList& g) {
    db::GroupList out;
    // Groups the source lacks are left out, not filled with a default.
    for (int code : {67, 8, 6, 62, 48, 60, 39})
        if (const db::Group* x = db::find_group(g, code)) out.push_back(*x);
    return out;
}

// The piece made last takes what the polyline kept of its common part as read: lineweight, true
// colour, transparency, material, plot style.
void keep_common_of(const db::Entity& pl) {
    db::Drawing& d = drawing();
    db::Kept common;
    for (const auto& k : pl.kept())
        if (k.subclass == "AcDbEntity") common.push_back(k);
    if (common.empty()) return;
    // The piece is found as the drawing's last entity, so this must run straight after the make()
    // that created it, before anything else is added.
    if (db::Entity* piece = d.edit_entity(db::last_entity(d))) {
        auto& kept = piece->kept();
        // Tags of the same subclass already on the piece go first, or it would hold that part
        // twice.
        std::erase_if(kept, [](const db::KeptTags& k) { return k.subclass == "AcDbEntity"; });
        kept.insert(kept.end(), common.begin(), common.end());
    }
}

void explode_polyline(Ctx& c, const db::Entity& pl) {
    db::Drawing& d = drawing();
    std::vector<const db::Entity*> verts;
    for (db::ObjId s : pl.subs)
        if (const db::Entity* v = d.entity(s); v && v->row().kind == db::Kind::Vertex) verts.push_back(v);
    int flags = db::group_int(pl.groups(), 70);
    // Refused before the first piece is made, so the drawing is still unchanged.
    if (flags & (16 | 64)) c.fail("Meshes cannot be exploded here.");
    bool is3d = (flags & 8) != 0, closed = (flags & 1) != 0;
    geom::Frame f;
    geom::geom_ecs_frame(db::group_point(pl.groups(), 210, {0, 0, 1}), f);
    db::GroupList props = common_of(pl.groups());
    std::size_t n = verts.size();
    // n vertices give n - 1 pieces, or n when closed: the modulo below joins the last vertex to
    // the first. A single vertex gives none.
    for (std::size_t i = 0; i + 1 < n || (closed && i < n && n > 1); ++i) {
        const db::Entity* a = verts[i];
        const db::Entity* b = verts[(i + 1) % n];
        db::Point3 p1 = db::group_point(a->groups(), 10), p2 = db::group_point(b->groups(), 10);
        // The bulge belongs to the piece that starts at this vertex; a 3D polyline has straight
        // pieces only.
        double bulge = is3d ? 0 : db::group_real(a->groups(), 42);
        if (bulge == 0) {
            db::GroupList l{{0, std::string("LINE")}};
            l.insert(l.end(), props.begin(), props.end());
            // LINE ends are stored in world coordinates, while 2D vertices are in the polyline's
            // own plane; 3D vertices are in world coordinates already.
            l.push_back({10, is3d ? p1 : geom::geom_to_wcs(f, p1, false)});
            l.push_back({11, is3d ? p2 : geom::geom_to_wcs(f, p2, false)});
            // The plane's normal still matters to a line, as the direction of the thickness it may
            // have taken over.
            if (!is3d) l.push_back({210, f.z});
            make(c, l);
            keep_common_of(pl);
            continue;
        }
        double vx = p2[0] - p1[0], vy = p2[1] - p1[1];
        // k is the centre's distance from the chord's midpoint as a part of the chord length, to
        // the left of the direction of travel when positive. A quarter circle has a bulge of about
        // 0.414 and k of 0.5.
        double k = (1 - bulge * bulge) / (4 * bulge);
        db::Point3 center{(p1[0] + p2[0]) / 2 - k * vy, (p1[1] + p2[1]) / 2 + k * vx, p1[2]};
        double r = std::hypot(p1[0] - center[0], p1[1] - center[1]);
        auto ang = [&](const db::Point3& p) {
            double t = std::atan2(p[1] - center[1], p[0] - center[0]);
            return t < 0 ? t + 2 * std::numbers::pi : t;
        };
        double s = ang(p1), e = ang(p2);
        db::GroupList arc{{0, std::string("ARC")}};
        arc.insert(arc.end(), props.begin(), props.end());
        arc.push_back({10, center});
        arc.push_back({40, r});
        // An ARC always runs counter-clockwise, so a negative bulge swaps the ends. From (0,0) to
        // (2,0) with bulge -1 the centre is (1,0), s is 180 degrees and e is 0; the arc is written
        // from 0 to 180, the upper half.
        arc.push_back({50, bulge > 0 ? s : e});
        arc.push_back({51, bulge > 0 ? e : s});
        arc.push_back({210, f.z});
        make(c, arc);
        keep_common_of(pl);
    }
}

// Copies of the members of a block, placed by `m`, in the space of the entity exploded.
void place_members(Ctx& c, const db::Entity& e, const db::TableEntry& b, const select::Mat4& m) {
    db::Drawing& d = drawing();
    std::vector<db::ObjId> members;
    for (db::ObjId id : b.block->members())
        if (const db::Entity* me = d.entity(id); me && !me->erased && !me->dead()) members.push_back(id);
    // Checked over all members before any is copied, so one unsuitable member stops the command
    // with nothing placed.
    check_carried(c, members);
    bool paper = db::entity_in_paper_space(e);
    for (db::ObjId copy : db::copy_entities(d, members)) {
        if (copy == 0) continue;
        if (paper) {
            // The copies must join the exploded entity in paper space. A foreign entity carries
            // the mark among its kept tags, as text; others carry it as an ordinary integer group.
            db::Entity* ce = d.edit_entity(copy);
            if (ce->foreign) db::set_kept_common(*ce, 67, "1");
            else db::set_group(ce->groups(), {67, std::int16_t{1}});
        }
        select::sel_xform_entity(d, copy, m);
    }
}

// The members of the insert's block, placed as the insert places them.
void explode_insert(Ctx& c, const db::Entity& e) {
    db::Drawing& d = drawing();
    // Missing counts read as 1, so an ordinary insert passes; a grid of 3 columns or 2 rows is
    // refused.
    if (db::group_int(e.groups(), 70, 1) > 1 || db::group_int(e.groups(), 71, 1) > 1) c.fail("Cannot explode an MINSERT.");
    const db::TableEntry* b = d.find_entry("BLOCK", db::group_str(e.groups(), 2));
    if (!b || !b->block) c.fail("The block of the insert does not exist.");
    // The block's base point goes into the matrix, since that is the point the insert puts at its
    // insertion point.
    select::Mat4 m = select::sel_insert_matrix(e.groups(), db::group_point(b->groups(), 10));
    double scale, det;
    // Unequal scales would turn a member circle into an ellipse, which a CIRCLE cannot hold.
    if (!select::sel_uniform(m, scale, det)) c.fail("Cannot explode a block inserted with unequal scales.");
    place_members(c, e, *b, m);
}

// The lines, arrows and text of the dimension's own block, where the dimension draws them.
void explode_dimension(Ctx& c, const db::Entity& e) {
    const db::TableEntry* b = drawing().find_entry("BLOCK", db::group_str(e.groups(), 2));
    if (!b || !b->block) c.fail("The dimension has no block to explode.");
    // The members are taken as drawn in the dimension's own coordinate system, so its frame alone
    // places them.
    place_members(c, e, *b, select::Mat4::from_frame(select::sel_ecs(e.groups())));
}

}  // namespace

Task cmd_explode(Ctx& c) {
    Reply r = co_await c.ask("Select block reference, polyline, dimension, or mesh: ", kEname);
    db::Drawing& d = drawing();
    auto* e = db::as_entity(db::resolve(d, r.name));
    // Sub-entities such as a vertex or an attribute have an owner and cannot be exploded on their
    // own.
    if (!e || e->erased || e->owner != 0) c.fail("The selected entity does not exist.");
    if (!editable(e->id)) c.fail("The entity is on a locked layer.");
    // Each kind is listed and there is no default, so a compiler can warn when a new kind is not
    // handled here.
    switch (e->row().kind) {
    case db::Kind::Insert: explode_insert(c, *e); break;
    case db::Kind::Polyline: explode_polyline(c, *e); break;
    case db::Kind::Dimension: explode_dimension(c, *e); break;
    case db::Kind::Line:
    case db::Kind::Point:
    case db::Kind::Circle:
    case db::Kind::Arc:
    case db::Kind::Text:
    case db::Kind::Shape:
    case db::Kind::Attdef:
    case db::Kind::Attrib:
    case db::Kind::Vertex:
    case db::Kind::Seqend:
    case db::Kind::Solid:
    case db::Kind::Trace:
    case db::Kind::Face:
    case db::Kind::Viewport:
    case db::Kind::Ellipse:
    case db::Kind::Mtext:
    case db::Kind::Ray:
    case db::Kind::Xline:
    case db::Kind::Spline:
    case db::Kind::Leader:
    case db::Kind::Mline:
    case db::Kind::Tolerance:
    case db::Kind::Acis:
    case db::Kind::Hatch:
    case db::Kind::Image:
    case db::Kind::Mesh:
    case db::Kind::Mleader:
    case db::Kind::Underlay:
    case db::Kind::Helix:
    case db::Kind::Other: c.fail("Not a block reference, polyline, dimension, or mesh.");
    }
    // The original goes last: the pieces are built from its groups and sub-entities, and a refusal
    // above leaves it in place.
    erase_all({e->id});
}

}  // namespace planx::host::cmd
