// Per-thread message queues of the Windows stand-in and the dispatch to window procedures.
#include "win/WinAPI.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Each test starts and ends with resetDesktop, which the last test shows drops every queued
// message, so messages posted in one test cannot reach the next.
class WinMessageTest : public ::testing::Test {
protected:
    void SetUp() override { win::resetDesktop(); }
    void TearDown() override { win::resetDesktop(); }

    // Turns a plain number into a window handle; the tests use it only as a key to register a
    // procedure under and to post and filter by.
    win::HWND window(std::uintptr_t value) { return reinterpret_cast<win::HWND>(value); }
};

TEST_F(WinMessageTest, PeekReturnsInOrderAndRemovesOnlyWhenAsked) {
    const win::DWORD self = win::GetCurrentThreadId();
    ASSERT_TRUE(win::PostThreadMessageW(self, win::WM_USER, 1, 2));
    ASSERT_TRUE(win::PostThreadMessageW(self, win::WM_USER + 1, 3, 4));
    win::MSG message;
    // PM_NOREMOVE returns the oldest message and leaves it queued, so the count stays at the two
    // posted.
    ASSERT_TRUE(win::PeekMessageW(&message, nullptr, 0, 0, win::PM_NOREMOVE));
    EXPECT_EQ(message.message, win::WM_USER);
    EXPECT_EQ(win::pendingMessageCount(self), 2u);
    ASSERT_TRUE(win::PeekMessageW(&message, nullptr, 0, 0, win::PM_REMOVE));
    EXPECT_EQ(message.wParam, 1u);
    EXPECT_EQ(message.lParam, 2);
    ASSERT_TRUE(win::PeekMessageW(&message, nullptr, 0, 0, win::PM_REMOVE));
    EXPECT_EQ(message.message, win::WM_USER + 1);
    EXPECT_FALSE(win::PeekMessageW(&message, nullptr, 0, 0, win::PM_REMOVE));
}

TEST_F(WinMessageTest, FiltersByRangeAndWindow) {
    std::vector<win::UINT> seen;
    win::registerWindowProcedure(window(0x10), [&](win::HWND, win::UINT message, win::WPARAM, win::LPARAM) {
        seen.push_back(message);
        return win::LRESULT{7};
    });
    win::PostMessageW(window(0x10), win::WM_PAINT, 0, 0);
    win::PostThreadMessageW(win::GetCurrentThreadId(), win::WM_KEYDOWN, 'A', 0);

    win::MSG message;
    // The range filter skips the WM_PAINT posted first and returns the later WM_KEYDOWN, so
    // filtering searches past the head of the queue.
    ASSERT_TRUE(win::PeekMessageW(&message, nullptr, win::WM_KEYFIRST, win::WM_KEYLAST, win::PM_NOREMOVE));
    EXPECT_EQ(message.message, win::WM_KEYDOWN);
    // A window filter of -1 selects only messages posted to the thread itself, whose hwnd is null.
    ASSERT_TRUE(win::PeekMessageW(&message, reinterpret_cast<win::HWND>(-1), 0, 0, win::PM_NOREMOVE));
    EXPECT_EQ(message.hwnd, nullptr);
    ASSERT_TRUE(win::PeekMessageW(&message, window(0x10), 0, 0, win::PM_REMOVE));
    // DispatchMessageW calls the procedure registered for the message's window and returns its
    // result, 7 here.
    EXPECT_EQ(win::DispatchMessageW(&message), 7);
    EXPECT_EQ(seen, std::vector<win::UINT>{win::WM_PAINT});
    // The thread message is still queued, but the window filter excludes it, so nothing matches.
    EXPECT_FALSE(win::PeekMessageW(&message, window(0x10), 0, 0, win::PM_REMOVE));
}

