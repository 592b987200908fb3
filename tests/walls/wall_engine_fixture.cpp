/*
 * Builds wall styles and baselines in a live drawing, runs the wall update on them and reads the
 * result back as plain values that a test can compare. Handles of the baselines drawn collect in
 * one shared list, which the regenerating and clearing steps work through. Nearly all reading
 * starts from the handles stored in a baseline's own extended data, so a wall has to be
 * regenerated before there is anything to read. The free functions then turn the entities found
 * into hulls, areas, closed outlines, mesh figures or sorted text. A separate scope object opens a
 * wall session, for tests that look at the engine's own lines instead of the drawing.
 */
#include "walls/wall_engine_fixture.h"

#include "core/context.h"
#include "core/owned.h"
#include "core/rbuf.h"
#include "drawing/al_props.h"
#include "drawing/calc.h"
#include "drawing/layer.h"
#include "drawing/props.h"
#include "drawing/style_ops.h"
#include "drawing/xtag.h"
#include "opening_model/wall_tags.h"
#include "wall_engine/wall_generated.h"
#include "wall_engine/wall_session.h"
#include "wall_engine/wall_styles.h"
#include "wall_engine/wall_update.h"
#include "walls/wall_style_ops.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace walls_test {

void WallEngineTest::SetUp() {
    WallsTest::SetUp();
    calc_init();  // as the program's set-up does: pouches find their scale with it
    // The shipped file is copied into the defaults folder this test uses, so a test may change or
    // replace its copy without touching the shipped one.
    write_file(defaults_dir() / "wall_lay.dfl", read_file(shipped("defaults/wall_lay.dfl")));
    planx::settings().verbose = 0;
    planx::settings().wallauto = 1;
}

void WallEngineTest::TearDown() { WallsTest::TearDown(); }

// Takes a style from specs to the drawing: the working record is emptied and reset, filled with
// one component and one property node per spec, completed, encoded to extended data and saved. The
// record's style list is emptied again at the end, so later code has to load the style from the
// drawing.
void WallEngineTest::style(const char* name, const std::vector<comp_spec>& comps) {
    rec.styles.clear();
    style_mesh_refs_clear();
    style_load(rec);
    wall_style_reset(rec);
    for (const comp_spec& c : comps) {
        nlist_insert(slot_of(rec.components),
                     wall_component_new(c.name, c.from_top ? "1" : "0", c.follows, c.priority, c.height, c.offset,
                                        c.thickness, c.elevation),
                     NLIST_STR1_UP);
        nlist* p = wall_props_node_new(c.name);
        nlist_set_str(&p->STR3, c.layer);
        // Properties kept as given, not fixed to the layer's.
        if (c.ltype || c.material) p->INT1 = PROPS_MODE_KEEP;
        if (c.ltype) nlist_set_str(&p->STR4, c.ltype);
        if (c.material) nlist_set_str(&p->STR5, c.material);
        nlist_insert(slot_of(rec.props), p, NLIST_STR1_UP);
    }
    // Pouches need a second pass over the specs: their nodes are looked up by component name in
    // the record, and the loop above makes none itself.
    wall_style_complete(rec);
    for (const comp_spec& c : comps) {
        // A spec without a pouche leaves its node as the completing step made it.
        nlist* p = c.pouche ? nlist_find_str(rec.pouches.get(), c.name, 1) : nullptr;
        if (!p) continue;
        const bool solid = std::string(c.pouche) == "SOLID";
        p->INT1 = 1;
        p->INT2 = 1;
        p->REAL = 1.0;
        // SOLID is told by the flag in POINT[2] with an empty STR2; for other pouches the flag is
        // 0 and STR2 holds the given text.
        p->POINT[2] = solid ? 1 : 0;
        nlist_set_str(&p->STR2, solid ? "" : c.pouche);
    }
    // An entry of the same name goes first, so a test can define a style twice and the later
    // definition is the one saved.
    if (const style_entry* old = rec.styles.find(name)) rec.styles.erase(old);
    resbuf* node_xdata = nullptr;
    style_op_encode(rec, name, &node_xdata, nullptr);
    // The encoded list passes to the rb_ptr here, so node_xdata must not be released separately.
    rec.styles.insert(style_entry(name, rb_ptr(node_xdata)));
    // Entities on a locked layer can't be changed, so the layer is open just for the save and
    // locked again right after it.
    control_layer_state(style_control_layer, CTRL_LAYER_UNLOCK);
    EXPECT_EQ(wall_style_save_mesh(rec), 1);
    control_layer_state(style_control_layer, CTRL_LAYER_LOCK);
    rec.styles.clear();
    style_mesh_refs_clear();
}

