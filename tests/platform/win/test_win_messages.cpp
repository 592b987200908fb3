// Message delivery: handler maps with chaining, registered messages, sending to descendants,
// WM_COPYDATA copies, deferred batches and self-deleting window objects.
#include <string>
#include <vector>

#include "platform/win/win_fixture.h"

namespace {

// Sends messages to small window classes and checks who hears them, in what order and with what
// data. The handlers of BaseWnd and DerivedWnd write to the shared g_log, which a test clears
// before the step it measures; windows without an object of their own are watched through the
// trace instead. Other tests follow window positions through a deferred batch, and window objects
// from creation until their window is gone.
class WinMessages : public WinFixture {};

// Obtained during static initialization, before any fixture runs, so the id has to stay valid
// through the cleanup in SetUp.
const UINT kPing = ::RegisterWindowMessage("Planx_TestPing");
std::vector<std::string> g_log;

class BaseWnd : public CWnd {
 public:
  explicit BaseWnd(std::string name = "base") : name_(std::move(name)) {}
  // The result 7 lets a test see that the handler's return value travels back through SendMessage.
  LRESULT OnPing(WPARAM, LPARAM) {
    g_log.push_back(name_ + ":ping");
    return 7;
  }
  void OnSize(UINT, int cx, int) { g_log.push_back(name_ + ":base-size " + std::to_string(cx)); }
  void OnApply() { g_log.push_back(name_ + ":base-apply"); }
  BOOL OnCopyData(CWnd*, COPYDATASTRUCT* data) {
    // Takes cbData bytes and not a C string, so a terminator that was sent is part of the copy.
    copied = std::string(static_cast<const char*>(data->lpData), data->cbData);
    // Kept for comparing addresses; the data behind it is valid only while the message is being
    // handled.
    seenPointer = data->lpData;
    return TRUE;
  }
  std::string name_;
  std::string copied;
  const void* seenPointer = nullptr;

 protected:
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseWnd, CWnd)
  ON_REGISTERED_MESSAGE(kPing, OnPing)
  ON_WM_SIZE()
  ON_WM_COPYDATA()
  ON_COMMAND(100, OnApply)
END_MESSAGE_MAP()

class DerivedWnd : public BaseWnd {
 public:
  DerivedWnd() : BaseWnd("derived") {}
  // The derived map's entry is found first and ends the search, so the base handler runs only
  // because it is called here.
  void OnSize(UINT type, int cx, int cy) {
    g_log.push_back("derived:size");
    BaseWnd::OnSize(type, cx, cy);
  }

 protected:
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedWnd, BaseWnd)
  ON_WM_SIZE()
END_MESSAGE_MAP()

// Deletes itself after its window is gone, as modeless sheets do.
class SelfDeleting : public CWnd {
 public:
  static int alive;
  SelfDeleting() { ++alive; }
  ~SelfDeleting() override { --alive; }
  // The object is gone after this line, so nothing may touch it later, and it must have been made
  // with new.
  void PostNcDestroy() override { delete this; }
};
int SelfDeleting::alive = 0;

TEST_F(WinMessages, RegisteredMessagesAreOneIdPerNameWhateverTheCase) {
  UINT a = ::RegisterWindowMessage("Nrv_InsertAngle");
  // Registered messages lie in the range from 0xC000 up, apart from the system's and a window
  // class's own numbers.
  EXPECT_GE(a, 0xC000u);
  EXPECT_EQ(::RegisterWindowMessage("NRV_INSERTANGLE"), a);
  EXPECT_EQ(::RegisterWindowMessage("nrv_insertangle"), a);
  EXPECT_NE(::RegisterWindowMessage("Nrv_ChangeAngle"), a);
  // A name that is empty or null registers nothing and gives 0.
  EXPECT_EQ(::RegisterWindowMessage(""), 0u);
  EXPECT_EQ(::RegisterWindowMessage(nullptr), 0u);
}

TEST_F(WinMessages, DerivedMapsComeFirstAndChainToTheirBase) {
  DerivedWnd w;
  g_log.clear();
  ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 100, 50, nullptr, 0));
  // Creation itself sends WM_SIZE. A plain popup has no frame, so its client width is the full
  // 100.
  EXPECT_EQ(g_log, (std::vector<std::string>{"derived:size", "derived:base-size 100"}));
  g_log.clear();
  EXPECT_EQ(w.SendMessage(kPing), 7);                                // found in the base map
  w.SendMessage(WM_COMMAND, MAKEWPARAM(100, BN_CLICKED), 0);         // a command entry of the base
  w.SendMessage(WM_COMMAND, MAKEWPARAM(101, BN_CLICKED), 0);         // no entry: default processing
  w.SendMessage(WM_COMMAND, MAKEWPARAM(100, 1), 0);                  // an accelerator reaches the same entry
  w.SendMessage(WM_COMMAND, MAKEWPARAM(100, 0x300), 0);              // a control's notification does not
  // Command 100 is logged twice, for notification codes 0 and 1; id 101 and code 0x300 leave no
  // trace in the log.
  EXPECT_EQ(g_log, (std::vector<std::string>{"derived:ping", "derived:base-apply", "derived:base-apply"}));
}

