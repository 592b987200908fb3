// The splash dialog: placed at the centre of the desktop and painted from its picture.
#include "intro2_splash.h"
#include "win/win_module.h"

// Centres the splash window on the desktop at the size of its bitmap and paints that bitmap
// through a palette made for it. OnInitDialog runs while the window is being created, so picture,
// size and palette are ready before the first OnPaint. Both methods share these members, and the
// destructor releases the two GDI objects.
BEGIN_MESSAGE_MAP(CSplashDialog, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CSplashDialog::CSplashDialog() : CDialog(kSplashTemplateName, nullptr) {}

CSplashDialog::~CSplashDialog() {
  m_palette.DeleteObject();
  m_picture.DeleteObject();
}

void CSplashDialog::DoDataExchange(CDataExchange* dx) { CDialog::DoDataExchange(dx); }

BOOL CSplashDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // LR_CREATEDIBSECTION keeps the bitmap's own header and colour table, which the DIBSECTION query
  // and GetDIBColorTable below depend on.
  HANDLE image = LoadImage(Intro2Instance(), MAKEINTRESOURCE(kSplashBitmap), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
  const bool loaded = image && m_picture.Attach(image);
  if (loaded) {
    BITMAP bm;
    m_picture.GetBitmap(&bm);
    m_pictureSize = CSize(bm.bmWidth, bm.bmHeight);
  } else {
    // Without its picture the window keeps the template's size, centred all the same.
    CRect r;
    GetWindowRect(&r);
    m_pictureSize = r.Size();
  }

  CRect desktop;
  CWnd::GetDesktopWindow()->GetWindowRect(&desktop);
  CPoint centre(desktop.Width() / 2, desktop.Height() / 2);
  CWnd::GetDesktopWindow()->ClientToScreen(&centre);
  // Half the picture is taken off the centre: on a 1920x1080 desktop a 400x300 picture goes to 960
  // - 200 = 760 and 540 - 150 = 390.
  MoveWindow(centre.x - m_pictureSize.cx / 2, centre.y - m_pictureSize.cy / 2, m_pictureSize.cx, m_pictureSize.cy, FALSE);

  if (loaded) {
    DIBSECTION ds;
    m_picture.GetObject(int(sizeof(DIBSECTION)), &ds);
    // A biClrUsed of 0 means a full table, so an 8-bit picture gets 1 << 8 = 256 colours.
    const UINT colours = ds.dsBmih.biClrUsed ? UINT(ds.dsBmih.biClrUsed) : (1u << ds.dsBmih.biBitCount);
    if (ds.dsBmih.biBitCount > 8 || colours > 256) {
      CDC* dc = GetDC();
      m_palette.CreateHalftonePalette(dc);
      ReleaseDC(dc);
    } else {
      CDC* window = GetDC();
      CDC memory;
      memory.CreateCompatibleDC(window);
      CBitmap* old = memory.SelectObject(&m_picture);
      std::vector<RGBQUAD> table(colours);
      // GetDIBColorTable reads from the bitmap selected into the DC, so the picture has to be
      // selected first.
      const UINT got = GetDIBColorTable(memory.GetSafeHdc(), 0, colours, table.data());
      if (old) memory.SelectObject(old);
      ReleaseDC(window);
      LOGPALETTE palette;
      palette.palVersion = 0x300;
      palette.palNumEntries = WORD(got);
      for (UINT i = 0; i < got; ++i)
        palette.palPalEntry.push_back({table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0});
      m_palette.CreatePalette(&palette);
    }
  }
  return TRUE;
}

void CSplashDialog::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CSize target = client.Size();
  CSize source = m_pictureSize;
  CPoint origin(0, 0);
  dc.DPtoLP(&target);
  dc.DPtoLP(&source);
  dc.DPtoLP(&origin);

  CPalette* oldPalette = dc.SelectPalette(&m_palette, FALSE);
  dc.RealizePalette();
  CDC memory;
  if (!memory.CreateCompatibleDC(&dc)) {
    dc.SelectPalette(oldPalette, FALSE);
    return;
  }
  CBitmap* oldBitmap = memory.SelectObject(&m_picture);
  // With no bitmap selected nothing is drawn, but the previous palette still has to go back into
  // the DC.
  if (!oldBitmap) {
    dc.SelectPalette(oldPalette, FALSE);
    return;
  }
  memory.SetMapMode(dc.GetMapMode());
  dc.StretchBlt(0, 0, target.cx, target.cy, &memory, origin.x, origin.y, source.cx, source.cy, SRCCOPY);
  memory.SelectObject(oldBitmap);
  dc.SelectPalette(oldPalette, FALSE);
}
