// The entities of one library block drawing: lines, arcs, circles, fills, 3D faces, texts and
// attribute definitions on layer "0" in colour and linetype BYBLOCK (so that each insert gives them
// its own), with the solids of 3D blocks made of faces, written with the host's DXF writer.
#pragma once

#include "host/db/db_kinds.h"
#include "host/dxf/dxf.h"
#include "tools/tool_drawing.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace planx::tools {

struct V3 {
    double x, y, z;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(double k, V3 a) { return {k * a.x, k * a.y, k * a.z}; }

class BlockDrawing {
public:
    BlockDrawing() : d_(db::Drawing::new_drawing()) {}

    void line(V3 a, V3 b) { add("LINE", {{10, pt(a)}, {11, pt(b)}}); }
    void circle(V3 c, double r) { add("CIRCLE", {{10, pt(c)}, {40, r}}); }
    // Counter-clockwise from angle a0 to a1, in radians.
    void arc(V3 c, double r, double a0, double a1) { add("ARC", {{10, pt(c)}, {40, r}, {50, a0}, {51, a1}}); }
    // A filled area of three or four corners, taken round its outline.
    void fill(V3 a, V3 b, V3 c) { fill(a, b, c, c); }
    void fill(V3 a, V3 b, V3 c, V3 d) {
        // The host fills a SOLID's corners in the order 1, 2, 4, 3.
        add("SOLID", {{10, pt(a)}, {11, pt(b)}, {12, pt(d)}, {13, pt(c)}});
    }

    // Where a text stands: its point, height and rotation, and its justification (horizontal 0 left,
    // 1 centre, 2 right; vertical 0 baseline, 1 bottom, 2 middle, 3 top).
    struct Place {
        V3 at;
        double height;
        int horizontal = 1, vertical = 2;
        double rotation = 0;
    };
    void text(const std::string& s, const Place& p) { add("TEXT", text_groups(s, p, 73)); }
    // An attribute definition: its tag, the prompt the host asks with and the default value, its
    // text where the place puts it; flags 1 makes it invisible.
    void attdef(const std::string& tag, const std::string& prompt, const std::string& value, const Place& p,
                int flags = 0) {
        db::GroupList g = text_groups(value, p, 74);
        g.push_back({3, prompt});
        g.push_back({2, tag});
        g.push_back({70, static_cast<std::int16_t>(flags)});
        add("ATTDEF", std::move(g));
    }
    // The same with its text of the given height, left-justified on its baseline from the point.
    void attdef(V3 at, double height, const std::string& tag, const std::string& prompt, const std::string& value,
                int flags = 0) {
        attdef(tag, prompt, value, {at, height, 0, 0}, flags);
    }
    // hidden: the invisible edges, bit 1 for the first to the second point ... bit 8 for the
    // fourth back to the first.
    void face(V3 a, V3 b, V3 c, V3 d, int hidden = 0) {
        add("3DFACE", {{10, pt(a)}, {11, pt(b)}, {12, pt(c)}, {13, pt(d)}, {70, static_cast<std::int16_t>(hidden)}});
    }
    void triangle(V3 a, V3 b, V3 c, int hidden = 0) { face(a, b, c, c, hidden | 4); }

