// C:NRV_PLANX_PARKING_C: stalls at right angles to a polyline, one every stall width along its
// straight and arc segments, all on the side of the trial line the user picks.
#include "generators/parking_command.h"

#include "app/pick.h"
#include "core/context.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/settings.h"
#include "drawing/ent_read.h"
#include "drawing/geom2d.h"
#include "drawing/owned_rec.h"
#include "drawing/ucs.h"
#include "generators/parking_draw.h"

#include <cmath>
#include <numbers>
#include <vector>

using planx::settings;

namespace {

constexpr double pi = std::numbers::pi;

struct pl_vertex {
    ads_point p;
    double bulge;
};

// The polyline's vertices in the UCS (spline frame points left out); 0 when it cannot be read.
int read_vertices(const ads_name e, std::vector<pl_vertex>& out, int* closed, int* pface) {
    owned_rec<ent_polyline, ent_init_polyline> read;
    const ent_polyline& pl = read.r;
    int found = 0;
    if (!ent_read_polyline(e, read.r, COORD_UCS, nullptr, &found) || !found) return 0;
    *closed = pl.flags & 1;
    *pface = (pl.flags & 64) != 0;
    ads_name cur = {e[0], e[1]};
    for (;;) {
        ads_name next;
        if (ads_entnext(cur, next) != RTNORM) break;
        cur[0] = next[0];
        cur[1] = next[1];
        owned_rec<ent_vertex, ent_init_vertex> vertex;
        const ent_vertex& v = vertex.r;
        int is_vertex = 0;
        if (!ent_read_vertex(cur, vertex.r, COORD_UCS, nullptr, &is_vertex, pl.extrusion) || !is_vertex) break;
        if (v.flags & 16) continue;
        pl_vertex x;
        ads_point_set(v.point, x.p);
        x.bulge = v.bulge;
        out.push_back(x);
    }
    return 1;
}

// The side rule: the stored direction for this row angle, turned round except on arcs turning
// counter-clockwise.
double line_angle(const parking_state& st, double bulge) {
    const double d = st.chosen_dir();
    return ucs_angle_to_wcs(bulge > 0 ? d : d + pi);
}

struct walk {
    parking_state& st;
    double c = 0.0;  // along the path since the last line
    ads_point last_at = {0, 0, 0};
    double last_angle = 0.0;

    int line(const ads_point at, double angle) {
        if (!parking_stall_line(st, at, angle, 0.0, st.L)) return 0;
        ads_entlast(st.last[0]);
        ads_point_set(at, last_at);
        last_angle = angle;
        return 1;
    }

    int straight(const ads_point a, const ads_point b) {
        const double D = ads_distance(a, b);
        st.row_angle = ads_angle(a, b);
        parking_geometry(st, 0);
        const double w = st.w;
        if (!(c + D > w)) {
            c += D;
            return 1;
        }
        const double first = w - c;
        const int k = static_cast<int>((D - first) / w);
        ads_point at;
        for (int i = 0; i <= k; ++i) {
            ads_polar(a, st.row_angle, first + i * w, at);
            if (!line(at, line_angle(st, 0.0))) return 0;
        }
        c = (D - first) - k * w;
        return 1;
    }

