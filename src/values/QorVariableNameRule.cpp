#include "values/QorVariableNameRule.h"

namespace {

// The name rule's characters (in the order its message lists them), and what ends a name or a line
// of the text format; all ASCII.
constexpr std::string_view refusedInNames = "\"'${};";
constexpr std::string_view endsNameOrLine = "=?\r\n";

template <class Char>
bool holdsAny(std::basic_string_view<Char> name, std::string_view refused)
{
    for (const Char c : name)
        if (static_cast<unsigned>(c) < 0x80 && refused.find(static_cast<char>(c)) != std::string_view::npos)
            return true;
    return false;
}

// "'=', '?', '"', ... ';', CR or LF"
ucstring refusedLineNameCharacters()
{
    ucstring shown;
    for (const std::string_view set : {endsNameOrLine, refusedInNames})
        for (const char c : set)
            if (c != '\r' && c != '\n')
                shown += ucstring(L"'") + static_cast<wchar_t>(c) + L"', ";
    return shown + L"CR or LF";
}

}  // namespace

bool holdsForbiddenNameCharacter(std::wstring_view name) { return holdsAny(name, refusedInNames); }
bool holdsForbiddenNameCharacter(std::string_view utf8) { return holdsAny(utf8, refusedInNames); }

ucstring variableTextLineNameError(const ucstring& name, const ucstring& what)
{
    const ucstring trimmed = stringTrim(name);
    if (trimmed.empty())
        return L"A " + what + L" needs a name.";
    const std::wstring_view view(trimmed);
    if (holdsAny(view, endsNameOrLine) || holdsAny(view, refusedInNames))
        return L"A " + what + L" name may not hold " + refusedLineNameCharacters() + L": " + trimmed;
    return ucstring();
}
