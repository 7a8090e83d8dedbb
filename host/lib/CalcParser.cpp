/*
 * Turns calculation source into a Node tree. parse clears the error record, has tokenize split the
 * text into tokens, and passes them to a recursive-descent Parser with one method per precedence
 * level, from the word operators down to primary operands. All methods share one token cursor and
 * one error record. On failure each returns null after fail has stored the first error, and
 * callers pass that null straight up. Two limits protect later tree walks: depth_ bounds the
 * parser's own recursion, while each node's height, set by measured, bounds operator chains that
 * make the tree taller without deep recursion.
 */
#include "CalcParser.h"

#include <algorithm>

#include "HostErrors.h"
#include "HostModel.h"
#include "HostUtf.h"

namespace host::calc {

namespace {

// Bounds recursion through expression, not and prefix signs, so deeply bracketed input fails
// before the parser's own stack runs out.
constexpr int kMaxNesting = 200;
// Checked apart from kMaxNesting because a flat chain such as 1+1+...+1 is parsed in a loop, yet
// each operator adds one level to the tree.
constexpr int kMaxHeight = 1000;  // evaluation and destruction recurse once per level

using NodePtr = std::unique_ptr<Node>;

NodePtr makeNode(Node::Kind kind, std::u16string text, size_t column) {
    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->text = std::move(text);
    node->column = column;
    return node;
}

// The left operand is stored first and the right second; the column is that of the operator token.
NodePtr binary(std::u16string op, NodePtr left, NodePtr right, size_t column) {
    auto node = makeNode(Node::Kind::Binary, std::move(op), column);
    node->operands.push_back(std::move(left));
    node->operands.push_back(std::move(right));
    return node;
}

class Parser {
public:
    Parser(std::vector<Token> tokens, CalcError& error) : tokens_(std::move(tokens)), error_(error) {}

    NodePtr run() {
        NodePtr root = expression();
        // Leftover tokens after a whole expression are an error: "1)" reports an unbalanced
        // parenthesis and "1 2" reports that an operator is expected.
        if (root && peek().kind != TokenKind::End) {
            return fail(peek().kind == TokenKind::RightParen ? kUnbalancedParenthesis : kOperatorExpected,
                        peek().kind == TokenKind::RightParen ? "unbalanced parenthesis" : "an operator is expected here");
        }
        return root;
    }

private:
    const Token& peek() const { return tokens_[pos_]; }
    // Returns the current token and advances, but never past the last token, so peek and take at
    // the end keep reading that final token instead of leaving the vector.
    const Token& take() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }

    bool isWord(const char* word) const {
        return peek().kind == TokenKind::Name && sameName(utf8FromUnits(peek().text), word);
    }
    bool isOperator(std::u16string_view op) const { return peek().kind == TokenKind::Operator && peek().text == op; }

    // The node with its height set, or nothing when the tree grows too high to walk.
    NodePtr measured(NodePtr node) {
        // Leaves keep height 1, so a binary node over two leaves gets 2, and a chain of n
        // operators gets n + 1.
        for (const auto& operand : node->operands) node->height = std::max(node->height, operand->height + 1);
        if (node->height > kMaxHeight) return fail(kCalcGeneric, "calculation is nested too deeply");
        return node;
    }

    NodePtr fail(fmx::errcode code, const std::string& message) {
        // Only the first failure is kept, so null results passed up by callers do not overwrite
        // it; the column is that of the token under the cursor when fail runs.
        if (error_.code == 0) error_ = {code, message, peek().column, false};
        return nullptr;
    }

    NodePtr expression() {
        if (++depth_ > kMaxNesting) return fail(kCalcGeneric, "calculation is nested too deeply");
        NodePtr node = wordChain(0);
        --depth_;
        return node;
    }

    // or, xor, and: left-associative word operators.
    NodePtr wordChain(int level) {
        static const char* const words[] = {"or", "xor", "and"};
        // words is indexed loosest first, and level 3 drops to negation, so "a or b and c" becomes
        // or(a, and(b, c)) and "a and b and c" becomes and(and(a, b), c).
        if (level == 3) return negation();
        NodePtr left = wordChain(level + 1);
        while (left && isWord(words[level])) {
            const Token op = take();
            NodePtr right = wordChain(level + 1);
            if (!right) return nullptr;
            left = binary(unitsFromUtf8(words[level]), std::move(left), std::move(right), op.column);
            if (!(left = measured(std::move(left)))) return nullptr;
        }
        return left;
    }

    NodePtr negation() {
        // not is a prefix that may repeat: "not not a" nests two Unary nodes, and each level
        // counts against depth_.
        if (!isWord("not")) return comparison();
        const Token op = take();
        if (++depth_ > kMaxNesting) return fail(kCalcGeneric, "calculation is nested too deeply");
        NodePtr operand = negation();
        --depth_;
        if (!operand) return nullptr;
        auto node = makeNode(Node::Kind::Unary, u"not", op.column);
        node->operands.push_back(std::move(operand));
        return measured(std::move(node));
    }

    template <typename Next>
    NodePtr chain(std::initializer_list<std::u16string_view> ops, Next next) {
        // next points to the member function for the next tighter level and is called on this
        // parser.
        NodePtr left = (this->*next)();
        while (left && peek().kind == TokenKind::Operator) {
            bool matched = false;
            for (auto op : ops) matched = matched || peek().text == op;
            if (!matched) break;
            const Token op = take();
            NodePtr right = (this->*next)();
            if (!right) return nullptr;
            // The loop folds to the left, so "8-3-2" is (8-3)-2, and ^ folds the same way: "2^3^2"
            // is (2^3)^2.
            left = binary(op.text, std::move(left), std::move(right), op.column);
            if (!(left = measured(std::move(left)))) return nullptr;
        }
        return left;
    }

