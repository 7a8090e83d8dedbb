// A compiled regular expression over wide text (Boost.Regex) with the text last matched, the
// sub-match texts of the last successful match and the last error message.
//
// Matching is of whole texts (regex_match), never a search for a part. Nothing throws to the
// caller: both operations answer a bool and leave their reason in errorString().
//
// Choices made here: the expression uses Boost's default wide traits. An object is neither copied
// nor moved, since the match results point into the object's own copy of the matched text.
#pragma once

#include "text/StringFunctions.h"
#include "text/StringList.h"

#include <boost/regex.hpp>

#include <string>
#include <vector>

enum StringRegExSyntax : int {
    StringRegExSyntaxPerl = 0,
    StringRegExSyntaxExtended = 1,
    StringRegExSyntaxEgrep = 2,
    StringRegExSyntaxAwk = 3,
    StringRegExSyntaxBasic = 4,
    StringRegExSyntaxGrep = 5,
    StringRegExSyntaxEmacs = 6,
};

// The Boost option set of a syntax (any other value: no flags, like perl), with icase when asked.
boost::regex_constants::syntax_option_type stringRegExOptions(StringRegExSyntax syntax, bool caseInsensitive);

template <class RegEx, class RegExMatch, class String>
class StringRegExT {
public:
    StringRegExT() = default;
    StringRegExT(const StringRegExT&) = delete;
    StringRegExT& operator=(const StringRegExT&) = delete;

    virtual RegEx& mutableRegEx() { return _regEx; }
    virtual const RegEx& regEx() const { return _regEx; }
    virtual RegExMatch& mutableRegExMatch() { return _regExMatch; }
    virtual const RegExMatch& regExMatch() const { return _regExMatch; }
    virtual String& mutableExpressionString() { return _expressionString; }
    virtual const String& expressionString() const { return _expressionString; }
    virtual String& mutableMatchString() { return _matchString; }
    virtual const String& matchString() const { return _matchString; }
    virtual String& mutableSearchString() { return _searchString; }
    virtual const String& searchString() const { return _searchString; }
    virtual String& mutableReplaceString() { return _replaceString; }
    virtual const String& replaceString() const { return _replaceString; }
    virtual void setSyntax(StringRegExSyntax syntax) { _syntax = syntax; }
    virtual StringRegExSyntax syntax() const { return _syntax; }
    virtual std::string& mutableErrorString() { return _errorString; }
    virtual const std::string& errorString() const { return _errorString; }
    virtual std::vector<String>& mutableResults() { return _results; }
    virtual const std::vector<String>& results() const { return _results; }
    virtual ~StringRegExT() = default;

    // Whether the last match was abandoned (Boost gave up on it) rather than found no match.
    bool matchGaveUp() const { return _matchGaveUp; }

    // True when the expression compiled. A failed compile keeps the previous expression in force.
    bool setExpression(const String& newExpression, StringRegExSyntax newSyntax = StringRegExSyntaxPerl,
                       bool caseInsensitive = false)
    {
        _errorString.clear();
        if (newExpression.empty()) {
            _errorString = "The Regular Expression cannot be empty.";
            return false;
        }
        _expressionString = newExpression;
        _syntax = newSyntax;
        try {
            RegEx compiled(newExpression, stringRegExOptions(newSyntax, caseInsensitive));
            _regEx.swap(compiled);
        } catch (const boost::regex_error& error) {
            _errorString = std::string("Could not compile regular expression: ") + error.what();
        } catch (...) {
            _errorString = "Could not compile Regular Expression: Unknown Error";
        }
        return _errorString.empty();
    }

    // True when the whole text matches; results() then holds the whole match and each sub-match.
    bool match(const String& newMatch)
    {
        _errorString.clear();
        _matchGaveUp = false;
        if (_regEx.empty()) {
            _errorString = "You must specify a Regular Expression first.";
            return false;
        }
        if (newMatch.empty()) {
            _errorString = "The Match string is empty.";
            return false;
        }
        _matchString = newMatch;
        bool matched = false;
        try {
            matched = boost::regex_match(_matchString, _regExMatch, _regEx);
        } catch (const std::exception& error) {
            // Boost's own reason, also when a match exceeds its complexity or memory limit.
            _errorString = std::string("Could not Match Regular Expression: ") + error.what();
            _matchGaveUp = true;
            return false;
        } catch (...) {
            _errorString = "Could not Match Regular Expression: Unknown Error";
            _matchGaveUp = true;
            return false;
        }
        if (!matched) {
            _errorString = "Could not Match string to Regular Expression.";
            return false;
        }
        _results.clear();
        for (const auto& subMatch : _regExMatch)
            _results.push_back(subMatch.matched ? subMatch.str() : String());
        return true;
    }

private:
    RegEx _regEx;
    RegExMatch _regExMatch;
    String _expressionString;
    String _matchString;
    String _searchString;
    String _replaceString;
    StringRegExSyntax _syntax = StringRegExSyntaxPerl;
    std::string _errorString;
    std::vector<String> _results;
    bool _matchGaveUp = false;
};

typedef StringRegExT<boost::wregex, boost::wsmatch, ucstring> StringRegEx;
