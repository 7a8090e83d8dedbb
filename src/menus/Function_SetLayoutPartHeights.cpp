// MirVel_SetLayoutPartHeights: the session's header, body and footer heights, in layout points.
#include "core/Plugin_Main.h"
#include "core/Plugin_NamedParameters.h"
#include "core/Plugin_StepDefinition.h"
#include "core/Plugin_Variables.h"
#include "menus/Plugin_MouseFunctions.h"
#include "text/StrCat.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

namespace {

// heightParameter casts the named integer to int32_t, the type the PluginVariables setters take.
int32_t heightParameter(const QorVariableArray& params, const wchar_t* name) {
    return static_cast<int32_t>(namedIntegerParameter(params, name));
}

ucstring decimal(int32_t value) { return ucstringFromString(stringFromInteger(value)); }

}  // namespace

// The three heights are stored on the session's PluginVariables. layoutPoint in
// GetMouseCoordinates and menuScreenPoint in ShowMenu read them back, and they affect only list
// view in the geometry code. The answer reads the values back from pluginVars, so it shows exactly
// what was stored. For example, arguments 50, 30, 20 give "Layout Part Heights set to:\rHeader:
// 50\rBody: 30\rFooter: 20".
ucstring SetLayoutPartHeightsImp(PluginVariables* pluginVars, QorVariableArray& params, QorVariable& resultVar) {
    // This check comes before any setter runs, so a null session stores nothing.
    if (pluginVars == nullptr) return L"Plug-in Variables Class is NULL.";
    // The names Header, Body and Footer come from the name list passed by both callbacks.
    // Positions 0, 1 and 2 therefore map to them in that order.
    pluginVars->setHeaderHeight(heightParameter(params, L"Header"));
    pluginVars->setBodyHeight(heightParameter(params, L"Body"));
    pluginVars->setFooterHeight(heightParameter(params, L"Footer"));
    resultVar.setStringValue(ucstring(StrCatSeed() + L"Layout Part Heights set to:\rHeader: " +
                                      decimal(pluginVars->headerHeight()) + L"\rBody: " +
                                      decimal(pluginVars->bodyHeight()) + L"\rFooter: " +
                                      decimal(pluginVars->footerHeight())));
    return ucstring();
}

fmx::errcode SetLayoutPartHeightsFunctionCallback(int16_t, const fmx::ExprEnv& environment,
                                                  const fmx::DataVect& inParams, fmx::Data& outResult) {
    // The function row demands exactly 3 parameters, so all three names always have a value.
    return runFunctionCallback(__FILE__, "SetLayoutPartHeights", environment, inParams, outResult,
                               {L"Header", L"Body", L"Footer"}, SetLayoutPartHeightsImp);
}

fmx::errcode SetLayoutPartHeightsScriptStepCallback(int16_t, const fmx::ExprEnv& environment,
                                                    const fmx::DataVect& inParams, fmx::Data& outResult) {
    // The step uses the same name list, so its three number calculations fill Header, Body and
    // Footer in order.
    return runScriptStepCallback(__FILE__, "Set Layout Part Heights", environment, inParams, outResult,
                                 {L"Header", L"Body", L"Footer"}, SetLayoutPartHeightsImp);
}

const PluginFunctionRow& setLayoutPartHeightsFunctionRow() {
    // Row 14's 3-to-3 bounds reject calls with any height missing.
    static const PluginFunctionRow row = {14,
                                          "MirVel_SetLayoutPartHeights",
                                          "MirVel_SetLayoutPartHeights ( Header ; Body ; Footer )",
                                          "Set Layout Part Heights slph MirVel Mir Vel|",
                                          "Define the sizes of the layout parts to help Mir Vel properly place menus.",
                                          "    Header = The height of the header part.\r\n"
                                          "    Body = The height of the body part.\r\n"
                                          "    Footer = The height of the footer part.",
                                          3,
                                          3,
                                          kPluginFunctionFlagsMenu,
                                          SetLayoutPartHeightsFunctionCallback};
    return row;
}

const PluginScriptStepRow& setLayoutPartHeightsScriptStepRow() {
    // Step 5120 has no target. Its three number calculations are all required, matching the
    // function's exact count.
    static const PluginScriptStepRow row = {
        5120, "MirVel Set Layout Part Heights",
        pluginStepDefinition({stepCalc("Header", "number", true), stepCalc("Body", "number", true),
                              stepCalc("Footer", "number", true)}),
        pluginFunctionDescription(setLayoutPartHeightsFunctionRow()),
        SetLayoutPartHeightsScriptStepCallback};
    return row;
}