// Draws the baseline alone; its faces appear with the next regenerate(). The handle is both
// returned and added to the shared list, so clear_walls() will find it.
std::string WallEngineTest::wall(P from, P to, const char* style_name, double height, const char* layer,
                                 P normal) {
    baselines.push_back(baseline(from, to, style_name, layer, nullptr, height, normal));
    return baselines.back();
}

void WallEngineTest::regenerate() { regenerate(baselines); }

void WallEngineTest::regenerate(const std::vector<std::string>& handles) { update(handles, 0, 1); }

void WallEngineTest::update(const std::vector<std::string>& handles, int undo_group, int force) {
    ads_name set;
    baseline_set(handles, set);
    EXPECT_EQ(walls_update(set, undo_group, force), 1);
    ads_ssfree(set);
}

// The set is created empty and then filled handle by handle; the caller owns it and must free it.
// A handle that doesn't resolve fails the test instead of being passed over.
void WallEngineTest::baseline_set(const std::vector<std::string>& handles, ads_name set) {
    ASSERT_EQ(ads_ssadd(nullptr, nullptr, set), RTNORM);
    for (const std::string& h : handles) {
        ads_name e;
        ASSERT_EQ(ads_handent(h.c_str(), e), RTNORM);
        ads_ssadd(e, set, set);
    }
}

void WallEngineTest::clear_walls() {
    for (const std::string& h : baselines) {
        ads_name e;
        // The generated entities go before their baseline, because their handles are read from the
        // baseline's data.
        for (const made_entity& m : made_by(h))
            if (ads_handent(m.handle.c_str(), e) == RTNORM) ads_entdel(e);
        if (ads_handent(h.c_str(), e) == RTNORM) ads_entdel(e);
    }
    baselines.clear();
}

// Lists the entities in the order the baseline stores their handles. One that no longer resolves
// keeps its place with the type "(gone)", so the count still matches the stored list. A baseline
// that doesn't resolve gives an empty list.
std::vector<made_entity> WallEngineTest::made_by(const std::string& baseline) {
    std::vector<made_entity> out;
    ads_name b;
    if (ads_handent(baseline.c_str(), b) != RTNORM) return out;
    rb_ptr x(data_of(b, wall_baseline_app));
    std::vector<std::string> handles;
    generated_handles_read(x.get(), handles);
    for (const std::string& h : handles) {
        ads_name e;
        made_entity m;
        m.handle = h;
        if (ads_handent(h.c_str(), e) != RTNORM) {
            m.type = "(gone)";
            out.push_back(m);
            continue;
        }
        rb_ptr list(ads_entgetx(e, nullptr));
        // Codes 0, 8 and 6 are type, layer and linetype, 10 and 11 the points. DXF data omits code
        // 6 for a BYLAYER linetype, and a polyline has no 11, so those fields then keep their
        // initial values.
        for (resbuf* rb = list.get(); rb; rb = rb->rbnext) {
            if (rb->restype == 0) m.type = rb->resval.rstring;
            if (rb->restype == 8) m.layer = rb->resval.rstring;
            if (rb->restype == 6) m.ltype = rb->resval.rstring;
            if (rb->restype == 10) m.a = {rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]};
            if (rb->restype == 11) m.b = {rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]};
        }
        rb_ptr wx(data_of(e, xtag_default_app));
        xtag_get_int(wx.get(), WALL_TAG_ROLE, &m.role, 0);
        out.push_back(m);
    }
    return out;
}

