#include "views/edge_vis.h"

#include "app/pick.h"
#include "core/context.h"
#include "core/owned.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/dwgstate.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/geo.h"
#include "views/elev_cmd.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

using planx::settings;

namespace {

// The pick-box square around a point of the view plane, its corners in turn.
struct pick_square {
    ads_point c[4];
};

pick_square square_at(const ads_point p) {
    const ads_point q = {p[X], p[Y], 0.0};
    ads_point ur = {0, 0, 0}, ll = {0, 0, 0};
    pickbox_corners(q, ur, ll, nullptr);
    pick_square s{};
    const double corners[4][2] = {{ll[X], ll[Y]}, {ur[X], ll[Y]}, {ur[X], ur[Y]}, {ll[X], ur[Y]}};
    for (int i = 0; i < 4; ++i) {
        s.c[i][X] = corners[i][0];
        s.c[i][Y] = corners[i][1];
        s.c[i][Z] = 0.0;
    }
    return s;
}

// An edge is at the pick point when, flat in the view plane, it crosses the square. An edge
// between two equal corners (the fourth of a three-cornered face) is no edge.
bool edge_at(const pick_square& s, const ads_point a, const ads_point b) {
    const ads_point a2 = {a[X], a[Y], 0.0}, b2 = {b[X], b[Y], 0.0};
    const double tol = settings().fuzzpt_tol;
    if (geo_near(a, b, tol)) return false;
    return box_inters(s.c[0], s.c[1], s.c[2], s.c[3], a2, b2) != 0;
}

// A record read in place; the record releases everything it holds.
struct read_any {
    ent_any any;
    bool ok = false;
    explicit read_any(const ads_name e) { ok = ent_read_any(e, any, COORD_UCS, nullptr) != 0; }
    bool pface_face() const { return any.type == ET_VERTEX && (any.store.vertex.flags & VTX_PFACE_FACE); }
};

// Entities lifted off the pick point while one hide runs, so that the next pick reaches what
// lies beneath; they are back in the drawing when the hide ends, whichever way.
class set_aside {
public:
    set_aside() = default;
    set_aside(const set_aside&) = delete;
    set_aside& operator=(const set_aside&) = delete;
    ~set_aside() { restore(); }
    // 0 when the host refuses: the entity would be picked again and again.
    int add(const ads_name e) {
        if (ads_entdel(e) != RTNORM) {
            report_ads_errno();
            return 0;
        }
        names_.push_back({e[0], e[1]});
        return 1;
    }
    void restore() {
        for (auto it = names_.rbegin(); it != names_.rend(); ++it) {
            const ads_name e = {(*it)[0], (*it)[1]};
            ads_entdel(e);
        }
        names_.clear();
    }

private:
    std::vector<std::array<std::int64_t, 2>> names_;
};

int* corner_number(ent_vertex& v, int i) {
    int* n[4] = {&v.i71, &v.i72, &v.i73, &v.i74};
    return n[i];
}

int pface_edges(const ent_vertex& v) { return v.i74 != 0 ? 4 : 3; }

int face_write(ent_3dface& face) { return entmake_3dface(face, ENT_MODIFY, COORD_UCS); }

int pface_write(ent_vertex& face, const ent_polyline& owner) {
    if (!entmake_vertex(face, ENT_MODIFY, COORD_UCS, nullptr)) return 0;
    ads_entupd(owner.h.ename);
    return 1;
}

int write_back(read_any& r, const ent_polyline& owner) {
    return r.any.type == ET_3DFACE ? face_write(r.any.store.face) : pface_write(r.any.store.vertex, owner);
}

// The common start: 1 with the context open and the view's UCS current, else 0 (closed).
int edge_start() {
    if (no_perspective(1)) return 0;
    cmd_entry(CMD_SAVE_UCS | CMD_NO_MLSTATUS);
    var_push_int("OSMODE", 0);
    var_push_int("LIMCHECK", 0);
    var_push_int("SPLINESEGS", 1);
    var_push_int("EXPERT", 3);
    edge_splframe_off();
    if (!elev_send_texts({"_.UCS", "_View"})) {
        cmd_exit();
        return 0;
    }
    return 1;
}

void report_hidden(int count) {
    if (count == 0) ads_printf("%s", "\nNo 3D Faces or Polyfaces found at selected point.");
    else if (count == 1) ads_printf("%s", "\n1 edge hidden.");
    else ads_printf("\n%d edges hidden.", count);
}

// One hide at q: every face found there loses its edges at q. 0 ends the command.
//
// Each turn either hides at least one visible edge of a face or lifts one entity off the
// point, and a face that gives nothing more is lifted too, so the picks at q run out.
int hide_at(const ads_point q) {
    set_aside aside;
    int count = 0;
    for (;;) {
        ads_name e = {0, 0};
        ads_point at;
        ads_point_set(q, at);
        rb_ptr chain;  // the containers of a nested pick
        int none = 0;
        if (!pick_nentity(nullptr, "", e, at, 1, nullptr, slot_of(chain), nullptr, nullptr, 1, &none)) return 0;
        if (none) break;
        if (chain) {
            ads_name outer;
            if (!rb_last_ename(chain.get(), outer) || !aside.add(outer)) return 0;
            continue;
        }
        read_any r(e);
        if (!r.ok) return 0;
        if (r.any.type == ET_3DFACE) {
            if (!edge_face_toggle(r.any.store.face, q, 0, &count)) {
                if (!aside.add(e)) return 0;
                continue;
            }
            if (!face_write(r.any.store.face)) return 0;
        } else if (r.pface_face()) {
            ent_polyline owner;
            ent_init_polyline(owner);
            const int changed = edge_pface_toggle(r.any.store.vertex, q, 0, &count, owner);
            if (changed < 0) return 0;
            if (changed == 0) {
                if (!aside.add(owner.h.ename)) return 0;
                continue;
            }
            if (!pface_write(r.any.store.vertex, owner)) return 0;
        } else if (r.any.type == ET_VERTEX) {
            ads_name owner;
            if (!ent_owner(e, owner) || !aside.add(owner)) return 0;
        } else if (!aside.add(e)) {
            return 0;
        }
    }
    aside.restore();
    report_hidden(count);
    return 1;
}

// The hidden edges of one face shown while the user picks those to show again. 0 ends the
// command, 1 goes back to the face prompt.
int show_on(const ads_name e, read_any& r) {
    for (;;) {
        ent_polyline owner;
        ent_init_polyline(owner);
        int all_visible = 0;
        const int shown = r.any.type == ET_3DFACE ? edge_face_show_hidden(r.any.store.face, &all_visible)
                                                  : edge_pface_show_hidden(r.any.store.vertex, owner, &all_visible);
        if (!shown) return 0;
        if (all_visible) {
            ads_printf("%s", "\nAll edges are visible.");
            return 1;
        }
        ads_name picked = {0, 0};
        ads_point at = {0, 0, 0};
        rb_ptr chain;  // the containers of a nested pick
        int none = 0;
        const int ok = pick_nentity(nullptr, "\nSelect edge to redisplay: ", picked, at, 0, nullptr, slot_of(chain),
                                    nullptr, nullptr, 1, &none);
        if (!ok || none) {
            if (!write_back(r, owner)) return 0;
            return ok ? 1 : 0;
        }
        if (chain || !(picked[0] == e[0] && picked[1] == e[1])) {
            ads_printf("%s", "\nSelected edge is not part of the original entity.");
            continue;
        }
        int count = 0;
        const int changed = r.any.type == ET_3DFACE ? edge_face_toggle(r.any.store.face, at, 1, &count)
                                                    : edge_pface_toggle(r.any.store.vertex, at, 1, &count, owner);
        if (changed < 0) return 0;
        if (changed == 0) ads_printf("%s", "\nSelected edge is already visible.");
        if (!write_back(r, owner)) return 0;
    }
}

}  // namespace

