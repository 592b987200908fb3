// The host's drawing database as the drag jig uses it: entities that take a transform, and a
// current drawing with its UCS and an append to the current space. Stand-in of the host's
// in-process interface.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "win/win_acge.h"

namespace Acad {
enum ErrorStatus { eOk = 0, eInvalidInput = 3, eNotApplicable = 11, eOutOfMemory = 51, eWasErased = 87 };
}

class AcDbObjectId {
 public:
  AcDbObjectId() = default;
  explicit AcDbObjectId(std::uintptr_t id) : id_(id) {}
  bool isNull() const { return id_ == 0; }
  std::uintptr_t asOldId() const { return id_; }
  bool operator==(const AcDbObjectId&) const = default;
  static const AcDbObjectId kNull;

 private:
  std::uintptr_t id_ = 0;
};

// An entity keeps the product of every transform applied to it, last applied on the left.
class AcDbEntity {
 public:
  AcDbEntity() = default;
  AcDbEntity(const AcDbEntity&) = delete;
  AcDbEntity& operator=(const AcDbEntity&) = delete;
  virtual ~AcDbEntity();
  virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);
  const AcGeMatrix3d& placement() const { return placement_; }
  int transformCount() const { return transforms_; }
  AcDbObjectId objectId() const { return id_; }

 private:
  friend class AcDbDatabase;
  AcGeMatrix3d placement_;
  int transforms_ = 0;
  AcDbObjectId id_;
};

class AcDbDatabase {
 public:
  AcDbDatabase() = default;
  AcDbDatabase(const AcDbDatabase&) = delete;
  AcDbDatabase& operator=(const AcDbDatabase&) = delete;
  ~AcDbDatabase();

  AcGePoint3d ucsorg() const { return ucsOrigin_; }
  AcGeVector3d ucsxdir() const { return ucsX_; }
  AcGeVector3d ucsydir() const { return ucsY_; }
  void setUcs(const AcGePoint3d& origin, const AcGeVector3d& xdir, const AcGeVector3d& ydir);

  // Takes the entity into the current space: on eOk the drawing owns it and its id is set;
  // on failure the caller keeps it.
  Acad::ErrorStatus appendToCurrentSpace(AcDbEntity* entity, AcDbObjectId& id);
  const std::vector<std::unique_ptr<AcDbEntity>>& currentSpace() const { return space_; }
  void setAppendFails(bool fails) { appendFails_ = fails; }

 private:
  AcGePoint3d ucsOrigin_;
  AcGeVector3d ucsX_{1.0, 0.0, 0.0};
  AcGeVector3d ucsY_{0.0, 1.0, 0.0};
  std::vector<std::unique_ptr<AcDbEntity>> space_;
  bool appendFails_ = false;
};

// The current drawing; the stand-in keeps one of its own until another is set.
AcDbDatabase* acdbCurDwg();

using ads_real = double;
typedef ads_real ads_point[3];
// UCS to world coordinates; disp non-zero converts a displacement (no origin). Returns 5100
// (the host's normal result).
int acdbUcs2Wcs(const ads_point from, ads_point to, int disp);

namespace win {
// Makes db the current drawing (null: the stand-in's own one, emptied and reset).
void SetCurrentDatabase(AcDbDatabase* db);
}  // namespace win
