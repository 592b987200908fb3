#include "wall_engine/baseline_local.h"

#include "core/rbuf.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/ent_read.h"
#include "drawing/style_guard.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "opening_model/wall_tags.h"
#include "wall_engine/baseline_group.h"
#include "wall_engine/baseline_key.h"
#include "wall_engine/wall_session.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using planx::settings;

int baselines_local_enabled = 1;
int baselines_local_keys_kept = 1;
long baselines_local_gathered = 0;

namespace {

// A plan box in display coordinates: x low, y low, x high, y high.
struct dbox {
    double v[4] = {0, 0, 0, 0};
};

// A baseline as the display shows it.
struct dsegment {
    double a[2] = {0, 0}, b[2] = {0, 0};
    dbox box() const {
        dbox x;
        x.v[0] = std::min(a[0], b[0]);
        x.v[1] = std::min(a[1], b[1]);
        x.v[2] = std::max(a[0], b[0]);
        x.v[3] = std::max(a[1], b[1]);
        return x;
    }
};

bool to_display(const ads_point p, double out[2]) {
    ads_point d;
    if (!pt_trans(p, d, CS_WCS, CS_DCS, 0, nullptr, nullptr)) return false;
    out[0] = d[0];
    out[1] = d[1];
    return true;
}

// Whether the segment comes within m of the box (the box grown by m, clipped by slabs).
bool segment_meets(const dsegment& s, const dbox& b, double m) {
    double t0 = 0.0, t1 = 1.0;
    for (int axis = 0; axis < 2; ++axis) {
        const double lo = b.v[axis] - m, hi = b.v[axis + 2] + m, d = s.b[axis] - s.a[axis];
        if (d == 0.0) {
            if (s.a[axis] < lo || s.a[axis] > hi) return false;
            continue;
        }
        double u = (lo - s.a[axis]) / d, w = (hi - s.a[axis]) / d;
        if (u > w) std::swap(u, w);
        t0 = std::max(t0, u);
        t1 = std::min(t1, w);
        if (t0 > t1) return false;
    }
    return true;
}

// What the gathering reads of an entity with wall data: whether it is a baseline, and its line.
struct seen {
    bool baseline = false;
    bool ring = false;  // taken as a wall whose meetings a regeneration reads
    dsegment line;
};

// A baseline read from its list: 0 when the entity is no baseline LINE.
int read_baseline(const ads_name e, resbuf** list_out, dsegment& line) {
    resbuf* list = nullptr;
    if (!ent_get_list(e, wall_baseline_app, &list)) return 0;
    *list_out = list;
    const resbuf* type = ent_assoc(list, 0);
    if (!type || !type->resval.rstring || std::string(type->resval.rstring) != "LINE") return 0;
    resbuf* xdata = nullptr;
    for (resbuf* rb = list; rb; rb = rb->rbnext)
        if (rb->restype == -3) xdata = rb->rbnext;
    std::string kind;
    if (!xtag_get_string(xdata, WALL_TAG_KIND, kind, 0) || kind != wall_kind_baseline) return 0;
    const resbuf* p = ent_assoc(list, 10);
    const resbuf* q = ent_assoc(list, 11);
    if (!p || !q || !to_display(p->resval.rpoint, line.a) || !to_display(q->resval.rpoint, line.b)) return 0;
    return 1;
}

// Whether a crossing window sees every entity of the baseline's group: the baseline in model
// space, its layer on and thawed (so is every entity of its group) and its normal along the view.
bool seen_by_crossing(resbuf* list) {
    const resbuf* space = ent_assoc(list, 67);
    if (space && space->resval.rint != 0) return false;
    const resbuf* layer_name = ent_assoc(list, 8);
    const resbuf* normal = ent_assoc(list, 210);
    if (!layer_name || !layer_name->resval.rstring || !normal) return false;
    rb_owner layer(ads_tblsearch("LAYER", layer_name->resval.rstring, 0));
    if (!layer) return false;
    const resbuf* flags = ent_assoc(layer.get(), 70);
    const resbuf* colour = ent_assoc(layer.get(), 62);
    if (!flags || (flags->resval.rint & 1) || !colour || colour->resval.rint < 0) return false;
    ads_point shown;
    if (!pt_trans(normal->resval.rpoint, shown, CS_WCS, CS_DCS, 1, nullptr, nullptr)) return false;
    const double size = std::hypot(shown[0], shown[1], shown[2]);
    return size > 0.0 && std::fabs(shown[0]) <= 1e-12 * size && std::fabs(shown[1]) <= 1e-12 * size;
}

// Whether any opening marker is wider than width: 1 with none 1 when there is none, 0 when the
// selection fails.
int no_opening_wider(double width, int* none) {
    rb_owner filter(ads_buildlist(RTDXF0, "INSERT", -4, "<OR", -4, ">", 41, width, -4, "<", 41, -width, -4, "OR>",
                                  -3, 1001, wall_baseline_app, 0));
    ss_owner wide;
    if (!filter || !ss_get("_X", nullptr, nullptr, filter.get(), wide.ss, 1, none)) return 0;
    if (*none) wide.release();
    return 1;
}

}  // namespace