TEST_F(WinMessageTest, TranslateTurnsACharacterKeyIntoTheNextMessage) {
    const win::DWORD self = win::GetCurrentThreadId();
    win::PostThreadMessageW(self, win::WM_KEYDOWN, 'Q', 0);
    win::PostThreadMessageW(self, win::WM_KEYUP, 'Q', 0);
    win::MSG message;
    ASSERT_TRUE(win::PeekMessageW(&message, nullptr, 0, 0, win::PM_REMOVE));
    EXPECT_TRUE(win::TranslateMessage(&message));
    // The WM_CHAR made from the key-down comes out before the WM_KEYUP that was already queued.
    ASSERT_TRUE(win::PeekMessageW(&message, nullptr, 0, 0, win::PM_REMOVE));
    EXPECT_EQ(message.message, win::WM_CHAR);
    EXPECT_EQ(message.wParam, static_cast<win::WPARAM>('q'));
    ASSERT_TRUE(win::PeekMessageW(&message, nullptr, 0, 0, win::PM_REMOVE));
    EXPECT_EQ(message.message, win::WM_KEYUP);
    EXPECT_FALSE(win::TranslateMessage(&message));

    // MSG fields in order are hwnd, message, wParam, lParam, time and point; this key-down was
    // never posted, so a zero count afterwards shows its failed translation queued no WM_CHAR
    // either.
    const win::MSG shift{nullptr, win::WM_KEYDOWN, 0x10, 0, 0, {}};
    EXPECT_FALSE(win::TranslateMessage(&shift));
    EXPECT_EQ(win::pendingMessageCount(self), 0u);
}

TEST_F(WinMessageTest, KeyboardMessagesAreTheFiveKeyMessages) {
    for (win::UINT key : {win::WM_KEYDOWN, win::WM_KEYUP, win::WM_CHAR, win::WM_SYSKEYDOWN, win::WM_SYSKEYUP})
        EXPECT_TRUE(win::isKeyboardMessage(key)) << key;
    // WM_SYSCHAR is left out of the set even though it is a character message.
    for (win::UINT other : {win::WM_PAINT, win::WM_SYSCHAR, win::WM_MOUSEMOVE, win::WM_USER})
        EXPECT_FALSE(win::isKeyboardMessage(other)) << other;
}

TEST_F(WinMessageTest, WindowMessagesGoToTheOwningThreadsQueue) {
    win::DWORD ownerId = 0;
    std::size_t pendingThere = 0;
    // Both events are auto-reset and start unsignalled; they order the two threads so the post
    // happens after registration and the count is read after the post.
    win::HANDLE registered = win::CreateEventW(nullptr, win::FALSE, win::FALSE, nullptr);
    win::HANDLE posted = win::CreateEventW(nullptr, win::FALSE, win::FALSE, nullptr);
    std::thread owner([&] {
        ownerId = win::GetCurrentThreadId();
        win::registerWindowProcedure(window(0x20), [](win::HWND, win::UINT, win::WPARAM, win::LPARAM) {
            return win::LRESULT{0};
        });
        win::SetEvent(registered);
        win::WaitForSingleObject(posted, 5000);
        // Read on the owner before it ends, because once it has ended its id no longer accepts
        // posts.
        pendingThere = win::pendingMessageCount(ownerId);
    });
    win::WaitForSingleObject(registered, 5000);
    EXPECT_TRUE(win::PostMessageW(window(0x20), win::WM_CLOSE, 0, 0));
    // The window's message went to the owner's queue, not the posting thread's.
    EXPECT_EQ(win::pendingMessageCount(win::GetCurrentThreadId()), 0u);
    win::SetEvent(posted);
    owner.join();
    EXPECT_EQ(pendingThere, 1u);
    EXPECT_FALSE(win::PostThreadMessageW(ownerId, win::WM_USER, 0, 0)) << "the owner has ended";
    EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_THREAD_ID);
    // No procedure is registered for this handle, so the post has no queue to go to.
    EXPECT_FALSE(win::PostMessageW(window(0x30), win::WM_CLOSE, 0, 0));
    win::CloseHandle(registered);
    win::CloseHandle(posted);
}

TEST_F(WinMessageTest, ResetEmptiesTheQueues) {
    win::PostThreadMessageW(win::GetCurrentThreadId(), win::WM_USER, 0, 0);
    win::resetDesktop();
    win::MSG message;
    EXPECT_FALSE(win::PeekMessageW(&message, nullptr, 0, 0, win::PM_REMOVE));
}

}  // namespace