TEST_F(WinMessages, DescendantsHearInPreOrderAndPermanentOnlyWhenAsked) {
  // Builds root with the children a and b, and a with the children a1 and plain. plain has no CWnd
  // of its own, and the last argument of the sends below decides whether such a window is
  // included.
  HWND root = ::CreateWindowEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr, nullptr);
  BaseWnd a("a"), a1("a1"), b("b");
  ASSERT_TRUE(a.CreateEx(0, nullptr, "", WS_CHILD, 0, 0, 1, 1, root, 1));
  ASSERT_TRUE(a1.CreateEx(0, nullptr, "", WS_CHILD, 0, 0, 1, 1, a.m_hWnd, 2));
  HWND plain = ::CreateWindowEx(0, nullptr, "", WS_CHILD, 0, 0, 1, 1, a.m_hWnd, 3, nullptr, nullptr);
  ASSERT_TRUE(b.CreateEx(0, nullptr, "", WS_CHILD, 0, 0, 1, 1, root, 4));
  g_log.clear();
  win::ClearTrace();
  CWnd::SendMessageToDescendants(root, kPing, 0, 0, TRUE, TRUE);
  // Going deep, a parent comes before its children, and a's whole branch is finished before b.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a:ping", "a1:ping", "b:ping"}));
  EXPECT_TRUE(win::TraceOf(plain, kPing).empty());

  g_log.clear();
  CWnd::SendMessageToDescendants(root, kPing, 0, 0, TRUE, FALSE);
  // Without the restriction to permanent objects, the bare window receives the message too.
  EXPECT_EQ(win::TraceOf(plain, kPing).size(), 1u);
  g_log.clear();
  CWnd::SendMessageToDescendants(root, kPing, 0, 0, FALSE, TRUE);  // not deep
  EXPECT_EQ(g_log, (std::vector<std::string>{"a:ping", "b:ping"}));
}

TEST_F(WinMessages, CopyDataReachesTheReceiverAsACopyAndIsTraced) {
  BaseWnd receiver;
  ASSERT_TRUE(receiver.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, 0));
  char text[] = "LINE";
  COPYDATASTRUCT cds;
  cds.dwData = 9;
  // The array holds five bytes, the four letters and the terminator, and all five must arrive.
  cds.cbData = sizeof text;
  cds.lpData = text;
  win::ClearTrace();
  ::SendMessage(receiver.m_hWnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
  EXPECT_EQ(receiver.copied, std::string("LINE", 5));
  // The receiver gets another address than the sender's, so its handler cannot write into the
  // sender's buffer through it.
  EXPECT_NE(receiver.seenPointer, static_cast<const void*>(text));
  auto records = win::TraceOf(receiver.m_hWnd, WM_COPYDATA);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].copyTag, 9u);
  EXPECT_EQ(records[0].payload, (std::vector<BYTE>{'L', 'I', 'N', 'E', 0}));
}

