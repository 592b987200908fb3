// The per-process catalogue of each shape family, held by a hidden window so that the host
// side reaches it with the family's Change message. The pages use the same objects directly.
#pragma once

#include "girderkit/gk_shapes.h"
#include "win/win_wnd.h"

#define GIRDERKIT_CATALOG(name, record)                                                \
  class GIRDERKIT_API name : public CWnd {                                            \
   public:                                                                            \
    name();                                                                           \
    ~name() override;                                                                 \
    /* TRUE when filled (now or before), FALSE when the file could not be opened. */ \
    BOOL LoadCatalog();                                                               \
    /* column: a value index, or -1 for the designation keys. */                     \
    void SortCatalog(int column, BOOL initial);                                       \
    int FindSameSize(const record& shape);                                            \
    LRESULT OnChange(WPARAM args, LPARAM shape);                                      \
                                                                                      \
    CArray<record, record&> m_catalog;                                                \
    CWordArray m_sortColumns;                                                         \
    CWordArray m_sortDescending;                                                      \
                                                                                      \
   protected:                                                                         \
    DECLARE_MESSAGE_MAP()                                                             \
  };

GIRDERKIT_CATALOG(CAngleCatalog, Nrv_AngleProperties)
GIRDERKIT_CATALOG(CChannelCatalog, Nrv_ChannelProperties)
GIRDERKIT_CATALOG(CPipeCatalog, Nrv_PipeProperties)
GIRDERKIT_CATALOG(CSBeamCatalog, Nrv_SBeamProperties)
GIRDERKIT_CATALOG(CTubingCatalog, Nrv_TubingProperties)
GIRDERKIT_CATALOG(CWBeamCatalog, Nrv_WBeamProperties)
#undef GIRDERKIT_CATALOG

// Set while the library is loaded (see gk_entry.h).
GIRDERKIT_API extern CAngleCatalog* pAngleCatalog;
GIRDERKIT_API extern CChannelCatalog* pChannelCatalog;
GIRDERKIT_API extern CPipeCatalog* pPipeCatalog;
GIRDERKIT_API extern CSBeamCatalog* pSBeamCatalog;
GIRDERKIT_API extern CTubingCatalog* pTubingCatalog;
GIRDERKIT_API extern CWBeamCatalog* pWBeamCatalog;

// The DOS path of a catalogue file: the "DataFilePath" setting (default "\Planx\steel\"),
// with a backslash before the file name.
GIRDERKIT_API CString Gk_CatalogPath(const char* fileName);
