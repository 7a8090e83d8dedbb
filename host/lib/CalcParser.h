// The syntax tree of a calculation and the parser that builds it. Precedence, loosest first:
// or, xor, and, not, comparison (= ≠ < > ≤ ≥), &, + -, * /, ^, unary - +.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CalcLexer.h"

namespace host::calc {

struct Node {
    enum class Kind { Number, Text, Variable, Unary, Binary, Call, Get };
    Kind kind;
    std::u16string text;  // number digits, text content, variable, operator, function or Get parameter
    std::vector<std::unique_ptr<Node>> operands;
    size_t column = 0;
    int height = 1;  // levels of the tree below and including this node
    bool parenthesized = false;  // a call written with parentheses
};

std::unique_ptr<Node> parse(std::u16string_view source, CalcError& error);

}  // namespace host::calc