TEST_F(WinMessages, DeferredBatchMovesAllWindowsOrNone) {
  HWND root = ::CreateWindowEx(0, nullptr, "", WS_POPUP, 0, 0, 300, 300, nullptr, 0, nullptr, nullptr);
  HWND a = ::CreateWindowEx(0, "Static", "", WS_CHILD, 0, 0, 10, 10, root, 1, nullptr, nullptr);
  HWND b = ::CreateWindowEx(0, "Static", "", WS_CHILD, 0, 0, 10, 10, root, 2, nullptr, nullptr);
  win::ClearTrace();
  HDWP batch = ::BeginDeferWindowPos(2);
  // Each call returns the handle to use for the next one, so the result has to be kept.
  batch = ::DeferWindowPos(batch, a, nullptr, 5, 6, 20, 30, SWP_NOZORDER);
  batch = ::DeferWindowPos(batch, b, nullptr, 50, 60, 70, 80, SWP_NOZORDER);
  EXPECT_TRUE(::EndDeferWindowPos(batch));
  // Position plus size gives the far corner: 5 + 20 = 25 and 6 + 30 = 36.
  EXPECT_EQ(ChildRect(root, 1), CRect(5, 6, 25, 36));
  EXPECT_EQ(ChildRect(root, 2), CRect(50, 60, 120, 140));
  int batches = 0;
  for (const auto& r : win::Trace())
    if (r.kind == win::TraceRecord::Batch) {
      ++batches;
      EXPECT_EQ(r.moves.size(), 2u);
    }
  // Both moves belong to one batch record; two records would mean that the windows moved
  // separately.
  EXPECT_EQ(batches, 1);

  // A window that is gone abandons the whole batch.
  ::DestroyWindow(b);
  batch = ::BeginDeferWindowPos(2);
  batch = ::DeferWindowPos(batch, a, nullptr, 0, 0, 1, 1, SWP_NOZORDER);
  batch = ::DeferWindowPos(batch, b, nullptr, 0, 0, 1, 1, SWP_NOZORDER);
  // The null handle carries the failure onward: a further DeferWindowPos and the final
  // EndDeferWindowPos accept it and fail as well.
  EXPECT_EQ(batch, nullptr);
  EXPECT_EQ(::DeferWindowPos(batch, a, nullptr, 0, 0, 1, 1, SWP_NOZORDER), nullptr);
  EXPECT_FALSE(::EndDeferWindowPos(batch));
  // The move of a was queued before the failure, yet it must not take effect.
  EXPECT_EQ(ChildRect(root, 1), CRect(5, 6, 25, 36));
}

TEST_F(WinMessages, AWindowObjectMayDeleteItselfAfterItsLastMessage) {
  auto* w = new SelfDeleting;
  ASSERT_TRUE(w->CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, 0));
  // Saved now because w may not be read after the close message, which deletes the object.
  HWND hwnd = w->m_hWnd;
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), w);
  EXPECT_EQ(SelfDeleting::alive, 1);
  ::SendMessage(hwnd, WM_CLOSE, 0, 0);  // destroyed from inside its own message
  EXPECT_EQ(SelfDeleting::alive, 0);
  EXPECT_FALSE(::IsWindow(hwnd));
}

TEST_F(WinMessages, TemporaryObjectsStandForWindowsWithoutOne) {
  HWND plain = ::CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr, nullptr);
  CWnd* temp = CWnd::FromHandle(plain);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp->m_hWnd, plain);
  // A second lookup finds the same temporary object, though it does not count as permanent.
  EXPECT_EQ(CWnd::FromHandle(plain), temp);
  EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
  ::DestroyWindow(plain);
  // Once the window is destroyed, its handle no longer yields an object.
  EXPECT_EQ(CWnd::FromHandle(plain), nullptr);
}

}  // namespace
