/*
 * Evaluates a calculation by parsing it into a tree of Nodes and walking that tree recursively,
 * with each node writing its value into a Data the caller owns. Get parameters and a fixed table
 * of host functions are answered from HostModel. Any other called name is looked up among the
 * plug-ins' registered functions, and their callback is invoked. Operators are handed to
 * applyUnary and applyBinary. The first failing node stops the walk and leaves its code, message
 * and column in CalcError, while a thread-local counter bounds how deeply evaluate can be
 * reentered.
 */
#include "CalcEvaluator.h"

#include <functional>
#include <map>

#include "CalcParser.h"
#include "CalcValues.h"
#include "HostCalendar.h"
#include "HostErrors.h"
#include "HostModel.h"
#include "HostObjects.h"
#include "HostUtf.h"

namespace host::calc {

namespace {

using fmx::Data;
using Arguments = std::vector<Data>;

// Each thread counts its own nesting, because evaluationDepth is thread_local.
constexpr int kMaxEvaluationDepth = 64;
thread_local int evaluationDepth = 0;

// Overwrites the whole error with fromPlugin false and returns the code, so callers can write
// return fail(...).
fmx::errcode fail(CalcError& error, fmx::errcode code, const std::string& message, size_t column) {
    error = {code, message, column, false};
    return code;
}

// Lines are joined with CR and no trailing CR; an empty list gives empty text.
std::u16string joinLines(const std::vector<std::string>& lines) {
    std::u16string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) joined += u'\r';
        joined += unitsFromUtf8(lines[i]);
    }
    return joined;
}

Data numberData(int64_t value) {
    fmx::FixPt n;
    n.AssignInt64(value);
    return numberValue(n);
}

// Get ( parameter ).
fmx::errcode getValue(const Node& node, Data& result, CalcError& error) {
    HostModel& model = HostModel::instance();
    const std::string parameter = utf8FromUnits(node.operands[0]->text);
    // The view state is read once, and the lambdas capture it by reference. Only the matching
    // entry's lambda runs, so only the requested value is built.
    const ViewState view = model.viewState();
    const auto current = model.currentDatabase();
    const std::map<std::string, std::function<Data()>> values = {
        {"filename", [&] { return textValue(current ? unitsFromUtf8(current->name) : u""); }},
        {"filepath", [&] { return textValue(current ? unitsFromUtf8(current->path) : u""); }},
        {"statusareastate", [&] { return numberData(view.statusAreaState); }},
        {"layoutviewstate", [&] { return numberData(view.layoutViewState); }},
        {"recordnumber", [&] { return numberData(view.recordNumber); }},
        {"windowzoomlevel", [&] { return numberData(view.windowZoomLevel); }},
        {"textrulervisible", [&] { return numberData(view.textRulerVisible); }},
        {"applicationversion", [&] { return textValue(unitsFromUtf8(model.versionText())); }},
    };
    // The search is linear because sameName compares names without regard to case, so an exact map
    // lookup would miss "FileName".
    for (const auto& [name, value] : values) {
        if (sameName(name, parameter)) {
            result = value();
            return kNoError;
        }
    }
    // The error points at the parameter, not at Get itself.
    return fail(error, kInvalidGetParameter, "Get has no parameter " + parameter, node.operands[0]->column);
}

struct HostFunction {
    // maxArgs -1 means any number of arguments from minArgs up.
    int minArgs, maxArgs;  // -1: no limit
    std::function<Data(const Arguments&)> body;
};

Data dateOf(const Arguments& a) {
    Data d;
    // Date ( month ; day ; year ) passes year, month, day to dayNumber, in that order. Each
    // argument is truncated to a whole number by AsLong64.
    d.SetAsDate(dateFromNumber(double(dayNumber(a[2].GetAsNumber().AsLong64(), a[0].GetAsNumber().AsLong64(),
                                                a[1].GetAsNumber().AsLong64()))));
    return d;
}

Data timeOf(const Arguments& a) {
    Data t;
    // Hours, minutes and seconds are summed as seconds. For example, Time ( 1 ; 30 ; 15 ) gives
    // 3600 + 1800 + 15 = 5415.
    t.SetAsTime(timeFromSeconds(a[0].GetAsNumber().AsFloat() * 3600 + a[1].GetAsNumber().AsFloat() * 60 +
                                a[2].GetAsNumber().AsFloat()));
    return t;
}