    // A closed outline of lines.
    void polygon(const std::vector<V3>& p) {
        for (std::size_t i = 0; i < p.size(); ++i) line(p[i], p[(i + 1) % p.size()]);
    }
    void rectangle_xy(double x0, double x1, double y0, double y1, double z = 0) {
        polygon({{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}});
    }
    // A flat convex outline filled with faces fanning from its first point, showing only the
    // outline, or nothing where other faces show the edges.
    void fan(const std::vector<V3>& p, bool outlined = true) {
        const std::size_t last = p.size() - 1;
        for (std::size_t i = 1; i + 1 < p.size(); i += 2) {
            if (!outlined) {
                if (i + 2 < p.size())
                    face(p[0], p[i], p[i + 1], p[i + 2], 15);
                else
                    triangle(p[0], p[i], p[i + 1], 15);
                continue;
            }
            int hidden = i == 1 ? 0 : 1;
            if (i + 2 < p.size()) {
                face(p[0], p[i], p[i + 1], p[i + 2], hidden | (i + 2 == last ? 0 : 8));
            } else {
                triangle(p[0], p[i], p[i + 1], hidden | (i + 1 == last ? 0 : 8));
            }
        }
    }
    // The band of faces joining two outlines of as many points, closed round: across depth it
    // shows both outlines and the edges at the outline's corners (a round band without corners at
    // its quarters), so that round bands look smooth; a flat band within a face shows nothing
    // (the faces round it show the edges).
    void band(const std::vector<V3>& a, const std::vector<V3>& b, bool flat = false) {
        const std::size_t n = a.size();
        std::vector<bool> corner(n);
        bool any = false;
        for (std::size_t i = 0; i < n; ++i) any |= corner[i] = turns(a[(i + n - 1) % n], a[i], a[(i + 1) % n]);
        if (!any && n >= 4)
            for (std::size_t i = 0; i < n; i += n / 4) corner[i] = true;
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t j = (i + 1) % n;
            face(a[i], a[j], b[j], b[i], flat ? 15 : (corner[j] ? 0 : 2) | (corner[i] ? 0 : 8));
        }
    }
    // A convex prism: the outline, the same moved by along, and the sides between.
    void prism(const std::vector<V3>& base, V3 along) {
        std::vector<V3> top;
        for (V3 p : base) top.push_back(p + along);
        fan(base);
        fan(top);
        band(base, top);
    }
    void box(double x0, double x1, double y0, double y1, double z0, double z1) {
        prism({{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}}, {0, 0, z1 - z0});
    }

    std::optional<dxf::DxfError> save(const std::string& path) { return dxf::dxf_write(*d_, path); }
    const db::Drawing& drawing() const { return *d_; }

private:
    // The outline turns at b by more than a facet of a round shape does.
    static bool turns(V3 a, V3 b, V3 c) {
        V3 u = b - a, v = c - b;
        double nu = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z), nv = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        if (nu < 1e-12 || nv < 1e-12) return true;
        double cosine = (u.x * v.x + u.y * v.y + u.z * v.z) / (nu * nv);
        return cosine < std::cos(40.0 * std::numbers::pi / 180.0);
    }
    static db::Point3 pt(V3 p) { return {clean(p.x), clean(p.y), clean(p.z)}; }
    // A text's groups; a justified text keeps its point as the alignment point too.
    static db::GroupList text_groups(const std::string& s, const Place& p, int vertical_code) {
        db::GroupList g{{10, pt(p.at)}, {40, p.height}, {1, s}};
        if (p.rotation != 0) g.push_back({50, p.rotation});
        if (p.horizontal != 0 || p.vertical != 0) {
            g.push_back({72, static_cast<std::int16_t>(p.horizontal)});
            g.push_back({vertical_code, static_cast<std::int16_t>(p.vertical)});
            g.push_back({11, pt(p.at)});
        }
        return g;
    }
    // No "-0" in the files, and no trace of rounding where a value is meant to be whole.
    static double clean(double v) {
        double r = std::round(v * 1e9) / 1e9;
        return r == 0 ? 0.0 : r;
    }
    void add(const char* type, db::GroupList geometry) {
        db::GroupList groups{{8, str("0")}, {6, str("BYBLOCK")}, {62, std::int16_t{0}}};
        groups.insert(groups.end(), geometry.begin(), geometry.end());
        db::GroupList stored;
        db::normalize_groups(*db::kind_row(type), groups, "0", stored);
        add_entity(*d_, type, stored);
    }
    std::unique_ptr<db::Drawing> d_;
};

}  // namespace planx::tools
