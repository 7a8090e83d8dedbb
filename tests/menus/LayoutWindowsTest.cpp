// Finding the document window, its content view and its scroll bars among the host's windows, as
// each host generation arranges them.
#include <gtest/gtest.h>

#include "menus/Plugin_LayoutGeometry.h"
#include "win/Desktop.h"
#include "win/HostWindows.h"

namespace {

// The control ID matters only in the test before FileMaker 12, where the scroll bars are told
// apart as dialog items 1 and 2.
win::HWND makeWindow(win::HWND parent, const wchar_t* className, win::RECT rect, int controlId = 0) {
    win::HostWindowSpec spec;
    spec.parent = parent;
    spec.className = className;
    spec.windowRect = rect;
    spec.controlId = controlId;
    return win::createHostWindow(spec);
}

// The frame's client origin is what the 16 test expects back as both document and reference
// origin, (8, 50).
win::HWND makeFrame(win::POINT clientOrigin) {
    win::HostWindowSpec spec;
    spec.className = L"FMPRO";
    spec.windowRect = {0, 0, 1000, 800};
    spec.clientOrigin = clientOrigin;
    return win::createHostWindow(spec);
}

// A window holding a scroll-bar control as its first child (FileMaker 12 and later).
win::HWND makeScrollOwner(win::HWND parent, win::RECT rect, int nMax, unsigned nPage, int nPos) {
    // The owner and its bar share the same rectangle. The scroll values go on the child bar, while
    // the owner's rectangle is what the tests check as vertical or horizontal.
    const win::HWND owner = makeWindow(parent, L"ScrollOwner", rect);
    const win::HWND bar = makeWindow(owner, L"ScrollBar", rect);
    win::setHostScrollInfo(bar, 0, nMax, nPage, nPos);
    return owner;
}

LayoutHostVersion hostVersion(int major) {
    LayoutHostVersion version;
    version.fm8Plus = major >= 8;
    version.fm10Plus = major >= 10;
    version.fm12Plus = major >= 12;
    version.fm16Plus = major >= 16;
    return version;
}

class LayoutWindowsTest : public ::testing::Test {
protected:
    // The desktop is reset on both ends, so windows and the active window of one test never reach
    // the next.
    void SetUp() override { win::resetDesktop(); }
    void TearDown() override { win::resetDesktop(); }
};

// A frame exists but is never made active, so nothing is found: no reference, no document, no
// content and no bar.
TEST_F(LayoutWindowsTest, NothingWithoutAnActiveWindow) {
    makeFrame({8, 50});
    const LayoutWindows windows = readLayoutWindows(LayoutGeometryUse::Show, hostVersion(16));
    EXPECT_FALSE(windows.hasReference);
    EXPECT_FALSE(windows.hasDocument);
    EXPECT_FALSE(windows.hasContent);
    EXPECT_FALSE(windows.verticalBar.present);
}

// With no MDIClient, the Afx view is the content, so its right edge 808 comes back. The vertical
// bar's height is its rectangle's 680 - 100 = 580.
TEST_F(LayoutWindowsTest, FileMaker16UsesTheActiveWindowAndItsAfxView) {
    const win::HWND frame = makeFrame({8, 50});
    makeWindow(frame, L"ToolbarWindow32", {8, 50, 1000, 100});
    const win::HWND view = makeWindow(frame, L"AfxFrameOrView140u", {8, 100, 808, 700});
    makeWindow(view, L"FMLayoutPane", {8, 100, 788, 680});
    makeScrollOwner(view, {788, 100, 808, 680}, 1000, 100, 250);
    makeScrollOwner(view, {8, 680, 788, 700}, 400, 200, 0);
    win::setActiveHostWindow(frame);

    const LayoutWindows windows = readLayoutWindows(LayoutGeometryUse::Coordinates, hostVersion(16));
    ASSERT_TRUE(windows.hasDocument);
    EXPECT_EQ(windows.documentOrigin.x, 8);
    EXPECT_EQ(windows.documentOrigin.y, 50);
    EXPECT_EQ(windows.referenceOrigin.y, 50);
    ASSERT_TRUE(windows.hasContent);
    EXPECT_EQ(windows.content.right, 808);
    ASSERT_TRUE(windows.hasVertical);
    EXPECT_EQ(windows.vertical.left, 788);
    ASSERT_TRUE(windows.hasHorizontal);
    EXPECT_EQ(windows.horizontal.top, 680);
    ASSERT_TRUE(windows.verticalBar.present);
    EXPECT_EQ(windows.verticalBar.nMax, 1000);
    EXPECT_EQ(windows.verticalBar.nPage, 100u);
    EXPECT_EQ(windows.verticalBar.nPos, 250);
    EXPECT_EQ(windows.verticalBar.height, 580);
    EXPECT_TRUE(windows.horizontalBar.present);
}

// The MDIClient's client origin (2, 42) becomes the reference. The overlay is stepped past to the
// document at x 10. Of the view's three scroll owners, the zero-sized first one is ignored, and
// the last two give the bars at 880 and 680 with positions 10 and 20.
TEST_F(LayoutWindowsTest, FileMaker12ShowStepsPastAnOverlayAndTakesTheLastTwoChildren) {
    const win::HWND frame = makeFrame({0, 0});
    win::HostWindowSpec client;
    client.parent = frame;
    client.className = L"MDIClient";
    client.windowRect = {0, 40, 1000, 800};
    client.clientOrigin = win::POINT{2, 42};
    const win::HWND mdi = win::createHostWindow(client);
    makeWindow(mdi, L"FMPRO12:Overlay", {0, 40, 1000, 800});
    const win::HWND document = makeWindow(mdi, L"Afx:00400000:8:00010003", {10, 50, 900, 700});
    const win::HWND view = makeWindow(document, L"Afx:00400000:2", {10, 80, 900, 700});
    makeScrollOwner(view, {0, 0, 0, 0}, 10, 1, 0);
    makeScrollOwner(view, {880, 80, 900, 680}, 100, 50, 10);
    makeScrollOwner(view, {10, 680, 880, 700}, 100, 50, 20);
    win::setActiveHostWindow(frame);

    const LayoutWindows windows = readLayoutWindows(LayoutGeometryUse::Show, hostVersion(12));
    ASSERT_TRUE(windows.hasReference);
    EXPECT_EQ(windows.referenceOrigin.x, 2);
    EXPECT_EQ(windows.referenceOrigin.y, 42);
    ASSERT_TRUE(windows.hasDocument);
    EXPECT_EQ(windows.documentOrigin.x, 10);
    ASSERT_TRUE(windows.hasContent);
    EXPECT_EQ(windows.vertical.left, 880);
    EXPECT_EQ(windows.horizontal.top, 680);
    EXPECT_EQ(windows.verticalBar.nPos, 10);
    EXPECT_EQ(windows.horizontalBar.nPos, 20);
}

// The zero-sized owner comes last here. Coordinates take the first two owners, the bars at 880 and
// 680.
TEST_F(LayoutWindowsTest, FileMaker12CoordinatesTakeTheFirstTwoChildrenOfTheFirstDocument) {
    const win::HWND frame = makeFrame({0, 0});
    const win::HWND mdi = makeWindow(frame, L"MDIClient", {0, 40, 1000, 800});
    const win::HWND document = makeWindow(mdi, L"Afx:00400000:8", {10, 50, 900, 700});
    const win::HWND view = makeWindow(document, L"Afx:00400000:2", {10, 80, 900, 700});
    makeScrollOwner(view, {880, 80, 900, 680}, 100, 50, 10);
    makeScrollOwner(view, {10, 680, 880, 700}, 100, 50, 20);
    makeScrollOwner(view, {0, 0, 0, 0}, 10, 1, 0);
    win::setActiveHostWindow(frame);

    const LayoutWindows windows = readLayoutWindows(LayoutGeometryUse::Coordinates, hostVersion(13));
    ASSERT_TRUE(windows.hasContent);
    EXPECT_EQ(windows.vertical.left, 880);
    EXPECT_EQ(windows.horizontal.top, 680);

    // A show of the same windows takes the last two children instead.
    const LayoutWindows shown = readLayoutWindows(LayoutGeometryUse::Show, hostVersion(13));
    // Reading the last two owners, the show takes the one at top 680 as vertical and the
    // zero-sized one as horizontal.
    EXPECT_EQ(shown.vertical.top, 680);
    EXPECT_EQ(shown.horizontal.top, 0);
}

// With no content view, hasContent stays false, yet both bars and the document origin are still
// read. Item 1 comes back as horizontal (position 40) and item 2 as vertical (position 70).
TEST_F(LayoutWindowsTest, BeforeFileMaker12TheScrollBarsAreDialogItems) {
    const win::HWND frame = makeFrame({0, 0});
    const win::HWND mdi = makeWindow(frame, L"MDIClient", {0, 40, 1000, 800});
    const win::HWND document = makeWindow(mdi, L"FMDocument", {10, 50, 900, 700});
    const win::HWND horizontal = makeWindow(document, L"ScrollBar", {10, 680, 880, 700}, 1);
    const win::HWND vertical = makeWindow(document, L"ScrollBar", {880, 80, 900, 680}, 2);
    win::setHostScrollInfo(horizontal, 0, 300, 100, 40);
    win::setHostScrollInfo(vertical, 0, 900, 300, 70);
    win::setActiveHostWindow(frame);

    const LayoutWindows windows = readLayoutWindows(LayoutGeometryUse::Show, hostVersion(10));
    EXPECT_FALSE(windows.hasContent);
    EXPECT_EQ(windows.vertical.top, 80);
    EXPECT_EQ(windows.horizontal.top, 680);
    EXPECT_EQ(windows.verticalBar.nPos, 70);
    EXPECT_EQ(windows.horizontalBar.nPos, 40);
    EXPECT_EQ(windows.documentOrigin.y, 50);
}

// The reference comes from the MDIClient even though no document follows the overlay.
TEST_F(LayoutWindowsTest, FileMaker12ShowWithNoSiblingFindsNoDocument) {
    const win::HWND frame = makeFrame({0, 0});
    const win::HWND mdi = makeWindow(frame, L"MDIClient", {0, 40, 1000, 800});
    makeWindow(mdi, L"FMPRO12:Overlay", {0, 40, 1000, 800});
    win::setActiveHostWindow(frame);
    const LayoutWindows windows = readLayoutWindows(LayoutGeometryUse::Show, hostVersion(12));
    EXPECT_TRUE(windows.hasReference);
    EXPECT_FALSE(windows.hasDocument);
    EXPECT_FALSE(windows.hasContent);
}

// Without an MDIClient on 11, not even the reference is found.
TEST_F(LayoutWindowsTest, MissingMdiClientLeavesEverythingMissing) {
    const win::HWND frame = makeFrame({0, 0});
    makeWindow(frame, L"Other", {});
    win::setActiveHostWindow(frame);
    const LayoutWindows windows = readLayoutWindows(LayoutGeometryUse::Show, hostVersion(11));
    EXPECT_FALSE(windows.hasReference);
    EXPECT_FALSE(windows.hasDocument);
}

}  // namespace
