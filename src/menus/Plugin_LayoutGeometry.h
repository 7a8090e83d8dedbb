// Where layout coordinates lie on the screen: the host's view state, the document window and its
// scroll bars as read from the host's windows, and the conversions between layout points and screen
// pixels for a shown menu (layout to screen) and for the mouse coordinates (screen to layout).
//
// The arithmetic works on values read beforehand (LayoutViewState, LayoutWindows), so that it can be
// checked with substitute values for every host version.
#pragma once

#include <cstdint>

#include "fmx/FMXInterface.h"
#include "text/StringFunctions.h"
#include "text/StringList.h"
#include "win/HostWindows.h"

// The view state a conversion reads from the host; the defaults stand for lines the host left out.
struct LayoutViewState {
    bool statusArea = false;
    bool listView = false;
    int32_t recordNumber = 0;
    float zoom = 1.0f;
    bool textRuler = false;
};

// The host versions the geometry tells apart.
struct LayoutHostVersion {
    bool fm8Plus = false;
    bool fm10Plus = false;  // by the host application's major version
    bool fm12Plus = false;
    bool fm16Plus = false;

    static LayoutHostVersion current();
};

// Which caller the document window is found for: the rules differ in places.
enum class LayoutGeometryUse { Show, Coordinates };

// The session's layout part heights, in layout points.
struct LayoutPartHeights {
    int32_t header = 0;
    int32_t body = 0;
    int32_t footer = 0;
};

// A scroll bar's information, read as a scroll-bar control with all fields.
struct LayoutScrollBar {
    bool present = false;
    int32_t nMax = 0;
    uint32_t nPage = 0;
    int32_t nPos = 0;
    int32_t height = 0;  // of the scroll bar's window rectangle
};

// What the geometry reads from the host's windows; a window not found leaves its values unset.
struct LayoutWindows {
    bool hasReference = false;  // R: raw coordinates are relative to its client area
    win::POINT referenceOrigin;
    bool hasDocument = false;  // D
    win::POINT documentOrigin;
    bool hasContent = false;  // W's window rectangle
    win::RECT content;
    bool hasVertical = false;  // V's window rectangle
    win::RECT vertical;
    bool hasHorizontal = false;  // H's window rectangle
    win::RECT horizontal;
    LayoutScrollBar verticalBar;
    LayoutScrollBar horizontalBar;
};

// Screen pixels of the layout's origin and the footer's reference line.
struct LayoutOrigin {
    int32_t x = 0;
    int32_t y = 0;
    int32_t footerRef = 0;
};

// A coordinate a caller passes: not given, a layout coordinate, or a raw one.
struct LayoutCoordinate {
    bool given = false;
    bool raw = false;
    int32_t value = 0;
};

// ---- View state ---------------------------------------------------------------------------------

// "Get(StatusAreaState) & ¶ & Get(LayoutViewState) & ¶ & Get(RecordNumber)", on FileMaker 8 and
// later followed by the zoom level and the text ruler.
ucstring layoutViewStateCalc(bool fm8Plus);
// Reads the evaluated lines; lines left out keep the defaults.
LayoutViewState layoutViewStateFromLines(const ucstringlist& lines, bool fm8Plus);
// Evaluates the view state in the caller's environment; on failure the defaults stay and the
// evaluation's error is answered.
ucstring evaluateLayoutViewState(const fmx::ExprEnv& environment, LayoutViewState* outState);

// ---- The host's windows -------------------------------------------------------------------------

// Finds the document window and its scroll bars below the active window.
LayoutWindows readLayoutWindows(LayoutGeometryUse use, const LayoutHostVersion& version);

// ---- Arithmetic -----------------------------------------------------------------------------------

// v taken as a float, times (or divided by) the zoom in double precision, truncated toward zero.
int32_t scaledLayoutValue(int64_t value, float zoom);
int32_t unscaledLayoutValue(int64_t value, float zoom);

LayoutOrigin layoutOrigin(const LayoutViewState& view, const LayoutWindows& windows, const LayoutHostVersion& version,
                          LayoutGeometryUse use);
int32_t horizontalScrollOffset(const LayoutWindows& windows, const LayoutHostVersion& version);
// `extentReduction` shortens the scroll bar's height (a show's list-view body).
int32_t verticalScrollOffset(const LayoutWindows& windows, const LayoutHostVersion& version, int32_t extentReduction);

// The screen point of a show; a coordinate not given takes the default point's.
win::POINT layoutToScreen(const LayoutCoordinate& left, const LayoutCoordinate& top, const win::POINT& defaultPoint,
                          const LayoutViewState& view, const LayoutPartHeights& heights, const LayoutWindows& windows,
                          const LayoutHostVersion& version);
// The layout point of a screen point, for the mouse coordinates.
win::POINT screenToLayout(const win::POINT& point, const LayoutViewState& view, const LayoutPartHeights& heights,
                          const LayoutWindows& windows, const LayoutHostVersion& version);
