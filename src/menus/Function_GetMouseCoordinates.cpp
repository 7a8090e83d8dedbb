// MirVel_GetMouseCoordinates: where the mouse is (or was clicked in the last two seconds), on the
// screen or in layout points.
#include "core/Plugin_Main.h"
#include "core/Plugin_NamedParameters.h"
#include "core/Plugin_StepDefinition.h"
#include "core/Plugin_Variables.h"
#include "menus/Plugin_LayoutGeometry.h"
#include "menus/Plugin_MouseFunctions.h"
#include "menus/Plugin_MouseHook.h"
#include "text/StrCat.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

namespace {

// The callers compare the normalized text with the upper-case words "LAYOUT" and "SCREEN". An
// absent Scope comes back empty, which GetMouseCoordinatesImp treats as layout.
ucstring scopeParameter(const QorVariableArray& params) { return stringNormalize(namedTextParameter(params, L"Scope")); }

// The conversion uses the current host version, the windows read for coordinate use, and the
// header, body and footer heights stored in the session by SetLayoutPartHeights. In list view
// those heights decide whether the point falls in the header, a record body or the footer.
win::POINT layoutPoint(const win::POINT& screenPoint, const LayoutViewState& view, const PluginVariables& pluginVars) {
    const LayoutHostVersion version = LayoutHostVersion::current();
    const LayoutWindows windows = readLayoutWindows(LayoutGeometryUse::Coordinates, version);
    const LayoutPartHeights heights{pluginVars.headerHeight(), pluginVars.bodyHeight(), pluginVars.footerHeight()};
    return screenToLayout(screenPoint, view, heights, windows, version);
}

ucstring decimal(int32_t value) { return ucstringFromString(stringFromInteger(value)); }

// The step's list choice at position 0 as the word the worker reads.
void addScopeFromChoice(QorVariableArray& params) {
    QorVariableArray::const_iterator choice;
    // A missing entry at index 0, or any choice other than 2, gives "Layout". So the list value 1
    // and the step's unset default "0" both mean layout.
    const bool screen = params.variableAtIndex(0, choice) && choice->variableAsInteger() == 2;
    params.addStringVariable(L"Scope", screen ? L"Screen" : L"Layout");
}

}  // namespace

ucstring GetMouseCoordinatesImp(const fmx::ExprEnv& environment, PluginVariables* pluginVars,
                                QorVariableArray& params, QorVariable& resultVar) {
    // The note is taken before the null check and before the view is evaluated. It is therefore
    // recorded even when the call fails.
    const MousePositionNote note = noteMousePosition();
    const ucstring scope = scopeParameter(params);
    if (pluginVars == nullptr) return L"Plug-in Variables Class is NULL.";

    LayoutViewState view;
    // A view error is not returned here. An unrecognized scope is reported first, and the point
    // conversion still runs with whatever view holds.
    const ucstring viewError = evaluateLayoutViewState(environment, &view);

    win::POINT point;
    defaultMousePoint(note, &point.x, &point.y);
    // With Scope "Screen", the point stays as defaultMousePoint gave it. An empty scope or
    // "LAYOUT" converts it into layout points.
    if (scope.empty() || scope == L"LAYOUT") {
        point = layoutPoint(point, view, *pluginVars);
    } else if (scope != L"SCREEN") {
        return L"Unrecognized scope; please use \"Screen\" or \"Layout\".";
    }
    // Returning here throws away a converted point that was computed from a view that failed to
    // evaluate.
    if (!viewError.empty()) return viewError;
    // The answer is the two values separated by a return. For example, the point (120, 45) gives
    // "120\r45".
    resultVar.setStringValue(ucstring(StrCatSeed() + decimal(point.x) + L'\r' + decimal(point.y)));
    return ucstring();
}

fmx::errcode GetMouseCoordinatesFunctionCallback(int16_t, const fmx::ExprEnv& environment,
                                                 const fmx::DataVect& inParams, fmx::Data& outResult) {
    // The function names its first position Scope. Its row allows any number of parameters, from 0
    // upward.
    return runFunctionCallback(__FILE__, "GetMouseCoordinates", environment, inParams, outResult, {L"Scope"},
                               [&environment](PluginVariables* pluginVars, QorVariableArray& params,
                                              QorVariable& result) {
                                   return GetMouseCoordinatesImp(environment, pluginVars, params, result);
                               });
}

fmx::errcode GetMouseCoordinatesScriptStepCallback(int16_t, const fmx::ExprEnv& environment,
                                                   const fmx::DataVect& inParams, fmx::Data& outResult) {
    // The step passes no names. addScopeFromChoice therefore turns its list choice into a named
    // Scope before the shared worker reads it.
    return runScriptStepCallback(__FILE__, "Get Mouse Coordinates", environment, inParams, outResult, {},
                                 [&environment](PluginVariables* pluginVars, QorVariableArray& params,
                                                QorVariable& result) {
                                     addScopeFromChoice(params);
                                     return GetMouseCoordinatesImp(environment, pluginVars, params, result);
                                 });
}

const PluginFunctionRow& getMouseCoordinatesFunctionRow() {
    static const PluginFunctionRow row = {
        10,
        "MirVel_GetMouseCoordinates",
        "MirVel_GetMouseCoordinates{( Scope )}",
        "Get Mouse Coordinates gmc MirVel Mir Vel|",
        "Returns the coordinates of the mouse location.",
        "    Scope = Specify one of the following:\r\n"
        "    \"Screen\" = Returns coordinates relative to the left, top of the whole screen.\r\n"
        "    \"Layout\" = Returns coordinates relative to the left, top of the current layout. [This is the default.]",
        0,
        kPluginNoParameterLimit,
        kPluginFunctionFlagsMenu,
        GetMouseCoordinatesFunctionCallback};
    return row;
}

const PluginScriptStepRow& getMouseCoordinatesScriptStepRow() {
    // Step 5090 has a text target and a Scope list: 1 is Layout, 2 is Screen, and "0" is the
    // default.
    static const PluginScriptStepRow row = {
        5090, "MirVel Get Mouse Coordinates",
        pluginStepDefinition({stepTarget("text"), stepList("Scope", "0", true, {{1, "Layout"}, {2, "Screen"}})}),
        pluginFunctionDescription(getMouseCoordinatesFunctionRow()),
        GetMouseCoordinatesScriptStepCallback};
    return row;
}
