// The drag jig over scripted input: moves, flips, Enter and Esc at each prompt, rotation.
#include <gtest/gtest.h>

#include <cmath>

#include "nrvac/nrv_jig.h"

namespace {

using win::AcceptAngle;
using win::AcceptPoint;
using win::MoveAngle;
using win::MovePoint;
using win::PressEnter;
using win::PressEscape;
using win::TypeKeyword;

const double kPi = std::acos(-1.0);

// An entity that tells when it is deleted.
class Probe : public AcDbEntity {
 public:
  explicit Probe(int* deletes) : deletes_(deletes) {}
  ~Probe() override { ++*deletes_; }

 private:
  int* deletes_;
};

AcGePoint3d where(const AcDbEntity& e, AcGePoint3d p) { return p.transformBy(e.placement()); }

class NrvJig : public ::testing::Test {
 protected:
  void SetUp() override { win::SetCurrentDatabase(&db); }
  void TearDown() override { win::SetCurrentDatabase(nullptr); }

  // Runs a jig over the script; the entity is left in `placed` when it joined the drawing.
  AcEdJig::DragStatus run(std::vector<win::JigSample> script) {
    win::SetJigScript(std::move(script));
    auto* probe = new Probe(&deletes);
    entity = probe;
    Nrv_Custom2dJig jig(probe);
    AcEdJig::DragStatus status = jig.enterJig();
    owned = jig.entity() != nullptr;
    return status;
  }
  void expectAt(AcGePoint3d local, AcGePoint3d world) {
    AcGePoint3d got = where(*entity, local);
    EXPECT_TRUE(got.isEqualTo(world, 1e-9)) << got.x << ", " << got.y << ", " << got.z;
  }

  AcDbDatabase db;
  AcDbEntity* entity = nullptr;
  int deletes = 0;
  bool owned = false;
};

TEST_F(NrvJig, PromptsAndInputControls) {
  ASSERT_EQ(run({AcceptPoint(5, 5), PressEnter()}), AcEdJig::kNormal);
  EXPECT_EQ(win::JigPrompts(), (std::vector<std::string>{"\nXFlip/YFlip/<Insertion point>: ", "\nRotation angle <0>: "}));
  ASSERT_EQ(win::JigAcquires().size(), 2u);
  EXPECT_EQ(win::JigAcquires()[0].controls, 0xC2);
  EXPECT_EQ(win::JigAcquires()[0].keywords, "XFlip YFlip");
  EXPECT_TRUE(win::JigAcquires()[1].angle);
  EXPECT_EQ(win::JigAcquires()[1].keywords, "XFlip YFlip");  // an empty list leaves the old one
  EXPECT_TRUE(win::JigAcquires()[1].base.isEqualTo(AcGePoint3d(5, 5, 0)));
}

TEST_F(NrvJig, EnterAndEscapeAtEachPrompt) {
  struct Case {
    std::vector<win::JigSample> script;
    AcEdJig::DragStatus status;
    bool added;
  };
  const Case cases[] = {
      {{MovePoint(1, 1), PressEscape()}, AcEdJig::kCancel, false},
      {{MovePoint(1, 1), PressEnter()}, AcEdJig::kCancel, false},
      {{AcceptPoint(1, 1), MoveAngle(0.5), PressEscape()}, AcEdJig::kCancel, false},
      {{AcceptPoint(1, 1), MoveAngle(0.5), PressEnter()}, AcEdJig::kNormal, true},
      {{AcceptPoint(1, 1)}, AcEdJig::kCancel, false},  // the input ends: as Esc
  };
  for (const Case& c : cases) {
    deletes = 0;
    const std::size_t before = db.currentSpace().size();
    EXPECT_EQ(run(c.script), c.status);
    EXPECT_EQ(db.currentSpace().size(), before + (c.added ? 1 : 0));
    EXPECT_EQ(deletes, c.added ? 0 : 1);  // a cancelled entity goes with the jig
  }
  // Enter at the rotation prompt after moves turns the entity back to no rotation.
  ASSERT_EQ(run({AcceptPoint(3, 4), MoveAngle(0.3), MoveAngle(0.9), PressEnter()}), AcEdJig::kNormal);
  expectAt({1, 0, 0}, {4, 4, 0});
}

TEST_F(NrvJig, RepeatedPointsChangeNothing) {
  ASSERT_EQ(run({MovePoint(2, 3), MovePoint(2, 3), MovePoint(2, 3), AcceptPoint(2, 3), PressEnter()}), AcEdJig::kNormal);
  EXPECT_EQ(entity->transformCount(), 1);
  expectAt({0, 0, 0}, {2, 3, 0});
  ASSERT_EQ(run({AcceptPoint(0, 0), PressEnter()}), AcEdJig::kNormal);  // at the UCS origin already
  EXPECT_EQ(entity->transformCount(), 0);
}

TEST_F(NrvJig, FlipsMirrorAtTheInsertionPointAndAccumulate) {
  struct Case {
    std::vector<win::JigSample> script;
    AcGePoint3d corner;  // where the local point (1, 2) ends
    int prompts;
  };
  const Case cases[] = {
      {{MovePoint(10, 0), TypeKeyword("XFlip"), AcceptPoint(10, 0), PressEnter()}, {11, -2, 0}, 3},
      {{MovePoint(10, 0), TypeKeyword("yflip"), AcceptPoint(10, 0), PressEnter()}, {9, 2, 0}, 3},
      {{TypeKeyword("XFlip"), TypeKeyword("XFlip"), AcceptPoint(10, 0), PressEnter()}, {11, 2, 0}, 4},
      {{TypeKeyword("Bogus"), AcceptPoint(10, 0), PressEnter()}, {11, 2, 0}, 2},
      {{TypeKeyword("XFlip"), TypeKeyword("YFlip"), AcceptPoint(0, 0), PressEnter()}, {-1, -2, 0}, 4},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run(c.script), AcEdJig::kNormal);
    expectAt({1, 2, 0}, c.corner);
    EXPECT_EQ(win::JigPrompts().size(), std::size_t(c.prompts));
  }
}

