/*
 * Gives rotated and aligned dimensions a drawn block before the dimension itself is made. The
 * origins and the line point are taken into the dimension's entity system, laid out as pieces with
 * the current dimension variables, and the pieces become members of an anonymous block. The block
 * must come first, because its name is known once it is defined and then goes into the dimension's
 * group 2.
 */
#include "host/ads/ads_dim.h"

#include "host/ads/ads_entity.h"

#include "host/db/db_drawing.h"
#include "host/db/db_entmake.h"
#include "host/geom/geom_vec.h"
#include "host/session/host_state.h"
#include "host/session/sv_vars.h"

#include <algorithm>
#include <cmath>

namespace planx::host::ads {

using namespace planx::db;

namespace {

// The members of a "*D" block, in its coordinates (the dimension's entity system).
std::vector<GroupList> block_members(const geom::DimDrawing& dd, double z) {
    auto at = [z](geom::Vec2 p) { return Point3{p.x, p.y, z}; };
    // Layer 0 and colour 0 (BYBLOCK) let the pieces follow the layer and colour of the dimension.
    const GroupList common{{8, std::string("0")}, {62, std::int16_t{0}}};
    const std::string style = sv_get_str("dimtxsty").empty() ? "STANDARD" : sv_get_str("dimtxsty");
    std::vector<GroupList> out;
    for (const auto& piece : dd.pieces) {
        GroupList g;
        if (auto* l = std::get_if<geom::DimLine>(&piece)) {
            g = {{0, std::string("LINE")}};
            g.insert(g.end(), common.begin(), common.end());
            g.push_back({10, at(l->a)});
            g.push_back({11, at(l->b)});
        } else if (auto* s = std::get_if<geom::DimSolid>(&piece)) {
            g = {{0, std::string("SOLID")}};
            g.insert(g.end(), common.begin(), common.end());
            for (int i = 0; i < 4; ++i) g.push_back({10 + i, at(s->corners[static_cast<std::size_t>(i)])});
        } else if (auto* t = std::get_if<geom::DimText>(&piece)) {
            g = {{0, std::string("TEXT")}};
            g.insert(g.end(), common.begin(), common.end());
            g.push_back({10, at(t->at)});
            g.push_back({40, t->height});
            g.push_back({1, t->text});
            g.push_back({50, t->rotation});
            g.push_back({7, style});
            // With a justification other than left, text is placed by group 11, so the middle
            // point is given there as well as in 10.
            g.push_back({72, std::int16_t{4}});  // Middle
            g.push_back({11, at(t->at)});
        } else if (auto* p = std::get_if<geom::DimPoint>(&piece)) {
            // Definition points go on DEFPOINTS, a layer that is not plotted.
            g = {{0, std::string("POINT")}, {8, std::string("DEFPOINTS")}, {10, at(p->p)}};
        }
        out.push_back(std::move(g));
    }
    return out;
}

}  // namespace

// Takes a snapshot: a block drawn from it keeps its look when the variables change later.
geom::DimVars dim_vars_current() {
    geom::DimVars v;
    v.dimexo = sv_get_real("dimexo");
    v.dimexe = sv_get_real("dimexe");
    v.dimse1 = sv_get_int("dimse1") != 0;
    v.dimse2 = sv_get_int("dimse2") != 0;
    v.dimasz = sv_get_real("dimasz");
    v.dimtsz = sv_get_real("dimtsz");
    v.lunits = sv_get_int("lunits");
    v.luprec = sv_get_int("luprec");
    v.dimzin = sv_get_int("dimzin");
    v.dimlfac = sv_get_real("dimlfac");
    v.dimrnd = sv_get_real("dimrnd");
    v.dimpost = sv_get_str("dimpost");
    v.dimtxt = sv_get_real("dimtxt");
    v.dimscale = sv_get_real("dimscale");
    v.dimtad = sv_get_int("dimtad") != 0;
    v.dimtih = sv_get_int("dimtih") != 0;
    v.dimgap = sv_get_real("dimgap");
    return v;
}

Outcome make_dimension(const GroupList& list, bool drawn_points) {
    Drawing& d = drawing();
    int flags = group_int(list, 70);
    // The low three bits hold the type and the higher ones are flags: 33 is 32 + 1, an aligned
    // dimension.
    int type = flags & 7;
    std::string block = group_str(list, 2);
    // A block name that is not defined in the drawing counts as none, and the dimension gets a new
    // block in its place.
    if ((type != 0 && type != 1) || (!block.empty() && d.find_entry("BLOCK", block) != nullptr))
        return db::make_entity(d, list);
    geom::Frame f;
    if (!geom::geom_ecs_frame(group_point(list, 210, {0, 0, 1}), f)) return refused(err::kBadNormal);
    Point3 o1 = geom::geom_from_wcs(f, group_point(list, 13), false);
    Point3 o2 = geom::geom_from_wcs(f, group_point(list, 14), false);
    Point3 at = geom::geom_from_wcs(f, group_point(list, 10), false);
    // An aligned dimension runs along its origins: from (0, 0) to (3, 3) the angle is atan2(3, 3),
    // about 0.785 radians. A rotated one brings its own angle in group 50.
    double angle = type == 0 ? group_real(list, 50) : std::atan2(o2[1] - o1[1], o2[0] - o1[0]);
    geom::DimDrawing dd;
    if (!geom::geom_dim_rotated({o1[0], o1[1]}, {o2[0], o2[1]}, {at[0], at[1]}, angle, group_str(list, 1),
                                dim_vars_current(), dd))
        return refused(err::kBadArgument);
    // The whole block lies flat at the first origin's height; the second origin's height is not
    // used.
    double z = o1[2];
    std::string name;
    const GroupList header{{0, std::string("BLOCK")}, {2, std::string("*D")}, {70, std::int16_t{1}},
                           {10, Point3{0, 0, 0}}};
    // define_block leaves the reason of a refusal in errno, which is passed on as this call's own.
    if (define_block(header, block_members(dd, z), name) != RTNORM) return refused(get_errno());
    GroupList made = list;
    // Groups set before the extended data, which follows -3.
    auto put = [&made](Group g) {
        // The search for the same code stops at -3, so a group is replaced or inserted ahead of
        // the extended data and the data stays last. In a list without -3 the new group goes at
        // the end.
        auto xdata = std::find_if(made.begin(), made.end(), [](const Group& x) { return x.code == -3; });
        auto same = std::find_if(made.begin(), xdata, [&g](const Group& x) { return x.code == g.code; });
        if (same != xdata)
            *same = std::move(g);
        else
            made.insert(xdata, std::move(g));
    };
    put({2, name});
    if (drawn_points) {
        // Group 10 is stored in world coordinates and so is turned back, while 11 stays in the
        // entity system.
        put({10, geom::geom_to_wcs(f, {dd.def_point.x, dd.def_point.y, z}, false)});
        put({11, Point3{dd.text_mid.x, dd.text_mid.y, z}});
        // Setting the bit keeps the type: 1 becomes 33, whose low three bits are still 1.
        put({70, std::int16_t(flags | 32)});  // the block belongs to this dimension alone
    }
    return db::make_entity(d, made);
}

}  // namespace planx::host::ads
