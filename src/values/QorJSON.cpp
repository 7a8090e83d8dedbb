#include "values/QorJSON.h"

#include "values/MiniJSON.h"

#include <mutex>

namespace {

// The running parse: its context and the array the handlers fill at the moment.
std::mutex jsonParseMutex;
minijson::const_buffer_context* currentContext = nullptr;
QorVariableArray* currentVarArray = nullptr;

void handleObject(const std::string& jsonName, const minijson::value& jsonValue);
void handleArray(const minijson::value& jsonValue);

// Parses the nested object or array of `jsonValue` into a fresh array.
QorVariableArray parseNested(const minijson::value& jsonValue)
{
    QorVariableArray nested;
    QorVariableArray* const previous = currentVarArray;
    currentVarArray = &nested;
    try {
        if (jsonValue.type() == minijson::Object)
            minijson::parse_object(*currentContext, handleObject);
        else
            minijson::parse_array(*currentContext, handleArray);
    } catch (...) {
        currentVarArray = previous;
        throw;
    }
    currentVarArray = previous;
    return nested;
}

// Texts end at their first NUL, as a decoded \u0000 ends them.
ucstring wideText(const std::string& utf8) { return ucstringFromUTF8CStr(utf8.c_str()); }

// Adds one variable; a name the name rule refuses drops it silently.
void addValue(const ucstring& name, const minijson::value& jsonValue)
{
    QorVariableArray& target = *currentVarArray;
    switch (jsonValue.type()) {
    case minijson::String: {
        // Kept whole: a text that begins and ends with one quote character keeps both.
        QorVariable text;
        text.mutableName() = name;  // trimmed and normalized as it is added
        text.setStringValue(wideText(jsonValue.text()));
        target.addVariable(std::move(text));
        break;
    }
    case minijson::Number:
        if (jsonValue.long_value() != 0)
            target.addIntegerVariable(name, static_cast<std::int64_t>(jsonValue.long_value()));
        else
            target.addFloatVariable(name, jsonValue.double_value());
        break;
    case minijson::Boolean:
        target.addBooleanVariable(name, jsonValue.long_value() != 0);
        break;
    case minijson::Object:
    case minijson::Array:
        target.addArrayVariable(name, parseNested(jsonValue));  // moved in, never copied
        break;
    case minijson::Null: {
        QorVariable none;
        none.mutableName() = name;
        target.addVariable(std::move(none));
        break;
    }
    }
}

void handleObject(const std::string& jsonName, const minijson::value& jsonValue)
{
    addValue(wideText(jsonName), jsonValue);
}

void handleArray(const minijson::value& jsonValue) { addValue(ucstring(), jsonValue); }

}  // namespace

std::string readJSON(const std::string& json, QorVariableArray& output)
{
    std::lock_guard<std::mutex> lock(jsonParseMutex);
    minijson::const_buffer_context context(json.data(), json.size());
    currentContext = &context;
    currentVarArray = &output;
    std::string error;
    try {
        minijson::parse_object(context, handleObject);
    } catch (const minijson::parse_error& parseError) {
        error = parseError.what();
    } catch (...) {
        error = "Unknown JSON parsing error.";
    }
    currentContext = nullptr;
    currentVarArray = nullptr;
    return error;
}
