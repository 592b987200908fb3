// The six shape pages of the "Steel" sheet. Each shows its family's catalogue in its grid,
// re-sorts it on a heading click, hands a double-clicked shape to the host (Insert) and shows
// a shape the host asks for (Highlight).
#pragma once

#include <vector>

#include "girderkit/gk_family.h"
#include "girderkit/gk_page.h"

template <class Family>
class CSteelShapePage : public CSteelPropertyPage {
 public:
  using Record = typename Family::Record;

  CSteelShapePage();
  ~CSteelShapePage() override;

  BOOL OnInitDialog() override;
  void InsertRow(long row) override;
  void FillGrid();
  void OnGridClick(short shift, long row, long column, long area, long* result);
  void OnGridDblClick(short shift, long row, long column, long area, long* result);
  LRESULT OnHighlight(WPARAM unused, LPARAM shape);

 private:
  struct View {
    long firstRow = 0;
    long firstColumn = 0;
    bool hasRecord = false;
    Record record;
  };
  View captureView() const;
  void restoreView(const View& view);
  int recordOf(long row) const;
  long rowOf(int record) const;
  bool isOpen() const;
  // Every page of this family, in every sheet; a sort refills each open one.
  static std::vector<CSteelShapePage*>& pages();
};

#define GIRDERKIT_PAGE(name, family)                    \
  class GIRDERKIT_API name : public CSteelShapePage<gk::family> { \
    DECLARE_DYNCREATE(name)                             \
   public:                                              \
    name();                                             \
    ~name() override;                                   \
                                                        \
   protected:                                           \
    DECLARE_MESSAGE_MAP()                               \
  };

GIRDERKIT_PAGE(CAnglePage, AngleFamily)
GIRDERKIT_PAGE(CChannelPage, ChannelFamily)
GIRDERKIT_PAGE(CSBeamPage, SBeamFamily)
GIRDERKIT_PAGE(CWBeamPage, WBeamFamily)
GIRDERKIT_PAGE(CTubingPage, TubingFamily)
GIRDERKIT_PAGE(CPipePage, PipeFamily)
#undef GIRDERKIT_PAGE
