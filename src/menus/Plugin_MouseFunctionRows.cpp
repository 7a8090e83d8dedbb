// The mouse and layout rows together, in registration order.
#include <vector>

#include "menus/Plugin_MouseFunctions.h"

// Built once, on the first call; the span views a function-local static vector, so it stays valid
// after return.
std::span<const PluginFunctionRow> mouseFunctionRows() {
    static const std::vector<PluginFunctionRow> rows = {getMouseButtonFunctionRow(), getMouseCoordinatesFunctionRow(),
                                                        setLayoutPartHeightsFunctionRow()};
    return rows;
}

// Built the same way and in the same order as the function rows: button, coordinates, part
// heights.
std::span<const PluginScriptStepRow> mouseScriptStepRows() {
    static const std::vector<PluginScriptStepRow> rows = {
        getMouseButtonScriptStepRow(), getMouseCoordinatesScriptStepRow(), setLayoutPartHeightsScriptStepRow()};
    return rows;
}
