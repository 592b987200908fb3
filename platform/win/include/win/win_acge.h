// The host's geometry classes as the drag jig uses them: points, vectors, a 4 x 4 transform
// and an infinite line. Stand-in of the host's in-process interface; only what callers use.
#pragma once

class AcGeVector3d;
class AcGeMatrix3d;

// Comparisons of points and vectors allow this much difference per coordinate.
constexpr double kAcGeTolerance = 1e-10;

class AcGeVector3d {
 public:
  AcGeVector3d() = default;
  AcGeVector3d(double x0, double y0, double z0) : x(x0), y(y0), z(z0) {}
  AcGeVector3d crossProduct(const AcGeVector3d& v) const;
  double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  double length() const;
  AcGeVector3d normal() const;
  AcGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
  AcGeVector3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  AcGeVector3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  bool isEqualTo(const AcGeVector3d& v, double tol = kAcGeTolerance) const;
  double x = 0.0, y = 0.0, z = 0.0;
};

class AcGePoint3d {
 public:
  AcGePoint3d() = default;
  AcGePoint3d(double x0, double y0, double z0) : x(x0), y(y0), z(z0) {}
  AcGePoint3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  AcGeVector3d operator-(const AcGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
  bool isEqualTo(const AcGePoint3d& p, double tol = kAcGeTolerance) const;
  bool operator==(const AcGePoint3d& p) const { return isEqualTo(p); }
  bool operator!=(const AcGePoint3d& p) const { return !isEqualTo(p); }
  AcGePoint3d& transformBy(const AcGeMatrix3d& m);
  static const AcGePoint3d kOrigin;
  double x = 0.0, y = 0.0, z = 0.0;
};

class AcGeLine3d {
 public:
  AcGeLine3d() = default;
  AcGeLine3d(const AcGePoint3d& point, const AcGeVector3d& direction) { set(point, direction); }
  AcGeLine3d& set(const AcGePoint3d& point, const AcGeVector3d& direction);
  const AcGePoint3d& pointOnLine() const { return point_; }
  const AcGeVector3d& direction() const { return direction_; }

 private:
  AcGePoint3d point_;
  AcGeVector3d direction_{1.0, 0.0, 0.0};
};

// Row-major 4 x 4; points transform as columns (p' = M p).
class AcGeMatrix3d {
 public:
  AcGeMatrix3d();
  static const AcGeMatrix3d kIdentity;
  AcGeMatrix3d& setToIdentity();
  AcGeMatrix3d& setToTranslation(const AcGeVector3d& v);
  // A turn by angle (radians, counter-clockwise seen against the axis) about the axis through center.
  AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  // The reflection through a line: a half turn about it.
  AcGeMatrix3d& setToMirroring(const AcGeLine3d& line);
  AcGeMatrix3d operator*(const AcGeMatrix3d& m) const;
  bool isEqualTo(const AcGeMatrix3d& m, double tol = kAcGeTolerance) const;
  double operator()(int row, int column) const { return entry[row][column]; }
  double entry[4][4];
};