    // Comparisons chain like the other operators, so "a<b<c" compares the boolean result of a<b
    // with c.
    NodePtr comparison() { return chain({u"=", u"\u2260", u"<", u">", u"\u2264", u"\u2265"}, &Parser::concatenation); }
    NodePtr concatenation() { return chain({u"&"}, &Parser::additive); }
    NodePtr additive() { return chain({u"+", u"-"}, &Parser::multiplicative); }
    NodePtr multiplicative() { return chain({u"*", u"/"}, &Parser::power); }
    // The operands of ^ come from unary, so a sign binds tighter than ^: "-2^2" parses as (-2)^2.
    NodePtr power() { return chain({u"^"}, &Parser::unary); }

    NodePtr unary() {
        if (!isOperator(u"-") && !isOperator(u"+")) return primary();
        const Token op = take();
        if (++depth_ > kMaxNesting) return fail(kCalcGeneric, "calculation is nested too deeply");
        NodePtr operand = unary();
        --depth_;
        if (!operand) return nullptr;
        auto node = makeNode(Node::Kind::Unary, op.text, op.column);
        node->operands.push_back(std::move(operand));
        return measured(std::move(node));
    }

    NodePtr primary() {
        // The reference stays valid across take, because tokens_ never changes after construction.
        const Token& token = peek();
        switch (token.kind) {
            case TokenKind::Number: take(); return makeNode(Node::Kind::Number, token.text, token.column);
            case TokenKind::Text: take(); return makeNode(Node::Kind::Text, token.text, token.column);
            case TokenKind::Variable: take(); return makeNode(Node::Kind::Variable, token.text, token.column);
            case TokenKind::LeftParen: return group();
            case TokenKind::Name: return call();
            case TokenKind::End: return fail(kUnexpectedEnd, "unexpected end of calculation");
            default: return fail(kOperandExpected, "number, text constant, name or \"(\" expected");
        }
    }

    NodePtr group() {
        take();
        // Parentheses add no node of their own; the inner tree is returned as it is, and its
        // nesting is counted by expression.
        NodePtr inner = expression();
        if (!inner) return nullptr;
        if (peek().kind != TokenKind::RightParen) return fail(kUnbalancedParenthesis, "unbalanced parenthesis");
        take();
        return inner;
    }

    NodePtr call() {
        const Token name = take();
        // A word operator in operand position, as in "1 + and", is rejected as a missing operand
        // and not read as a function name.
        if (isWordOperator(name)) return fail(kOperandExpected, "number, text constant, name or \"(\" expected");
        const bool isGet = sameName(utf8FromUnits(name.text), "Get");
        auto node = makeNode(isGet ? Node::Kind::Get : Node::Kind::Call, name.text, name.column);
        // A name without parentheses becomes a Call with no operands and parenthesized left false;
        // Get must always have its parentheses.
        if (peek().kind != TokenKind::LeftParen) {
            if (isGet) return fail(kInvalidGetParameter, "Get needs a parameter in parentheses");
            return node;
        }
        take();
        node->parenthesized = true;
        if (isGet) return getParameter(std::move(node));
        // Empty parentheses give a Call with no operands, so measured is not needed and the height
        // stays 1.
        if (peek().kind == TokenKind::RightParen) {
            take();
            return node;
        }
        while (true) {
            NodePtr argument = expression();
            if (!argument) return nullptr;
            node->operands.push_back(std::move(argument));
            if (peek().kind == TokenKind::Separator) {
                take();
            } else if (peek().kind == TokenKind::RightParen) {
                take();
                return measured(std::move(node));
            } else {
                // Running out of tokens inside the argument list counts as an unbalanced
                // parenthesis, while any other stray token, as in "f(1 2", means an operator is
                // expected.
                return fail(peek().kind == TokenKind::End ? kUnbalancedParenthesis : kOperatorExpected,
                            peek().kind == TokenKind::End ? "unbalanced parenthesis" : "an operator is expected here");
            }
        }
    }

    NodePtr getParameter(NodePtr node) {
        if (peek().kind != TokenKind::Name) return fail(kInvalidGetParameter, "Get needs a parameter name");
        const Token parameter = take();
        // The Get parameter is a single name and is stored as a Text operand, not as a call or
        // variable.
        node->operands.push_back(makeNode(Node::Kind::Text, parameter.text, parameter.column));
        if (peek().kind != TokenKind::RightParen) return fail(kUnbalancedParenthesis, "unbalanced parenthesis");
        take();
        return node;
    }

    static bool isWordOperator(const Token& token) {
        const std::string word = utf8FromUnits(token.text);
        for (const char* op : {"and", "or", "xor", "not"}) {
            if (sameName(word, op)) return true;
        }
        return false;
    }

    std::vector<Token> tokens_;
    // A reference to the caller's record, so errors set by fail reach the caller of parse.
    CalcError& error_;
    size_t pos_ = 0;
    int depth_ = 0;
};

}  // namespace

std::unique_ptr<Node> parse(std::u16string_view source, CalcError& error) {
    // Clearing first makes fail's first-error test start fresh and leaves no code after a
    // successful parse.
    error = {};
    std::vector<Token> tokens;
    if (!tokenize(source, tokens, error)) return nullptr;
    return Parser(std::move(tokens), error).run();
}

}  // namespace host::calc
