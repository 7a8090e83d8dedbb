// The host's windows of the desktop stand-in: the tree, the finding calls, rectangles, client origins
// and scroll-bar information.
#include <gtest/gtest.h>

#include "win/Desktop.h"
#include "win/HostWindows.h"

namespace {

// Builds a spec from the arguments and creates the window; the control id defaults to 0 and the
// title to empty.
win::HWND makeWindow(win::HWND parent, const wchar_t* className, win::RECT rect, int controlId = 0,
                     const wchar_t* title = L"") {
    win::HostWindowSpec spec;
    spec.parent = parent;
    spec.className = className;
    spec.title = title;
    spec.windowRect = rect;
    spec.controlId = controlId;
    return win::createHostWindow(spec);
}

// Resets before and after each test, so windows and the active window never carry over between
// tests.
class HostWindowsTest : public ::testing::Test {
protected:
    void SetUp() override { win::resetDesktop(); }
    void TearDown() override { win::resetDesktop(); }
};

TEST_F(HostWindowsTest, FindWindowExWalksChildrenInCreationOrderByClass) {
    const win::HWND frame = makeWindow(nullptr, L"FMPRO", {0, 0, 800, 600}, 0, L"Main");
    const win::HWND a = makeWindow(frame, L"Afx:View", {10, 10, 100, 100});
    const win::HWND b = makeWindow(frame, L"MDIClient", {10, 10, 100, 100});
    const win::HWND c = makeWindow(frame, L"Afx:View", {10, 10, 100, 100});

    // A null parent searches the top-level windows; here the match is by title alone.
    EXPECT_EQ(win::FindWindowExW(nullptr, nullptr, nullptr, L"Main"), frame);
    EXPECT_EQ(win::FindWindowExW(frame, nullptr, nullptr, nullptr), a);
    // A child argument starts the search after that window, in creation order.
    EXPECT_EQ(win::FindWindowExW(frame, a, nullptr, nullptr), b);
    EXPECT_EQ(win::FindWindowExW(frame, nullptr, L"MDIClient", nullptr), b);
    // Both rules combine: after a, the next Afx:View is c, skipping the MDIClient.
    EXPECT_EQ(win::FindWindowExW(frame, a, L"Afx:View", nullptr), c);
    // Past the last child, and for a window without children, the search returns null.
    EXPECT_EQ(win::FindWindowExW(frame, c, nullptr, nullptr), nullptr);
    EXPECT_EQ(win::FindWindowExW(a, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(HostWindowsTest, ClassNameIsCutToTheBuffer) {
    const win::HWND window = makeWindow(nullptr, L"Afx:400000:8", {});
    wchar_t buffer[5] = {};
    // A buffer of 5 holds 4 characters plus the terminator; the call returns the number of
    // characters copied, and 12 when the whole name fits.
    EXPECT_EQ(win::GetClassNameW(window, buffer, 5), 4);
    EXPECT_STREQ(buffer, L"Afx:");
    wchar_t whole[512] = {};
    EXPECT_EQ(win::GetClassNameW(window, whole, 512), 12);
    EXPECT_STREQ(whole, L"Afx:400000:8");
}

TEST_F(HostWindowsTest, RectanglesClientOriginsAndDialogItems) {
    const win::HWND document = makeWindow(nullptr, L"Doc", {100, 50, 700, 550});
    const win::HWND horizontal = makeWindow(document, L"ScrollBar", {100, 530, 680, 550}, 1);
    const win::HWND vertical = makeWindow(document, L"ScrollBar", {680, 60, 700, 530}, 2);

    win::POINT origin{3, 4};
    // With no client origin given, the window rectangle's top-left is used: 3 + 100 = 103, 4 + 50
    // = 54.
    ASSERT_EQ(win::ClientToScreen(document, &origin), win::TRUE);
    EXPECT_EQ(origin.x, 103);
    EXPECT_EQ(origin.y, 54);

    win::HostWindowSpec spec;
    spec.className = L"Framed";
    spec.windowRect = {0, 0, 10, 10};
    // An explicit client origin replaces the window rectangle's corner.
    spec.clientOrigin = win::POINT{8, 31};
    const win::HWND framed = win::createHostWindow(spec);
    win::POINT zero;
    win::ClientToScreen(framed, &zero);
    EXPECT_EQ(zero.x, 8);
    EXPECT_EQ(zero.y, 31);

    // Children are found by the control id they were created with; an unused id gives null.
    EXPECT_EQ(win::GetDlgItem(document, 1), horizontal);
    EXPECT_EQ(win::GetDlgItem(document, 2), vertical);
    EXPECT_EQ(win::GetDlgItem(document, 3), nullptr);
    win::RECT rect;
    ASSERT_EQ(win::GetWindowRect(vertical, &rect), win::TRUE);
    EXPECT_EQ(rect.left, 680);
    EXPECT_EQ(rect.bottom, 530);
}

TEST_F(HostWindowsTest, ScrollInfoOnlyForScrollBarControlsAskedProperly) {
    const win::HWND bar = makeWindow(nullptr, L"ScrollBar", {});
    const win::HWND plain = makeWindow(nullptr, L"Static", {});
    // Minimum 0, maximum 1000, page 250, position 300.
    ASSERT_EQ(win::setHostScrollInfo(bar, 0, 1000, 250, 300), win::TRUE);

    win::SCROLLINFO info;
    info.cbSize = 28;
    info.fMask = 23;
    ASSERT_EQ(win::GetScrollInfo(bar, win::SB_CTL, &info), win::TRUE);
    EXPECT_EQ(info.nMax, 1000);
    EXPECT_EQ(info.nPage, 250u);
    EXPECT_EQ(info.nPos, 300);

    // Only SB_CTL on a ScrollBar-class window answers; another bar kind, another class or a size
    // of 24 instead of 28 all fail.
    EXPECT_EQ(win::GetScrollInfo(bar, win::SB_VERT, &info), win::FALSE);
    EXPECT_EQ(win::GetScrollInfo(plain, win::SB_CTL, &info), win::FALSE);
    info.cbSize = 24;
    EXPECT_EQ(win::GetScrollInfo(bar, win::SB_CTL, &info), win::FALSE);
}

TEST_F(HostWindowsTest, DestroyedWindowsAreGoneAndNoLongerActive) {
    const win::HWND frame = makeWindow(nullptr, L"Frame", {});
    const win::HWND child = makeWindow(frame, L"Child", {1, 2, 3, 4});
    ASSERT_EQ(win::setActiveHostWindow(child), win::TRUE);
    EXPECT_EQ(win::GetActiveWindow(), child);

    // Destroying the frame takes its child with it and clears the active window, so the child can
    // no longer be measured or activated.
    ASSERT_EQ(win::destroyHostWindow(frame), win::TRUE);
    EXPECT_EQ(win::GetActiveWindow(), nullptr);
    win::RECT rect;
    EXPECT_EQ(win::GetWindowRect(child, &rect), win::FALSE);
    // With the only top-level window gone, the search finds nothing.
    EXPECT_EQ(win::FindWindowExW(nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(win::setActiveHostWindow(child), win::FALSE);
}

TEST_F(HostWindowsTest, ResetLeavesNoWindows) {
    const win::HWND frame = makeWindow(nullptr, L"Frame", {}, 0, L"Main");
    win::setActiveHostWindow(frame);
    // The reset clears both the windows and the active window.
    win::resetDesktop();
    EXPECT_EQ(win::GetActiveWindow(), nullptr);
    EXPECT_EQ(win::findHostWindowByTitle(L"Main"), nullptr);
}

}  // namespace