Data timestampOf(const Arguments& a) {
    Data t;
    // Day numbers start at 1, so day n contributes (n−1)·86400 seconds. Day 2 with 00:01:00 gives
    // 86400 + 60 = 86460.
    t.SetAsTimeStamp(timestampFromSeconds((a[0].GetAsNumber().AsFloat() - 1) * 86400 + timeSeconds(a[1].GetAsTime())));
    return t;
}

// GetValue ( list ; n ): the nth of the text's CR-separated values, counted from 1; empty past the end.
Data getValueOf(const Arguments& a) {
    const std::u16string& list = units(a[0].GetAsText());
    int64_t wanted = a[1].GetAsNumber().AsLong64();
    size_t start = 0;
    // Trace: GetValue ( "a¶b" ; 2 ) finds the CR at 1, so start becomes 2 and wanted becomes 1,
    // which gives "b". With n = 3 on "a", start becomes 2, which is past the size, so the result
    // is empty.
    while (wanted > 1 && start <= list.size()) {
        const size_t cr = list.find(u'\r', start);
        start = cr == std::u16string::npos ? list.size() + 1 : cr + 1;
        --wanted;
    }
    // An n of 0 or less skips the loop and gives empty text.
    if (wanted < 1 || start > list.size()) return textValue(u"");
    const size_t end = list.find(u'\r', start);
    return textValue(list.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
}

const std::map<std::string, HostFunction>& hostFunctions() {
    // Built once on first use; every key is lowercase.
    static const std::map<std::string, HostFunction> functions = {
        {"databasenames", {0, 0, [](const Arguments&) {
             std::vector<std::string> names;
             for (const auto& db : HostModel::instance().databases()) names.push_back(db.name);
             return textValue(joinLines(names));
         }}},
        {"scriptnames", {1, 1, [](const Arguments& a) {
             const auto db = HostModel::instance().database(utf8FromText(a[0].GetAsText()));
             // An unknown database name gives empty text instead of an error.
             return textValue(db ? joinLines(db->scripts) : u"");
         }}},
        {"list", {1, -1, [](const Arguments& a) {
             std::u16string joined;
             for (const Data& value : a) {
                 const std::u16string& text = units(value.GetAsText());
                 // List skips empty values, so no blank lines or leading CR appear.
                 if (text.empty()) continue;
                 joined += (joined.empty() ? u"" : u"\r") + text;
             }
             return textValue(joined);
         }}},
        {"getvalue", {2, 2, getValueOf}},
        {"date", {3, 3, dateOf}},
        {"time", {3, 3, timeOf}},
        {"timestamp", {2, 2, timestampOf}},
        {"true", {0, 0, [](const Arguments&) { return booleanValue(true); }}},
        {"false", {0, 0, [](const Arguments&) { return booleanValue(false); }}},
    };
    return functions;
}

fmx::errcode checkCount(const std::string& name, size_t count, int minArgs, int maxArgs, size_t column,
                        CalcError& error) {
    // Counts below minArgs are too few; a negative maxArgs sets no upper limit.
    if (count < static_cast<size_t>(minArgs)) return fail(error, kTooFewParameters, "too few parameters for " + name, column);
    if (maxArgs >= 0 && count > static_cast<size_t>(maxArgs)) {
        return fail(error, kTooManyParameters, "too many parameters for " + name, column);
    }
    return kNoError;
}

// Declared ahead because callPlugin and evaluateCall recurse back into it.
fmx::errcode evaluateNode(const Node& node, Data& result, CalcError& error);

// The registered name, for messages only.
std::string registeredName(const std::string& name) {
    const auto entry = HostModel::instance().findFunction(name);
    // Falls back to the name as written when no registered entry is found.
    return entry ? entry->name : name;
}

// The arguments are evaluated straight into the parameters the plug-in receives, and `result` is the
// new value the caller made, which the plug-in sets: a plug-in function costs the host no more than
// one of its own.
fmx::errcode callPlugin(const Node& node, const std::string& name, const HostModel::FunctionCall& entry,
                        Data& result, CalcError& error) {
    fmx::DataVect parameters;
    auto& items = parameters.impl()->items;
    items.reserve(node.operands.size());
    for (const auto& operand : node.operands) {
        items.push_back(std::make_unique<Data>());
        // The first failing argument returns before the plug-in is called.
        if (fmx::errcode code = evaluateNode(*operand, *items.back(), error)) return code;
    }
    // The count is checked only after every argument is evaluated, so an argument's own error is
    // reported first. This test matches checkCount's, so checkCount always records an error here.
    if (items.size() < static_cast<size_t>(entry.minArgs) ||
        (entry.maxArgs >= 0 && items.size() > static_cast<size_t>(entry.maxArgs))) {
        return checkCount(registeredName(name), items.size(), entry.minArgs, entry.maxArgs, node.column, error);
    }
    fmx::ExprEnv environment;
    fillEnvironment(environment);
    fmx::errcode answer = 0;
    try {
        answer = entry.callback(entry.id, environment, parameters, result);
    } catch (...) {
        return fail(error, kCalcGeneric, "plug-in function " + registeredName(name) + " threw an exception", node.column);
    }
    // A nonzero answer is passed on unchanged as the calculation's code, and fromPlugin marks it
    // as the plug-in's own.
    if (answer != 0) error = {answer, "plug-in function " + registeredName(name) + " answered error " + std::to_string(answer),
                              node.column, true};
    return answer;
}

fmx::errcode evaluateCall(const Node& node, Data& result, CalcError& error) {
    const std::string name = utf8FromUnits(node.text);
    const HostFunction* host = nullptr;
    for (const auto& [key, function] : hostFunctions()) {
        if (sameName(key, name)) {
            host = &function;
            break;
        }
    }
    // Host functions win over plug-in functions of the same name.
    if (host == nullptr) {
        if (const auto entry = HostModel::instance().findFunctionCall(name)) return callPlugin(node, name, *entry, result, error);
    }
    // Arguments are evaluated even when no function matches, so an argument's error is reported
    // before "not found".
    Arguments arguments;
    for (const auto& operand : node.operands) {
        Data value;
        if (fmx::errcode code = evaluateNode(*operand, value, error)) return code;
        arguments.push_back(value);
    }
    if (host != nullptr) {
        if (fmx::errcode code = checkCount(name, arguments.size(), host->minArgs, host->maxArgs, node.column, error)) {
            return code;
        }
        result = host->body(arguments);
        return kNoError;
    }
    // A name without parentheses, like Foo, is reported as a missing field; Foo ( ) is reported as
    // a missing function.
    if (!node.parenthesized) return fail(error, kFieldMissing, "no field or function named " + name, node.column);
    return fail(error, kFunctionNotFound, "function not found: " + name, node.column);
}

fmx::errcode evaluateNode(const Node& node, Data& result, CalcError& error) {
    switch (node.kind) {
        case Node::Kind::Number: {
            Data text = textValue(node.text);
            // A number's text is turned into a number by converting a text value.
            text.ConvertData(Data::kDTNumber);
            result = text;
            return kNoError;
        }
        case Node::Kind::Text: result = textValue(node.text); return kNoError;
        case Node::Kind::Variable:
            // An unset variable is empty text, not an error.
            if (!HostModel::instance().variable(utf8FromUnits(node.text), result)) result = textValue(u"");
            return kNoError;
        case Node::Kind::Get: return getValue(node, result, error);
        case Node::Kind::Call: return evaluateCall(node, result, error);
        case Node::Kind::Unary: {
            Data operand;
            if (fmx::errcode code = evaluateNode(*node.operands[0], operand, error)) return code;
            return applyUnary(node.text, operand, result, error);
        }
        case Node::Kind::Binary: {
            Data left, right;
            // The left operand is evaluated first, and its error stops evaluation before the right
            // one.
            if (fmx::errcode code = evaluateNode(*node.operands[0], left, error)) return code;
            if (fmx::errcode code = evaluateNode(*node.operands[1], right, error)) return code;
            return applyBinary(node.text, left, right, result, error);
        }
    }
    // Reached only for a kind the switch does not handle.
    return kCalcGeneric;
}

}  // namespace

fmx::errcode evaluate(std::u16string_view source, Data& result, CalcError& error) {
    // The error is reset so one left from an earlier call cannot linger.
    error = {};
    std::unique_ptr<Node> root = parse(source, error);
    // A parse failure that set no code still fails, as kCalcGeneric.
    if (!root) return error.code ? error.code : kCalcGeneric;
    // Depth is checked after parsing. With a limit of 64, the 65th nested evaluate fails without
    // evaluating.
    if (evaluationDepth >= kMaxEvaluationDepth) {
        return fail(error, kCalcGeneric, "calculations call each other too deeply", 0);
    }
    ++evaluationDepth;
    Data value;
    const fmx::errcode code = evaluateNode(*root, value, error);
    --evaluationDepth;
    // result is left untouched on failure, because the walk writes into a local.
    if (code == kNoError) result = value;
    return code;
}

}  // namespace host::calc
