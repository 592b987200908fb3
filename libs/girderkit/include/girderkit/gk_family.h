// What tells the six shape pages apart: their resources, catalogue, messages, columns and
// designation rules. The page procedures themselves are shared (gk_shapepage.h).
#pragma once

#include <utility>
#include <vector>

#include "girderkit/gk_catalogs.h"
#include "girderkit/gk_messages.h"

namespace gk {

enum class Cell { Designation, Strength, Number, Fraction, HalfFraction };

struct Column {
  const char* heading;  // two lines joined by '\n'
  Cell cell;
  int value;            // the record value shown (and sorted on); unused for the designation
  int denominator;      // fractions
  const char* format;   // numbers: the grid control's format
};

enum class Designation { Angle, Channel, SBeam, WBeam, Tubing, None };

struct PageResources {
  UINT dialog;
  const char* caption;
  UINT picture;
  UINT bitmap;
  UINT grid;
};

#define GK_FAMILY(name, record, catalogType, catalogPtr, insertMsg, highlightMsg, kind)          \
  struct name {                                                                                  \
    using Record = record;                                                                       \
    using Catalog = catalogType;                                                                 \
    static Catalog* catalog() { return catalogPtr; }                                             \
    static UINT insertMessage() { return insertMsg; }                                            \
    static UINT highlightMessage() { return highlightMsg; }                                      \
    static constexpr Designation kDesignation = Designation::kind;                               \
    GIRDERKIT_API static const PageResources resources;                                          \
    GIRDERKIT_API static const std::vector<Column>& columns();                                   \
  };
GK_FAMILY(AngleFamily, Nrv_AngleProperties, CAngleCatalog, pAngleCatalog, nMsgInsertAngle, nMsgHighlightAngle, Angle)
GK_FAMILY(ChannelFamily, Nrv_ChannelProperties, CChannelCatalog, pChannelCatalog, nMsgInsertChannel,
          nMsgHighlightChannel, Channel)
GK_FAMILY(SBeamFamily, Nrv_SBeamProperties, CSBeamCatalog, pSBeamCatalog, nMsgInsertSBeam, nMsgHighlightSBeam, SBeam)
GK_FAMILY(WBeamFamily, Nrv_WBeamProperties, CWBeamCatalog, pWBeamCatalog, nMsgInsertWBeam, nMsgHighlightWBeam, WBeam)
GK_FAMILY(TubingFamily, Nrv_TubingProperties, CTubingCatalog, pTubingCatalog, nMsgInsertTubing, nMsgHighlightTubing,
          Tubing)
GK_FAMILY(PipeFamily, Nrv_PipeProperties, CPipeCatalog, pPipeCatalog, nMsgInsertPipe, nMsgHighlightPipe, None)
#undef GK_FAMILY

// Registers the six page dialogs with their grid columns (idempotent).
GIRDERKIT_API void RegisterPageResources();

}  // namespace gk
