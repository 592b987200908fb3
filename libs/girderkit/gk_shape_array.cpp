// The four shape records kept in an array of doubles: tubing, S beam, W beam and channel.
#include <cmath>

#include "girderkit/gk_shapes.h"

namespace {

// Each count includes the scale factor in the last slot: index 14 for tubing, 24 for the W beam.
// Changing a count moves that slot.
constexpr int kTubingValues = 15;
constexpr int kSBeamValues = 27;
constexpr int kWBeamValues = 25;
constexpr int kChannelValues = 20;
// Lies beyond the 25 stored W beam values, so it never clashes with one, and setValue ignores it.
constexpr int kWBeamRoundedFlange = 26;

// An index out of range reads as 0, and store drops a write to one, so callers need no check of
// their own.
double stored(const CArray<double, double>& a, int index) {
  return (index >= 0 && index < a.GetSize()) ? a[index] : 0.0;
}

void store(CArray<double, double>& a, int index, double value) {
  if (index >= 0 && index < a.GetSize()) a[index] = value;
}

// The scale factor reads 1.0 while it is stored as 0, also when it is itself read scaled.
double read(const CArray<double, double>& a, int index, BOOL scaled) {
  const int scaleIndex = a.GetSize() - 1;
  double v = stored(a, index);
  if (scaled) {
    double scale = stored(a, scaleIndex);
    // A scale that was never set must not wipe out the value: 4.0 with scale 0 stays 4.0, while
    // with scale 2.5 it reads 10.0.
    if (scale == 0.0) scale = 1.0;
    v *= scale;
  }
  if (index == scaleIndex && v == 0.0) return 1.0;
  return v;
}

// Compares what is stored, exactly. Two records whose scales are 0 and 1.0 therefore differ,
// although both read back as 1.0.
bool equal(const CArray<double, double>& a, const CArray<double, double>& b) {
  if (a.GetSize() != b.GetSize()) return false;
  for (int i = 0; i < a.GetSize(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

void copyValues(CArray<double, double>& to, const CArray<double, double>& from) {
  if (&to == &from) return;
  for (int i = 0; i < to.GetSize() && i < from.GetSize(); ++i) to[i] = from[i];
}

}  // namespace

// The copy constructor runs the default one first, because copyValues never resizes: without that,
// the new array would have length 0 and nothing would be copied.
#define GIRDERKIT_ARRAY_RECORD(name, count)                                                  \
  name::name() { SetSize(count); for (int i = 0; i < count; ++i) (*this)[i] = 0.0; }          \
  name::name(const name& other) : name() { *this = other; }                                   \
  name::~name() = default;                                                                    \
  name& name::operator=(const name& other) { copyValues(*this, other); return *this; }        \
  int name::operator==(const name& other) { return equal(*this, other) ? TRUE : FALSE; }      \
  void name::setValue(int index, double value) { store(*this, index, value); }

GIRDERKIT_ARRAY_RECORD(Nrv_TubingProperties, kTubingValues)
GIRDERKIT_ARRAY_RECORD(Nrv_SBeamProperties, kSBeamValues)
GIRDERKIT_ARRAY_RECORD(Nrv_WBeamProperties, kWBeamValues)
GIRDERKIT_ARRAY_RECORD(Nrv_ChannelProperties, kChannelValues)
#undef GIRDERKIT_ARRAY_RECORD

double Nrv_TubingProperties::getValue(int index, BOOL scaled) const { return read(*this, index, scaled); }
double Nrv_SBeamProperties::getValue(int index, BOOL scaled) const { return read(*this, index, scaled); }
double Nrv_ChannelProperties::getValue(int index, BOOL scaled) const { return read(*this, index, scaled); }

double Nrv_WBeamProperties::getValue(int index, BOOL scaled) const {
  // Any scaling is applied before the rounding to the nearest whole number: 7.6 gives trunc(8.1) =
  // 8, and 7.4 gives trunc(7.9) = 7.
  if (index == kWBeamRoundedFlange) return std::trunc(getValue(5, scaled) + 0.5);
  return read(*this, index, scaled);
}

// Value 2 must match exactly; the first two may match in either order. Against 4 by 2, a 2 by 4
// returns TRUE with swapped = 1, while equal sides such as 3 by 3 pass the straight test and leave
// it 0.
int Nrv_TubingProperties::sameSize(const Nrv_TubingProperties& other, int& swapped) {
  swapped = 0;
  if ((*this)[2] != other[2]) return FALSE;
  if ((*this)[0] == other[0] && (*this)[1] == other[1]) return TRUE;
  if ((*this)[0] == other[1] && (*this)[1] == other[0]) {
    swapped = 1;
    return TRUE;
  }
  return FALSE;
}

// Two values decide the size here; differences in the others, the scale included, do not matter,
// unlike in operator==.
int Nrv_SBeamProperties::sameSize(const Nrv_SBeamProperties& other) {
  return ((*this)[0] == other[0] && (*this)[1] == other[1]) ? TRUE : FALSE;
}
int Nrv_WBeamProperties::sameSize(const Nrv_WBeamProperties& other) {
  return ((*this)[0] == other[0] && (*this)[1] == other[1]) ? TRUE : FALSE;
}
int Nrv_ChannelProperties::sameSize(const Nrv_ChannelProperties& other) {
  return ((*this)[0] == other[0] && (*this)[1] == other[1]) ? TRUE : FALSE;
}

// Copies just these two members, so a member added to one of the types below must be added here
// too.
#define GIRDERKIT_ARGS_ASSIGN(name)                  \
  name& name::operator=(const name& other) {         \
    valueIndex = other.valueIndex;                   \
    delta = other.delta;                             \
    return *this;                                    \
  }
GIRDERKIT_ARGS_ASSIGN(Nrv_AngleArgs)
GIRDERKIT_ARGS_ASSIGN(Nrv_ChannelArgs)
GIRDERKIT_ARGS_ASSIGN(Nrv_PipeArgs)
GIRDERKIT_ARGS_ASSIGN(Nrv_SBeamArgs)
GIRDERKIT_ARGS_ASSIGN(Nrv_TubingArgs)
GIRDERKIT_ARGS_ASSIGN(Nrv_WBeamArgs)
#undef GIRDERKIT_ARGS_ASSIGN
