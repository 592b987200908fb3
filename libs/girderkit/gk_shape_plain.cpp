// The two plain shape records: the angle and the pipe, whose first value is a strength text.
#include <cmath>

#include "girderkit/gk_shapes.h"

namespace {

// Index of the last angle value, so loops over the values include it.
constexpr int kAngleScale = 16;
// Index as callers of getValue and setValue see it. Index 0 is the strength, so numbers sit one
// slot lower and the scale is in values[10].
constexpr int kPipeScale = 11;
// The position in this table is the numeric strength code, so the order matters to setValue and
// getValue.
const char* const kStrengths[] = {"Standard", "Extra", "Double"};

// A scale of 0 counts as 1, both as a factor and when the scale itself is read: 3.0 with scale 0
// gives 3.0.
double scaledRead(double v, double scale, BOOL scaled, bool isScale) {
  if (scaled) v *= (scale == 0.0 ? 1.0 : scale);
  if (isScale && v == 0.0) return 1.0;
  return v;
}

}  // namespace

// The scale is stored as 1.0 from the start, whereas the array-based records start it at 0; both
// read as 1.0.
Nrv_AngleProperties::Nrv_AngleProperties() {
  for (double& v : values) v = 0.0;
  values[kAngleScale] = 1.0;
}
Nrv_AngleProperties::Nrv_AngleProperties(const Nrv_AngleProperties& other) : Nrv_AngleProperties() { *this = other; }
Nrv_AngleProperties::~Nrv_AngleProperties() = default;

Nrv_AngleProperties& Nrv_AngleProperties::operator=(const Nrv_AngleProperties& other) {
  if (this != &other)
    for (int i = 0; i <= kAngleScale; ++i) values[i] = other.values[i];
  return *this;
}

int Nrv_AngleProperties::operator==(const Nrv_AngleProperties& other) {
  for (int i = 0; i <= kAngleScale; ++i)
    if (values[i] != other.values[i]) return FALSE;
  return TRUE;
}

// The first two values may match in either order, and swapped tells the caller which. It is
// cleared first, so it is defined on a mismatch too.
int Nrv_AngleProperties::sameSize(const Nrv_AngleProperties& other, int& swapped) {
  swapped = 0;
  if (values[2] != other.values[2]) return FALSE;
  if (values[0] == other.values[0] && values[1] == other.values[1]) return TRUE;
  if (values[0] == other.values[1] && values[1] == other.values[0]) {
    swapped = 1;
    return TRUE;
  }
  return FALSE;
}

void Nrv_AngleProperties::setValue(int index, double value) {
  if (index >= 0 && index <= kAngleScale) values[index] = value;
}

double Nrv_AngleProperties::getValue(int index, BOOL scaled) const {
  double v = (index >= 0 && index <= kAngleScale) ? values[index] : 0.0;
  return scaledRead(v, values[kAngleScale], scaled, index == kAngleScale);
}

Nrv_PipeProperties::Nrv_PipeProperties() {
  for (double& v : values) v = 0.0;
  values[kPipeScale - 1] = 1.0;
}
Nrv_PipeProperties::Nrv_PipeProperties(const Nrv_PipeProperties& other) : Nrv_PipeProperties() { *this = other; }
Nrv_PipeProperties::~Nrv_PipeProperties() = default;

Nrv_PipeProperties& Nrv_PipeProperties::operator=(const Nrv_PipeProperties& other) {
  if (this != &other) {
    strength = other.strength;
    for (int i = 0; i < kPipeScale; ++i) values[i] = other.values[i];
  }
  return *this;
}

int Nrv_PipeProperties::operator==(const Nrv_PipeProperties& other) {
  if (strength != other.strength) return FALSE;
  for (int i = 0; i < kPipeScale; ++i)
    if (values[i] != other.values[i]) return FALSE;
  return TRUE;
}

// Value 0 of the array must match in both modes. The flag then picks the second test: values[2],
// which callers know as index 3, or the strength text.
int Nrv_PipeProperties::sameSize(const Nrv_PipeProperties& other, int byInsideDiameter) {
  if (values[0] != other.values[0]) return FALSE;
  if (byInsideDiameter) return values[2] == other.values[2] ? TRUE : FALSE;
  return strength == other.strength ? TRUE : FALSE;
}

void Nrv_PipeProperties::setValue(int index, double value) {
  if (index >= 1 && index <= kPipeScale) {
    values[index - 1] = value;
  } else if (index == 0) {
    // Rounds to the nearest code, so 1.4 sets "Extra". A code outside the table, such as 2.5
    // rounding to 3, leaves the strength as it was.
    double code = std::trunc(value + 0.5);
    if (code == 0.0 || code == 1.0 || code == 2.0) strength = kStrengths[int(code)];
  }
}

// The strength reads as its table position, by exact text match. Text not in the table reads as 0,
// the same as "Standard", so only getStrength tells them apart.
double Nrv_PipeProperties::getValue(int index, BOOL scaled) const {
  if (index == 0) {
    for (int code = 0; code < 3; ++code)
      if (strength == kStrengths[code]) return double(code);
    return 0.0;
  }
  double v = (index >= 1 && index <= kPipeScale) ? values[index - 1] : 0.0;
  return scaledRead(v, values[kPipeScale - 1], scaled, index == kPipeScale);
}

// Takes text as given, without checking it against the table.
void Nrv_PipeProperties::setStrength(const CString& text) { strength = text; }
CString Nrv_PipeProperties::getStrength() const { return strength; }
