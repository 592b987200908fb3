// Geometry of the host-interface stand-in.
#include <cmath>

#include "win/win_acge.h"

// Computes with vectors, points and 4 by 4 matrices. Matrices act on column vectors, with the
// translation in the fourth column, so a * b applies b first and then a. The setTo calls start
// from the identity, which discards the old contents, and return the matrix for chaining;
// mirroring is built on rotation.
const AcGePoint3d AcGePoint3d::kOrigin{0.0, 0.0, 0.0};
const AcGeMatrix3d AcGeMatrix3d::kIdentity{};

AcGeVector3d AcGeVector3d::crossProduct(const AcGeVector3d& v) const {
  return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
}

double AcGeVector3d::length() const { return std::sqrt(x * x + y * y + z * z); }

AcGeVector3d AcGeVector3d::normal() const {
  double l = length();
  // A zero vector comes back unchanged, which avoids dividing by zero; callers cannot count on
  // unit length then.
  return l > 0.0 ? AcGeVector3d(x / l, y / l, z / l) : *this;
}

bool AcGeVector3d::isEqualTo(const AcGeVector3d& v, double tol) const {
  // The tolerance holds for each component by itself, not for the distance between the vectors.
  return std::fabs(x - v.x) <= tol && std::fabs(y - v.y) <= tol && std::fabs(z - v.z) <= tol;
}

bool AcGePoint3d::isEqualTo(const AcGePoint3d& p, double tol) const {
  return std::fabs(x - p.x) <= tol && std::fabs(y - p.y) <= tol && std::fabs(z - p.z) <= tol;
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m) {
  const double in[3] = {x, y, z};
  double out[3];
  // The point is taken with a fourth coordinate of 1, so the translation applies in full; the
  // bottom row is not read.
  for (int r = 0; r < 3; ++r) out[r] = m.entry[r][0] * in[0] + m.entry[r][1] * in[1] + m.entry[r][2] * in[2] + m.entry[r][3];
  x = out[0];
  y = out[1];
  z = out[2];
  return *this;
}

AcGeLine3d& AcGeLine3d::set(const AcGePoint3d& point, const AcGeVector3d& direction) {
  point_ = point;
  direction_ = direction;
  return *this;
}

AcGeMatrix3d::AcGeMatrix3d() { setToIdentity(); }

AcGeMatrix3d& AcGeMatrix3d::setToIdentity() {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) entry[r][c] = r == c ? 1.0 : 0.0;
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& v) {
  setToIdentity();
  entry[0][3] = v.x;
  entry[1][3] = v.y;
  entry[2][3] = v.z;
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center) {
  setToIdentity();
  AcGeVector3d u = axis.normal();
  const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
  // Rotation by the right-hand rule about the unit axis u: a quarter turn about Z carries X to Y.
  const double r[3][3] = {{t * u.x * u.x + c, t * u.x * u.y - s * u.z, t * u.x * u.z + s * u.y},
                          {t * u.x * u.y + s * u.z, t * u.y * u.y + c, t * u.y * u.z - s * u.x},
                          {t * u.x * u.z - s * u.y, t * u.y * u.z + s * u.x, t * u.z * u.z + c}};
  const double p[3] = {center.x, center.y, center.z};
  for (int i = 0; i < 3; ++i) {
    double moved = 0.0;
    for (int j = 0; j < 3; ++j) {
      entry[i][j] = r[i][j];
      moved += r[i][j] * p[j];
    }
    // For a quarter turn about Z with center (1,0,0), the rotation moves the center to (0,1,0), so
    // the translation is (1,-1,0) and brings it back.
    entry[i][3] = p[i] - moved;  // the center stays put
  }
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGeLine3d& line) {
  // Mirroring is a half turn about the line: about the X axis, (1,2,3) goes to (1,-2,-3).
  return setToRotation(std::acos(-1.0), line.direction(), line.pointOnLine());
}

AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& m) const {
  AcGeMatrix3d out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += entry[r][k] * m.entry[k][c];
      out.entry[r][c] = sum;
    }
  return out;
}

bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& m, double tol) const {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (std::fabs(entry[r][c] - m.entry[r][c]) > tol) return false;
  return true;
}
