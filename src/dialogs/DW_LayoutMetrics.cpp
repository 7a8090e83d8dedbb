/*
 * Looks up a fixed sizing record and spacing pair for each layout object kind, and derives a
 * control's default size from its label. getLayoutObjectMetrics scans a kind-keyed table,
 * getLayoutObjectSpacing indexes a two-column table by the spacing enum, and
 * calculateLayoutObjectSize combines the kind's record with the text size from
 * DWMeasureDialogText.
 */
#include "dialogs/DW_LayoutMetrics.h"

#include <algorithm>

#include "dialogs/DW_LayoutObject_Win.h"

namespace {

struct MetricsRow {
    DWLOType type;
    DWLOMetrics metrics;
};

// Values in each row follow the field order of DWLOMetrics: sizeToText, height, itemGap, minWidth,
// extraWidth, expandRight, expandDown.
constexpr MetricsRow metricsTable[] = {
    {DWLOType::TabControl, {false, 0, 0, 0, 0, true, true}},
    {DWLOType::Button, {true, 22, 0, 75, 10, false, false}},
    {DWLOType::SmallButton, {true, 22, 0, 30, 0, false, false}},
    {DWLOType::Label, {true, 16, 8, 0, 1, false, false}},
    {DWLOType::Edit, {false, 20, 0, 60, 0, true, false}},
    {DWLOType::CheckBox, {true, 20, 12, 40, 36, false, false}},
    {DWLOType::RadioGroup, {true, 20, 6, 40, 36, true, false}},
    {DWLOType::RadioButton, {true, 20, 12, 40, 36, false, false}},
    {DWLOType::ComboBox, {false, 20, 8, 60, 20, true, false}},
    {DWLOType::ListBox, {false, 50, 8, 60, 0, true, true}},
    {DWLOType::ProgressBar, {false, 16, 0, 150, 0, true, false}},
    {DWLOType::Separator, {false, 3, 0, 50, 0, false, false}},
    {DWLOType::Slider, {false, 40, 0, 100, 0, false, false}},
    {DWLOType::WebView, {false, 50, 8, 60, 0, true, true}},
    {DWLOType::CameraView, {false, 0, 0, 0, 0, true, true}},
};

// Horizontal and vertical value of each spacing, in the order of DWLOSpaceType.
constexpr int32_t spacingTable[][2] = {
    {14, 14}, {14, 14}, {8, 22}, {10, 10}, {8, 8}, {14, 14}, {4, 4},
    {4, 4},   {6, 0},   {6, 0},  {8, 4},   {4, 4}, {6, 28},  {14, 10},
};

}  // namespace

void getLayoutObjectMetrics(DWLOType type, DWLOMetrics* outMetrics) {
    if (outMetrics == nullptr) return;
    *outMetrics = DWLOMetrics();
    // The scan never stops early, so a kind listed twice would take its later row; a kind with no
    // row keeps the defaults assigned just above.
    for (const MetricsRow& row : metricsTable) {
        if (row.type == type) *outMetrics = row.metrics;
    }
}

void getLayoutObjectSpacing(DWLOSpaceType type, int32_t* outHoriz, int32_t* outVert) {
    if (outHoriz == nullptr || outVert == nullptr) return;
    // The bounds check keeps the index inside the table's 14 rows; an out-of-range type leaves
    // both outputs as the caller had them.
    if (type < SpaceWindowLeftTop || type > SpaceTabRightBottom) return;
    *outHoriz = spacingTable[type][0];
    *outVert = spacingTable[type][1];
}

void calculateLayoutObjectSize(DWLOType type, const ucstring& label, int32_t* outWidth, int32_t* outHeight) {
    DWLOMetrics metrics;
    getLayoutObjectMetrics(type, &metrics);
    // The wrap limit is the caller's width less 20, the same 20 added back to the text width
    // below; 0 means unlimited, e.g. a width of 200 wraps text at 180.
    const int32_t limit = (outWidth != nullptr && *outWidth > 0) ? *outWidth - 20 : 0;
    int32_t width = metrics.extraWidth;
    int32_t height = metrics.height;
    double textWidth = 0;
    double textHeight = 0;
    // When the kind does not size to text or measuring fails, the width is just extraWidth and the
    // height the table height.
    if (metrics.sizeToText && DWMeasureDialogText(label, limit, textWidth, textHeight)) {
        width += int32_t(textWidth) + 20;
        // Text taller than 20 gets 20 of padding, shorter text 5. A Button measured at 40 by 15
        // gives width 10+40+20=70 and height 20, which the minimums below raise to 75 by 22.
        height = textHeight > 20.0 ? int32_t(textHeight) + 20 : int32_t(textHeight) + 5;
    }
    width = std::max(width, metrics.minWidth);
    height = std::max(height, metrics.height);
    if (outWidth != nullptr) *outWidth = width;
    if (outHeight != nullptr) *outHeight = height;
}
