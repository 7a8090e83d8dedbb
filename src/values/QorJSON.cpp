#include "values/QorJSON.h"

#include "values/MiniJSON.h"
#include "values/QorJSONDocument.h"

#include <mutex>

namespace {

// The running parse: its context and the array the handlers fill at the moment.
std::mutex jsonParseMutex;
minijson::const_buffer_context* currentContext = nullptr;
QorVariableArray* currentVarArray = nullptr;
// A blank variable made once per parse: each value starts as a copy of it, which reads the clock for
// its (unused) timestamp once per document instead of once per value.
const QorVariable* currentBlank = nullptr;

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

// Adds one variable, built aside and moved in; a name the name rule refuses drops it silently.
void addValue(ucstring&& name, const minijson::value& jsonValue)
{
    QorVariable added(*currentBlank);
    added.mutableName() = std::move(name);  // trimmed and normalized as it is added
    switch (jsonValue.type()) {
    case minijson::Object:
    case minijson::Array:
        added.setArrayValue(parseNested(jsonValue));  // moved in, never copied
        break;
    case minijson::String:
        // Texts end at their first NUL, as a decoded \u0000 ends them.
        setJSONScalar(added, QorJSONKind::Text, jsonValue.text().c_str(), 0, 0.0);
        break;
    case minijson::Number:
    case minijson::Boolean:
        setJSONScalar(added, jsonValue.type() == minijson::Number ? QorJSONKind::Number : QorJSONKind::Boolean, {},
                      jsonValue.long_value(), jsonValue.double_value());
        break;
    case minijson::Null:
        break;
    }
    currentVarArray->addVariable(std::move(added));
}

void handleObject(const std::string& jsonName, const minijson::value& jsonValue)
{
    addValue(ucstringFromUTF8CStr(jsonName.c_str()), jsonValue);
}

void handleArray(const minijson::value& jsonValue) { addValue(ucstring(), jsonValue); }

}  // namespace

std::string readJSON(const std::string& json, QorVariableArray& output)
{
    std::lock_guard<std::mutex> lock(jsonParseMutex);
    minijson::const_buffer_context context(json.data(), json.size());
    currentContext = &context;
    currentVarArray = &output;
    const QorVariable blank;
    currentBlank = &blank;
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
    currentBlank = nullptr;
    return error;
}
