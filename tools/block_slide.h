// Slides drawn from library block drawings, for the slide libraries that show blocks: what the
// host shows of each entity (the shapes its MSLIDE saves, fills as solid fills), seen from above,
// or from the south-east and above when the block has height; texts and attribute definitions in
// stroke letters (an attribute shows its default value, or its tag when it has none; invisible
// ones show nothing). The drawing fills the slide with a margin round it.
#pragma once

#include "host/db/db_drawing.h"
#include "host/db/db_kinds.h"
#include "host/dxf/dxf.h"
#include "host/files/sld_slide.h"
#include "host/geom/geom_hit_shape.h"
#include "host/select/sel_shape.h"
#include "tools/stroke_font.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace planx::tools {

// The display a block is seen in: plan, or the south-east view for a block with height.
inline geom::Frame block_display(const db::Drawing& d) {
    bool flat = true;
    for (db::ObjId id : d.entities())
        if (const db::Entity* e = d.entity(id); e && !e->dead())
            for (const auto& g : e->groups())
                if (const db::Point3* p = std::get_if<db::Point3>(&g.value); p && g.code >= 10 && g.code <= 13 && (*p)[2] != 0)
                    flat = false;
    geom::Frame f;
    if (flat) return f;
    const double s2 = std::sqrt(2.0), s3 = std::sqrt(3.0), s6 = std::sqrt(6.0);
    f.z = {1 / s3, -1 / s3, 1 / s3};
    f.x = {1 / s2, 1 / s2, 0};
    f.y = {-1 / s6, 1 / s6, 2 / s6};
    return f;
}

// The strokes of a TEXT, ATTDEF or ATTRIB seen in the display.
inline void text_vectors(const db::GroupList& g, const std::string& shown, const geom::Frame& display, int color,
                         std::vector<host::sld::ViewVector>& out) {
    const double h = db::group_real(g, 40), wf = db::group_real(g, 41, 1.0), rot = db::group_real(g, 50);
    int hj = db::group_int(g, 72), vj = db::group_int(g, 74, db::group_int(g, 73));
    const bool justified = (hj != 0 || vj != 0) && hj != 3 && hj != 5;
    db::Point3 o = db::group_point(g, justified ? 11 : 10);
    const double w = stroke_width(shown, h) * wf;
    double x0 = 0, y0 = 0;
    if (hj == 1 || hj == 4) x0 = -w / 2;
    if (hj == 2) x0 = -w;
    if (hj == 4 || vj == 2) y0 = -h / 2;
    if (vj == 3) y0 = -h;
    geom::Frame ecs = select::sel_ecs(g);
    const double c = std::cos(rot), s = std::sin(rot);
    auto seen = [&](double lx, double ly) {
        lx = x0 + lx * wf;
        ly += y0;
        geom::Vec3 p = geom::geom_to_wcs(ecs, {o[0] + lx * c - ly * s, o[1] + lx * s + ly * c, o[2]}, false);
        return geom::geom_from_wcs(display, p, false);
    };
    stroke_text(shown, 0, 0, h, [&](double x1, double y1, double x2, double y2) {
        geom::Vec3 a = seen(x1, y1), b = seen(x2, y2);
        out.push_back({a[0], a[1], b[0], b[1], color});
    });
}

// What a block drawing shows seen in its display: vectors, and the outlines of its fills
// (SOLID and TRACE entities, which a slide records as solid fills).
struct BlockView {
    std::vector<host::sld::ViewVector> vectors;
    std::vector<std::vector<geom::Vec2>> fills;
};

