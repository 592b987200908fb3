// Drawing database of the host-interface stand-in.
#include "win/win_acdb.h"

// Keeps entities and a user coordinate system in a drawing database and hands out one current
// database. acdbCurDwg makes one on first demand, and acdbUcs2Wcs goes through that call, so a
// conversion uses the axes of whichever database is current at that moment.
const AcDbObjectId AcDbObjectId::kNull{};

AcDbEntity::~AcDbEntity() = default;

Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d& xform) {
  // The new transform goes on the left, so it acts after the placement gathered so far.
  placement_ = xform * placement_;
  ++transforms_;
  return Acad::eOk;
}

AcDbDatabase::~AcDbDatabase() = default;

void AcDbDatabase::setUcs(const AcGePoint3d& origin, const AcGeVector3d& xdir, const AcGeVector3d& ydir) {
  ucsOrigin_ = origin;
  ucsX_ = xdir.normal();
  ucsY_ = ydir.normal();
}

Acad::ErrorStatus AcDbDatabase::appendToCurrentSpace(AcDbEntity* entity, AcDbObjectId& id) {
  // Cleared first, so both failure returns leave the caller with a null id.
  id = AcDbObjectId::kNull;
  if (!entity) return Acad::eInvalidInput;
  if (appendFails_) return Acad::eOutOfMemory;
  // One counter serves all databases, so ids do not repeat between them.
  static std::uintptr_t next = 0x1F0;
  entity->id_ = AcDbObjectId(++next);
  space_.emplace_back(entity);
  id = entity->id_;
  return Acad::eOk;
}

namespace {

AcDbDatabase*& current() {
  static AcDbDatabase* db = nullptr;
  return db;
}

std::unique_ptr<AcDbDatabase>& own() {
  static std::unique_ptr<AcDbDatabase> db;
  return db;
}

}  // namespace

AcDbDatabase* acdbCurDwg() {
  if (!current()) {
    if (!own()) own() = std::make_unique<AcDbDatabase>();
    current() = own().get();
  }
  return current();
}

int acdbUcs2Wcs(const ads_point from, ads_point to, int disp) {
  AcDbDatabase* db = acdbCurDwg();
  const AcGeVector3d x = db->ucsxdir(), y = db->ucsydir(), z = x.crossProduct(y);
  AcGeVector3d v = x * from[0] + y * from[1] + z * from[2];
  // A displacement ignores the origin: with origin (10,0,0) and world axes, (1,2,0) becomes
  // (11,2,0) as a point but stays (1,2,0) when disp is set.
  if (!disp) v = v + (db->ucsorg() - AcGePoint3d::kOrigin);
  to[0] = v.x;
  to[1] = v.y;
  to[2] = v.z;
  return 5100;
}

namespace win {

void SetCurrentDatabase(AcDbDatabase* db) {
  if (!db) {
    // Replacing the owned database destroys the previous one, so pointers to it or its contents
    // must not be kept.
    own() = std::make_unique<AcDbDatabase>();
    db = own().get();
  }
  current() = db;
}

}  // namespace win