    int arc(const ads_point a, const ads_point b, double bulge) {
        ent_arc arc_rec;
        ent_init_arc(arc_rec);
        bulge_to_arc(bulge, a, b, arc_rec);
        const double r = arc_rec.radius;
        const double included = 4 * std::atan(std::fabs(bulge));
        st.row_angle = arc_rec.start_angle - pi / 2;
        parking_geometry(st, 0);
        const double la = line_angle(st, bulge);
        double diff = std::remainder(la - ucs_angle_to_wcs(arc_rec.start_angle), 2 * pi);
        // Lines that point to the centre are spaced on the circle their far ends lie on.
        const double radius = std::fabs(diff) > settings().fuzzreal_tol ? (st.L >= r ? 0.0 : r - st.L) : r;
        const double length = radius * included;
        const double w = st.w;
        if (!(c + length > w)) {
            c += length;
            return 1;
        }
        const double a0 = ads_angle(arc_rec.center, a);
        const double sign = bulge < 0 ? -1.0 : 1.0;
        const double first = w - c;
        const int k = static_cast<int>((length - first) / w);
        for (int i = 0; i <= k; ++i) {
            if (ads_usrbrk()) return 0;
            const double A = a0 + sign * (first + i * w) / radius;
            ads_point at;
            ads_polar(arc_rec.center, A, r, at);
            at[2] = a[2];
            st.row_angle = A - pi / 2;
            parking_geometry(st, 0);
            if (!line(at, line_angle(st, bulge))) return 0;
        }
        c = (length - first) - k * w;
        return 1;
    }
};

// The stall size shown, with Modify to change it; the first line drawn again at the new size.
int parking_size_prompt(parking_state& st, const ads_point p0, double bulge) {
    for (;;) {
        const std::string message = "\nStall size: " + dist_text(st.w) + "w x " + dist_text(st.L) + "l x " +
                                    dist_text(st.t) + "t ";
        ads_printf("%s", message.c_str());
        std::string kw;
        if (!prompt_kword_default(0, "Modify Continue", "\nModify stall size/", "Continue", kw, nullptr)) return 0;
        if (kw == "Continue") return 1;
        if (kw != "Modify") {
            report_u_error(msg_code::unknown_keyword, kw.c_str(), 0);
            return 0;
        }
        // No row length bounds the width and the paint here.
        if (!parking_size_prompts(st, 0.0, 0.0)) return 0;
        parking_erase_last(st, 0);
        if (!parking_stall_line(st, p0, line_angle(st, bulge), 0.0, st.L)) return 0;
        ads_entlast(st.last[0]);
    }
}

// One polyline: the trial lines, the side, the size and the walk. 1 when it was laid out.
int along_one(parking_state& st, const ads_name picked) {
    std::vector<pl_vertex> v;
    int closed = 0, pface = 0;
    if (!read_vertices(picked, v, &closed, &pface) || v.size() < 2) return 0;
    const pl_vertex& p0 = v[0];
    double first_bulge = p0.bulge;
    if (first_bulge != 0.0) {
        ent_arc arc_rec;
        ent_init_arc(arc_rec);
        bulge_to_arc(first_bulge, p0.p, v[1].p, arc_rec);
        // At right angles to the arc where it starts, whichever way it turns.
        st.row_angle = ads_angle(arc_rec.center, p0.p) - pi / 2;
    } else {
        st.row_angle = ads_angle(p0.p, v[1].p);
    }
    parking_geometry(st, 0);
    ads_name trial[2];
    if (!parking_stall_line(st, p0.p, st.dir1, 0.0, st.L)) return 0;
    ads_entlast(trial[0]);
    if (!parking_stall_line(st, p0.p, st.dir2, 0.0, st.L)) return 0;
    ads_entlast(trial[1]);
    int side = -1;
    for (;;) {
        ads_name e;
        if (!pick_entity(nullptr, "\nSelect stall to show direction: ", e, nullptr, "POLYLINE", nullptr, 0, nullptr))
            return 0;
        side = ads_name_equal(e, trial[0]) ? 0 : ads_name_equal(e, trial[1]) ? 1 : -1;
        if (side >= 0) break;
        ads_printf("%s", "\nA stall must be selected.");
    }
    ads_entdel(trial[1 - side]);
    st.last[0][0] = trial[side][0];
    st.last[0][1] = trial[side][1];
    const bool positive = first_bulge > 0;
    st.chosen = (side == 0 && positive) || (side == 1 && !positive) ? 1 : 2;
    if (!parking_size_prompt(st, p0.p, first_bulge)) return 0;

    walk w{st};
    ads_point_set(p0.p, w.last_at);
    w.last_angle = line_angle(st, first_bulge);
    const std::size_t segments = closed ? v.size() : v.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const pl_vertex& a = v[i];
        const pl_vertex& b = v[(i + 1) % v.size()];
        const int ok = a.bulge != 0.0 ? w.arc(a.p, b.p, a.bulge) : w.straight(a.p, b.p);
        if (!ok || ads_usrbrk()) return 0;
    }
    // The line where the walk ends closes the row: drawn again without the stall tag.
    parking_erase_last(st, 0);
    parking_tag(st, 0);
    return parking_stall_line(st, w.last_at, w.last_angle, 0.0, st.L);
}

}  // namespace

int parking_along_polyline(parking_state& st) {
    for (;;) {
        parking_records(st);
        ads_name picked;
        int none = 0;
        if (!pick_entity(nullptr, "\nSelect the polyline: ", picked, nullptr, "POLYLINE", nullptr, 1, &none)) return 0;
        if (none) return 1;
        std::vector<pl_vertex> v;
        int closed = 0, pface = 0;
        if (!read_vertices(picked, v, &closed, &pface)) return 0;
        if (pface) {
            ads_printf("%s", "\nSelected entity is a Polyface mesh, must be a Polyline.");
            continue;
        }
        parking_tag(st, 1);
        undo_mark(0);
        const int ok = along_one(st, picked);
        undo_mark(1);
        if (!ok) return 0;
    }
}

int cmd_parking_c() {
    cmd_entry(CMD_XDATA);
    parking_state st;
    work_scope hang(st);
    parking_defaults_read(st);
    parking_along_polyline(st);
    parking_defaults_write(st);
    hang.end();
    cmd_exit();
    return RSRSLT;
}
