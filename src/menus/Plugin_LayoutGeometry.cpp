/*
 * Converts between layout coordinates and screen pixels for the menu and mouse functions.
 * layoutOrigin places the layout's top-left corner from the host version, the view flags and the
 * window rectangles, and the scroll offsets subtract how far the content is scrolled.
 * layoutToScreen and screenToLayout combine these with the zoom and, in list view, with the
 * header, body and footer heights to put a point in the header, a record body or the footer. Every
 * result passes through narrowed, so out-of-range arithmetic ends at the int32 limits and
 * non-finite values become 0.
 */
#include "menus/Plugin_LayoutGeometry.h"

#include <cmath>
#include <limits>

#include "core/Plugin_HostVersion.h"

namespace {

// Values far outside the screen are held at the ends of the 32-bit range; a value that is not a
// number (a zoom of 0, a scroll bar without range) counts as 0.
int32_t narrowed(double value) {
    if (!std::isfinite(value)) return 0;
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// The int64 form goes through double so both overloads clamp the same way.
int32_t narrowed(int64_t value) { return narrowed(static_cast<double>(value)); }

int32_t width(const win::RECT& rect) { return rect.right - rect.left; }

// extent ÷ (page ÷ max) × (pos ÷ max), rounded down; no offset for a scroll bar without range.
int32_t proportionalOffset(int64_t extent, const LayoutScrollBar& bar) {
    // Without this guard, nMax of 0 would divide by zero. Worked example: extent 800, page 200,
    // max 1000, pos 250 gives 800 ÷ 0.2 × 0.25 = 1000.
    if (bar.nMax == 0) return 0;
    const double max = bar.nMax;
    const double page = bar.nPage;
    const double pos = bar.nPos;
    return narrowed(std::floor(static_cast<double>(extent) / (page / max) * (pos / max)));
}

int32_t scrollOffset(const LayoutScrollBar& bar, int64_t extent, const LayoutHostVersion& version) {
    if (!bar.present) return 0;
    // On hosts before fm12Plus, the scroll bar's position itself is the pixel offset.
    return version.fm12Plus ? proportionalOffset(extent, bar) : bar.nPos;
}

int32_t rawCoordinate(int32_t value, bool hasReference, int32_t referenceOrigin, const LayoutHostVersion& version) {
    // On fm16Plus hosts, or with no reference window, a raw coordinate is used as given. Otherwise
    // it is shifted by the reference origin, so a value of 10 with an origin of 300 becomes 310.
    if (version.fm16Plus || !hasReference) return value;
    return narrowed(int64_t{value} + referenceOrigin);
}

}  // namespace

LayoutHostVersion LayoutHostVersion::current() {
    LayoutHostVersion version;
    version.fm8Plus = envIsFM_8_0_Plus();
    version.fm10Plus = envIsFM_10_0_Plus();
    version.fm12Plus = envIsFM_12_0_Plus();
    version.fm16Plus = envIsFM_16_0_Plus();
    return version;
}

int32_t scaledLayoutValue(int64_t value, float zoom) {
    // The value passes through float first, so magnitudes above 2^24 lose precision. For example,
    // 100 at zoom 1.5 gives 150.
    return narrowed(static_cast<double>(static_cast<float>(value)) * static_cast<double>(zoom));
}

int32_t unscaledLayoutValue(int64_t value, float zoom) {
    // A zoom of 0 makes the quotient infinite, or NaN for a value of 0, and narrowed turns either
    // into 0.
    return narrowed(static_cast<double>(static_cast<float>(value)) / static_cast<double>(zoom));
}

LayoutOrigin layoutOrigin(const LayoutViewState& view, const LayoutWindows& windows, const LayoutHostVersion& version,
                          LayoutGeometryUse use) {
    // Without a document window, the client origin is (0, 0).
    const win::POINT client = windows.hasDocument ? windows.documentOrigin : win::POINT{};
    // A visible text ruler pushes the layout down by 22 pixels.
    const int32_t ruler = view.textRuler ? 22 : 0;
    LayoutOrigin origin;
    if (version.fm10Plus) {
        origin.x = client.x + (view.listView ? 3 : 0);
        origin.y = (windows.hasVertical ? windows.vertical.top : 0) + ruler;
        const bool showOnFM12 = use == LayoutGeometryUse::Show && version.fm12Plus;
        // footerRef sits one pixel above the horizontal scroll bar. The exception is showing a
        // menu on fm12Plus, where the bar's top is used directly; it is 0 when there is no bar.
        origin.footerRef = windows.hasHorizontal ? windows.horizontal.top - (showOnFM12 ? 0 : 1) : 0;
    } else {
        // Before fm10Plus, a visible status area shifts x by 69 pixels; otherwise list view shifts
        // it by 3.
        origin.x = client.x + (view.statusArea ? 69 : view.listView ? 3 : 0);
        origin.y = client.y + ruler;
        origin.footerRef = windows.hasHorizontal ? windows.horizontal.top - 1 : 0;
    }
    return origin;
}

int32_t horizontalScrollOffset(const LayoutWindows& windows, const LayoutHostVersion& version) {
    // The horizontal extent is the content width minus the vertical scroll bar's width. Each part
    // counts as 0 when its window is absent.
    const int64_t extent =
        int64_t{windows.hasContent ? width(windows.content) : 0} - (windows.hasVertical ? width(windows.vertical) : 0);
    return scrollOffset(windows.horizontalBar, extent, version);
}

int32_t verticalScrollOffset(const LayoutWindows& windows, const LayoutHostVersion& version, int32_t extentReduction) {
    // extentReduction shortens the vertical extent. The list-view body case passes footer plus
    // header here.
    return scrollOffset(windows.verticalBar, int64_t{windows.verticalBar.height} - extentReduction, version);
}

win::POINT layoutToScreen(const LayoutCoordinate& left, const LayoutCoordinate& top, const win::POINT& defaultPoint,
                          const LayoutViewState& view, const LayoutPartHeights& heights, const LayoutWindows& windows,
                          const LayoutHostVersion& version) {
    const LayoutOrigin origin = layoutOrigin(view, windows, version, LayoutGeometryUse::Show);
    const float zoom = view.zoom;
    win::POINT point = defaultPoint;
    // For a left given in layout points, the result is the scaled value plus origin.x minus the
    // horizontal scroll. For example, left 100 at zoom 1 with origin.x 10 and no scroll gives 110.
    if (left.given) {
        point.x = left.raw ? rawCoordinate(left.value, windows.hasReference, windows.referenceOrigin.x, version)
                           : narrowed(int64_t{scaledLayoutValue(left.value, zoom)} + origin.x -
                                      horizontalScrollOffset(windows, version));
    }
    if (!top.given) return point;
    if (top.raw) {
        point.y = rawCoordinate(top.value, windows.hasReference, windows.referenceOrigin.y, version);
        return point;
    }
    const int64_t h = heights.header;
    const int64_t b = heights.body;
    const int64_t f = heights.footer;
    const int64_t y = top.value;
    // Outside list view, y is simply scaled, offset by the origin and corrected for vertical
    // scroll.
    if (!view.listView) {
        point.y = narrowed(int64_t{scaledLayoutValue(y, zoom)} + origin.y - verticalScrollOffset(windows, version, 0));
    } else if (h != 0 && y < h) {
        point.y = narrowed(int64_t{scaledLayoutValue(y, zoom)} + origin.y);
    } else if (b != 0 && y > b + h) {
        point.y = narrowed(int64_t{scaledLayoutValue(y - b - h, zoom)} - scaledLayoutValue(f, zoom) + origin.footerRef);
    } else {
        // In the body, each earlier record adds one body height. With record 3, b 30 and y 60, the
        // scaled value is 2 × 30 + 60 = 120 before the origin and scroll are applied.
        const int32_t offset = verticalScrollOffset(windows, version, narrowed(f + h));
        point.y = narrowed(int64_t{scaledLayoutValue((int64_t{view.recordNumber} - 1) * b + y, zoom)} + origin.y - offset);
    }
    return point;
}

win::POINT screenToLayout(const win::POINT& point, const LayoutViewState& view, const LayoutPartHeights& heights,
                          const LayoutWindows& windows, const LayoutHostVersion& version) {
    const LayoutOrigin origin = layoutOrigin(view, windows, version, LayoutGeometryUse::Coordinates);
    const float zoom = view.zoom;
    const int64_t px = point.x;
    const int64_t py = point.y;
    // Here the vertical scroll is read with no extent reduction, and it is used in both the form
    // and list-view branches.
    const int32_t verticalOffset = verticalScrollOffset(windows, version, 0);
    win::POINT layout;
    layout.x = unscaledLayoutValue(px - origin.x + horizontalScrollOffset(windows, version), zoom);
    if (!view.listView) {
        layout.y = unscaledLayoutValue(py - origin.y + verticalOffset, zoom);
        return layout;
    }
    const int64_t h = heights.header;
    const int64_t b = heights.body;
    const int64_t f = heights.footer;
    // headerBottom and footerTop are the screen rows where the header ends and the footer begins,
    // both scaled by the zoom.
    const int64_t headerBottom = int64_t{scaledLayoutValue(h, zoom)} + origin.y;
    const int64_t footerTop = int64_t{origin.footerRef} - scaledLayoutValue(f, zoom);
    // The header test is inclusive, so a point exactly on headerBottom still counts as header.
    if (h != 0 && py <= headerBottom) {
        layout.y = unscaledLayoutValue(py - origin.y, zoom);
    } else if (f != 0 && py >= footerTop) {
        // Footer points map back past header plus body. For example, 10 pixels below footerTop at
        // zoom 1 with h 50 and b 30 gives 90.
        layout.y = narrowed(int64_t{unscaledLayoutValue(py - footerTop, zoom)} + b + h);
    } else {
        // shift undoes the stacking of earlier records and adds the scroll back, the inverse of
        // the body case in layoutToScreen.
        const int64_t shift = int64_t{scaledLayoutValue(b * (int64_t{view.recordNumber} - 1), zoom)} - verticalOffset;
        layout.y = unscaledLayoutValue(py - shift - origin.y, zoom);
    }
    return layout;
}
