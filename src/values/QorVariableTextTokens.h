// The tokens of the variable text format that stand for what a line cannot hold. "<CR>" joins the
// lines of a List and reads back as CR (a quoted text holding CR is typed as a List). Inside a String
// the writer puts "<#13>" for CR and "<#10>" for LF, and "<#60>" for a '<' that would start a token;
// a value that held a written line break reads back as a String, so every String comes back as it was.
// Files of earlier writers hold none of the three and read as before.
#pragma once

#include "text/StringFunctions.h"

// Appends the text with its line breaks and token-starting '<' written as tokens; with `quoted`, a
// backslash also goes before every backslash, double quote and '?' (the tokens hold none of them), so
// that the text can stand in double quotes. Plain runs are appended whole.
inline void appendVariableTextTokensEscaped(ucstring& out, const ucstring& text, bool quoted)
{
    const auto special = [quoted](wchar_t c) {
        return c == L'\r' || c == L'\n' || c == L'<' || (quoted && (c == L'\\' || c == L'"' || c == L'?'));
    };
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (!special(c))
            continue;
        out.append(text, run, i - run);
        run = i + 1;
        if (c == L'\r')
            out += L"<#13>";
        else if (c == L'\n')
            out += L"<#10>";
        else if (c != L'<') {
            out += L'\\';
            out += c;
        } else if (text.compare(i, 4, L"<CR>") == 0 || text.compare(i, 2, L"<#") == 0)
            out += L"<#60>";
        else
            out += c;
    }
    out.append(text, run, text.size() - run);
}

// Every token read from left to right; `outHeldLineBreak` tells whether "<#13>" or "<#10>" was met.
inline ucstring variableTextTokensDecoded(const ucstring& text, bool* outHeldLineBreak)
{
    *outHeldLineBreak = false;
    if (text.find(L'<') == ucstring::npos)
        return text;
    ucstring decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'<') {
            if (text.compare(i, 4, L"<CR>") == 0) {
                decoded += L'\r';
                i += 3;
                continue;
            }
            const bool cr = text.compare(i, 5, L"<#13>") == 0;
            if (cr || text.compare(i, 5, L"<#10>") == 0) {
                decoded += cr ? L'\r' : L'\n';
                *outHeldLineBreak = true;
                i += 4;
                continue;
            }
            if (text.compare(i, 5, L"<#60>") == 0) {
                decoded += L'<';
                i += 4;
                continue;
            }
        }
        decoded += text[i];
    }
    return decoded;
}