void baselines_local_prime(double widest) {
    if (!baselines_local_enabled || widest < 0 || settings().spy) return;
    int before = 0;
    const bool kept = getvar_int("errno", &before) == 1;
    int none = 0;
    no_opening_wider(widest, &none);
    if (kept) setvar_int("errno", before);
}

namespace {

// The most baselines an edit gathers around.
constexpr int most_seeds = 32;

struct gathering {
    // What was read of each entity: the seeds (a few) by name, the rest by place in the one set
    // the rings go over.
    std::vector<std::pair<ename_key, seen>> seeds;
    std::vector<seen> in_set;
    std::vector<char> read_in_set;
    // The group keys of the baselines read here, so that the grouping after need not read them
    // again; the lists themselves go to the walls' index when it takes them, as the grouping's
    // reads would (nothing changes the drawing in between).
    baseline_key_memo keys;
    std::vector<dsegment> walls;  // the seeds and the walls of the rings
    double margin = 0.0;
    dbox window;  // the one window selected

    // The entities with wall data in the window over the seeds grown by reach; 0 when the
    // selection fails.
    int select(double reach, ads_name out, int* none) {
        dbox& all = window;
        all = walls.front().box();
        for (const dsegment& s : walls) {
            const dbox b = s.box();
            for (int i = 0; i < 2; ++i) {
                all.v[i] = std::min(all.v[i], b.v[i]);
                all.v[i + 2] = std::max(all.v[i + 2], b.v[i + 2]);
            }
        }
        for (int i = 0; i < 2; ++i) {
            all.v[i] -= reach;
            all.v[i + 2] += reach;
        }
        const ads_point a = {all.v[0], all.v[1], 0.0}, b = {all.v[2], all.v[3], 0.0};
        ads_point first, second;
        pt_dcs_to_ucs(a, first);
        pt_dcs_to_ucs(b, second);
        rb_owner filter(ads_buildlist(-3, 1001, wall_baseline_app, 0));
        return filter && ss_get("_C", first, second, filter.get(), out, 1, none);
    }

    // A baseline's key as baseline_group_key reads it from the same list (one without a layer or
    // a normal is read there again, to be reported).
    void keep(const ads_name e, rb_ptr list) {
        if (!baselines_local_keys_kept) return;
        const resbuf* layer = ent_assoc(list.get(), 8);
        const resbuf* normal = layer ? ent_assoc(list.get(), 210) : nullptr;
        if (!normal) return;
        keys.put(e, layer->resval.rstring, normal->resval.rpoint);
        if (wall_current_session) wall_current_session->index.hand(e, std::move(list));
    }

    // How far every wall's box lies inside the window (at most).
    double slack() const {
        double least = window.v[2] - window.v[0];
        for (const dsegment& s : walls) {
            const dbox b = s.box();
            least = std::min({least, b.v[0] - window.v[0], b.v[1] - window.v[1], window.v[2] - b.v[2],
                              window.v[3] - b.v[3]});
        }
        return least;
    }