void edge_splframe_off() {
    int splframe = 0;
    getvar_int("SPLFRAME", &splframe);
    if (splframe == 0) return;
    ads_printf("%s", "\nNOTE: Turning SPLFRAME off to hide invisible edges.");
    setvar_int("SPLFRAME", 0);
}

int edge_face_toggle(ent_3dface& face, const ads_point pick, int show, int* count) {
    const pick_square s = square_at(pick);
    const double* c[4] = {face.p1, face.p2, face.p3, face.p4};
    int changed = 0;
    for (int i = 0; i < 4; ++i) {
        const int bit = 1 << i;
        const bool hidden = (face.edge_flags & bit) != 0;
        if (hidden != (show != 0) || !edge_at(s, c[i], c[(i + 1) % 4])) continue;
        face.edge_flags ^= bit;
        ++changed;
    }
    if (changed == 0) return 0;
    *count += changed;
    return 1;
}

int edge_pface_toggle(ent_vertex& face, const ads_point pick, int show, int* count, ent_polyline& owner) {
    ads_point c[4];
    if (!pface_face_points(face, c[0], c[1], c[2], c[3], owner)) {
        ads_printf("%s", "\nCould not get vface points.");
        return -1;
    }
    const pick_square s = square_at(pick);
    const int edges = pface_edges(face);
    int changed = 0;
    for (int i = 0; i < edges; ++i) {
        int* n = corner_number(face, i);
        if (*n == 0 || (*n < 0) != (show != 0) || !edge_at(s, c[i], c[(i + 1) % edges])) continue;
        *n = -*n;
        ++changed;
    }
    if (changed == 0) return 0;
    *count += changed;
    return 1;
}

