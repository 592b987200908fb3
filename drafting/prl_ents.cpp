// The small entity helpers the parallel-line tools share: name chains, lines read and made in
// the current UCS, the tolerant comparisons of angles and points, and the first point and the
// point checks of a band drawn point by point.
#include "core/mem.h"
#include "core/prompt.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "drafting/prl_lines.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/vec.h"

#include <cmath>
#include <numbers>

using planx::settings;

void prl_names_add(resbuf** chain, const ads_name name, int front) {
    resbuf* rb = safe_newrb(RTENAME);
    ads_name_set(name, rb->resval.rlname);
    rb_link(chain, rb, front);
}

// An n of 0 or below gives the head. A node that isn't RTENAME counts as a place in the chain but
// gives 0, and out is then left as it was.
int prl_names_at(const resbuf* chain, int n, ads_name out) {
    for (; chain && n > 0; --n) chain = chain->rbnext;
    if (!chain || chain->restype != RTENAME) return 0;
    ads_name_set(chain->resval.rlname, out);
    return 1;
}

int prl_read_line(const ads_name e, ent_line& line, const char* app) {
    ent_init_line(line);
    int found = 0;
    return ent_read_line(e, line, COORD_UCS, app, &found) && found ? 1 : 0;
}

int prl_make_line(const ent_line& rec, const ads_point start, const ads_point end, ads_name out) {
    ent_line l = rec;
    // The copy drops the name and handle of the entity rec was read from, so the new line has an
    // identity of its own. The caller's rec can serve for the next line.
    ads_name_clear(l.h.ename);
    l.h.handle[0] = '\0';
    ads_point_set(start, l.start);
    ads_point_set(end, l.end);
    l.h.coord_mode = COORD_UCS;
    if (!entmake_line(l, ENT_MAKE, COORD_UCS)) return 0;
    // The name comes from ads_entlast, so nothing may be added to the drawing between the make and
    // this call.
    return ads_entlast(out) == RTNORM ? 1 : 0;
}

double prl_line_angle(const ent_line& line) { return angle_normalize(ads_angle(line.start, line.end)); }

bool prl_same_angle(double a, double b) {
    // Directions just either side of zero, say 0.0001 and 6.2831, differ by about 6.283 though
    // they almost agree. The difference is therefore held against 2 pi as well as 0.
    const double d = std::fabs(angle_normalize(a) - angle_normalize(b));
    return d <= settings().fuzzreal_tol || std::fabs(d - 2 * std::numbers::pi) <= settings().fuzzreal_tol;
}

// Each axis is tested by itself, so two points can be a little further apart than the tolerance
// and still count as equal.
bool prl_same_point(const ads_point a, const ads_point b) {
    const double tol = settings().fuzzpt_tol;
    return std::fabs(a[X] - b[X]) <= tol && std::fabs(a[Y] - b[Y]) <= tol && std::fabs(a[Z] - b[Z]) <= tol;
}

bool prl_from_point(ads_point from, ads_point last) {
    int none = 0;
    if (!prompt_point(0, nullptr, nullptr, "\nFrom point: ", from, nullptr, &none, nullptr) || none) return false;
    ads_point_set(from, last);
    return true;
}

bool prl_not_coincident(const ads_point p, const ads_point last) {
    if (!prl_same_point(p, last)) return true;
    show_alert("Points cannot be coincident.");
    return false;
}

bool prl_same_exact(const ads_point a, const ads_point b) { return a[X] == b[X] && a[Y] == b[Y] && a[Z] == b[Z]; }
