#include <gtest/gtest.h>

#include <vector>

#include "core/Plugin_Browser.h"
#include "core/Plugin_MessagePump.h"
#include "win/Desktop.h"
#include "win/WinMessages.h"
#include "win/WinShell.h"
#include "win/WinThread.h"

namespace {

class DesktopTest : public ::testing::Test {
protected:
    void TearDown() override { win::resetDesktop(); }
};

TEST_F(DesktopTest, PumpDispatchesUntilAKeyboardMessageWhichItDrops) {
    const auto window = reinterpret_cast<win::HWND>(static_cast<std::uintptr_t>(0x5150));
    std::vector<win::UINT> dispatched;
    // The procedure records every message it receives, so the test sees exactly what the pump
    // dispatched.
    win::registerWindowProcedure(window, [&dispatched](win::HWND, win::UINT message, win::WPARAM, win::LPARAM) {
        dispatched.push_back(message);
        return win::LRESULT{0};
    });
    win::PostMessageW(window, win::WM_PAINT, 0, 0);
    win::PostMessageW(window, win::WM_KEYDOWN, 'A', 0);
    win::PostMessageW(window, win::WM_TIMER, 0, 0);

    // First pass: WM_PAINT is dispatched, then WM_KEYDOWN is taken and dropped, which ends the
    // pump. That leaves WM_TIMER as the one pending message.
    winProcessMessages();
    EXPECT_EQ(dispatched, std::vector<win::UINT>{win::WM_PAINT});
    EXPECT_EQ(win::pendingMessageCount(win::GetCurrentThreadId()), 1u);

    // The second pass dispatches the timer message that was left behind and empties the queue.
    winProcessMessages();
    EXPECT_EQ(dispatched, (std::vector<win::UINT>{win::WM_PAINT, win::WM_TIMER}));
    EXPECT_EQ(win::pendingMessageCount(win::GetCurrentThreadId()), 0u);
    // Unregistered so the procedure, which refers to the local vector, is not kept past the test.
    win::unregisterWindowProcedure(window);
}

TEST_F(DesktopTest, EveryKindOfKeyboardMessageEndsThePump) {
    // Posted to a null window, so no procedure is needed. Each of the five keyboard messages ends
    // the pump and leaves the WM_USER message behind it queued for the next pass.
    for (win::UINT key : {win::WM_KEYDOWN, win::WM_KEYUP, win::WM_CHAR, win::WM_SYSKEYDOWN, win::WM_SYSKEYUP}) {
        win::PostMessageW(nullptr, key, 0, 0);
        win::PostMessageW(nullptr, win::WM_USER, 0, 0);
        winProcessMessages();
        EXPECT_EQ(win::pendingMessageCount(win::GetCurrentThreadId()), 1u) << key;
        winProcessMessages();
        EXPECT_EQ(win::pendingMessageCount(win::GetCurrentThreadId()), 0u) << key;
    }
}

TEST_F(DesktopTest, BrowserRequestGoesToTheShellAndAnswersTrue) {
    EXPECT_TRUE(sendURLToBrowser(L"https://example.org/a?b=\u00e9"));
    // An empty URL is still passed on to the shell and still answers true, so two requests are
    // recorded.
    EXPECT_TRUE(sendURLToBrowser(L""));
    const auto requests = win::shellRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].verb, L"open");
    EXPECT_EQ(requests[0].file, L"https://example.org/a?b=\u00e9");
    EXPECT_EQ(requests[0].owner, win::GetDesktopWindow());
    EXPECT_EQ(requests[0].parameters, L"");
    EXPECT_EQ(requests[0].directory, L"");
    EXPECT_EQ(requests[0].showCommand, win::SW_SHOWNORMAL);

    // resetDesktop also clears the recorded shell requests.
    win::resetDesktop();
    EXPECT_TRUE(win::shellRequests().empty());
}

}  // namespace
