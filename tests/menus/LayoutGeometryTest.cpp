// Layout points to screen pixels and back, for every host generation and view state, with window
// values standing in for what the host's windows answer. Expected values are worked out by hand.
#include <gtest/gtest.h>

#include "menus/Plugin_LayoutGeometry.h"

namespace {

// Each flag covers its own generation and every later one, so major 12 sets fm8Plus, fm10Plus and
// fm12Plus but not fm16Plus. Major 7 sets no flag at all, which the "7 list view" case relies on.
LayoutHostVersion hostVersion(int major) {
    LayoutHostVersion version;
    version.fm8Plus = major >= 8;
    version.fm10Plus = major >= 10;
    version.fm12Plus = major >= 12;
    version.fm16Plus = major >= 16;
    return version;
}

// R's client area at (10, 60), D's at (20, 100); the content view 600 wide, V 20 wide with its top
// at 100, H with its top at 480. The scroll bars: vertical 380 high, page 1/4 and position 1/8 of
// its range (offset 190 on FileMaker 12 and later, nPos 128 before); horizontal page 1/2 and
// position 1/4 (offset 290 over 580 pixels, nPos 200 before).
LayoutWindows scrolledWindows() {
    LayoutWindows windows;
    windows.hasReference = true;
    windows.referenceOrigin = {10, 60};
    windows.hasDocument = true;
    windows.documentOrigin = {20, 100};
    windows.hasContent = true;
    windows.content = {20, 100, 620, 500};
    windows.hasVertical = true;
    windows.vertical = {600, 100, 620, 480};
    windows.hasHorizontal = true;
    windows.horizontal = {20, 480, 600, 500};
    // Braces give presence, range, page, position and height in that order. So 256 over 1024 is
    // the page of 1/4 and 128 the position of 1/8 that the comment above reads.
    windows.verticalBar = {true, 1024, 256, 128, 380};
    windows.horizontalBar = {true, 800, 400, 200, 20};
    return windows;
}

LayoutWindows unscrolledWindows() {
    LayoutWindows windows = scrolledWindows();
    // Only the positions drop to 0; every rectangle and range stays. Zoomed cases then show pure
    // scaling: 100 at zoom 2 lands on 200 plus the origin, with nothing subtracted.
    windows.verticalBar.nPos = 0;
    windows.horizontalBar.nPos = 0;
    return windows;
}

// With only the first argument given, the state is zoom 1, no text ruler, no status area and
// record 1.
LayoutViewState view(bool list, float zoom = 1.0f, bool ruler = false, bool status = false, int32_t record = 1) {
    LayoutViewState state;
    state.listView = list;
    state.zoom = zoom;
    state.textRuler = ruler;
    state.statusArea = status;
    state.recordNumber = record;
    return state;
}

// The first flag marks the coordinate as given and the second as raw. kNotGiven keeps every field
// at its default, and the cases show such an axis falls back to kDefaultPoint.
LayoutCoordinate layout(int32_t value) { return {true, false, value}; }
LayoutCoordinate raw(int32_t value) { return {true, true, value}; }
const LayoutCoordinate kNotGiven{};
// Every case that leaves an axis unset expects 500 or 400 on that axis, whatever the view or
// windows.
const win::POINT kDefaultPoint{500, 400};

struct ShowCase {
    const char* what;
    int major;
    LayoutViewState view;
    LayoutPartHeights heights;
    LayoutWindows windows;
    LayoutCoordinate left;
    LayoutCoordinate top;
    win::LONG x;
    win::LONG y;
};

TEST(LayoutGeometryTest, LayoutToScreenForAShow) {
    const LayoutPartHeights none{};
    // Braces give header, body and footer heights as the case comments read them. A layout y under
    // 30 falls in the header, and one over 30 + 20 = 50 falls in the footer.
    const LayoutPartHeights parts{30, 20, 40};
    // The x of the list cases traces as layout 100 + origin 23 - horizontal offset 290 = -167. In
    // "7 list view" nothing is scrolled and no ruler is shown, so the point is 100 + 23 = 123 and
    // 10 + 100 = 110. With no windows the layout point passes through unchanged.
    const ShowCase cases[] = {
        // 100 * 2 + 20; 100 * 2 + 100.
        {"16 form zoom 200 unscrolled", 16, view(false, 2.0f), none, unscrolledWindows(), layout(100), layout(100), 220, 300},
        // 100 + 20 - 290; 50 + 100 - 190.
        {"16 form scrolled", 16, view(false), none, scrolledWindows(), layout(100), layout(50), -170, -40},
        // 15 * 1.1f = 16.5 -> 16, + 20; 33 * 1.1f = 36.3 -> 36, + 100.
        {"16 zoom 110 truncates", 16, view(false, 1.1f), none, unscrolledWindows(), layout(15), layout(33), 36, 136},
        {"16 raw is the screen pixel", 16, view(false), none, scrolledWindows(), raw(120), raw(30), 120, 30},
        // 120 + R.x 10; 30 + R.y 60.
        {"12 raw is relative to R", 12, view(false), none, scrolledWindows(), raw(120), raw(30), 130, 90},
        {"12 raw without R", 12, view(false), none, LayoutWindows{}, raw(120), raw(30), 120, 30},
        {"not given takes the default point", 16, view(false), none, scrolledWindows(), kNotGiven, kNotGiven, 500, 400},
        // list: origin x 20 + 3; ruler: origin y 100 + 22. Header: 10 < 30 -> 10 + 122.
        {"12 list header", 12, view(true, 1.0f, true, false, 5), parts, scrolledWindows(), layout(100), layout(10), -167, 132},
        // Footer: 60 > 20 + 30 -> (60 - 50) - 40 + H.top 480 (a show on 12 keeps the whole top).
        {"12 list footer", 12, view(true, 1.0f, true, false, 5), parts, scrolledWindows(), kNotGiven, layout(60), 500, 450},
        // Body: (5 - 1) * 20 + 40 = 120, + 122, minus the offset over 380 - 40 - 30 = 310 pixels (155).
        {"12 list body", 12, view(true, 1.0f, true, false, 5), parts, scrolledWindows(), kNotGiven, layout(40), 500, 87},
        // b = 0: no footer rule in a show; body over 380 - 40 = 340 pixels (offset 170): 60 + 122 - 170.
        {"12 list no body height", 12, view(true, 1.0f, true, false, 5), LayoutPartHeights{0, 0, 40}, scrolledWindows(), kNotGiven, layout(60), 500, 12},
        // Heights all 0: body rule, the record number has no effect: 50 + 100 - nPos 128; 100 + 23 - nPos 200.
        {"10 list all heights 0", 10, view(true, 1.0f, false, false, 7), none, scrolledWindows(), layout(100), layout(50), -77, 22},
        // Status area: origin x 20 + 69; ruler: origin y D.y 100 + 22. 150 + 89 - 200; 150 + 122 - 128.
        {"8 status area zoom 150", 8, view(false, 1.5f, true, true), none, scrolledWindows(), layout(100), layout(100), 39, 144},
        // List view without status area: origin x 20 + 3.
        {"7 list view", 7, view(true), none, unscrolledWindows(), layout(100), layout(10), 123, 110},
        {"no windows at all", 16, view(false), none, LayoutWindows{}, layout(100), layout(50), 100, 50},
    };
    // SCOPED_TRACE tags each failed expectation with the case name, so a failure in the table can
    // be told from the others.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const win::POINT point =
            layoutToScreen(c.left, c.top, kDefaultPoint, c.view, c.heights, c.windows, hostVersion(c.major));
        EXPECT_EQ(point.x, c.x);
        EXPECT_EQ(point.y, c.y);
    }
}

