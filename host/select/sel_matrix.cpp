/*
 * Builds, combines and applies 4x4 matrices that keep their translation in column 3. Applying one
 * to a point adds that column, while applying it to a vector leaves it out, and sel_rotation
 * relies on the latter to work out its own translation. sel_uniform goes the other way, taking a
 * finished matrix and recovering its scale and whether it mirrors. The functions share no state.
 */
#include "host/select/sel_matrix.h"

#include <cmath>

namespace planx::select {

Mat4 Mat4::identity() {
    Mat4 r;
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
    return r;
}

Mat4 Mat4::from_ads(const ads_matrix a) {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = a[i][j];
    return r;
}

void Mat4::to_ads(ads_matrix out) const {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out[i][j] = m[i][j];
}

Mat4 Mat4::from_frame(const geom::Frame& f) {
    Mat4 r = identity();
    for (int i = 0; i < 3; ++i) {
        r.m[i][0] = f.x[i];
        r.m[i][1] = f.y[i];
        r.m[i][2] = f.z[i];
        r.m[i][3] = f.origin[i];
    }
    return r;
}

Mat4 Mat4::translation(const Vec3& v) {
    Mat4 r = identity();
    for (int i = 0; i < 3; ++i) r.m[i][3] = v[i];
    return r;
}

Mat4 sel_rotation(const Vec3& center, const Vec3& axis, double angle) {
    Vec3 k;
    // An axis without a direction falls back to z.
    if (!geom::geom_unit(axis, k)) k = {0, 0, 1};
    double c = std::cos(angle), s = std::sin(angle);
    // Rodrigues: v cos + (k x v) sin + k (k . v)(1 - cos), for the images of the axes.
    Mat4 r = Mat4::identity();
    for (int j = 0; j < 3; ++j) {
        Vec3 v{0, 0, 0};
        v[j] = 1;
        Vec3 kxv = geom::geom_cross(k, v);
        double kv = geom::geom_dot(k, v);
        for (int i = 0; i < 3; ++i) r.m[i][j] = v[i] * c + kxv[i] * s + k[i] * kv * (1 - c);
    }
    // The translation is what keeps the centre in place: a quarter turn about z through (1, 0, 0)
    // takes it to (0, 1, 0), so (1, -1, 0) is added.
    Vec3 turned = sel_apply_vector(r, center);
    for (int i = 0; i < 3; ++i) r.m[i][3] = center[i] - turned[i];
    return r;
}

Mat4 sel_reflection(const Vec3& a, const Vec3& b, const Vec3& normal) {
    Vec3 pn;
    // When a and b coincide, or their line runs along normal, no plane is defined and the one
    // facing x is used.
    if (!geom::geom_unit(geom::geom_cross(geom::geom_sub(b, a), normal), pn)) pn = {1, 0, 0};
    // p - 2 ((p - a) . n) n
    Mat4 r = Mat4::identity();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) r.m[i][j] -= 2 * pn[i] * pn[j];
        // For the plane x = 2 this gives 4, so x becomes 4 - x.
        r.m[i][3] = 2 * geom::geom_dot(a, pn) * pn[i];
    }
    return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

Vec3 sel_apply_point(const Mat4& t, const Vec3& p) {
    Vec3 r;
    for (int i = 0; i < 3; ++i) r[i] = t.m[i][0] * p[0] + t.m[i][1] * p[1] + t.m[i][2] * p[2] + t.m[i][3];
    return r;
}

Vec3 sel_apply_vector(const Mat4& t, const Vec3& v) {
    Vec3 r;
    for (int i = 0; i < 3; ++i) r[i] = t.m[i][0] * v[0] + t.m[i][1] * v[1] + t.m[i][2] * v[2];
    return r;
}

// scale and det are written only when the answer is true.
bool sel_uniform(const Mat4& t, double& scale, double& det) {
    for (double v : t.m[3])
        if (!std::isfinite(v)) return false;
    if (t.m[3][0] != 0 || t.m[3][1] != 0 || t.m[3][2] != 0 || t.m[3][3] != 1) return false;
    Vec3 c[3];
    for (int j = 0; j < 3; ++j) c[j] = {t.m[0][j], t.m[1][j], t.m[2][j]};
    double len[3];
    for (int j = 0; j < 3; ++j) {
        len[j] = geom::geom_length(c[j]);
        if (!(len[j] > 0) || !std::isfinite(len[j])) return false;
    }
    constexpr double kTol = 1e-9;
    double s = len[0];
    for (int j = 1; j < 3; ++j)
        if (std::fabs(len[j] - s) > kTol * s) return false;
    // The tolerance grows with the square of the scale, as the dot products do, so the test is
    // equally strict at any size.
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b)
            if (std::fabs(geom::geom_dot(c[a], c[b])) > kTol * s * s) return false;
    scale = s;
    det = geom::geom_dot(geom::geom_cross(c[0], c[1]), c[2]) < 0 ? -1.0 : 1.0;
    return true;
}

}  // namespace planx::select
