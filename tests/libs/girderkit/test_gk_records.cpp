// Shape records: stored and scaled values, the scale factor's default, equality and same size.
#include <gtest/gtest.h>

#include "girderkit/gk_messages.h"
#include "girderkit/gk_shapes.h"
#include "win/win_api.h"

namespace {

// The scale lives in a record's last slot: 14 of 15 for tubing, 16 for angles. The zero loop
// therefore stops short of it, since a fresh scale reads as one rather than zero.
TEST(GkRecords, FreshRecordsHoldZerosAndAScaleOfOne) {
  Nrv_TubingProperties tube;
  EXPECT_EQ(tube.GetSize(), 15);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(tube.getValue(i, FALSE), 0.0) << i;
  EXPECT_EQ(tube.getValue(14, FALSE), 1.0);
  EXPECT_EQ(tube.getValue(14, TRUE), 1.0);
  EXPECT_EQ(tube.getValue(3, TRUE), 0.0);
  EXPECT_EQ(Nrv_SBeamProperties().GetSize(), 27);
  EXPECT_EQ(Nrv_WBeamProperties().GetSize(), 25);
  EXPECT_EQ(Nrv_ChannelProperties().GetSize(), 20);
  EXPECT_EQ(Nrv_AngleProperties().values[16], 1.0);
  EXPECT_EQ(Nrv_PipeProperties().values[10], 1.0);
  EXPECT_TRUE(Nrv_PipeProperties().strength.IsEmpty());
}

// A scaled read is the stored value times the scale, here 1.5 x 2.0 = 3.0. The unscaled read still
// gives 1.5, so setting the scale leaves the other slots as they were.
TEST(GkRecords, ScaledReadsMultiplyByTheScale) {
  Nrv_TubingProperties tube;
  tube.setValue(3, 1.5);
  tube.setValue(14, 2.0);
  EXPECT_EQ(tube.getValue(3, TRUE), 3.0);
  EXPECT_EQ(tube.getValue(3, FALSE), 1.5);
  // Negative zero compares equal to zero, so it counts as a scale that was not set and reads as
  // one.
  tube.setValue(14, -0.0);
  EXPECT_EQ(tube.getValue(14, TRUE), 1.0);
}

TEST(GkRecords, IndexesOutsideTheRecordReadZeroAndWriteNothing) {
  struct Case {
    int index;
  };
  // The cases lie below the range, just past the angle's scale in slot 16, and far beyond it.
  for (Case c : {Case{-1}, Case{17}, Case{100}}) {
    Nrv_AngleProperties angle;
    angle.setValue(c.index, 5.0);
    EXPECT_EQ(angle.getValue(c.index, TRUE), 0.0) << c.index;
    // Equality with a fresh record shows that the rejected 5.0 did not land in some other slot.
    EXPECT_TRUE(angle == Nrv_AngleProperties());
  }
  Nrv_TubingProperties tube;
  tube.setValue(15, 3.0);
  EXPECT_EQ(tube.getValue(15, FALSE), 0.0);
  EXPECT_EQ(tube.GetSize(), 15);
  Nrv_PipeProperties pipe;
  // A pipe's index 0 is its strength code, so indexes run one ahead of the values array: the scale
  // in values[10] is index 11, and 12 is the first one outside.
  pipe.setValue(12, 3.0);
  EXPECT_EQ(pipe.getValue(12, FALSE), 0.0);
}

TEST(GkRecords, ScaleStoredAsZeroIsNotEqualToOne) {
  Nrv_TubingProperties a, b;
  b.setValue(14, 1.0);
  EXPECT_EQ(a.getValue(14, FALSE), b.getValue(14, FALSE));
  // An unset scale reads as one, but comparison looks at what is stored. Two records can thus give
  // the same reads and still be unequal.
  EXPECT_FALSE(a == b);
  Nrv_TubingProperties c(b);
  EXPECT_TRUE(c == b);
  // Self-assignment must leave the record intact, including its explicitly stored scale.
  c = c;
  EXPECT_TRUE(c == b);
}

TEST(GkRecords, PipeStrengthCodes) {
  struct Case {
    double code;
    const char* before;
    const char* after;
  };
  // The results fit adding a half and cutting toward zero: 1.4 gives 1, 1.6 gives 2, and -1.0
  // gives -0.5 and so 0, "Standard". A result that names no strength, such as 5 or -1 (from -1.6),
  // leaves the old text in place.
  const Case cases[] = {{1.4, "Standard", "Extra"}, {1.6, "Standard", "Double"}, {0.49, "Double", "Standard"},
                        {5.0, "Extra", "Extra"},    {-1.0, "Extra", "Standard"}, {-1.6, "Extra", "Extra"},    {2.4, "anything", "Double"}};
  for (const Case& c : cases) {
    Nrv_PipeProperties p;
    p.setStrength(c.before);
    p.setValue(0, c.code);
    EXPECT_EQ(p.getStrength(), c.after) << c.code;
  }
  Nrv_PipeProperties p;
  // The text must match exactly. Wrong case or a trailing space reads as 0, the same code as
  // "Standard", so a 0 does not prove what the text is.
  for (auto [text, code] : {std::pair{"Standard", 0.0}, {"Extra", 1.0}, {"Double", 2.0}, {"standard", 0.0}, {"Extra ", 0.0}}) {
    p.setStrength(text);
    EXPECT_EQ(p.getValue(0, FALSE), code) << text;
  }
  p.setStrength("Double");
  p.setValue(11, 2.0);
  EXPECT_EQ(p.getValue(0, TRUE), 2.0);  // the code is never scaled
}

TEST(GkRecords, WBeamRoundedFlangeWidthIsComputed) {
  // Index 26 is worked out from slot 5 on each read, to the nearest whole number with halves going
  // up: 7.495 gives 7, 7.5 gives 8.
  for (auto [width, rounded] : {std::pair{7.495, 7.0}, {7.5, 8.0}, {0.0, 0.0}, {16.655, 17.0}}) {
    Nrv_WBeamProperties w;
    w.setValue(5, width);
    EXPECT_EQ(w.getValue(26, FALSE), rounded) << width;
  }
  Nrv_WBeamProperties w;
  w.setValue(5, 4.0);
  w.setValue(24, 2.0);
  EXPECT_EQ(w.getValue(26, TRUE), 8.0);
  w.setValue(26, 99.0);  // not stored
  EXPECT_EQ(w.getValue(26, FALSE), 4.0);
}

template <class R>
R crossed(double a, double b, double t) {
  // Angles and tubes both keep their two side dimensions in slots 0 and 1 and the thickness in
  // slot 2, so one template serves both. The scale stays unset.
  R r;
  r.setValue(0, a);
  r.setValue(1, b);
  r.setValue(2, t);
  return r;
}

TEST(GkRecords, AnglesAndTubesMatchWithTheirDimensionsCrossed) {
  struct Case {
    double a, b, t;
    int same, swapped;
  };
  const Case cases[] = {{4, 3, 0.25, 1, 0}, {3, 4, 0.25, 1, 1}, {4, 3, 0.3125, 0, 0}, {4, 4, 0.25, 0, 0}};
  auto angle = crossed<Nrv_AngleProperties>(4, 3, 0.25);
  auto tube = crossed<Nrv_TubingProperties>(4, 3, 0.25);
  for (const Case& c : cases) {
    // Starting from 7, a value sameSize would not produce here, shows that it writes the flag even
    // when the sizes differ.
    int swapped = 7;
    EXPECT_EQ(angle.sameSize(crossed<Nrv_AngleProperties>(c.a, c.b, c.t), swapped), c.same) << c.a << c.b << c.t;
    EXPECT_EQ(swapped, c.swapped);
    swapped = 7;
    EXPECT_EQ(tube.sameSize(crossed<Nrv_TubingProperties>(c.a, c.b, c.t), swapped), c.same);
    EXPECT_EQ(swapped, c.swapped);
  }
  int swapped = 7;
  // Equal sides match both straight and crossed; the straight match wins, so the flag is 0.
  auto square = crossed<Nrv_AngleProperties>(4, 4, 0.25);
  EXPECT_TRUE(square.sameSize(square, swapped));
  EXPECT_EQ(swapped, 0);
}

TEST(GkRecords, PipesMatchByStrengthOrByInsideDiameter) {
  auto pipe = [](const char* strength, double id) {
    Nrv_PipeProperties p;
    p.setStrength(strength);
    p.setValue(1, 2.0);
    p.setValue(3, id);
    return p;
  };
  // The flag picks the rule: FALSE compares the strength text, case included, and ignores the
  // inside diameter; TRUE compares the diameter and ignores the text. Slot 1 is 2.0 throughout, so
  // it cannot decide a result.
  Nrv_PipeProperties standard = pipe("Standard", 2.067);
  EXPECT_TRUE(standard.sameSize(pipe("Standard", 1.0), FALSE));
  EXPECT_FALSE(standard.sameSize(pipe("standard", 2.067), FALSE));
  EXPECT_TRUE(standard.sameSize(pipe("standard", 2.067), TRUE));
  EXPECT_FALSE(standard.sameSize(pipe("Standard", 1.939), TRUE));
}

TEST(GkRecords, BeamsAndChannelsMatchByDepthAndWeight) {
  Nrv_WBeamProperties a, b;
  a.setValue(0, 14);
  a.setValue(1, 90);
  b = a;
  // Slot 5 now differs, yet the beams still match, because only slots 0 and 1 (depth and weight)
  // count.
  b.setValue(5, 3.0);
  EXPECT_TRUE(a.sameSize(b));
  b.setValue(1, 82);
  EXPECT_FALSE(a.sameSize(b));
}

TEST(GkRecords, ArgumentAssignmentCopiesBothFields) {
  Nrv_TubingArgs a{2, 0.1}, b{0, 0.0};
  b = a;
  EXPECT_EQ(b.valueIndex, 2);
  EXPECT_EQ(b.delta, 0.1);
}

TEST(GkMessages, EighteenIdsInTheirOrderAndSharedByName) {
  const UINT ids[] = {nMsgInsertTubing, nMsgChangeTubing, nMsgHighlightTubing, nMsgInsertPipe, nMsgChangePipe,
                      nMsgHighlightPipe, nMsgInsertAngle, nMsgChangeAngle, nMsgHighlightAngle, nMsgInsertSBeam,
                      nMsgChangeSBeam, nMsgHighlightSBeam, nMsgInsertWBeam, nMsgChangeWBeam, nMsgHighlightWBeam,
                      nMsgInsertChannel, nMsgChangeChannel, nMsgHighlightChannel};
  for (std::size_t i = 0; i < std::size(ids); ++i) {
    // Registered messages get their ids from 0xC000 upward, clear of the fixed message numbers.
    EXPECT_GE(ids[i], 0xC000u);
    if (i) {
      EXPECT_GT(ids[i], ids[i - 1]) << i;
    }
  }
  // Registering a known name again returns the same id, whatever its case, so a host needs only
  // the name to receive these messages.
  EXPECT_EQ(RegisterWindowMessage("nrv_insertangle"), nMsgInsertAngle);
  EXPECT_EQ(RegisterWindowMessage("Nrv_HighlightChannel"), nMsgHighlightChannel);
}

}  // namespace