struct CoordinatesCase {
    const char* what;
    int major;
    LayoutViewState view;
    LayoutPartHeights heights;
    LayoutWindows windows;
    win::POINT screen;
    win::LONG x;
    win::LONG y;
};

TEST(LayoutGeometryTest, ScreenToLayoutForTheMouseCoordinates) {
    const LayoutPartHeights none{};
    const LayoutPartHeights parts{30, 20, 40};
    // The coordinates cases read the footer against 479, one pixel above H's top of 480. A show on
    // 12 reads it against 480 itself, so the same footer y gives different pixels in the two
    // directions. At zoom 0 the test expects (0, 0) rather than a division fault.
    const CoordinatesCase cases[] = {
        {"16 form zoom 200 back to 100", 16, view(false, 2.0f), none, unscrolledWindows(), {220, 300}, 100, 100},
        // 16 / 1.1f = 14.5 -> 14; 36 / 1.1f = 32.7 -> 32.
        {"16 zoom 110 truncates", 16, view(false, 1.1f), none, unscrolledWindows(), {36, 136}, 14, 32},
        // 300 - 20 + 290; 300 - 100 + 190.
        {"16 form scrolled", 16, view(false), none, scrolledWindows(), {300, 300}, 570, 390},
        // Header bottom 30 + 100: 120 - 100. x: 300 - 23 + 290.
        {"12 list header", 12, view(true, 1.0f, false, false, 5), parts, scrolledWindows(), {300, 120}, 567, 20},
        // Footer top 479 - 40 = 439: (450 - 439) + 20 + 30.
        {"12 list footer", 12, view(true, 1.0f, false, false, 5), parts, scrolledWindows(), {300, 450}, 567, 61},
        // Body: shift 20 * 4 - 190 = -110; 300 + 110 - 100.
        {"12 list body", 12, view(true, 1.0f, false, false, 5), parts, scrolledWindows(), {300, 300}, 567, 310},
        // The footer rule reads f, not b: (450 - 439) + 0 + 0.
        {"12 list footer without body height", 12, view(true, 1.0f, false, false, 5), LayoutPartHeights{0, 0, 40}, scrolledWindows(), {300, 450}, 567, 11},
        // (300 - 20 + nPos 200) / 2; (300 - 100 + nPos 128) / 2.
        {"10 form zoom 200 scrolled", 10, view(false, 2.0f), none, scrolledWindows(), {300, 300}, 240, 164},
        // Origin (20 + 69, 100 + 22).
        {"8 status area and ruler", 8, view(false, 1.0f, true, true), none, unscrolledWindows(), {100, 200}, 11, 78},
        {"zoom 0 gives 0, not a crash", 16, view(false, 0.0f), none, unscrolledWindows(), {300, 300}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Unlike layoutToScreen, this takes no default point: every case gives a screen point, and
        // both axes always come back.
        const win::POINT point = screenToLayout(c.screen, c.view, c.heights, c.windows, hostVersion(c.major));
        EXPECT_EQ(point.x, c.x);
        EXPECT_EQ(point.y, c.y);
    }
}

// A show on 12 or later takes H's top as is, while a coordinates read, or a show on 10 or 8, takes
// one pixel less. With no windows the reference is 0.
TEST(LayoutGeometryTest, FooterReferenceDiffersBetweenShowAndCoordinates) {
    const LayoutWindows windows = scrolledWindows();
    EXPECT_EQ(layoutOrigin(view(false), windows, hostVersion(12), LayoutGeometryUse::Show).footerRef, 480);
    EXPECT_EQ(layoutOrigin(view(false), windows, hostVersion(12), LayoutGeometryUse::Coordinates).footerRef, 479);
    EXPECT_EQ(layoutOrigin(view(false), windows, hostVersion(10), LayoutGeometryUse::Show).footerRef, 479);
    EXPECT_EQ(layoutOrigin(view(false), windows, hostVersion(8), LayoutGeometryUse::Show).footerRef, 479);
    EXPECT_EQ(layoutOrigin(view(false), LayoutWindows{}, hostVersion(16), LayoutGeometryUse::Show).footerRef, 0);
}

// On 16 the offset is 0 whenever the range or the page is 0, even with a position of 50. On 11 the
// position of 50 comes back unchanged.
TEST(LayoutGeometryTest, ScrollBarWithoutRangeOrPageGivesNoOffset) {
    LayoutWindows windows = scrolledWindows();
    windows.verticalBar.nMax = 0;
    EXPECT_EQ(verticalScrollOffset(windows, hostVersion(16), 0), 0);
    windows.verticalBar = {true, 100, 0, 0, 380};
    EXPECT_EQ(verticalScrollOffset(windows, hostVersion(16), 0), 0);
    windows.verticalBar = {true, 100, 0, 50, 380};
    EXPECT_EQ(verticalScrollOffset(windows, hostVersion(16), 0), 0);
    // Before FileMaker 12 the position is the offset whatever the range.
    EXPECT_EQ(verticalScrollOffset(windows, hostVersion(11), 0), 50);
}

// Passing true appends the zoom and ruler lines to the calculation, so parsing with true reads
// five lines. Parsing with false ignores any lines past the record number.
TEST(LayoutGeometryTest, ViewStateLinesAndCalculation) {
    EXPECT_EQ(layoutViewStateCalc(false),
              L"Get(StatusAreaState) & \u00B6 & Get(LayoutViewState) & \u00B6 & Get(RecordNumber)");
    EXPECT_EQ(layoutViewStateCalc(true),
              L"Get(StatusAreaState) & \u00B6 & Get(LayoutViewState) & \u00B6 & Get(RecordNumber) & \u00B6 & "
              L"Get(WindowZoomLevel) & \u00B6 & Get(TextRulerVisible)");

    // Status "2" reads as shown, and "3" and "0" as hidden. Layout view "1" reads as list, "2" and
    // "0" as not. Zoom 150 becomes the factor 1.5.
    const LayoutViewState full = layoutViewStateFromLines({L"2", L"1", L"12", L"150", L"1"}, true);
    EXPECT_TRUE(full.statusArea);
    EXPECT_TRUE(full.listView);
    EXPECT_EQ(full.recordNumber, 12);
    EXPECT_FLOAT_EQ(full.zoom, 1.5f);
    EXPECT_TRUE(full.textRuler);

    // Only three lines are given here, so the zoom keeps its default of 1 and nothing fails for
    // the missing lines.
    const LayoutViewState hidden = layoutViewStateFromLines({L"3", L"2", L"1"}, true);
    EXPECT_FALSE(hidden.statusArea);
    EXPECT_FALSE(hidden.listView);
    EXPECT_FLOAT_EQ(hidden.zoom, 1.0f);

    // With false the "200" and "1" lines are not read, so zoom stays 1 and the ruler stays off.
    const LayoutViewState older = layoutViewStateFromLines({L"0", L"0", L"4", L"200", L"1"}, false);
    EXPECT_FLOAT_EQ(older.zoom, 1.0f);
    EXPECT_FALSE(older.textRuler);
}

}  // namespace