// Walks the whole drawing instead of following baselines, so a wall entity that no baseline lists
// is found too. Sorting the handles lets two results be compared directly.
std::vector<std::string> WallEngineTest::wall_entities() {
    std::vector<std::string> out;
    ads_name e;
    if (ads_entnext(nullptr, e) != RTNORM) return out;
    do {
        rb_ptr x(data_of(e, xtag_default_app));
        std::string kind;
        if (xtag_get_string(x.get(), WALL_TAG_KIND, kind, 0) && kind == wall_kind_wall) out.push_back(handle_of(e));
    } while (ads_entnext(e, e) == RTNORM);
    std::sort(out.begin(), out.end());
    return out;
}

// Gives both ends of each side line, so shared corners come twice; hull() removes such repeats. A
// null layer takes the lines of all layers.
std::vector<XY> WallEngineTest::line_points(const std::string& baseline, const char* layer) {
    std::vector<XY> out;
    for (const made_entity& m : made_by(baseline)) {
        if (m.type != "LINE" || m.role != WALL_LINE_SIDE || (layer && m.layer != layer)) continue;
        out.push_back({m.a[0], m.a[1]});
        out.push_back({m.b[0], m.b[1]});
    }
    return out;
}

double WallEngineTest::bottom_area(const std::string& baseline) {
    double total = 0.0;
    for (const made_entity& m : made_by(baseline)) {
        if (m.type != "POLYLINE") continue;
        ads_name e;
        if (ads_handent(m.handle.c_str(), e) != RTNORM) continue;
        std::vector<P> vertices;
        std::vector<std::array<int, 4>> faces;
        // Stepping on from a polyline's header reaches its vertices in turn; the first entity of
        // another type ends the mesh.
        while (ads_entnext(e, e) == RTNORM) {
            rb_ptr list(ads_entget(e));
            std::string type;
            int flags = 0;
            P at{};
            std::array<int, 4> corner{};
            for (resbuf* rb = list.get(); rb; rb = rb->rbnext) {
                if (rb->restype == 0) type = rb->resval.rstring;
                if (rb->restype == 70) flags = rb->resval.rint;
                if (rb->restype == 10) at = {rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]};
                // Polyface corner numbers are negative where the edge is invisible; only the
                // vertex number matters here.
                if (rb->restype >= 71 && rb->restype <= 74) corner[rb->restype - 71] = std::abs(rb->resval.rint);
            }
            if (type != "VERTEX") break;
            // In a polyface mesh, 192 marks a vertex with a position and 128 a face record that
            // refers to such vertices by number.
            if (flags == 192) vertices.push_back(at);
            if (flags == 128) faces.push_back(corner);
        }
        double low = 1e300;
        for (const P& v : vertices) low = std::min(low, v[2]);
        for (const auto& f : faces) {
            std::vector<XY> quad;
            bool level = true;
            // Corner numbers count from 1. A face is added only if all four corners name a vertex
            // at the mesh's lowest z; a corner of 0, as in a three-cornered face, leaves it out.
            for (int k : f) {
                if (k < 1 || k > static_cast<int>(vertices.size())) level = false;
                else {
                    const P& v = vertices[static_cast<std::size_t>(k - 1)];
                    level = level && std::fabs(v[2] - low) < 1e-9;
                    quad.push_back({v[0], v[1]});
                }
            }
            if (level) total += area(quad);
        }
    }
    return total;
}

// Returns the convex hull counterclockwise, without points that lie along a side, by building a
// lower and then an upper chain over the sorted points. Fewer than three distinct points come back
// as they are.
std::vector<XY> hull(std::vector<XY> p) {
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end(),
                        [](const XY& a, const XY& b) {
                            return std::fabs(a[0] - b[0]) < 1e-9 && std::fabs(a[1] - b[1]) < 1e-9;
                        }),
            p.end());
    if (p.size() < 3) return p;
    auto cross = [](const XY& o, const XY& a, const XY& b) {
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
    };
    std::vector<XY> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 1e-9) --k;
        h[k++] = p[i];
    }
    // The upper chain runs back from the second-last point. The bound t keeps it from removing
    // points of the finished lower chain.
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 1e-9) --k;
        h[k++] = p[i - 1];
    }
    // The upper chain ends on the starting point again, so the last entry is dropped: a square
    // writes five points and keeps four.
    h.resize(k - 1);
    return h;
}

