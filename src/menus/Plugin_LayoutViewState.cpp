// The view state of the front window, read through a host calculation.
#include "core/Plugin_Evaluate.h"
#include "core/Plugin_HostVersion.h"
#include "menus/Plugin_LayoutGeometry.h"

namespace {

// Parses the line as a base-10 integer; every caller checks the index against the list's size
// first.
int64_t lineValue(const ucstringlist& lines, size_t index) { return stringToInteger(lines[index], 10); }

}  // namespace

ucstring layoutViewStateCalc(bool fm8Plus) {
    // Each <PM> becomes the pilcrow ¶, the host's line separator, in the return below, so the
    // evaluation yields one line per value.
    ucstring calc = L"Get(StatusAreaState) & <PM> & Get(LayoutViewState) & <PM> & Get(RecordNumber)";
    if (fm8Plus) calc += L" & <PM> & Get(WindowZoomLevel) & <PM> & Get(TextRulerVisible)";
    return stringReplaceAll(calc, ucstring(L"<PM>"), ucstring(L"\u00B6"));
}

LayoutViewState layoutViewStateFromLines(const ucstringlist& lines, bool fm8Plus) {
    LayoutViewState state;
    if (lines.size() > 0) {
        const int64_t statusArea = lineValue(lines, 0);
        // Only the values 1 and 2 set statusArea; any other value leaves it false.
        state.statusArea = statusArea == 1 || statusArea == 2;
    }
    if (lines.size() > 1) state.listView = lineValue(lines, 1) == 1;
    if (lines.size() > 2) state.recordNumber = static_cast<int32_t>(lineValue(lines, 2));
    // Before FileMaker 8 only three lines are read, so zoom stays 1 and the ruler stays off even
    // if more lines arrive.
    if (!fm8Plus) return state;
    // The zoom line is a percentage, e.g. 150 gives 1.5.
    if (lines.size() > 3) state.zoom = static_cast<float>(static_cast<double>(lineValue(lines, 3)) / 100.0);
    if (lines.size() > 4) state.textRuler = lineValue(lines, 4) == 1;
    return state;
}

ucstring evaluateLayoutViewState(const fmx::ExprEnv& environment, LayoutViewState* outState) {
    const bool fm8Plus = envIsFM_8_0_Plus();
    ucstringlist lines;
    const ucstring error = envEvaluate(environment, layoutViewStateCalc(fm8Plus), &lines);
    // On an evaluation error the output gets the defaults, never a partly parsed state.
    if (outState != nullptr) *outState = error.empty() ? layoutViewStateFromLines(lines, fm8Plus) : LayoutViewState();
    return error;
}