int edge_face_show_hidden(ent_3dface& face, int* all_visible) {
    const int saved = face.edge_flags;
    *all_visible = (saved & 15) == 0;
    if (*all_visible) return 1;
    face.edge_flags = saved & ~15;
    const int written = face_write(face);
    face.edge_flags = saved;
    if (!written) return 0;
    const double* c[4] = {face.p1, face.p2, face.p3, face.p4};
    for (int i = 0; i < 4; ++i)
        if (saved & (1 << i)) ads_grdraw(c[i], c[(i + 1) % 4], 2, 1);
    return 1;
}

int edge_pface_show_hidden(ent_vertex& face, ent_polyline& owner, int* all_visible) {
    ads_point c[4];
    if (!pface_face_points(face, c[0], c[1], c[2], c[3], owner)) {
        ads_printf("%s", "\nCould not get vface points.");
        return 0;
    }
    const int edges = pface_edges(face);
    const int saved[4] = {face.i71, face.i72, face.i73, face.i74};
    *all_visible = 1;
    for (int i = 0; i < edges; ++i)
        if (saved[i] < 0) *all_visible = 0;
    if (*all_visible) return 1;
    for (int i = 0; i < 4; ++i) *corner_number(face, i) = std::abs(saved[i]);
    const int written = pface_write(face, owner);
    for (int i = 0; i < 4; ++i) *corner_number(face, i) = saved[i];
    if (!written) return 0;
    for (int i = 0; i < edges; ++i)
        if (saved[i] < 0) ads_grdraw(c[i], c[(i + 1) % edges], 2, 1);
    return 1;
}

int cmd_edgeoff() {
    if (!edge_start()) return RSRSLT;
    for (;;) {
        ads_name e = {0, 0};
        ads_point q = {0, 0, 0};
        int none = 0;
        if (!pick_entity(nullptr, "\n3D Face or Polyface edge to hide: ", e, q, nullptr, nullptr, 1, &none) || none)
            break;
        if (!hide_at(q)) break;
    }
    cmd_exit();
    return RSRSLT;
}

int cmd_edgeon() {
    if (!edge_start()) return RSRSLT;
    for (;;) {
        ads_name e = {0, 0};
        ads_point at = {0, 0, 0};
        rb_ptr chain;  // the containers of a nested pick
        int none = 0;
        if (!pick_nentity(nullptr, "\n3D Face or Polyface to display edges: ", e, at, 0, nullptr, slot_of(chain), nullptr,
                          nullptr, 1, &none) ||
            none)
            break;
        if (chain) {
            ads_printf("%s", "\nThe selected entity is part of a block and cannot be used.");
            continue;
        }
        read_any r(e);
        if (!r.ok) break;
        if (r.any.type != ET_3DFACE && !r.pface_face()) {
            ads_printf("\nSelected entity is of type %s, no invisible edges.", r.any.header()->type);
            continue;
        }
        if (!show_on(e, r)) break;
    }
    cmd_exit();
    return RSRSLT;
}
