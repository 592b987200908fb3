// The drag loop of the host-interface stand-in, over a script of samples.
#include <deque>
#include <sstream>

#include "win/win_acedjig.h"

namespace {

// Plays a script of samples through a jig in place of live input. drag calls sampler in a loop;
// the acquire calls made there log the request, take samples from the front of the script and turn
// them into a status, and drag uses that status and the two flags to update, go round again or
// return. There is one State for all jigs, so SetJigScript has to load the samples before a drag
// starts.
struct State {
  std::deque<win::JigSample> script;
  std::vector<std::string> prompts;
  std::vector<win::JigAcquire> acquires;
  int acquired = 0;         // acquires during the running sampler
  bool finished = false;    // the last acquire took a finishing sample
};

State& state() {
  static State s;
  return s;
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

// The 1-based place of the keyword in the list, or 0.
int keywordIndex(const std::string& list, const std::string& keyword) {
  std::istringstream in(list);
  std::string word;
  // Whole words are compared without regard to ASCII case: in "Base Copy", "copy" gives 2 and
  // "cop" gives 0.
  for (int i = 1; in >> word; ++i)
    if (upper(word) == upper(keyword)) return i;
  return 0;
}

bool finishing(const win::JigSample& s) { return s.kind != win::JigSample::Move; }

// The next sample for an acquire with this keyword list: keywords not in the list are refused
// by the host's input, which asks again. A script that has run out answers as Esc.
win::JigSample nextSample(const std::string& keywords) {
  State& s = state();
  // Counted even when the script is empty, so drag can tell a sampler that asked from one that did
  // not.
  ++s.acquired;
  while (!s.script.empty()) {
    win::JigSample sample = s.script.front();
    s.script.pop_front();
    if (sample.kind == win::JigSample::Keyword && keywordIndex(keywords, sample.keyword) == 0) continue;
    // Overwritten by each acquire, so with several in one sampler call the last one decides
    // whether the drag ends.
    s.finished = finishing(sample);
    return sample;
  }
  // Ends the drag once the samples are used up; otherwise drag would loop without end.
  s.finished = true;
  return win::PressEscape();
}

}  // namespace

AcEdJig::AcEdJig() = default;
AcEdJig::~AcEdJig() = default;

void AcEdJig::setDispPrompt(const char* prompt) { state().prompts.emplace_back(prompt ? prompt : ""); }

AcEdJig::DragStatus AcEdJig::sampler() { return kNoChange; }
bool AcEdJig::update() { return true; }
AcDbEntity* AcEdJig::entity() const { return nullptr; }

AcDbObjectId AcEdJig::append() {
  AcDbObjectId id;
  // The status is not looked at because a failed append leaves id null; the base entity() returns
  // null and so ends up there.
  acdbCurDwg()->appendToCurrentSpace(entity(), id);
  return id;
}

AcEdJig::DragStatus AcEdJig::drag() {
  State& s = state();
  for (;;) {
    // Both fields describe a single sampler call and must be reset before each pass.
    s.acquired = 0;
    s.finished = false;
    DragStatus status = sampler();
    if (s.acquired == 0) return kCancel;  // a sampler that asks for nothing cannot be dragged
    // Runs before the finish test, so the accepting sample also reaches the entity.
    if (status == kNormal) update();
    // A sampler may report no change on the accepting sample, for instance when the point did not
    // move; that still counts as acceptance.
    if (s.finished) return status == kNoChange ? kNormal : status;
  }
}

namespace {

AcEdJig::DragStatus answer(const win::JigSample& sample, int controls, const std::string& keywords) {
  switch (sample.kind) {
    case win::JigSample::Move:
    case win::JigSample::Accept: return AcEdJig::kNormal;
    // The status is the keyword's place in the list. nextSample has already dropped keywords that
    // are not listed, so the place is at least 1 here.
    case win::JigSample::Keyword: return AcEdJig::DragStatus(keywordIndex(keywords, sample.keyword));
    case win::JigSample::Enter: return (controls & AcEdJig::kNullResponseAccepted) ? AcEdJig::kNull : AcEdJig::kCancel;
    case win::JigSample::Escape: return AcEdJig::kCancel;
  }
  return AcEdJig::kCancel;
}

}  // namespace

AcEdJig::DragStatus AcEdJig::acquirePoint(AcGePoint3d& point) {
  state().acquires.push_back({int(controls_), keywords_, false, {}});
  win::JigSample sample = nextSample(keywords_);
  DragStatus status = answer(sample, controls_, keywords_);
  // Written only on kNormal; after a keyword, Enter or Esc the caller's point keeps its old value.
  if (status == kNormal) point = sample.point;
  return status;
}

AcEdJig::DragStatus AcEdJig::acquireAngle(double& angle, const AcGePoint3d& basePoint) {
  state().acquires.push_back({int(controls_), keywords_, true, basePoint});
  win::JigSample sample = nextSample(keywords_);
  DragStatus status = answer(sample, controls_, keywords_);
  if (status == kNormal) angle = sample.angle;
  return status;
}

namespace win {

JigSample MovePoint(double x, double y, double z) { return {JigSample::Move, {x, y, z}, 0.0, {}}; }
JigSample AcceptPoint(double x, double y, double z) { return {JigSample::Accept, {x, y, z}, 0.0, {}}; }
JigSample MoveAngle(double radians) { return {JigSample::Move, {}, radians, {}}; }
JigSample AcceptAngle(double radians) { return {JigSample::Accept, {}, radians, {}}; }
JigSample TypeKeyword(const std::string& keyword) { return {JigSample::Keyword, {}, 0.0, keyword}; }
JigSample PressEnter() { return {JigSample::Enter, {}, 0.0, {}}; }
JigSample PressEscape() { return {JigSample::Escape, {}, 0.0, {}}; }

void SetJigScript(std::vector<JigSample> samples) {
  State& s = state();
  // Samples left over from an earlier script are dropped, and the logs restart with the new one.
  s.script.assign(samples.begin(), samples.end());
  s.prompts.clear();
  s.acquires.clear();
}

std::size_t JigSamplesLeft() { return state().script.size(); }
const std::vector<std::string>& JigPrompts() { return state().prompts; }
const std::vector<JigAcquire>& JigAcquires() { return state().acquires; }

}  // namespace win
