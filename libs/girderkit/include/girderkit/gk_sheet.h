// The modeless "Steel" sheet with its six shape pages, and the library's entry points.
#pragma once

#include "girderkit/gk_pages.h"

class GIRDERKIT_API CSteelPropertySheet : public CNSFlexPropertySheet {
  DECLARE_DYNAMIC(CSteelPropertySheet)
 public:
  CSteelPropertySheet(LPCTSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
  ~CSteelPropertySheet() override;

  BOOL OnInitDialog() override;

  CAnglePage m_anglePage;
  CChannelPage m_channelPage;
  CSBeamPage m_sBeamPage;
  CWBeamPage m_wBeamPage;
  CTubingPage m_tubingPage;
  CPipePage m_pipePage;

 protected:
  void PostNcDestroy() override;
  void OnDestroy();
  void OnSize(UINT type, int cx, int cy);
  LRESULT OnMessage1001(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};

// Opens a new, independent sheet owned by parent; the sheet deletes itself when its window goes.
GIRDERKIT_API void NrvSteel(CWnd* parent);

// The library's entry: attach creates the six hidden catalogue windows, detach deletes them.
// Called by the library itself when it is loaded and unloaded.
GIRDERKIT_API BOOL Girderkit_DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
