// Nrv_Custom2dJig: drags a new entity, built around the UCS origin, to an insertion point
// (with XFlip and YFlip on the way), turns it to a rotation angle and adds it to the drawing.
#pragma once

#include "win/win_acedjig.h"
#include "win/win_array.h"

#define NRVAC_API __attribute__((visibility("default")))

class NRVAC_API Nrv_Custom2dJig : public AcEdJig {
 public:
  enum PromptType { kPoint = 0, kAngle = 1 };

  // Takes ownership of the entity.
  explicit Nrv_Custom2dJig(AcDbEntity* entity);
  ~Nrv_Custom2dJig() override;

  // kNormal when the entity joined the drawing; kCancel when the user cancelled; kOther when
  // the drawing refused it (the jig then still owns it).
  DragStatus enterJig();
  DragStatus sampler() override;
  bool update() override;
  AcDbEntity* entity() const override;

 protected:
  void appendPrompt(const CString& prompt, PromptType type, const CString& keywords, UserInputControls controls);
  DragStatus handleKeyword(DragStatus keyword);
  void setupPrompts();

 private:
  void rotateBy(double delta);

  int m_promptIndex = 0;
  AcGePoint3d m_currentPoint;
  AcGePoint3d m_previousPoint;
  double m_currentAngle = 0.0;
  double m_previousAngle = 0.0;
  AcDbEntity* m_entity;
  AcGeMatrix3d m_transform;
  CStringArray m_prompts;
  CArray<PromptType, PromptType> m_promptTypes;
  CArray<UserInputControls, UserInputControls> m_inputControls;
  CStringArray m_keywords;
  AcGePoint3d m_samplePoint;
  double m_sampleAngle = 0.0;
  BOOL m_firstRotation = TRUE;
};
