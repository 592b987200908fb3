// 4x4 matrices applied to column vectors (a point p becomes row i . (p, 1)), as ads_xformss,
// ads_nentselp and ads_draggen's callbacks hand them over.
#pragma once

#include "ads.h"
#include "host/geom/geom_vec.h"

#include <array>

namespace planx::select {

using geom::Vec3;

struct Mat4 {
    std::array<std::array<double, 4>, 4> m{};

    static Mat4 identity();
    static Mat4 from_ads(const ads_matrix a);
    void to_ads(ads_matrix out) const;
    // The frame's axes as columns 0..2 and its origin as column 3: frame coordinates to world.
    static Mat4 from_frame(const geom::Frame& f);
    static Mat4 translation(const Vec3& v);
};

// Rotation by `angle` about the axis through `center`, and reflection in the plane through a
// and b that holds `normal` (world coordinates).
Mat4 sel_rotation(const Vec3& center, const Vec3& axis, double angle);
Mat4 sel_reflection(const Vec3& a, const Vec3& b, const Vec3& normal);

// a * b: the transformation that applies b first, then a.
Mat4 operator*(const Mat4& a, const Mat4& b);

Vec3 sel_apply_point(const Mat4& t, const Vec3& p);
Vec3 sel_apply_vector(const Mat4& t, const Vec3& v);

// Whether the matrix moves, turns, mirrors and scales the same in every direction (no shear, no
// perspective): then `scale` is the factor and `det` the sign of the 3x3 part's determinant.
bool sel_uniform(const Mat4& t, double& scale, double& det);

}  // namespace planx::select
