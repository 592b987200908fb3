// The shape records of the six steel families and the argument records of a Change request.
// Every record is an ordered set of values addressed by index; the last index is a scale
// factor that reads 1.0 while it is stored as 0.
#pragma once

#include "girderkit/gk_export.h"
#include "win/win_array.h"
#include "win/win_string.h"

struct GIRDERKIT_API Nrv_TubingProperties : public CArray<double, double> {
  Nrv_TubingProperties();
  Nrv_TubingProperties(const Nrv_TubingProperties& other);
  ~Nrv_TubingProperties() override;
  Nrv_TubingProperties& operator=(const Nrv_TubingProperties& other);
  int operator==(const Nrv_TubingProperties& other);
  // swapped: 1 when the two outside dimensions match the other way round.
  int sameSize(const Nrv_TubingProperties& other, int& swapped);
  void setValue(int index, double value);
  double getValue(int index, BOOL scaled) const;
};

struct GIRDERKIT_API Nrv_SBeamProperties : public CArray<double, double> {
  Nrv_SBeamProperties();
  Nrv_SBeamProperties(const Nrv_SBeamProperties& other);
  ~Nrv_SBeamProperties() override;
  Nrv_SBeamProperties& operator=(const Nrv_SBeamProperties& other);
  int operator==(const Nrv_SBeamProperties& other);
  int sameSize(const Nrv_SBeamProperties& other);
  void setValue(int index, double value);
  double getValue(int index, BOOL scaled) const;
};

struct GIRDERKIT_API Nrv_WBeamProperties : public CArray<double, double> {
  Nrv_WBeamProperties();
  Nrv_WBeamProperties(const Nrv_WBeamProperties& other);
  ~Nrv_WBeamProperties() override;
  Nrv_WBeamProperties& operator=(const Nrv_WBeamProperties& other);
  int operator==(const Nrv_WBeamProperties& other);
  int sameSize(const Nrv_WBeamProperties& other);
  void setValue(int index, double value);
  // Index 26 is the flange width rounded to a whole number, computed on each read.
  double getValue(int index, BOOL scaled) const;
};

struct GIRDERKIT_API Nrv_ChannelProperties : public CArray<double, double> {
  Nrv_ChannelProperties();
  Nrv_ChannelProperties(const Nrv_ChannelProperties& other);
  ~Nrv_ChannelProperties() override;
  Nrv_ChannelProperties& operator=(const Nrv_ChannelProperties& other);
  int operator==(const Nrv_ChannelProperties& other);
  int sameSize(const Nrv_ChannelProperties& other);
  void setValue(int index, double value);
  double getValue(int index, BOOL scaled) const;
};

struct GIRDERKIT_API Nrv_AngleProperties {
  Nrv_AngleProperties();
  Nrv_AngleProperties(const Nrv_AngleProperties& other);
  ~Nrv_AngleProperties();
  Nrv_AngleProperties& operator=(const Nrv_AngleProperties& other);
  int operator==(const Nrv_AngleProperties& other);
  // swapped: 1 when the two legs match the other way round.
  int sameSize(const Nrv_AngleProperties& other, int& swapped);
  void setValue(int index, double value);
  double getValue(int index, BOOL scaled) const;

  double values[17];
};

struct GIRDERKIT_API Nrv_PipeProperties {
  Nrv_PipeProperties();
  Nrv_PipeProperties(const Nrv_PipeProperties& other);
  ~Nrv_PipeProperties();
  Nrv_PipeProperties& operator=(const Nrv_PipeProperties& other);
  int operator==(const Nrv_PipeProperties& other);
  int sameSize(const Nrv_PipeProperties& other, int byInsideDiameter);
  // Index 0 is the strength as a code: 0 "Standard", 1 "Extra", 2 "Double".
  void setValue(int index, double value);
  double getValue(int index, BOOL scaled) const;
  void setStrength(const CString& text);
  CString getStrength() const;

  CString strength;
  double values[11];  // indexes 1-11
};

// A Change request: step the value at valueIndex of the caller's record by delta.
#define GIRDERKIT_ARGS(name)                   \
  struct GIRDERKIT_API name {                  \
    name& operator=(const name& other);        \
    int valueIndex;                            \
    double delta;                              \
  };
GIRDERKIT_ARGS(Nrv_AngleArgs)
GIRDERKIT_ARGS(Nrv_ChannelArgs)
GIRDERKIT_ARGS(Nrv_PipeArgs)
GIRDERKIT_ARGS(Nrv_SBeamArgs)
GIRDERKIT_ARGS(Nrv_TubingArgs)
GIRDERKIT_ARGS(Nrv_WBeamArgs)
#undef GIRDERKIT_ARGS
