// MirVel_GetMouseButton: the last mouse button pressed, 0 before any.
#include "core/Plugin_Main.h"
#include "core/Plugin_StepDefinition.h"
#include "menus/Plugin_MouseFunctions.h"
#include "menus/Plugin_MouseHook.h"
#include "values/QorVariable.h"

namespace {

// runWorker fits GetMouseButtonImp, which takes only the result, into the three-argument worker
// shape that both callbacks need. It has no failure path, so it always answers the empty error
// text.
ucstring runWorker(PluginVariables*, QorVariableArray&, QorVariable& result) {
    GetMouseButtonImp(result);
    return ucstring();
}

}  // namespace

// The button is stored as an integer. This is why the script step's target below is a number
// rather than text.
void GetMouseButtonImp(QorVariable& resultVar) { resultVar.setIntegerValue(lastMouseButton()); }

fmx::errcode GetMouseButtonFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                            fmx::Data& outResult) {
    return runFunctionCallback(__FILE__, "GetMouseButton", environment, inParams, outResult, {}, runWorker);
}

fmx::errcode GetMouseButtonScriptStepCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                              fmx::Data& outResult) {
    return runScriptStepCallback(__FILE__, "Get Mouse Button", environment, inParams, outResult, {}, runWorker);
}

const PluginFunctionRow& getMouseButtonFunctionRow() {
    static const PluginFunctionRow row = {9,
                                          "MirVel_GetMouseButton",
                                          "MirVel_GetMouseButton",
                                          "Get Mouse Button MirVel Mir Vel|",
                                          "Returns which mouse button was last pressed.",
                                          "",
                                          0,
                                          0,
                                          kPluginFunctionFlagsMenu,
                                          GetMouseButtonFunctionCallback};
    return row;
}

const PluginScriptStepRow& getMouseButtonScriptStepRow() {
    // Unlike the other rows in this group, this step's description is a literal string rather than
    // pluginFunctionDescription(getMouseButtonFunctionRow()). A change to the function row's text
    // must therefore be copied here by hand.
    static const PluginScriptStepRow row = {
        5080, "MirVel Get Mouse Button", pluginStepDefinition({stepTarget("number")}),
        "Get Mouse Button gmb MirVel Mir Vel|Returns which mouse button was last pressed.",
        GetMouseButtonScriptStepCallback};
    return row;
}
