// Documents, frames and views. A frame lays its pane (the child with id AFX_IDW_PANE_FIRST) over
// its client area on every size change; InitialUpdateFrame gives every view its initial update.
#pragma once

#include <vector>

#include "win/win_dialog.h"

class CView;

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)
 public:
  ~CDocument() override;
  void AddView(CView* view);
  void RemoveView(CView* view);
  void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
  const std::vector<CView*>& Views() const { return views_; }

 private:
  std::vector<CView*> views_;
};

struct ACCEL {
  UINT key = 0;  // virtual key of WM_KEYDOWN
  UINT cmd = 0;  // command sent to the frame
};

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)
 public:
  BOOL m_bHelpMode = FALSE;  // context-help mode

  using CWnd::Create;
  BOOL Create(LPCTSTR className, LPCTSTR title, DWORD style = WS_OVERLAPPEDWINDOW, const RECT& rect = RECT{},
              CWnd* parent = nullptr);
  CView* GetActiveView() const { return activeView_; }
  void SetActiveView(CView* view) { activeView_ = view; }
  virtual CDocument* GetActiveDocument();
  virtual void RecalcLayout();
  void InitialUpdateFrame(CDocument* doc, BOOL makeVisible = TRUE);
  // Keyboard accelerators of the frame: PreTranslateMessage turns their keys into commands.
  void AddAccelerator(UINT key, UINT cmd) { accelerators_.push_back(ACCEL{key, cmd}); }
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  CView* activeView_ = nullptr;
  std::vector<ACCEL> accelerators_;
};

class CMDIChildWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIChildWnd)
 public:
  // An MDI child is a sizable child window of its parent (the MDI client area).
  BOOL Create(LPCTSTR className, LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent);
};

class COleIPFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(COleIPFrameWnd)
};

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)
 public:
  ~CView() override;
  CDocument* GetDocument() const { return m_pDocument; }
  // Creates the view as the frame's pane, adds it to the document and makes it active.
  BOOL CreateView(CFrameWnd* frame, CDocument* doc, UINT id = AFX_IDW_PANE_FIRST,
                  DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER);
  virtual void OnInitialUpdate();
  virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
  virtual void OnDraw(CDC* dc) = 0;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  CDocument* m_pDocument = nullptr;

 protected:
  friend class CDocument;
  LRESULT HandleInitialUpdate(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};

class CScrollView : public CView {
  DECLARE_DYNAMIC(CScrollView)
 public:
  static const SIZE sizeDefault;
  void SetScrollSizes(int mapMode, SIZE total, const SIZE& page = sizeDefault, const SIZE& line = sizeDefault);
  CSize GetTotalSize() const { return total_; }
  int GetMapMode() const { return mapMode_; }
  CSize GetPageSize() const { return page_; }
  CSize GetLineSize() const { return line_; }
  // Resizes the parent frame so that the view's client area is the total size; with shrinkOnly
  // the frame only becomes smaller.
  void ResizeParentToFit(BOOL shrinkOnly = TRUE);

 protected:
  int mapMode_ = 0;
  CSize total_;
  CSize page_;
  CSize line_;
};

class CFormView : public CScrollView {
  DECLARE_DYNAMIC(CFormView)
 public:
  explicit CFormView(UINT templateId);
  explicit CFormView(LPCTSTR templateName);
  // Creates the view from its template at the template's size, then moves it to rect.
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
              void* context = nullptr) override;
  BOOL CreateView(CFrameWnd* frame, CDocument* doc, UINT id = AFX_IDW_PANE_FIRST);
  void OnInitialUpdate() override;
  void OnDraw(CDC*) override {}

 protected:
  const win::DialogTemplate* Template() const;
  UINT m_nIDTemplate = 0;
  CString m_strTemplateName;
};
