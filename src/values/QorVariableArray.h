// An ordered list of QorVariable values, looked up by name or by position.
//
// Names are optional and need not be unique: a lookup by name finds the first variable whose
// normalised name (trimmed, ASCII letters upper-cased) equals the normalised name asked for. The
// array owns its variables; copies are deep. Operations that can fail answer an error text, empty
// on success, and change nothing on failure.
#pragma once

#include "text/StringFunctions.h"
#include "text/StringList.h"
#include "values/QorVariableNameRule.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <string_view>

class QorVariable;
class QorDateTime;

class QorVariableArray {
public:
    using VariableList = std::list<QorVariable>;
    using iterator = VariableList::iterator;
    using const_iterator = VariableList::const_iterator;
    using reverse_iterator = VariableList::reverse_iterator;
    using const_reverse_iterator = VariableList::const_reverse_iterator;

    QorVariableArray();
    QorVariableArray(const QorVariableArray& other);
    QorVariableArray(QorVariableArray&& other) noexcept;
    QorVariableArray& operator=(const QorVariableArray& other);
    QorVariableArray& operator=(QorVariableArray&& other) noexcept;

    virtual VariableList& mutableVariableArray();
    virtual const VariableList& variableArray() const;
    virtual ~QorVariableArray();

    std::size_t size() const;
    bool empty() const;
    void clear();

    iterator begin();
    iterator end();
    const_iterator begin() const;
    const_iterator end() const;
    reverse_iterator rbegin();
    reverse_iterator rend();
    const_reverse_iterator rbegin() const;
    const_reverse_iterator rend() const;

    // The name is matched trimmed and without regard to ASCII case.
    bool variableWithName(std::wstring_view name, const_iterator& outIterator) const;
    bool mutableVariableWithName(std::wstring_view name, iterator& outIterator);
    bool variableAtIndex(std::size_t index, const_iterator& outIterator) const;
    bool mutableVariableAtIndex(std::size_t index, iterator& outIterator);

    ucstring variableNameIsValid(const ucstring& name, bool checkForDup) const;
    ucstring setNameOfVariableAtIndex(const ucstring& name, std::size_t index, bool checkForDup);

    ucstring addVariable(const QorVariable& variable, bool skipNameCheck = false);
    // The same, taking the variable over without copying it.
    ucstring addVariable(QorVariable&& variable, bool skipNameCheck = false);
    ucstring addStringVariable(const ucstring& name, const ucstring& text, bool skipNameCheck = false);
    ucstring addIntegerVariable(const ucstring& name, const ucstring& text, bool skipNameCheck = false);
    ucstring addIntegerVariable(const ucstring& name, std::int64_t value, bool skipNameCheck = false);
    ucstring addFloatVariable(const ucstring& name, const ucstring& text, bool skipNameCheck = false);
    ucstring addFloatVariable(const ucstring& name, double value, bool skipNameCheck = false);
    ucstring addBooleanVariable(const ucstring& name, bool value, bool skipNameCheck = false);
    ucstring addListVariable(const ucstring& name, const ucstring& text, bool skipNameCheck = false);
    ucstring addListVariable(const ucstring& name, const ucstringlist& lines, bool skipNameCheck = false);
    ucstring addDateVariable(const ucstring& name, const QorDateTime& dateTime, bool skipNameCheck = false);
    ucstring addTimestampVariable(const ucstring& name, const QorDateTime& dateTime,
                                  bool skipNameCheck = false);
    ucstring addPointerVariable(const ucstring& name, void* pointer, bool skipNameCheck = false);
    ucstring addArrayVariable(const ucstring& name, const QorVariableArray& array, bool skipNameCheck = false);
    // Takes the array over without copying it; on failure it is left as it was.
    ucstring addArrayVariable(const ucstring& name, QorVariableArray&& array, bool skipNameCheck = false);

    // Replace the value of the first variable of that name, or append one.
    ucstring setStringVariable(const ucstring& name, const ucstring& text);
    ucstring setIntegerVariable(const ucstring& name, const ucstring& text);
    ucstring setIntegerVariable(const ucstring& name, std::int64_t value);
    ucstring setFloatVariable(const ucstring& name, const ucstring& text);
    ucstring setListVariable(const ucstring& name, const ucstring& text);

    void removeVariable(const ucstring& name);
    iterator removeVariable(const_iterator position);

    void copyFromVariableArray(const QorVariableArray& other);

    // ---- The variable text format: one item per line, "name=value" or a value alone ----

    // Appends a variable typed by its text: quoted texts are Strings (Lists when they hold line
    // breaks), braced texts Arrays, plain numbers Integers or Floats, anything else a String.
    ucstring addVariable(const ucstring& newName, const ucstring& newValue, bool skipNameCheck = false);
    // The same typing; replaces the first variable of that name or appends one. An empty value
    // empties an existing variable, keeping its kind, and adds nothing.
    ucstring setVariable(const ucstring& name, const ucstring& newValue);
    // An Array read from a braced text ("{a=1? b='x'}"); an empty text gives an empty Array.
    ucstring addArrayVariable(const ucstring& newName, const ucstring& newValue, bool skipNameCheck = false);
    ucstring setArrayVariable(const ucstring& name, const ucstring& newValue);

    // Reads items into this array. Items are separated by '?', by ',' with commaIsDelim, and by line
    // ends with eolIsDelim; checkForDup refuses a name that is already present. The first error
    // ends the reading; items read before it stay.
    ucstring parseVariables(const ucstringlist& working, bool checkForDup, bool commaIsDelim, bool eolIsDelim);
    ucstring parseVariables(const ucstring& working, bool checkForDup, bool commaIsDelim, bool eolIsDelim);

    // One line per variable (List variables left out with skipListVars). With quoteStrings, Strings
    // and Lists are written in double quotes with '\', '"' and '?' escaped by a backslash, so that
    // parseVariables reads the same text back. Nothing happens without an output list or when the
    // array is empty.
    void copyVariablesToList(ucstringlist* outResult, bool quoteStrings, bool skipListVars) const;

    static bool isVarDelim(wchar_t testChar, const ucstring& delimeters);

private:
    template <class Assign>
    ucstring addNamed(const ucstring& name, bool skipNameCheck, Assign assign);
    template <class Assign>
    ucstring setNamed(const ucstring& name, Assign assign);

    VariableList _variables;
};

// The variable type completes the array for every includer.
#include "values/QorVariable.h"
