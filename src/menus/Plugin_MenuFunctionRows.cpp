// The menu, mouse and layout rows in registration order. The define-from-file and quick-text rows
// (ids 1 and 2; steps 5020 and 5030) take their places around the JSON row when their readers are in.
#include <vector>

#include "menus/Plugin_MenuFunctions.h"
#include "menus/Plugin_MouseFunctions.h"

std::span<const PluginFunctionRow> menuFunctionRows() {
    static const std::vector<PluginFunctionRow> rows = {
        defineXMLMenuFunctionRow(),     defineJSONMenuFunctionRow(),
        deleteMenuFunctionRow(),        getMenuChoiceFunctionRow(),
        getMenuNameFunctionRow(),       getMenuValueFunctionRow(),       getMouseButtonFunctionRow(),
        getMouseCoordinatesFunctionRow(), listMenusFunctionRow(),        popupMenuErrorsFunctionRow(),
        setLayoutPartHeightsFunctionRow(), showMenuFunctionRow()};
    return rows;
}

std::span<const PluginScriptStepRow> menuScriptStepRows() {
    static const std::vector<PluginScriptStepRow> rows = {
        defineXMLMenuScriptStepRow(),     defineJSONMenuScriptStepRow(),
        deleteMenuScriptStepRow(),        getMenuChoiceScriptStepRow(),
        getMenuNameScriptStepRow(),       getMenuValueScriptStepRow(),       getMouseButtonScriptStepRow(),
        getMouseCoordinatesScriptStepRow(), listMenusScriptStepRow(),        popupMenuErrorsScriptStepRow(),
        setLayoutPartHeightsScriptStepRow(), showMenuScriptStepRow()};
    return rows;
}
