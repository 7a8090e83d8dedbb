/*
 * Builds the XML text that describes a plug-in script step to the host. The step functions each
 * fill in one parameter description. pluginStepDefinition then walks the parameters in order,
 * numbers each of them except a target, and turns each into a Parameter element with attributes
 * and any list choices. Every attribute value and choice text is XML-escaped.
 */
#include "core/Plugin_StepDefinition.h"

namespace {

// Replaces &, <, > and " with their entities, so "a<b" becomes "a&lt;b"; every other character is
// copied as it is.
std::string escapeXML(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char ch : text) {
        switch (ch) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += ch; break;
        }
    }
    return escaped;
}

std::string attribute(const char* name, const std::string& value) {
    // Gives the attribute with a leading space, so calls can be chained: ("Label", "A&B") gives
    // Label="A&amp;B".
    return std::string(" ") + name + "=\"" + escapeXML(value) + "\"";
}

const char* typeName(PluginStepParameter::Kind kind) {
    switch (kind) {
        case PluginStepParameter::Kind::Target: return "target";
        case PluginStepParameter::Kind::Calc: return "calc";
        case PluginStepParameter::Kind::Bool: return "bool";
        case PluginStepParameter::Kind::List: return "list";
    }
    // Reached only for a value outside the four kinds, which gets an empty type name.
    return "";
}

std::string parameterElement(const PluginStepParameter& parameter, int id) {
    using Kind = PluginStepParameter::Kind;
    std::string element = "<Parameter";
    // A target gets no ID attribute, whatever id is passed.
    if (parameter.kind != Kind::Target) element += attribute("ID", std::to_string(id));
    element += attribute("Label", parameter.label);
    element += attribute("Type", typeName(parameter.kind));
    const bool dataTyped = parameter.kind == Kind::Target || parameter.kind == Kind::Calc;
    // Calc and target parameters carry a DataType; bool and list parameters carry a Default.
    element += attribute(dataTyped ? "DataType" : "Default", parameter.dataTypeOrDefault);
    if (parameter.showInline) element += attribute("ShowInline", "true");
    // A parameter without choices closes itself; one with choices gets a Value child per choice,
    // in the given order.
    if (parameter.choices.empty()) return element + "/>";

    element += ">";
    for (const auto& [choiceID, text] : parameter.choices) {
        element += "<Value" + attribute("ID", std::to_string(choiceID)) + ">" + escapeXML(text) + "</Value>";
    }
    return element + "</Parameter>";
}

}  // namespace

PluginStepParameter stepTarget(const std::string& dataType) {
    return {PluginStepParameter::Kind::Target, "Target", dataType, true, {}};
}

PluginStepParameter stepCalc(const std::string& label, const std::string& dataType, bool showInline) {
    return {PluginStepParameter::Kind::Calc, label, dataType, showInline, {}};
}

PluginStepParameter stepBool(const std::string& label, bool showInline) {
    // A check box's default is always the unchecked constant.
    return {PluginStepParameter::Kind::Bool, label, "kParam_Unchecked", showInline, {}};
}

PluginStepParameter stepList(const std::string& label, const std::string& defaultValue, bool showInline,
                             std::vector<std::pair<int, std::string>> choices) {
    return {PluginStepParameter::Kind::List, label, defaultValue, showInline, std::move(choices)};
}

std::string pluginStepDefinition(std::initializer_list<PluginStepParameter> parameters) {
    std::string definition = "<PluginStep>";
    // For (stepTarget, stepCalc, stepBool), the target gets no ID, the calc gets ID 0 and the bool
    // gets ID 1.
    int nextID = 0;
    for (const auto& parameter : parameters) {
        const bool numbered = parameter.kind != PluginStepParameter::Kind::Target;
        // A target is passed 0, but parameterElement ignores the ID for targets.
        definition += parameterElement(parameter, numbered ? nextID : 0);
        if (numbered) ++nextID;
    }
    return definition + "</PluginStep>";
}