// Shoelace sum; the absolute value makes the direction of the polygon irrelevant, and fewer than
// three points give 0.
double area(const std::vector<XY>& polygon) {
    double a = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const XY& p = polygon[i];
        const XY& q = polygon[(i + 1) % polygon.size()];
        a += p[0] * q[1] - q[0] * p[1];
    }
    return std::fabs(a) / 2;
}

// The order matters: the session must exist before the styles are loaded into it and before a
// group for the layer, with an upward normal, becomes its current one.
session_scope::session_scope(wall_tool_rec& rec, const char* layer) : rec_(rec) {
    EXPECT_EQ(reg_app(wall_baseline_app), 1);
    EXPECT_EQ(wall_session_begin(), 1);
    int none = 0;
    EXPECT_EQ(baselines_scan(&none), 1);
    EXPECT_EQ(style_load(rec), 1);
    wall_styles_load(rec, wall_current_session->styles);
    const ads_point z = {0, 0, 1};
    group = baseline_group_get(layer, z);
    wall_current_session->current = group;
}

session_scope::~session_scope() {
    wall_lines_clear();
    // The styles are reached through the current session, so they are freed before it ends.
    wall_styles_free(wall_current_session->styles);
    wall_session_end();
    rec_.styles.clear();
}

wall_line* session_scope::line(const std::string& baseline) {
    ads_name e;
    if (!group || ads_handent(baseline.c_str(), e) != RTNORM) return nullptr;
    return wall_line_get(e, group->set);
}

// Joins lines end to end into closed loops, each with its area and corner count, and counts the
// points where lines don't meet in pairs.
outlines chain(const std::vector<made_entity>& lines) {
    using key = std::array<long long, 3>;
    // Ends match when their coordinates round to the same millionth, so 12.3456784 and 12.3456781
    // meet. Height is part of the key, so lines at different z stay apart.
    auto key_of = [](const P& p) {
        return key{std::llround(p[0] * 1e6), std::llround(p[1] * 1e6), std::llround(p[2] * 1e6)};
    };
    std::map<key, std::vector<std::size_t>> at;  // segment numbers by end
    std::vector<const made_entity*> segs;
    for (const made_entity& m : lines) {
        if (m.type != "LINE") continue;
        at[key_of(m.a)].push_back(segs.size());
        at[key_of(m.b)].push_back(segs.size());
        segs.push_back(&m);
    }
    outlines out;
    // A free end has one line at its point and a T joint of three ends has three; either counts as
    // open.
    for (const auto& [k, s] : at)
        if (s.size() != 2) ++out.open;
    std::vector<bool> used(segs.size(), false);
    for (std::size_t first = 0; first < segs.size(); ++first) {
        if (used[first]) continue;
        std::vector<XY> ring;
        std::size_t seg = first;
        P here = segs[first]->a;
        bool closed = false;
        while (!used[seg]) {
            used[seg] = true;
            ring.push_back({here[0], here[1]});
            // Lines may be drawn in either direction, so the walk leaves by whichever end it did
            // not enter.
            here = key_of(segs[seg]->a) == key_of(here) ? segs[seg]->b : segs[seg]->a;
            const std::vector<std::size_t>& next = at[key_of(here)];
            if (next.size() != 2) break;
            seg = next[0] == seg ? next[1] : next[0];
            // The loop is closed only when the walk returns to its first segment. Stopping at an
            // open point leaves this false, and the segments walked are not tried again.
            closed = seg == first;
        }
        if (!closed) continue;
        // Points where the outline runs straight on are no corners: a 10 by 10 square with an
        // extra point at (5,0) has five ring points, four corners and area 100.
        std::vector<XY> corners;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const XY& p = ring[(i + ring.size() - 1) % ring.size()];
            const XY& q = ring[i];
            const XY& r = ring[(i + 1) % ring.size()];
            const double cross = (q[0] - p[0]) * (r[1] - q[1]) - (q[1] - p[1]) * (r[0] - q[0]);
            if (std::fabs(cross) > 1e-6) corners.push_back(q);
        }
        out.loops.push_back({area(ring), static_cast<int>(corners.size())});
    }
    // Areas within a millionth count as equal and the corner count then decides, so the result
    // doesn't depend on the order the lines were drawn in.
    std::sort(out.loops.begin(), out.loops.end(), [](const outline& a, const outline& b) {
        return std::fabs(a.area - b.area) > 1e-6 ? a.area < b.area : a.corners < b.corners;
    });
    return out;
}

