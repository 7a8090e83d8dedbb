// The menu, mouse and layout rows in registration order. The define-from-file, JSON and quick-text
// rows (ids 1, 20 and 2; steps 5020, 5025 and 5030) take their places after the XML row when their
// readers are in.
#include <vector>

#include "menus/Plugin_MenuFunctions.h"
#include "menus/Plugin_MouseFunctions.h"

std::span<const PluginFunctionRow> menuFunctionRows() {
    static const std::vector<PluginFunctionRow> rows = {
        defineXMLMenuFunctionRow(),     deleteMenuFunctionRow(),         getMenuChoiceFunctionRow(),
        getMenuNameFunctionRow(),       getMenuValueFunctionRow(),       getMouseButtonFunctionRow(),
        getMouseCoordinatesFunctionRow(), listMenusFunctionRow(),        popupMenuErrorsFunctionRow(),
        setLayoutPartHeightsFunctionRow(), showMenuFunctionRow()};
    return rows;
}

std::span<const PluginScriptStepRow> menuScriptStepRows() {
    static const std::vector<PluginScriptStepRow> rows = {
        defineXMLMenuScriptStepRow(),     deleteMenuScriptStepRow(),         getMenuChoiceScriptStepRow(),
        getMenuNameScriptStepRow(),       getMenuValueScriptStepRow(),       getMouseButtonScriptStepRow(),
        getMouseCoordinatesScriptStepRow(), listMenusScriptStepRow(),        popupMenuErrorsScriptStepRow(),
        setLayoutPartHeightsScriptStepRow(), showMenuScriptStepRow()};
    return rows;
}
