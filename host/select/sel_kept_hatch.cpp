// HATCH and MPOLYGON as the host models them: the boundary paths (polylines with bulges, or
// lines, arcs, elliptical arcs and splines), the elevation and extrusion, the pattern's angle,
// scale, base and offsets and the seed points, rewritten in place by a transform.
#include "host/select/sel_kept_hatch.h"

#include "host/geom/geom_curve_path.h"
#include "host/select/sel_kept_tags.h"

#include <optional>
#include <utility>

namespace planx::select::kept {

namespace {

// Each piece that is not a line gets this many chords in outline_of whatever its sweep, so a full
// circle is drawn in steps of 22.5 degrees.
constexpr int kArcChords = 16;

// How transform_model treats the tags at an Item. Points move with the plane while vectors only
// turn and scale; the edge slots cover three tags and the pattern slots two, because their numbers
// have to be mapped together.
enum class Slot { Point2, Vector2, Length, AngleDeg, Bulge, ArcEdge, EllipseEdge, PatternBase, PatternOffset };

// Positions are indices into the flattened Tags list. A transform changes values but adds and
// removes no tags, so they stay valid throughout.
struct Item {
    Slot slot;
    std::size_t at;  // the first tag (ArcEdge, EllipseEdge: their 50; PatternBase: 43, PatternOffset: 45)
};

struct HatchEdge {
    int type = 0;  // 1 line, 2 arc, 3 ellipse, 4 spline
    std::size_t at = 0;  // its 10 (control points follow for a spline)
    // Fit points are left out: they get Items and so are transformed, but the outline does not
    // draw them.
    std::vector<std::size_t> points;  // a spline's control points
};

struct HatchPath {
    bool polyline = false;
    std::vector<std::pair<std::size_t, std::size_t>> vertices;  // 10 and its 42 (kNone)
    bool closed = false;
    std::vector<HatchEdge> edges;
};

// The result of one parse. The transform walks items and the outline walks paths, so a newly
// supported tag has to be recorded in whichever of them needs it. A missing elevation or normal
// stays kNone and is read as 0 or the Z axis.
struct HatchModel {
    std::size_t elevation = kNone, normal = kNone;
    std::vector<Item> items;
    std::vector<HatchPath> paths;
};

// Reads the tags in one forward pass with the cursor i and gives nullopt as soon as the boundary
// data departs from the expected order. Tags::code returns -999 past the end, so a truncated list
// fails these comparisons instead of being read out of range.
template <class Tag>
std::optional<HatchModel> parse_hatch(const Tags<Tag>& t) {
    HatchModel h;
    // An MPOLYGON is a hatch of its own subclass, with its version first.
    std::size_t i = t.after_marker("AcDbHatch");
    bool mpolygon = i == kNone;
    if (mpolygon) i = t.after_marker("AcDbMPolygon");
    if (i == kNone) return std::nullopt;
    if (mpolygon && t.code(i) == 70) ++i;
    // Records the x tag and steps over both x and y. On failure neither the cursor nor the items
    // change.
    auto take_point2 = [&](int code, Slot slot) {
        if (t.code(i) != code || !t.has_point(i, false)) return false;
        h.items.push_back({slot, i});
        i += 2;
        return true;
    };
    if (t.code(i) == 10 && t.has_point(i, true)) {
        h.elevation = i;
        i += 3;
    }
    if (t.code(i) == 210 && t.has_point(i, true)) {
        h.normal = i;
        i += 3;
    }
    while (i < t.size() && t.code(i) != 91) ++i;
    if (i >= t.size()) return std::nullopt;
    // A count of zero is accepted: the hatch is then modelled but has no outline.
    int paths = t.integer(i++);
    for (int p = 0; p < paths; ++p) {
        if (t.code(i) != 92) return std::nullopt;
        HatchPath path;
        int flags = t.integer(i++);
        if (flags & 2) {
            path.polyline = true;
            // Whether it has bulges (72) and is closed (73), in either order.
            bool bulges = false, has_bulge_flag = false;
            for (int k = 0; k < 2; ++k) {
                if (t.code(i) == 72) {
                    bulges = t.integer(i++) != 0;
                    has_bulge_flag = true;
                } else if (t.code(i) == 73) {
                    path.closed = t.integer(i++) != 0;
                }
            }
            // The bulge flag is required, while a missing 73 leaves the path open.
            if (!has_bulge_flag || t.code(i) != 93) return std::nullopt;
            int n = t.integer(i++);
            for (int k = 0; k < n; ++k) {
                std::size_t at = i;
                if (!take_point2(10, Slot::Point2)) return std::nullopt;
                std::size_t b = kNone;
                // A vertex may lack its 42 even when the path has bulges; it keeps kNone and is
                // drawn with bulge 0.
                if (bulges && t.code(i) == 42) {
                    b = i;
                    h.items.push_back({Slot::Bulge, i++});
                }
                path.vertices.push_back({at, b});
            }
        } else {
            if (t.code(i) != 93) return std::nullopt;
            int n = t.integer(i++);
            for (int k = 0; k < n; ++k) {
                if (t.code(i) != 72) return std::nullopt;
                HatchEdge edge;
                edge.type = t.integer(i++);
                // outline_of relies on fixed offsets from here. A line has its 11 at +2; an arc
                // its radius at +2 and its 50 at +3; an ellipse its axis at +2, its ratio at +4
                // and its 50 at +5.
                edge.at = i;
                switch (edge.type) {
                case 1:
                    if (!take_point2(10, Slot::Point2) || !take_point2(11, Slot::Point2)) return std::nullopt;
                    break;
                case 2:
                case 3:
                    if (!take_point2(10, Slot::Point2)) return std::nullopt;
                    if (edge.type == 3 && !take_point2(11, Slot::Vector2)) return std::nullopt;
                    if (t.code(i) != 40) return std::nullopt;
                    // An ellipse's 40 is the ratio of its axes, which a uniform scale leaves
                    // alone; only an arc's radius is a length.
                    if (edge.type == 2) h.items.push_back({Slot::Length, i});
                    ++i;
                    // The three tags must be adjacent, since read_span and write_span address them
                    // as at, at + 1 and at + 2.
                    if (t.code(i) != 50 || t.code(i + 1) != 51 || t.code(i + 2) != 73) return std::nullopt;
                    h.items.push_back({edge.type == 2 ? Slot::ArcEdge : Slot::EllipseEdge, i});
                    i += 3;
                    break;
                case 4: {
                    for (int code : {94, 73, 74, 95, 96})
                        if (t.code(i++) != code) return std::nullopt;
                    // The first 97 is taken as the spline's count of fit points. A second one ends
                    // the loop and is left for the source count read after the edges.
                    bool fit_count = false;
                    for (;;) {
                        int c = t.code(i);
                        // Knots and weights do not change under a uniform transform, so they are
                        // passed over without an Item.
                        if (c == 40 || c == 42) {
                            ++i;
                        } else if (c == 10) {
                            edge.points.push_back(i);
                            if (!take_point2(10, Slot::Point2)) return std::nullopt;
                        } else if (c == 11) {
                            if (!take_point2(11, Slot::Point2)) return std::nullopt;
                        } else if (c == 12 || c == 13) {
                            if (!take_point2(c, Slot::Vector2)) return std::nullopt;
                        } else if (c == 97 && !fit_count) {
                            fit_count = true;
                            ++i;
                        } else {
                            break;
                        }
                    }
                    break;
                }
                default: return std::nullopt;
                }
                path.edges.push_back(std::move(edge));
            }
        }
        if (t.code(i) == 97) {
            int sources = t.integer(i++);
            for (int k = 0; k < sources && t.code(i) == 330; ++k) ++i;
        }
        h.paths.push_back(std::move(path));
    }
    // The pattern and the seed points.
    while (i < t.size()) {
        // From here on unknown codes are skipped rather than refused; only a seed list shorter
        // than its count makes the parse fail.
        int c = t.code(i);
        if (c == 52 || c == 53) {
            h.items.push_back({Slot::AngleDeg, i++});
        } else if (c == 41 || c == 49) {
            h.items.push_back({Slot::Length, i++});
        } else if (c == 43 && t.code(i + 1) == 44) {
            h.items.push_back({Slot::PatternBase, i});
            i += 2;
        } else if (c == 45 && t.code(i + 1) == 46) {
            h.items.push_back({Slot::PatternOffset, i});
            i += 2;
        } else if (c == 11 && mpolygon && t.has_point(i, false)) {
            h.items.push_back({Slot::Vector2, i});  // the pattern's offset
            i += 2;
        } else if (c == 98) {
            int seeds = t.integer(i++);
            for (int k = 0; k < seeds; ++k)
                if (!take_point2(10, Slot::Point2)) return std::nullopt;
        } else {
            ++i;
        }
    }
    return h;
}

// An arc or ellipse edge's span as a counter-clockwise range (the file keeps a clockwise one as
// the complements of its angles, swapped).
struct Span {
    double start, end;
    bool ccw;
};

// Swapping the complements keeps the range ascending: a clockwise 30 to 90 is read as 270 to 330.
template <class Tag>
Span read_span(const Tags<Tag>& t, std::size_t at) {
    double a = t.real(at), b = t.real(at + 1);
    bool ccw = t.integer(at + 2) != 0;
    return ccw ? Span{a, b, true} : Span{360 - b, 360 - a, false};
}

// The inverse of read_span: 270 to 330 with ccw false is stored as 30 and 90 with flag 0.
void write_span(const Tags<RawTag>& t, std::size_t at, const Span& s) {
    t.set(at, s.ccw ? s.start : 360 - s.end);
    t.set(at + 1, s.ccw ? s.end : 360 - s.start);
    t.v[at + 2]->value = s.ccw ? "1" : "0";
}

// Has to be tested on the angles as read, because norm_deg takes both 0 and 360 to 0 and would
// leave an empty span.
bool full_turn(const Span& s) { return std::fabs(std::fabs(s.end - s.start) - 360) < 1e-9; }

void transform_model(const Tags<RawTag>& t, const HatchModel& h, const Uniform& x) {
    Vec3 normal = h.normal != kNone ? t.point(h.normal, true) : Vec3{0, 0, 1};
    Mapper m(x, normal);
    // Set before the loop, since ocs_point lifts each point to this height before mapping it to
    // the world. With a tilted matrix the height also affects the resulting x and y.
    if (h.elevation != kNone) m.elevation = t.real(h.elevation + 2);
    for (const Item& it : h.items) {
        switch (it.slot) {
        case Slot::Point2: t.set_point(it.at, m.ocs_point(t.point(it.at, false)), false); break;
        case Slot::Vector2: t.set_point(it.at, m.ocs_vector(t.point(it.at, false)), false); break;
        case Slot::Length: t.set(it.at, t.real(it.at) * x.scale); break;
        case Slot::AngleDeg: t.set(it.at, m.ocs_angle_deg(t.real(it.at))); break;
        case Slot::Bulge:
            // The sign of a bulge tells which side the arc lies on, so a mirror turns 1 into -1.
            // Its size depends only on the included angle and survives scaling.
            if (x.mirror) t.set(it.at, -t.real(it.at));
            break;
        case Slot::PatternBase: {
            Vec3 p = m.ocs_point({t.real(it.at), t.real(it.at + 1), 0});
            t.set(it.at, p[0]);
            t.set(it.at + 1, p[1]);
            break;
        }
        case Slot::PatternOffset: {
            Vec3 v = m.ocs_vector({t.real(it.at), t.real(it.at + 1), 0});
            t.set(it.at, v[0]);
            t.set(it.at + 1, v[1]);
            break;
        }
        case Slot::ArcEdge:
        case Slot::EllipseEdge: {
            // An arc's angles turn with the plane; an ellipse's parameters are its own and only a
            // mirror runs them the other way. A mirror also reverses the way the edge is run.
            Span s = read_span(t, it.at);
            bool arc = it.slot == Slot::ArcEdge;
            // Mapped arc angles are each brought into 0 to 360, so the end can fall below the
            // start: 30 to 90 turned by 300 becomes 330 to 30.
            double a = arc ? m.ocs_angle_deg(s.start) : s.start;
            double b = arc ? m.ocs_angle_deg(s.end) : s.end;
            Span out{a, b, s.ccw};
            if (full_turn(s)) {
                out = {a, a + 360, s.ccw != x.mirror};
            } else if (x.mirror) {
                // The ends swap so that the range stays counter-clockwise. Mirroring x to -x takes
                // an arc of 30 to 90 to 150 and 90, kept as 90 to 150 and stored as 210 and 270
                // with flag 0. For an ellipse the same span becomes 270 to 330, so the file's 30
                // and 90 stay and only the flag flips.
                out = arc ? Span{b, a, !s.ccw} : Span{norm_deg(-b), norm_deg(-a), !s.ccw};
            }
            write_span(t, it.at, out);
            break;
        }
        }
    }
    if (h.elevation != kNone) {
        // The new elevation is the height, in the new frame, of the old plane's origin. With a Z
        // normal, elevation 2 becomes 7 after a move up by 5, or 4 after scaling by 2 about the
        // origin. The x and y of this tag are written as 0.
        Vec3 e = geom::geom_from_wcs(m.after, m.world(geom::geom_to_wcs(m.before, {0, 0, m.elevation}, false)), false);
        t.set_point(h.elevation, {0, 0, e[2]}, true);
    }
    if (h.normal != kNone) t.set_point(h.normal, m.after.z, true);
}

// Makes one chain per path, joining its edges in file order, and lifts the flat coordinates to the
// elevation before taking them to the world.
template <class Tag>
std::vector<std::vector<Vec3>> outline_of(const Tags<Tag>& t, const HatchModel& h) {
    Frame f = ocs(h.normal != kNone ? t.point(h.normal, true) : Vec3{0, 0, 1});
    double z = h.elevation != kNone ? t.real(h.elevation + 2) : 0;
    auto flat = [&](std::size_t at) {
        Vec3 p = t.point(at, false);
        return geom::Vec2{p[0], p[1]};
    };
    std::vector<std::vector<Vec3>> out;
    for (const HatchPath& p : h.paths) {
        std::vector<Vec3> chain;
        auto add = [&](const geom::Curve& c) {
            int n = c.kind == geom::CurveKind::Line ? 1 : kArcChords;
            // The first curve adds its start point. Later ones skip k = 0 and continue from the
            // last point of the chain, which avoids doubled points at the joints.
            for (int k = chain.empty() ? 0 : 1; k <= n; ++k) {
                geom::Vec2 q = geom::curve_point(c, static_cast<double>(k) / n);
                chain.push_back(geom::geom_to_wcs(f, {q.x, q.y, z}, false));
            }
        };
        if (p.polyline) {
            std::vector<geom::Vec2> pts;
            std::vector<double> bulges;
            for (const auto& [at, bulge] : p.vertices) {
                pts.push_back(flat(at));
                bulges.push_back(bulge != kNone ? t.real(bulge) : 0);
            }
            for (const geom::Curve& c : geom::curve_path_from_bulges(pts, bulges, p.closed).pieces) add(c);
            if (pts.size() == 1) chain.push_back(geom::geom_to_wcs(f, {pts[0].x, pts[0].y, z}, false));
        } else {
            for (const HatchEdge& e : p.edges) {
                if (e.type == 1) {
                    add(geom::curve_line(flat(e.at), flat(e.at + 2)));
                } else if (e.type == 2) {
                    Span s = read_span(t, e.at + 3);
                    add(geom::curve_arc_ccw(flat(e.at), t.real(e.at + 2), s.start * kDeg, s.end * kDeg));
                } else if (e.type == 3) {
                    Span s = read_span(t, e.at + 5);
                    add(geom::curve_ellipse(flat(e.at), flat(e.at + 2), t.real(e.at + 4), s.start * kDeg, s.end * kDeg));
                } else {
                    // A spline is represented by its control points, so its chain can lie off the
                    // curve itself.
                    for (std::size_t q : e.points) {
                        geom::Vec2 v = flat(q);
                        chain.push_back(geom::geom_to_wcs(f, {v.x, v.y, z}, false));
                    }
                }
            }
        }
        // Paths without points are dropped, so a chain's index need not match its path's.
        if (!chain.empty()) out.push_back(std::move(chain));
    }
    return out;
}

}  // namespace

bool hatch_modelled(const db::Entity& e) {
    Tags<const db::RawTag> t(e);
    return parse_hatch(t).has_value();
}

// Parsing finishes before anything is written, so an entity that does not parse keeps its tags
// unchanged.
void hatch_transform(db::Entity& e, const Uniform& x) {
    Tags<db::RawTag> t(e);
    if (auto h = parse_hatch(t)) transform_model(t, *h, x);
}

std::vector<std::vector<Vec3>> hatch_outline(const db::Entity& e) {
    // Tags still packed are read in place: the outline decodes none of them.
    if (db::Bytes packed = e.packed_kept(); !packed.empty()) {
        // Tags holds pointers into the shared KeptRefs, which last only until the next ask; the
        // outline must be finished before other packed tags are requested.
        Tags<const db::TagRef> in_place(sel_packed_kept_refs(packed).tags);
        if (auto h = parse_hatch(in_place)) return outline_of(in_place, *h);
        return {};
    }
    Tags<const db::RawTag> t(e);
    if (auto h = parse_hatch(t)) return outline_of(t, *h);
    return {};
}

}  // namespace planx::select::kept
