// The splash dialog: the library's picture with a palette made from its colour table.
#pragma once

#include "win/win_dialog.h"
#include "win/win_dib.h"

// Resources of the library.
constexpr UINT kSplashDialog = 129;
constexpr UINT kSplashBitmap = 134;
// The stand-in keeps one table of dialog templates for every library; this one is named so
// that it cannot meet another library's dialog 129.
constexpr const char* kSplashTemplateName = "Intro2#129";

class CSplashDialog : public CDialog {
 public:
  CSplashDialog();
  ~CSplashDialog() override;
  BOOL OnInitDialog() override;
  void OnPaint();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()

 private:
  CBitmap m_picture;
  CSize m_pictureSize;
  CPalette m_palette;
};

// The module's instance handle, stored when the library is attached.
HINSTANCE Intro2Instance();
void RegisterSplashResources();
