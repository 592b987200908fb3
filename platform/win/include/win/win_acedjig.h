// The host's drag jig base as the stand-in plays it: drag() runs the jig's sampler and update
// over a script of user input instead of the mouse. Each sample is one cursor move or one
// finishing input (a click, a keyword, Enter or Esc); a drag ends at a finishing sample, and a
// script that runs out ends it as Esc would.
#pragma once

#include <string>
#include <vector>

#include "win/win_acdb.h"

class AcEdJig {
 public:
  enum DragStatus {
    kModeless = -17,
    kNoChange = -6,
    kCancel = -4,
    kOther = -3,
    kNull = -1,
    kNormal = 0,
    kKW1 = 1,
    kKW2,
    kKW3,
    kKW4,
    kKW5,
    kKW6,
    kKW7,
    kKW8,
    kKW9
  };
  enum UserInputControls {
    kGovernedByOrthoMode = 0x0001,
    kNullResponseAccepted = 0x0002,
    kDontEchoCancelForCtrlC = 0x0004,
    kDontUpdateLastPoint = 0x0008,
    kNoDwgLimitsChecking = 0x0010,
    kNoZeroResponseAccepted = 0x0020,
    kNoNegativeResponseAccepted = 0x0040,
    kAccept3dCoordinates = 0x0080,
  };

  AcEdJig();
  virtual ~AcEdJig();
  AcEdJig(const AcEdJig&) = delete;
  AcEdJig& operator=(const AcEdJig&) = delete;

  void setDispPrompt(const char* prompt);
  DragStatus drag();
  virtual DragStatus sampler();
  virtual bool update();
  virtual AcDbEntity* entity() const;
  // Adds entity() to the current space of the current drawing; a null id when that fails.
  AcDbObjectId append();

  void setUserInputControls(UserInputControls controls) { controls_ = controls; }
  UserInputControls userInputControls() const { return controls_; }
  void setKeywordList(const char* keywords) { keywords_ = keywords ? keywords : ""; }
  const std::string& keywordList() const { return keywords_; }

  DragStatus acquirePoint(AcGePoint3d& point);
  DragStatus acquireAngle(double& angle, const AcGePoint3d& basePoint);

 private:
  UserInputControls controls_ = UserInputControls(0);
  std::string keywords_;
};

namespace win {

struct JigSample {
  enum Kind { Move, Accept, Keyword, Enter, Escape } kind = Move;
  AcGePoint3d point;    // point prompts, in world coordinates
  double angle = 0.0;   // angle prompts, radians
  std::string keyword;  // matched against the jig's keyword list without regard to case
};
JigSample MovePoint(double x, double y, double z = 0.0);
JigSample AcceptPoint(double x, double y, double z = 0.0);
JigSample MoveAngle(double radians);
JigSample AcceptAngle(double radians);
JigSample TypeKeyword(const std::string& keyword);
JigSample PressEnter();
JigSample PressEscape();

// The input the next drags consume, in order.
void SetJigScript(std::vector<JigSample> samples);
std::size_t JigSamplesLeft();
// Every prompt shown by setDispPrompt, in order.
const std::vector<std::string>& JigPrompts();
// The input controls and keyword list in force at each acquire, in order.
struct JigAcquire {
  int controls = 0;
  std::string keywords;
  bool angle = false;
  AcGePoint3d base;
};
const std::vector<JigAcquire>& JigAcquires();

}  // namespace win
