/*
 * Turns calculation text into a flat Token list that ends with an End token, scanning left to
 * right with a single cursor. next picks a scanner from the current character: comment, text
 * constant, pilcrow, number, variable, name, or otherwise punctuation. Every recorded column is
 * 1-based. The first error stops the scan and fills CalcError, while tokens already pushed stay in
 * the vector.
 */
#include "CalcLexer.h"

#include "HostErrors.h"

namespace host::calc {

namespace {

constexpr char16_t kPilcrow = u'\u00B6';

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Lists the non-ASCII operator characters, among others, so that ≠, ≤ and ≥ end a name even though
// they are above 0x7F.
bool isOperatorChar(char16_t c) {
    return std::u16string_view(u"&+-*/^=<>\u2260\u2264\u2265();,\"$").find(c) != std::u16string_view::npos;
}

// Any character at 0x80 or above starts a name unless it is the pilcrow, an operator character, a
// no-break space or an ideographic space, so letters from other scripts form names.
bool isNameStart(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' ||
           (c >= 0x80 && c != kPilcrow && !isOperatorChar(c) && c != 0x00A0 && c != 0x3000);
}

// Digits and dots are allowed only after the first character, so a.b1 is one name.
bool isNameChar(char16_t c) { return isNameStart(c) || isDigit(c) || c == u'.'; }

// A no-break space is skipped as a blank. U+3000 is neither a blank nor a name character, so it
// falls through to punctuation and is rejected.
bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x00A0; }

class Lexer {
public:
    Lexer(std::u16string_view source, std::vector<Token>& tokens, CalcError& error)
        : s_(source), tokens_(tokens), error_(error) {}

    bool run() {
        while (true) {
            while (i_ < s_.size() && isBlank(s_[i_])) ++i_;
            if (i_ >= s_.size()) break;
            if (!next()) return false;
        }
        // The End token's column is one past the last character.
        tokens_.push_back({TokenKind::End, {}, i_ + 1});
        return true;
    }

private:
    bool fail(fmx::errcode code, const std::string& message, size_t at) {
        error_ = {code, message, at + 1, false};
        return false;
    }

    void push(TokenKind kind, std::u16string text, size_t start) { tokens_.push_back({kind, std::move(text), start + 1}); }

    bool next() {
        const size_t start = i_;
        const char16_t c = s_[i_];
        // A '/' starts a comment only when followed by '*' or '/'; otherwise it is division.
        if (c == u'/' && i_ + 1 < s_.size() && (s_[i_ + 1] == u'*' || s_[i_ + 1] == u'/')) return comment();
        if (c == u'"') return text();
        // A pilcrow outside quotes is a text constant holding one CR.
        if (c == kPilcrow) {
            ++i_;
            push(TokenKind::Text, u"\r", start);
            return true;
        }
        // ".5" is a number, but a lone '.' is not.
        if (isDigit(c) || (c == u'.' && i_ + 1 < s_.size() && isDigit(s_[i_ + 1]))) return number();
        if (c == u'$') return variable();
        if (isNameStart(c)) {
            while (i_ < s_.size() && isNameChar(s_[i_])) ++i_;
            push(TokenKind::Name, std::u16string(s_.substr(start, i_ - start)), start);
            return true;
        }
        return punctuation();
    }

    bool comment() {
        const size_t start = i_;
        // A line comment stops before the CR or LF, which is then skipped as a blank.
        if (s_[i_ + 1] == u'/') {
            while (i_ < s_.size() && s_[i_] != u'\r' && s_[i_] != u'\n') ++i_;
            return true;
        }
        const size_t end = s_.find(u"*/", i_ + 2);
        if (end == std::u16string_view::npos) return fail(kCommentNotTerminated, "comment is not terminated with */", start);
        i_ = end + 2;
        return true;
    }

