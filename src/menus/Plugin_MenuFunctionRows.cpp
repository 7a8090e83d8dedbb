// The menu, mouse and layout rows in registration order.
#include <vector>

#include "menus/Plugin_MenuFunctions.h"
#include "menus/Plugin_MouseFunctions.h"

// The vector is built once, on the first call, as a function-local static, so the returned span
// stays valid for the rest of the program. Each row is copied from the reference its row function
// returns.
std::span<const PluginFunctionRow> menuFunctionRows() {
    static const std::vector<PluginFunctionRow> rows = {
        defineXMLMenuFunctionRow(),     defineFileMenuFunctionRow(),     defineJSONMenuFunctionRow(),
        defineQuickMenuFunctionRow(),
        deleteMenuFunctionRow(),        getMenuChoiceFunctionRow(),
        getMenuNameFunctionRow(),       getMenuValueFunctionRow(),       getMouseButtonFunctionRow(),
        getMouseCoordinatesFunctionRow(), listMenusFunctionRow(),        popupMenuErrorsFunctionRow(),
        setLayoutPartHeightsFunctionRow(), showMenuFunctionRow()};
    return rows;
}

// Built the same way as menuFunctionRows and in the same order, so the n-th script-step row
// belongs to the same call as the n-th function row.
std::span<const PluginScriptStepRow> menuScriptStepRows() {
    static const std::vector<PluginScriptStepRow> rows = {
        defineXMLMenuScriptStepRow(),     defineFileMenuScriptStepRow(),     defineJSONMenuScriptStepRow(),
        defineQuickMenuScriptStepRow(),
        deleteMenuScriptStepRow(),        getMenuChoiceScriptStepRow(),
        getMenuNameScriptStepRow(),       getMenuValueScriptStepRow(),       getMouseButtonScriptStepRow(),
        getMouseCoordinatesScriptStepRow(), listMenusScriptStepRow(),        popupMenuErrorsScriptStepRow(),
        setLayoutPartHeightsScriptStepRow(), showMenuScriptStepRow()};
    return rows;
}
