// Nrv_sendCommand: the command reaches the window as tagged, zero-terminated WM_COPYDATA.
#include "nrvutil/nrv_command.h"
#include "platform/win/win_fixture.h"

namespace {

class NrvCommand : public WinFixture {};

TEST_F(NrvCommand, CommandArrivesTaggedAndZeroTerminated) {
  HWND target = ::CreateWindowEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr, nullptr);
  win::ClearTrace();
  Nrv_sendCommand(CWnd::FromHandle(target), "LINE");
  auto sent = win::TraceOf(target, WM_COPYDATA);
  // The count is a fatal check because the lines after it index the first message, which does not
  // exist if nothing was sent.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].copyTag, 1u);
  // The four letters and their terminator make five bytes, so a receiver can read the payload as a
  // C string without using its length.
  EXPECT_EQ(sent[0].payload, (std::vector<BYTE>{'L', 'I', 'N', 'E', 0}));
  EXPECT_EQ(sent[0].wParam, reinterpret_cast<WPARAM>(target));  // the target's own handle
}

TEST_F(NrvCommand, NoTargetSendsNothing) {
  win::ClearTrace();
  Nrv_sendCommand(nullptr, "LINE");
  // A CWnd object on which no window was created has no handle. Like the null pointer above it
  // must lead to no message, and the whole trace is searched because there is no target to filter
  // by.
  CWnd notCreated;
  Nrv_sendCommand(&notCreated, "LINE");
  for (const auto& r : win::Trace()) EXPECT_NE(r.message, WM_COPYDATA);
}

TEST_F(NrvCommand, EmptyCommandIsOneZeroByte) {
  HWND target = ::CreateWindowEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr, nullptr);
  Nrv_sendCommand(CWnd::FromHandle(target), "");
  auto sent = win::TraceOf(target, WM_COPYDATA);
  ASSERT_EQ(sent.size(), 1u);
  // An empty text is still sent, and its payload is the terminator alone rather than no bytes.
  EXPECT_EQ(sent[0].payload, std::vector<BYTE>{0});
}

}  // namespace
