// HATCH: a pattern of the host's pattern file (scale, angle), the user-defined "U" (angle,
// spacing, double) or SOLID, over the loops of the selected closed polylines, circles and chains
// of lines and arcs, nested even-odd. The hatch is an anonymous "*X" block of the pattern's lines
// clipped to the loops, inserted on the current layer, colour and linetype with the host's ACAD
// data describing the pattern. The defaults are HPNAME, HPSCALE, HPANG, HPSPACE and HPDOUBLE, and
// the answers become them.
#include "host/commands/cmd_blocks.h"
#include "host/commands/cmd_interp.h"
#include "host/commands/cmd_table.h"
#include "host/commands/cmd_tables.h"
#include "host/files/fil_pat.h"
#include "host/geom/geom_hatch.h"
#include "host/select/sel_curves.h"
#include "host/session/host_state.h"
#include "host/session/in_parse.h"
#include "host/session/sv_vars.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace planx::host::cmd {

namespace {

constexpr double kDegree = std::numbers::pi / 180;
// Loop ends this close are taken as meeting.
constexpr double kJoinTol = 1e-6;

files::PatFile pattern_file(Ctx& c) {
    std::string path = cmd_find_file("acad.pat");
    if (path.empty()) c.fail("\"acad.pat\": Can't find file in search path.");
    auto f = files::pat_read(path);
    if (!f) c.fail("Cannot read the pattern file \"" + path + "\".");
    return std::move(*f);
}

bool is_user(const std::string& name) { return db::same_name(name, "U") || db::same_name(name, "_U"); }

// What the user chose: a pattern of the file, or the user-defined lines.
struct Choice {
    files::Pattern pattern;
    std::string name;  // as the ACAD data keeps it ("_U" for the user-defined)
    bool user = false, solid = false;
    double scale = 1, angle = 0;  // angle in the UCS, radians; a user pattern's scale is its spacing
    bool cross = false;
};

Task list_patterns(Ctx& c, const files::PatFile& file) {
    Reply r = co_await c.ask("Pattern(s) to list <*>: ", kText | kEmpty);
    std::string filter = input::trim(r.text);
    if (filter.empty()) filter = "*";
    for (const auto& p : file.patterns)
        if (name_matches(p.name, filter))
            c.say(p.name + (p.description.empty() ? "" : " - " + p.description));
}

Task ask_pattern(Ctx& c, const files::PatFile& file, Choice& out) {
    for (;;) {
        std::string current = sv_get_str("hpname");
        Reply r = co_await c.ask("Pattern (? or name/U,style) <" + current + ">: ", kText | kEmpty);
        std::string answer = r.kind == Reply::Empty ? current : input::trim(r.text);
        if (answer == "?") {
            co_await list_patterns(c, file);
            continue;
        }
        std::size_t comma = answer.find(',');
        std::string style = comma == std::string::npos ? "" : input::trim(answer.substr(comma + 1));
        std::string name = input::trim(answer.substr(0, comma));
        if (!style.empty() && !db::same_name(style, "N") && !db::same_name(style, "_N"))
            c.fail("Hatch style " + style + " is not available here.");
        if (is_user(name)) {
            out.user = true;
            out.name = "_U";
            sv_set_str("hpname", "U");
            co_return;
        }
        const files::Pattern* p = file.find(name);
        if (p == nullptr && name.size() > 1 && name[0] == '_') p = file.find(name.substr(1));
        if (p == nullptr) c.fail("Unknown pattern name \"" + name + "\".");
        out.pattern = *p;
        out.name = db::upper(p->name);
        out.solid = out.name == "SOLID";
        sv_set_str("hpname", out.name);
        co_return;
    }
}

Task ask_angle(Ctx& c, const char* prompt, double& out) {
    double current = sv_get_real("hpang");
    Reply r = co_await c.ask(std::string(prompt) + " <" + number_text(current / kDegree) + ">: ", kAngle | kEmpty);
    out = r.kind == Reply::Number ? r.number : current;
    sv_set_real("hpang", out);
}

Task ask_positive(Ctx& c, const char* prompt, const char* var, double& out) {
    double current = sv_get_real(var);
    Reply r = co_await c.ask(std::string(prompt) + " <" + number_text(current) + ">: ", kNumber | kEmpty);
    out = r.kind == Reply::Number ? r.number : current;
    if (!(out > 0)) c.fail("Value must be positive and nonzero.");
    sv_set_real(var, out);
}

Task ask_choice(Ctx& c, Choice& ch) {
    files::PatFile file = pattern_file(c);
    co_await ask_pattern(c, file, ch);
    if (ch.user) {
        co_await ask_angle(c, "Angle for crosshatch lines", ch.angle);
        co_await ask_positive(c, "Spacing between lines", "hpspace", ch.scale);
        bool twice = sv_get_int("hpdouble") != 0;
        Reply d = co_await c.ask(std::string("Double hatch area? <") + (twice ? "Y" : "N") + "> ", kEmpty, "Yes No");
        if (d.kind == Reply::Keyword) twice = d.is("Yes");
        sv_set_int("hpdouble", twice ? 1 : 0);
        ch.cross = twice;
        ch.pattern = geom::geom_hatch_user_pattern(ch.scale, twice);
    } else {
        // SOLID takes a scale and an angle too, so that one answer sequence serves every pattern.
        co_await ask_positive(c, "Scale for pattern", "hpscale", ch.scale);
        co_await ask_angle(c, "Angle for pattern", ch.angle);
    }
}

// Points lying this close to the hatch plane count as in it.
constexpr double kPlaneTol = 1e-6;

// An entity's curves carried from its own plane into the hatch plane, and their height above it;
// none when its plane is not parallel to the hatch plane.
struct PlaneCurve {
    geom::CurvePath path;
    double level = 0;
};

std::optional<PlaneCurve> into_plane(const select::EntityCurves& ec, const geom::Frame& plane) {
    double facing = geom::geom_dot(ec.plane.z, plane.z);
    if (std::abs(std::abs(facing) - 1) > 1e-9) return std::nullopt;
    bool mirrored = facing < 0;  // seen from the other side: turns run the other way
    PlaneCurve out;
    bool first = true;
    bool flat = true;
    auto map = [&](geom::Vec2 p) {
        db::Point3 w = geom::geom_to_wcs(ec.plane, {p.x, p.y, ec.elevation}, false);
        db::Point3 q = geom::geom_from_wcs(plane, w, false);
        if (first) out.level = q[2];
        else if (std::abs(q[2] - out.level) > kPlaneTol) flat = false;
        first = false;
        return geom::Vec2{q[0], q[1]};
    };
    auto angle_of = [](geom::Vec2 from, geom::Vec2 to) { return std::atan2(to.y - from.y, to.x - from.x); };
    for (const geom::Curve& c : ec.path.pieces) {
        if (c.kind == geom::CurveKind::Line) {
            out.path.pieces.push_back(geom::curve_line(map(c.a), map(c.b)));
            continue;
        }
        geom::Vec2 centre = map(c.centre);
        double sweep = mirrored ? -c.sweep : c.sweep;
        if (c.kind == geom::CurveKind::Arc) {
            double start = angle_of(centre, map(geom::curve_start(c)));
            out.path.pieces.push_back(geom::curve_arc(centre, c.radius, start, sweep));
            continue;
        }
        // An ellipse keeps its parameters; seen mirrored they run the other way.
        geom::Vec2 tip = map({c.centre.x + c.major.x, c.centre.y + c.major.y});
        geom::Curve k = c;
        k.centre = centre;
        k.major = {tip.x - centre.x, tip.y - centre.y};
        k.start = mirrored ? -c.start : c.start;
        k.sweep = sweep;
        out.path.pieces.push_back(k);
    }
    out.path.closed = ec.path.closed;
    if (!flat || out.path.pieces.empty()) return std::nullopt;
    return out;
}

// The loops of the selected entities in the plane of the UCS (its entity system), and the
// height of that plane. Entities without curves are passed over; open pieces must chain into
// closed loops.
std::vector<geom::CurvePath> boundary_loops(Ctx& c, const std::vector<db::ObjId>& picked, const geom::Frame& plane,
                                            double& level) {
    const db::Drawing& d = drawing();
    std::vector<geom::CurvePath> loops, open;
    bool have_level = false;
    for (db::ObjId id : picked) {
        const db::Entity* e = d.entity(id);
        if (e == nullptr) continue;
        auto curves = select::sel_entity_curves(d, *e);
        if (!curves) continue;
        auto curve = into_plane(*curves, plane);
        if (!curve) c.fail("Boundary entity " + e->type + " is not parallel to the UCS.");
        if (have_level && std::abs(curve->level - level) > kPlaneTol)
            c.fail("The boundary entities do not lie in one plane.");
        level = curve->level;
        have_level = true;
        (curve->path.closed ? loops : open).push_back(std::move(curve->path));
    }
    while (!open.empty()) {
        geom::CurvePath base = std::move(open.front());
        open.erase(open.begin());
        std::vector<std::size_t> used;
        geom::CurvePath chain = geom::curve_join(base, open, kJoinTol, used);
        std::sort(used.rbegin(), used.rend());
        for (std::size_t i : used) open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
        geom::Vec2 a = geom::curve_path_start(chain), b = geom::curve_path_end(chain);
        if (std::hypot(a.x - b.x, a.y - b.y) > kJoinTol) c.fail("The boundary is not closed.");
        chain.closed = true;
        loops.push_back(std::move(chain));
    }
    if (loops.empty()) c.fail("No boundary found among the selected objects.");
    return loops;
}

db::Point3 at(geom::Vec2 p) { return {p.x, p.y, 0}; }

std::vector<db::GroupList> hatch_members(Ctx& c, const Choice& ch, const std::vector<geom::CurvePath>& loops) {
    db::GroupList common{{8, std::string("0")}, {6, std::string("BYBLOCK")}, {62, std::int16_t{0}}};
    std::vector<db::GroupList> out;
    auto status_fail = [&](geom::HatchStatus s) {
        if (s == geom::HatchStatus::TooDense) c.fail("Hatch spacing too dense, or dash size too small.");
        if (s != geom::HatchStatus::Ok) c.fail("The hatch pattern cannot be drawn at this scale and angle.");
    };
    if (ch.solid) {
        geom::HatchFill fill = geom::geom_hatch_solid(loops);
        status_fail(fill.status);
        for (const auto& s : fill.solids) {
            db::GroupList g{{0, std::string("SOLID")}};
            g.insert(g.end(), common.begin(), common.end());
            for (int i = 0; i < 4; ++i) g.push_back({10 + i, at(s.corners[static_cast<std::size_t>(i)])});
            out.push_back(std::move(g));
        }
        return out;
    }
    geom::HatchPlacement place;
    place.scale = ch.user ? 1 : ch.scale;
    place.angle = ucs_angle_to_ecs(ch.angle);
    db::Point3 base = sv_get_point("snapbase");
    db::Point3 origin = ucs_to_ecs({base[0], base[1], 0});
    place.origin = {origin[0], origin[1]};
    geom::HatchLines lines = geom::geom_hatch_lines(ch.pattern, place, loops);
    status_fail(lines.status);
    for (const auto& s : lines.segments) {
        db::GroupList g{{0, std::string("LINE")}};
        g.insert(g.end(), common.begin(), common.end());
        g.push_back({10, at(s.a)});
        g.push_back({11, at(s.b)});
        out.push_back(std::move(g));
    }
    return out;
}

// The host's description of the pattern, as the tools read it back.
db::GroupList hatch_xdata(const Choice& ch) {
    db::GroupList x{{-3, {}}, {1001, std::string("ACAD")}, {1000, std::string("HATCH")}, {1002, std::string("{")},
                    {1070, std::int16_t(ch.user ? 4 : 3)}, {1000, ch.name}, {1040, ch.scale}, {1040, ch.angle}};
    if (ch.user) x.push_back({1070, std::int16_t(ch.cross ? 1 : 0)});
    x.push_back({1002, std::string("}")});
    return x;
}

}  // namespace

Task cmd_hatch(Ctx& c) {
    Choice ch;
    co_await ask_choice(c, ch);
    std::vector<db::ObjId> picked;
    co_await select_objects(c, picked);
    if (picked.empty()) c.fail("No objects selected.");
    geom::Frame plane;
    geom::geom_ecs_frame(ucs_normal(), plane);
    double level = 0;
    auto loops = boundary_loops(c, picked, plane, level);
    auto members = hatch_members(c, ch, loops);
    if (!find_entry("APPID", "ACAD")) add_entry("APPID", "ACAD", {{70, std::int16_t{0}}});
    std::string name = define_block(c, "*X", {0, 0, 0}, 1, members);
    db::GroupList ins{{0, std::string("INSERT")}};
    for (auto& g : current_props(false, true)) ins.push_back(g);
    ins.push_back({2, name});
    ins.push_back({10, db::Point3{0, 0, level}});
    for (auto& g : hatch_xdata(ch)) ins.push_back(g);
    make(c, ins);
}

}  // namespace planx::host::cmd