    // The baselines of the set that may meet one of the walls from `from` on, taken into the rings.
    void ring(const ads_name set, std::size_t from) {
        int32_t n = 0;
        ss_length(set, &n);
        if (in_set.size() != static_cast<std::size_t>(n)) {
            in_set.assign(static_cast<std::size_t>(n), seen{});
            read_in_set.assign(static_cast<std::size_t>(n), 0);
        }
        const std::size_t until = walls.size();
        for (int32_t i = 0; i < n; ++i) {
            ads_name e;
            if (ads_ssname(set, i, e) != RTNORM) continue;
            const ename_key name = key_of(e);
            seen* found = nullptr;
            for (auto& [k, x] : seeds)
                if (k == name) found = &x;
            bool fresh = false;
            if (!found) {
                const auto at = static_cast<std::size_t>(i);
                found = &in_set[at];
                fresh = read_in_set[at] == 0;
                read_in_set[at] = 1;
            }
            seen& x = *found;
            if (fresh) {
                rb_ptr list;
                x.baseline = read_baseline(e, slot_of(list), x.line) == 1;
                if (x.baseline) keep(e, std::move(list));
            }
            if (!x.baseline || x.ring) continue;
            for (std::size_t k = from; k < until; ++k)
                if (segment_meets(x.line, walls[k].box(), margin)) {
                    x.ring = true;
                    walls.push_back(x.line);
                    break;
                }
        }
    }
};

}  // namespace

int baselines_scan_local(const ads_name set, int rings, const ads_real* shift, int notice) {
    if (!baselines_local_enabled) return 0;
    // The model is shown, in a parallel view without clipping.
    int tilemode = 0, viewmode = 0;
    if (getvar_int("TILEMODE", &tilemode) != 1 || tilemode != 1) return 0;
    if ((getvar_int("VIEWMODE", &viewmode) & 7) != 0) return 0;
    gathering g;
    double longest = 1.0, size = 0.0;
    int seeds = 0;
    int32_t n = 0;
    ss_length(set, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(set, i, e) != RTNORM) continue;
        resbuf* list = nullptr;
        seen x;
        const int baseline = read_baseline(e, &list, x.line);
        rb_ptr own(list);
        if (!baseline) continue;
        // Many walls at once (a whole plan) are read faster by the whole scan.
        if (!seen_by_crossing(list) || ++seeds > most_seeds) return 0;
        x.baseline = x.ring = true;
        g.seeds.emplace_back(key_of(e), x);
        g.walls.push_back(x.line);
        if (shift) {
            // Where the baseline goes: the ends displaced in the world.
            const resbuf* p = ent_assoc(list, 10);
            const resbuf* q = ent_assoc(list, 11);
            ads_point a, b;
            for (int k = 0; k < 3; ++k) {
                a[k] = p->resval.rpoint[k] + shift[k];
                b[k] = q->resval.rpoint[k] + shift[k];
            }
            dsegment moved;
            if (!to_display(a, moved.a) || !to_display(b, moved.b)) return 0;
            g.walls.push_back(moved);
        }
        g.keep(e, std::move(own));
    }
    if (g.walls.empty()) return 0;
    for (const dsegment& w : g.walls) {
        longest = std::max(longest, std::hypot(w.b[0] - w.a[0], w.b[1] - w.a[1]));
        for (double c : {w.a[0], w.a[1], w.b[0], w.b[1]}) size = std::max(size, std::fabs(c));
    }
    g.margin = 1000 * settings().fuzzpt_tol + 1e-6 * size;
    // One window, as the whole scan makes one selection (selection sets are numbered): the
    // baselines grown by a wall's length for each ring and a half more.
    ss_owner local;
    int none = 0;
    if (!g.select((rings + 1.5) * longest, local.ss, &none)) return 0;
    if (none) {
        local.release();
        return 0;
    }
    // Rings of walls that may meet the ones before (the first ring, the walls that may meet the
    // baselines): a baseline meeting a wall crosses its box.
    std::size_t from = 0;
    for (int r = 0; r < rings; ++r) {
        const std::size_t until = g.walls.size();
        g.ring(local.ss, from);
        from = until;
    }
    // The window must hold every entity a scan of any of these walls reads. A marker is found by
    // its dots, at its opening's ends and middle: every point of the opening lies within a
    // quarter of its width of a dot, so the window holds every marker over a wall unless the
    // marker is wider than four times the room left around the walls: with such a marker in the
    // drawing, the whole drawing is read.
    const double room = g.slack() - 2 * g.margin;
    int no_wide = 0;
    if (room <= 0 || !no_opening_wider(4 * room, &no_wide) || !no_wide) return 0;
    if (notice && settings().verbose) ads_printf("%s", "\nSearching/sorting baselines ...");
    wall_session& s = *wall_current_session;
    baseline_groups_free(s.groups);
    s.current = nullptr;
    s.scan_due = false;
    s.local = s.read_once = true;
    ++baselines_local_gathered;
    baseline_groups_add_keyed(local.ss, s.groups, g.keys);
    return 1;
}
