// Tokens of the host's calculation language: numbers, text constants ("..." with \" \\ \¶, and ¶ for
// CR, inside or outside quotes), names, $variables, operators (& + - * / ^ = ≠ <> < > <= >= ≤ ≥),
// parentheses, and ; or , between arguments. Comments /* ... */ and // to the end of the line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fmx/FMXInterface.h"

namespace host::calc {

struct CalcError {
    fmx::errcode code = 0;
    std::string message;
    size_t column = 0;        // 1-based place in the calculation, 0 when none applies
    bool fromPlugin = false;  // the code is a plug-in function's own answer
};

enum class TokenKind { Number, Text, Name, Variable, Operator, LeftParen, RightParen, Separator, End };

struct Token {
    TokenKind kind;
    std::u16string text;  // a text constant's content, unescaped
    size_t column;
};

bool tokenize(std::u16string_view source, std::vector<Token>& tokens, CalcError& error);

}  // namespace host::calc