    bool text() {
        const size_t start = i_++;
        std::u16string content;
        // Ends with a 0 because find_first_of reads the pointer as a terminated string.
        const char16_t special[] = {u'"', u'\\', kPilcrow, 0};
        while (i_ < s_.size() && s_[i_] != u'"') {
            // Plain runs are copied whole.
            const size_t plainEnd = std::min(s_.find_first_of(special, i_), s_.size());
            if (plainEnd > i_) {
                content.append(s_.substr(i_, plainEnd - i_));
                i_ = plainEnd;
                continue;
            }
            char16_t c = s_[i_++];
            // A backslash escapes only a quotation mark, a backslash or a pilcrow, so \¶ gives a
            // literal pilcrow. Any other backslash stays as written, so \n gives a backslash and
            // n.
            if (c == u'\\' && i_ < s_.size() && (s_[i_] == u'"' || s_[i_] == u'\\' || s_[i_] == kPilcrow)) {
                content += s_[i_++];
            } else {
                // An unescaped pilcrow inside quotes becomes CR.
                content += c == kPilcrow ? u'\r' : c;
            }
        }
        // The error points at the opening quotation mark.
        if (i_ >= s_.size()) return fail(kTextNotTerminated, "text constant must end with a quotation mark", start);
        ++i_;
        push(TokenKind::Text, std::move(content), start);
        return true;
    }

    bool number() {
        const size_t start = i_;
        while (i_ < s_.size() && isDigit(s_[i_])) ++i_;
        if (i_ < s_.size() && s_[i_] == u'.') {
            ++i_;
            while (i_ < s_.size() && isDigit(s_[i_])) ++i_;
        }
        // An exponent is taken only when digits follow, so "1e+5" is one number. "2e" becomes the
        // number 2 followed by the name e.
        if (i_ + 1 < s_.size() && (s_[i_] == u'e' || s_[i_] == u'E')) {
            size_t k = i_ + 1;
            if (s_[k] == u'+' || s_[k] == u'-') ++k;
            if (k < s_.size() && isDigit(s_[k])) {
                i_ = k;
                while (i_ < s_.size() && isDigit(s_[i_])) ++i_;
            }
        }
        push(TokenKind::Number, std::u16string(s_.substr(start, i_ - start)), start);
        return true;
    }

    bool variable() {
        const size_t start = i_++;
        // A second dollar is allowed, as in $$name, and both dollars stay in the token text.
        if (i_ < s_.size() && s_[i_] == u'$') ++i_;
        const size_t nameStart = i_;
        while (i_ < s_.size() && isNameChar(s_[i_])) ++i_;
        if (i_ == nameStart) return fail(kOperandExpected, "a variable needs a name after $", start);
        push(TokenKind::Variable, std::u16string(s_.substr(start, i_ - start)), start);
        return true;
    }

    bool punctuation() {
        const size_t start = i_;
        const char16_t c = s_[i_++];
        switch (c) {
            case u'(': push(TokenKind::LeftParen, u"(", start); return true;
            case u')': push(TokenKind::RightParen, u")", start); return true;
            case u';':
            case u',': push(TokenKind::Separator, std::u16string(1, c), start); return true;
            case u'<':
                if (i_ < s_.size() && (s_[i_] == u'>' || s_[i_] == u'=')) {
                    // <> becomes ≠ and <= becomes ≤, as >= becomes ≥, so each comparison reaches
                    // the parser as a single operator.
                    push(TokenKind::Operator, s_[i_++] == u'>' ? u"\u2260" : u"\u2264", start);
                    return true;
                }
                break;
            case u'>':
                if (i_ < s_.size() && s_[i_] == u'=') {
                    ++i_;
                    push(TokenKind::Operator, u"\u2265", start);
                    return true;
                }
                break;
            default: break;
        }
        // The remaining operator characters become one-character tokens.
        if (std::u16string_view(u"&+-*/^=<>\u2260\u2264\u2265").find(c) != std::u16string_view::npos) {
            push(TokenKind::Operator, std::u16string(1, c), start);
            return true;
        }
        // Any other character, for example '!', is an error at its own column.
        return fail(kOperandExpected, "unexpected character", start);
    }

    std::u16string_view s_;
    std::vector<Token>& tokens_;
    CalcError& error_;
    size_t i_ = 0;
};

}  // namespace

bool tokenize(std::u16string_view source, std::vector<Token>& tokens, CalcError& error) {
    // Cleared so the vector holds only this source's tokens.
    tokens.clear();
    return Lexer(source, tokens, error).run();
}

}  // namespace host::calc
