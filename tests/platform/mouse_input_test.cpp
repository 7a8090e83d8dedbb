// Thread mouse hooks, the cursor, the keys held and scripted clicks of the desktop stand-in.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "win/Desktop.h"
#include "win/InputState.h"
#include "win/MouseHook.h"
#include "win/WinThread.h"

namespace {

// One record per hook call: which hook, the message, and the point it carried.
struct SeenMessage {
    char hook;
    win::UINT message;
    win::LONG x;
    win::LONG y;
};

// Hook procedures are plain functions with no context, so what they see and their own handles are
// kept in globals that SetUp resets.
std::vector<SeenMessage> seen;
win::HHOOK firstHook = nullptr;
win::HHOOK secondHook = nullptr;

// lParam is read as a MOUSEHOOKSTRUCT to get the point; passing the call on with CallNextHookEx
// lets older hooks in the chain run too, and without it the chain test would see only 'B'.
win::LRESULT recordAs(char name, win::HHOOK self, int nCode, win::WPARAM wParam, win::LPARAM lParam) {
    const auto* details = reinterpret_cast<const win::MOUSEHOOKSTRUCT*>(lParam);
    seen.push_back({name, static_cast<win::UINT>(wParam), details->pt.x, details->pt.y});
    return win::CallNextHookEx(self, nCode, wParam, lParam);
}

win::LRESULT firstProcedure(int nCode, win::WPARAM wParam, win::LPARAM lParam) {
    return recordAs('A', firstHook, nCode, wParam, lParam);
}

win::LRESULT secondProcedure(int nCode, win::WPARAM wParam, win::LPARAM lParam) {
    return recordAs('B', secondHook, nCode, wParam, lParam);
}

class MouseInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::resetDesktop();
        seen.clear();
        firstHook = secondHook = nullptr;
    }
    void TearDown() override { win::resetDesktop(); }
};

TEST_F(MouseInputTest, ChainRunsNewestHookFirstAndPassesOn) {
    // Installing A then B on this thread makes B the newest hook.
    firstHook = win::SetWindowsHookExW(win::WH_MOUSE, firstProcedure, nullptr, win::GetCurrentThreadId());
    secondHook = win::SetWindowsHookExW(win::WH_MOUSE, secondProcedure, nullptr, win::GetCurrentThreadId());
    ASSERT_NE(firstHook, nullptr);
    ASSERT_NE(secondHook, nullptr);

    win::deliverMouseMessage(win::WM_RBUTTONDOWN, win::POINT{40, -7});

    ASSERT_EQ(seen.size(), 2u);
    // The newest hook runs first, and A, reached through CallNextHookEx, gets the same message and
    // point, the negative y included.
    EXPECT_EQ(seen[0].hook, 'B');
    EXPECT_EQ(seen[1].hook, 'A');
    EXPECT_EQ(seen[1].message, win::WM_RBUTTONDOWN);
    EXPECT_EQ(seen[1].x, 40);
    EXPECT_EQ(seen[1].y, -7);

    EXPECT_EQ(win::UnhookWindowsHookEx(secondHook), win::TRUE);
    // Unhooking the same handle a second time fails.
    EXPECT_EQ(win::UnhookWindowsHookEx(secondHook), win::FALSE);
    seen.clear();
    win::deliverMouseMessage(win::WM_LBUTTONUP, win::POINT{1, 2});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].hook, 'A');
}

TEST_F(MouseInputTest, HooksSeeOnlyTheirOwnThreadsMessages) {
    win::DWORD otherThread = 0;
    // The id comes from a thread that has already ended; the hook is still counted for it but
    // never sees messages sent on this thread.
    std::thread([&] { otherThread = win::GetCurrentThreadId(); }).join();
    firstHook = win::SetWindowsHookExW(win::WH_MOUSE, firstProcedure, nullptr, otherThread);
    ASSERT_NE(firstHook, nullptr);
    EXPECT_EQ(win::mouseHookCount(otherThread), 1u);

    win::deliverMouseMessage(win::WM_LBUTTONDOWN, win::POINT{5, 5});
    EXPECT_TRUE(seen.empty());
}

TEST_F(MouseInputTest, RefusesGlobalAndOtherHookKinds) {
    // Thread id 0 is refused, as is a hook kind other than WH_MOUSE; only the last call's error is
    // checked.
    EXPECT_EQ(win::SetWindowsHookExW(win::WH_MOUSE, firstProcedure, nullptr, 0), nullptr);
    EXPECT_EQ(win::SetWindowsHookExW(13, firstProcedure, nullptr, win::GetCurrentThreadId()), nullptr);
    EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_PARAMETER);
}

TEST_F(MouseInputTest, ResetForgetsHooksCursorAndKeys) {
    firstHook = win::SetWindowsHookExW(win::WH_MOUSE, firstProcedure, nullptr, win::GetCurrentThreadId());
    win::SetCursorPos(300, 200);
    win::setModifierKeys(true, true, true);

    win::resetDesktop();

    EXPECT_EQ(win::mouseHookCount(win::GetCurrentThreadId()), 0u);
    // The cursor starts at 9,9 so the 0,0 read back can only come from GetCursorPos after the
    // reset.
    win::POINT cursor{9, 9};
    ASSERT_EQ(win::GetCursorPos(&cursor), win::TRUE);
    EXPECT_EQ(cursor.x, 0);
    EXPECT_EQ(cursor.y, 0);
    EXPECT_EQ(win::GetKeyState(win::VK_SHIFT), 0);
}

TEST_F(MouseInputTest, ModifierKeysSetTheDownBit) {
    // The arguments are shift, control and alt in that order, as the three checks show; only the
    // 0x8000 bit is tested for keys held down.
    win::setModifierKeys(true, false, true);
    EXPECT_NE(win::GetKeyState(win::VK_SHIFT) & 0x8000, 0);
    EXPECT_EQ(win::GetKeyState(win::VK_CONTROL) & 0x8000, 0);
    EXPECT_NE(win::GetKeyState(win::VK_MENU) & 0x8000, 0);
    win::setModifierKeys(false, false, false);
    // After release the whole state is 0, not only its down bit.
    EXPECT_EQ(win::GetKeyState(win::VK_MENU), 0);
}

// Set from inside the hook, so the middle button's state can be checked while the press is being
// delivered.
win::SHORT middleStateDuringPress = 0;

win::LRESULT buttonStateProcedure(int nCode, win::WPARAM wParam, win::LPARAM lParam) {
    if (wParam == win::WM_MBUTTONDOWN) middleStateDuringPress = win::GetKeyState(win::VK_MBUTTON);
    return recordAs('A', firstHook, nCode, wParam, lParam);
}

TEST_F(MouseInputTest, ClickMovesTheCursorAndPressesAndReleases) {
    firstHook = win::SetWindowsHookExW(win::WH_MOUSE, buttonStateProcedure, nullptr, win::GetCurrentThreadId());
    // The click moves the cursor to 120,80 first, then sends a down message and an up message
    // there.
    win::clickMouseButton(win::MouseButton::Middle, 120, 80);

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, win::WM_MBUTTONDOWN);
    EXPECT_EQ(seen[1].message, win::WM_MBUTTONUP);
    EXPECT_EQ(seen[1].x, 120);
    EXPECT_EQ(seen[1].y, 80);
    // The button reads as down while the press is delivered and as fully up after the click.
    EXPECT_NE(middleStateDuringPress & 0x8000, 0);
    EXPECT_EQ(win::GetKeyState(win::VK_MBUTTON), 0);
    win::POINT cursor;
    win::GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 120);
    EXPECT_EQ(cursor.y, 80);
}

}  // namespace
