// Plan geometry of wall lines: where two lines meet, the elevation of a sloped line above a
// point, and the projection of a picked point onto a wall line. Points are compared within
// fuzzpt_tol and angles within fuzzreal_tol.
#pragma once

#include "ads.h"
#include "core/settings.h"

#include <cmath>

// Plan helpers: x and y only.
// Within fuzzpt_tol in x and in y; inline, as the edge walks and the meeting tests ask it most.
inline bool plan_equal(const ads_point a, const ads_point b) {
    const double tol = planx::settings().fuzzpt_tol;
    return std::fabs(a[0] - b[0]) <= tol && std::fabs(a[1] - b[1]) <= tol;
}
double plan_length(const ads_point a, const ads_point b);
// The fraction of the way from a to b of the point's plan projection on the line a-b (0 for a
// line without plan extent).
double plan_fraction(const ads_point a, const ads_point b, const ads_point p);
// The point with z 0.
void plan_copy(const ads_point p, ads_point out);
// The cosine and sine of the plan angle, as std::cos and std::sin give them.
void plan_cos_sin(double angle, double* c, double* s);
// ads_angle of the two points, the same value it gives; and angle_normalize of it.
double remembered_angle(const ads_point a, const ads_point b);
double remembered_direction(const ads_point a, const ads_point b);
// ads_polar of a and of b by the same angle and distance, the same points it gives, with the
// angle's cosine and sine found once. The outputs may not be a or b.
void polar_pair(const ads_point a, const ads_point b, double angle, double distance, ads_point out_a,
                ads_point out_b);

// Where the lines a1-a2 and b1-b2 meet, on the points as given: lines whose plan directions differ
// (also with one reversed) are intersected by the host, as segments when segments_only is set;
// parallel ones give the first of a1, a2, b1, b2 that lies on the other segment. 1 with the point,
// else 0.
int lines_intersect(const ads_point a1, const ads_point a2, const ads_point b1, const ads_point b2, int segments_only,
                    ads_point out);
// The Z of the sloped line start-end above the point, interpolated by the point's plan distance
// from the start along the line, negative behind the start (the start's Z for a line without plan
// extent). Gives 1.
int elevation_on_line(const ads_point start, const ads_point end, const ads_point point, double* z);
// The picked point projected in plan onto the unbounded wall line, with the line's elevation
// there. 1, or 0 after the alert when the line has no direction.
int find_nea_point(const ads_point start, const ads_point end, const ads_point picked, ads_point out);
