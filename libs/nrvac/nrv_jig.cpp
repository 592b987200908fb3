// The drag jig: point prompt with flips, then rotation, then the entity joins the drawing.
#include "nrvac/nrv_jig.h"

namespace {

// Runs one drag per prompt and moves the entity by increments. enterJig steps m_promptIndex
// through the prompt arrays; during each drag sampler reads the cursor into the current point or
// angle, and update transforms the entity by the difference from the previous one. Keywords mirror
// the entity from within sampler. Current and previous values have to stay in step with what has
// really been applied to the entity.
constexpr auto kControls = AcEdJig::UserInputControls(AcEdJig::kNullResponseAccepted |
                                                      AcEdJig::kNoNegativeResponseAccepted |
                                                      AcEdJig::kAccept3dCoordinates);

}  // namespace

// The entity is built around the UCS origin, so starting the previous point there makes the first
// translation carry it exactly to the cursor.
Nrv_Custom2dJig::Nrv_Custom2dJig(AcDbEntity* entity) : m_entity(entity) {
  const AcGePoint3d origin = acdbCurDwg()->ucsorg();
  m_currentPoint = origin;
  m_previousPoint = origin;
  m_samplePoint = origin;
}

Nrv_Custom2dJig::~Nrv_Custom2dJig() { delete m_entity; }

AcDbEntity* Nrv_Custom2dJig::entity() const { return m_entity; }

void Nrv_Custom2dJig::appendPrompt(const CString& prompt, PromptType type, const CString& keywords,
                                   UserInputControls controls) {
  m_prompts.Add(prompt);
  m_promptTypes.Add(type);
  m_keywords.Add(keywords);
  m_inputControls.Add(controls);
}

void Nrv_Custom2dJig::setupPrompts() {
  appendPrompt("\nXFlip/YFlip/<Insertion point>: ", kPoint, "XFlip YFlip", kControls);
  appendPrompt("\nRotation angle <0>: ", kAngle, "", kControls);
}

AcEdJig::DragStatus Nrv_Custom2dJig::enterJig() {
  setupPrompts();
  for (m_promptIndex = 0; m_promptIndex < m_prompts.GetSize(); ++m_promptIndex) {
    DragStatus status;
    do {
      setDispPrompt(m_prompts[m_promptIndex]);
      // A keyword ends the drag, so the same prompt is run again; the user can flip several times
      // before picking the point.
      status = drag();
    } while (status >= kKW1);
    if (status == kCancel) return kCancel;
    // An angle given at once, with no cursor move before it, has been sampled but not applied.
    if (m_promptTypes[m_promptIndex] == kAngle && m_currentAngle != m_previousAngle) {
      rotateBy(m_currentAngle - m_previousAngle);
      m_previousAngle = m_currentAngle;
    }
  }
  if (append().isNull()) return kOther;  // the drawing refused it: the jig keeps the entity
  // The drawing owns the entity now; clearing the pointer keeps the destructor from deleting it.
  m_entity = nullptr;
  return kNormal;
}

AcEdJig::DragStatus Nrv_Custom2dJig::sampler() {
  const int i = m_promptIndex;
  setUserInputControls(m_inputControls[i]);
  if (!m_keywords[i].IsEmpty()) setKeywordList(m_keywords[i]);
  if (m_promptTypes[i] == kPoint) {
    DragStatus status = acquirePoint(m_samplePoint);
    if (status >= kKW1) return handleKeyword(status);
    if (status == kNormal) {
      if (m_samplePoint != m_currentPoint) {
        m_currentPoint = m_samplePoint;
        return kNormal;
      }
      return kNoChange;
    }
    // Enter gives no insertion point, so it cancels the jig, whereas at the angle prompt it stands
    // for 0.
    if (status == kNull) return kCancel;
    return status;
  }
  DragStatus status = acquireAngle(m_sampleAngle, m_currentPoint);
  if (status >= kKW1) return handleKeyword(status);
  if (status == kNormal) {
    if (m_sampleAngle == m_currentAngle) return kNoChange;
    m_currentAngle = m_sampleAngle;
    return kNormal;
  }
  if (status == kNull) {
    m_currentAngle = 0.0;
    m_sampleAngle = 0.0;
    return kNormal;
  }
  return status;
}

// Turns the entity about the insertion point, around the normal of the UCS plane. It takes a
// difference because transformBy adds to earlier turns: going from 0.5 to 0.8 needs 0.3.
void Nrv_Custom2dJig::rotateBy(double delta) {
  AcDbDatabase* db = acdbCurDwg();
  AcGeVector3d normal = db->ucsxdir().crossProduct(db->ucsydir());
  m_transform.setToRotation(delta, normal, m_currentPoint);
  if (m_entity) m_entity->transformBy(m_transform);
}

bool Nrv_Custom2dJig::update() {
  if (m_promptTypes[m_promptIndex] == kPoint) {
    m_transform.setToTranslation(m_currentPoint - m_previousPoint);
    m_previousPoint = m_currentPoint;
    if (m_entity) m_entity->transformBy(m_transform);
    return true;
  }
  // The first angle update turns nothing and leaves m_previousAngle alone, so no rotation is lost:
  // after 0.2 is skipped, a sample of 0.5 turns by 0.5 - 0. If no further update comes, enterJig
  // applies the remainder.
  if (m_firstRotation) {
    m_firstRotation = FALSE;
    return true;
  }
  double delta = m_currentAngle - m_previousAngle;
  m_previousAngle = m_currentAngle;
  rotateBy(delta);
  return true;
}

AcEdJig::DragStatus Nrv_Custom2dJig::handleKeyword(DragStatus keyword) {
  ads_point ucs = {0.0, 0.0, 0.0};
  if (keyword == kKW1) ucs[0] = 1.0;
  else if (keyword == kKW2) ucs[1] = 1.0;
  else return keyword;
  ads_point world;
  // The last argument converts a direction, not a point, so the UCS origin is not added to the
  // axis.
  acdbUcs2Wcs(ucs, world, 1);
  AcGeLine3d line;
  // The mirror line runs through the current point, which therefore stays in place and keeps later
  // translations correct.
  line.set(m_currentPoint, AcGeVector3d(world[0], world[1], world[2]));
  m_transform.setToMirroring(line);
  if (m_entity) m_entity->transformBy(m_transform);
  return keyword;
}
