// The host's script-step XML form: a PluginStep element holding one Parameter element per parameter.
// A result target comes first, without an ID; the other parameters are numbered from 0 in order.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

struct PluginStepParameter {
    enum class Kind { Target, Calc, Bool, List };

    Kind kind;
    std::string label;
    // Calc and target: the data type ("text", "number", "container", ...); bool and list: the default.
    std::string dataTypeOrDefault;
    bool showInline = false;
    std::vector<std::pair<int, std::string>> choices;  // list: ID and text of each choice
};

// The result target, labelled "Target" and shown inline.
PluginStepParameter stepTarget(const std::string& dataType);
PluginStepParameter stepCalc(const std::string& label, const std::string& dataType, bool showInline = false);
// A check box, unchecked by default ("kParam_Unchecked").
PluginStepParameter stepBool(const std::string& label, bool showInline = false);
PluginStepParameter stepList(const std::string& label, const std::string& defaultValue, bool showInline,
                             std::vector<std::pair<int, std::string>> choices);

std::string pluginStepDefinition(std::initializer_list<PluginStepParameter> parameters);