TEST_F(NrvJig, RotationEndsAtTheAcceptedAngle) {
  // Through several angles to a right angle: turned exactly 90 degrees about the insertion point.
  ASSERT_EQ(run({AcceptPoint(5, 5), MoveAngle(0.2), MoveAngle(1.0), MoveAngle(0.4), AcceptAngle(kPi / 2)}),
            AcEdJig::kNormal);
  expectAt({1, 0, 0}, {5, 6, 0});
  expectAt({0, 0, 0}, {5, 5, 0});
  // A right angle typed at once, with no move before it, is applied too.
  ASSERT_EQ(run({AcceptPoint(5, 5), AcceptAngle(kPi / 2)}), AcEdJig::kNormal);
  expectAt({1, 0, 0}, {5, 6, 0});
}

TEST_F(NrvJig, WorksInATurnedUcs) {
  // UCS at (100, 0, 0), its X along world Y.
  db.setUcs({100, 0, 0}, {0, 1, 0}, {-1, 0, 0});
  ASSERT_EQ(run({TypeKeyword("XFlip"), AcceptPoint(100, 0), MoveAngle(0.1), AcceptAngle(kPi / 2)}), AcEdJig::kNormal);
  // The entity starts at the UCS origin; the flip mirrors about world Y through it, the turn is
  // about world Z.
  expectAt({100, 0, 0}, {100, 0, 0});
  expectAt({101, 0, 0}, {100, -1, 0});
}

TEST_F(NrvJig, AFailedAppendKeepsTheEntityAndSaysSo) {
  db.setAppendFails(true);
  EXPECT_EQ(run({AcceptPoint(1, 1), PressEnter()}), AcEdJig::kOther);
  EXPECT_TRUE(owned);
  EXPECT_EQ(deletes, 1);
  EXPECT_TRUE(db.currentSpace().empty());
}

TEST_F(NrvJig, AddedEntityBelongsToTheDrawing) {
  ASSERT_EQ(run({AcceptPoint(1, 1), PressEnter()}), AcEdJig::kNormal);
  EXPECT_FALSE(owned);
  EXPECT_EQ(deletes, 0);
  ASSERT_EQ(db.currentSpace().size(), 1u);
  EXPECT_EQ(db.currentSpace()[0].get(), entity);
  EXPECT_FALSE(entity->objectId().isNull());
}

}  // namespace