// `scale` stretches the drawing along the world axes first, as an insert with those scales would
// (a block drawn at unit size is seen at the size of a common insert of it).
inline BlockView block_view(const db::Drawing& d, const geom::Frame& display, int color = 7,
                            geom::Vec3 scale = {1, 1, 1}) {
    BlockView out;
    const bool stretched_view = scale[0] != 1 || scale[1] != 1 || scale[2] != 1;
    auto seen = [&](geom::Vec3 p) {
        geom::Vec3 q = geom::geom_from_wcs(display, {p[0] * scale[0], p[1] * scale[1], p[2] * scale[2]}, false);
        return geom::Vec2{q[0], q[1]};
    };
    auto segment = [&](geom::Vec3 a, geom::Vec3 b) {
        geom::Vec2 p = seen(a), q = seen(b);
        out.vectors.push_back({p.x, p.y, q.x, q.y, color});
    };
    for (db::ObjId id : d.entities()) {
        const db::Entity* e = d.entity(id);
        if (!e || e->dead() || e->erased || e->owner != 0) continue;
        const db::GroupList& g = e->groups();
        const db::Kind kind = e->row().kind;
        if (kind == db::Kind::Text || kind == db::Kind::Attdef || kind == db::Kind::Attrib) {
            if (kind != db::Kind::Text && (db::group_int(g, 70) & 1)) continue;  // invisible
            std::string shown = db::group_str(g, 1);
            if (shown.empty()) shown = db::group_str(g, 2);
            geom::Frame stretched = display;
            for (geom::Vec3* axis : {&stretched.x, &stretched.y, &stretched.z})
                *axis = {(*axis)[0] * scale[0], (*axis)[1] * scale[1], (*axis)[2] * scale[2]};
            text_vectors(g, shown, stretched, color, out.vectors);
            continue;
        }
        if (kind == db::Kind::Solid || kind == db::Kind::Trace) {
            geom::Frame ecs = select::sel_ecs(g);
            std::vector<geom::Vec2> outline;
            for (int code : {10, 11, 13, 12}) {
                geom::Vec2 q = seen(geom::geom_to_wcs(ecs, db::group_point(g, code), false));
                if (outline.empty() || q.x != outline.back().x || q.y != outline.back().y) outline.push_back(q);
            }
            out.fills.push_back(std::move(outline));
            continue;
        }
        for (const auto& piece : select::sel_entity_shape(d, *e).pieces) {
            if (std::holds_alternative<geom::HitArea>(piece.piece)) continue;
            if (!stretched_view) {
                geom::Flat f = geom::geom_flatten(piece.piece, display);
                for (std::size_t i = 1; i < f.pts.size(); ++i)
                    out.vectors.push_back({f.pts[i - 1].x, f.pts[i - 1].y, f.pts[i].x, f.pts[i].y, color});
            } else if (const auto* s = std::get_if<geom::HitSegment>(&piece.piece)) {
                segment(s->a, s->b);
            } else if (const auto* a = std::get_if<geom::HitArc>(&piece.piece)) {
                // A stretched arc is no arc: its points are stretched one by one.
                const int n = 64;
                const double sweep = geom::geom_arc_sweep(*a);
                for (int i = 0; i < n; ++i)
                    segment(geom::geom_arc_point(*a, a->start + sweep * i / n),
                            geom::geom_arc_point(*a, a->start + sweep * (i + 1) / n));
            }
        }
    }
    return out;
}

// In its own display: plan, or from the south-east for a block with height.
inline BlockView block_view(const db::Drawing& d, int color = 7, geom::Vec3 scale = {1, 1, 1}) {
    return block_view(d, block_display(d), color, scale);
}

// The slide of a block drawing: what it shows fitted into the slide with a margin of a tenth of
// its size on every side, as the host maps a view onto its screen. Empty when it shows nothing.
inline host::sld::Slide block_slide(const db::Drawing& d, int color = 7, geom::Vec3 scale = {1, 1, 1}) {
    BlockView v = block_view(d, color, scale);
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    auto take = [&](double x, double y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    };
    for (const auto& s : v.vectors) {
        take(s.x1, s.y1);
        take(s.x2, s.y2);
    }
    for (const auto& f : v.fills)
        for (const auto& p : f) take(p.x, p.y);
    if (!(x1 >= x0)) return {};
    const double m = 0.1 * std::max({x1 - x0, y1 - y0, 1e-9});
    x0 -= m;
    y0 -= m;
    x1 += m;
    y1 += m;
    host::sld::Slide s = host::sld::sld_from_vectors(v.vectors, x0, y0, x1, y1);
    // The fills go onto the same screen, placed as the vectors are.
    const double k = std::min(s.high_x / (x1 - x0), s.high_y / (y1 - y0));
    const double ox = (s.high_x - (x1 - x0) * k) / 2, oy = (s.high_y - (y1 - y0) * k) / 2;
    for (const auto& f : v.fills) {
        host::sld::Item item{host::sld::Item::Fill, color, {}};
        for (const auto& p : f)
            item.points.push_back({static_cast<int>(std::lround(ox + (p.x - x0) * k)),
                                   static_cast<int>(std::lround(oy + (p.y - y0) * k))});
        s.items.push_back(std::move(item));
    }
    return s;
}

// The slide of a block drawing file; nullopt with the reason when it cannot be read.
inline std::optional<host::sld::Slide> block_file_slide(const std::string& path, std::string& why,
                                                        geom::Vec3 scale = {1, 1, 1}) {
    dxf::DxfReadResult r = dxf::dxf_read(path);
    if (!r.ok()) {
        why = r.error.text();
        return std::nullopt;
    }
    return block_slide(*r.drawing, 7, scale);
}

}  // namespace planx::tools