// Counts line ends that touch no other line, in plan only. Unlike in chain(), touching the middle
// of a line is enough: an end at (5,0) on the line from (0,0) to (10,0) gets t = 0.5 and distance
// 0, so it isn't loose.
int loose_ends(const std::vector<made_entity>& lines) {
    auto on = [](const P& p, const made_entity& m) {
        const double dx = m.b[0] - m.a[0], dy = m.b[1] - m.a[1], len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((p[0] - m.a[0]) * dx + (p[1] - m.a[1]) * dy) / len2 : 0.0;
        // Without the clamp, a point on the line's extension beyond its ends would count as
        // touching it.
        t = std::clamp(t, 0.0, 1.0);
        return std::hypot(p[0] - m.a[0] - t * dx, p[1] - m.a[1] - t * dy) <= 1e-6;
    };
    int loose = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].type != "LINE") continue;
        for (const P& p : {lines[i].a, lines[i].b}) {
            bool found = false;
            for (std::size_t j = 0; j < lines.size() && !found; ++j)
                found = j != i && lines[j].type == "LINE" && on(p, lines[j]);
            if (!found) ++loose;
        }
    }
    return loose;
}

mesh mesh_of(const std::string& handle) {
    mesh m;
    // The box starts inside out so that the first vertex sets both limits. It stays that way when
    // the handle doesn't resolve or the mesh has no vertices.
    for (int i = 0; i < 3; ++i) {
        m.low[i] = 1e300;
        m.high[i] = -1e300;
    }
    ads_name e;
    if (ads_handent(handle.c_str(), e) != RTNORM) return m;
    while (ads_entnext(e, e) == RTNORM) {
        rb_ptr list(ads_entget(e));
        std::string type, layer;
        int flags = 0;
        P at{};
        for (resbuf* rb = list.get(); rb; rb = rb->rbnext) {
            if (rb->restype == 10) at = {rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]};
            if (rb->restype == 0) type = rb->resval.rstring;
            if (rb->restype == 8) layer = rb->resval.rstring;
            if (rb->restype == 70) flags = rb->resval.rint;
        }
        if (type != "VERTEX") break;
        if (flags == 192) {
            ++m.vertices;
            for (int i = 0; i < 3; ++i) {
                m.low[i] = std::min(m.low[i], at[i]);
                m.high[i] = std::max(m.high[i], at[i]);
            }
        }
        if (flags == 128) {
            ++m.faces;
            m.face_layers.push_back(layer);
        }
    }
    return m;
}

// Describes the generated entities without their handles and in sorted order, so equal geometry
// drawn in a different order gives equal lists. A line is told by its ends in drawn order,
// anything else by its vertex and face counts and its box.
std::vector<std::string> world_shapes(const std::vector<std::string>& baselines) {
    // Adding 0.0 turns negative zero into zero: -0.00003 rounds to -0.0 and would otherwise print
    // with a minus sign and differ from 0.
    auto num = [](double v) { return std::to_string(std::round(v * 1e4) / 1e4 + 0.0); };
    std::vector<std::string> out;
    for (const std::string& b : baselines)
        for (const made_entity& m : WallEngineTest::made_by(b)) {
            std::string text = m.type + " " + m.layer;
            if (m.type == "LINE") {
                for (const P& p : {m.a, m.b})
                    for (double v : p) text += " " + num(v);
            } else {
                const mesh x = mesh_of(m.handle);
                text += " " + std::to_string(x.vertices) + " " + std::to_string(x.faces);
                for (const P& p : {x.low, x.high})
                    for (double v : p) text += " " + num(v);
            }
            out.push_back(text);
        }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace walls_test
