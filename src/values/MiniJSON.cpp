/*
 * Reads JSON from a byte buffer without building a tree, one level per call. const_buffer_context
 * holds the read position and also the nesting and pending state that the calls share. On '{' or
 * '[' readValue reads none of the contents: it raises nesting, records the kind as pending and
 * returns an empty Object or Array value. The handler must then call the matching parse on the
 * same context; its enter sees the pending kind and does not read the bracket again. After each
 * handler call, checkNestedParsed requires nesting to be back at the entry level with nothing
 * pending, and every error goes through fail, which throws.
 */
#include "values/MiniJSON.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace minijson {

namespace {

// Indexed by parse_error_reason, so the order must follow the enum values 0 to 12; what() falls
// back to the first entry for any other value.
const char* const reasonTexts[] = {
    "Unknown parse error",
    "Expected opening quote",
    "Expected UTF-16 low surrogate",
    "Invalid escape sequence",
    "Invalid UTF-16 character",
    "Expected closing quote",
    "Invalid value",
    "Unterminated value",
    "Expected opening bracket",
    "Expected colon",
    "Expected comma or closing bracket",
    "Nested object or array not parsed",
    "Exceeded nesting limit (32)",
};

[[noreturn]] void fail(const const_buffer_context& context, parse_error_reason reason)
{
    const std::size_t offset = context.offset();
    // offset() is one past the last byte read, so subtracting one reports that byte; before any
    // read it stays 0.
    throw parse_error(offset == 0 ? 0 : offset - 1, reason);
}

bool isSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int readSkippingSpace(const_buffer_context& context)
{
    int c = context.read();
    while (isSpace(c))
        c = context.read();
    return c;
}

// Four hexadecimal digits of a \u escape.
unsigned readUtf16Unit(const_buffer_context& context)
{
    unsigned unit = 0;
    for (int i = 0; i < 4; ++i) {
        const int c = context.read();
        // Input that ends inside the escape is reported as a missing closing quote, because the
        // string itself never ended.
        if (c == -1)
            fail(context, EXPECTED_CLOSING_QUOTE);
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            fail(context, INVALID_UTF16_CHARACTER);
        // Example: "00e9" builds 0, 0, 0x0E, then 0xE9 (233).
        unit = unit * 16 + static_cast<unsigned>(digit);
    }
    return unit;
}

void appendUtf8(std::string& out, unsigned codePoint)
{
    // Example: 233 is below 0x800, so it becomes 0xC0 | 3 = 0xC3 followed by 0x80 | 0x29 = 0xA9.
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

bool isHighSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// A \u escape, its backslash and 'u' already read; a high surrogate takes the low one after it.
void readUnicodeEscape(const_buffer_context& context, std::string& out)
{
    const unsigned unit = readUtf16Unit(context);
    // A low surrogate with no high one before it is rejected; any other non-surrogate unit is
    // written directly.
    if (isLowSurrogate(unit))
        fail(context, INVALID_UTF16_CHARACTER);
    if (!isHighSurrogate(unit)) {
        appendUtf8(out, unit);
        return;
    }
    const int backslash = context.read();
    if (backslash == -1)
        fail(context, EXPECTED_CLOSING_QUOTE);
    if (backslash != '\\')
        fail(context, EXPECTED_UTF16_LOW_SURROGATE);
    const int u = context.read();
    if (u == -1)
        fail(context, EXPECTED_CLOSING_QUOTE);
    if (u != 'u')
        fail(context, INVALID_UTF16_CHARACTER);
    const unsigned low = readUtf16Unit(context);
    if (!isLowSurrogate(low))
        fail(context, INVALID_UTF16_CHARACTER);
    appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
}

// The rest of a string whose opening quote has been read.
std::string readString(const_buffer_context& context)
{
    std::string out;
    for (;;) {
        // Plain bytes up to the next quote or backslash are taken as one run.
        const std::size_t plain = context.plainRun();
        // Bytes in the run are copied unchanged with a single append instead of one byte at a
        // time.
        if (plain > 0)
            out.append(context.take(plain), plain);
        const int c = context.read();
        if (c == -1)
            fail(context, EXPECTED_CLOSING_QUOTE);
        if (c == '"')
            return out;
        if (c != '\\') {
            out += static_cast<char>(c);
            continue;
        }
        const int escaped = context.read();
        switch (escaped) {
        // fail never returns, so no case falls through into the next.
        case -1: fail(context, EXPECTED_CLOSING_QUOTE);
        case '"': case '\\': case '/': out += static_cast<char>(escaped); break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': readUnicodeEscape(context, out); break;
        default: fail(context, INVALID_ESCAPE_SEQUENCE);
        }
    }
}

bool endsToken(int c) { return c == ',' || c == '}' || c == ']' || isSpace(c); }

// A token up to the next ',', '}', ']' or white space, which is left for the enclosing parse.
std::string readToken(const_buffer_context& context)
{
    std::string token;
    for (;;) {
        const int c = context.read();
        if (c == -1)
            fail(context, UNTERMINATED_VALUE);
        if (endsToken(c)) {
            // The delimiter is put back so the enclosing parse reads the ',', '}', ']' or space
            // itself; running out of input before one means the value had no end.
            context.unread();
            return token;
        }
        token += static_cast<char>(c);
    }
}

bool readInt32(const std::string& token, std::int32_t& out)
{
    errno = 0;
    char* end = nullptr;
    // strtoll must consume the whole token, and a result beyond long long (ERANGE) or beyond int32
    // is left for readDouble. Example: "3000000000" fits long long but exceeds INT32_MAX, so it
    // becomes a double; "1.5" stops at '.', so it goes on too.
    const long long number = std::strtoll(token.c_str(), &end, 10);
    if (token.empty() || end != token.c_str() + token.size() || errno == ERANGE)
        return false;
    if (number < INT32_MIN || number > INT32_MAX)
        return false;
    out = static_cast<std::int32_t>(number);
    return true;
}

bool readDouble(const std::string& token, double& out)
{
    // The character filter turns away forms such as "inf", "nan" or hexadecimal that strtod would
    // accept; "0x10" fails here and ends as INVALID_VALUE.
    if (token.empty() || token.find_first_not_of("0123456789+-.eE") != std::string::npos)
        return false;
    // Parsing in the "C" locale keeps '.' as the decimal point whatever the process locale is; the
    // locale object is created once, on first use.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    errno = 0;
    char* end = nullptr;
    const double number = strtod_l(token.c_str(), &end, cLocale);
    if (end != token.c_str() + token.size())
        return false;
    // Overflow to infinity rejects the token (e.g. "1e400"), while an underflowing ERANGE result
    // such as "1e-400" is kept.
    if (errno == ERANGE && std::isinf(number))
        return false;
    out = number;
    return true;
}

value tokenValue(const_buffer_context& context, std::string token)
{
    // Literals are checked before numbers; "true" stores 1 and "false" 0 in both numeric fields,
    // and the token stays as the text.
    if (token == "true" || token == "false") {
        const int truth = token == "true" ? 1 : 0;
        return value(Boolean, std::move(token), truth, truth);
    }
    if (token == "null")
        return value(Null, std::move(token), 0, 0.0);
    std::int32_t whole = 0;
    if (readInt32(token, whole))
        return value(Number, std::move(token), whole, whole);
    double number = 0.0;
    if (readDouble(token, number))
        return value(Number, std::move(token), 0, number);
    // Example: "[1,]" ends here with an empty token, because readToken stops at once on ']'.
    fail(context, INVALID_VALUE);
}

// A value whose first byte (white space skipped) is `first`.
value readValue(const_buffer_context& context, int first)
{
    switch (first) {
    case '{':
        // Only the depth is counted here; the limit is checked later in enter, when the handler
        // starts parsing this level.
        ++context.nesting;
        context.pending = nested_object;
        return value(Object, std::string(), 0, 0.0);
    case '[':
        ++context.nesting;
        context.pending = nested_array;
        return value(Array, std::string(), 0, 0.0);
    case '"':
        return value(String, readString(context), 0, 0.0);
    default:
        // Unreading puts the first byte back so the token includes it; at end of input (-1)
        // nothing is unread, and readToken then fails with UNTERMINATED_VALUE.
        if (first != -1)
            context.unread();
        return tokenValue(context, readToken(context));
    }
}

// Enters an object or array: the level check and its opening bracket (unless already read).
void enter(const_buffer_context& context, nested_kind kind, int openingBracket)
{
    // The top-level parse runs at nesting 0, so nested depths 1 to 32 pass and the 33rd nested
    // level fails.
    if (context.nesting > nesting_limit)
        fail(context, EXCEEDED_NESTING_LIMIT);
    // A pending kind of the same sort means readValue already took the bracket; a top-level call,
    // or a mismatched kind, must read it here.
    if (context.pending != kind && readSkippingSpace(context) != openingBracket)
        fail(context, EXPECTED_OPENING_BRACKET);
    context.pending = nested_none;
}

void checkNestedParsed(const_buffer_context& context, std::size_t entryLevel)
{
    // If a handler skipped a nested Object or Array, nesting is still one higher and pending is
    // still set, so the parse stops instead of reading its contents as members.
    if (context.nesting != entryLevel || context.pending != nested_none)
        fail(context, NESTED_OBJECT_OR_ARRAY_NOT_PARSED);
}

void leave(const_buffer_context& context)
{
    // The top-level call leaves nesting at 0; nested calls undo the increment made in readValue.
    if (context.nesting > 0)
        --context.nesting;
}

}  // namespace

const char* parse_error::what() const noexcept
{
    const auto index = static_cast<std::size_t>(_reason);
    return index < sizeof reasonTexts / sizeof reasonTexts[0] ? reasonTexts[index] : reasonTexts[0];
}

const_buffer_context::const_buffer_context(const char* data, std::size_t length)
    : _data(data), _length(data ? strnlen(data, length) : 0)
{
}

int const_buffer_context::read()
{
    if (_position >= _length)
        return -1;
    // Casting through unsigned char keeps bytes 0x80 to 0xFF positive, so they never equal the -1
    // end marker.
    return static_cast<unsigned char>(_data[_position++]);
}

std::size_t const_buffer_context::plainRun() const
{
    std::size_t end = _position;
    while (end < _length && _data[end] != '"' && _data[end] != '\\')
        ++end;
    return end - _position;
}

const char* const_buffer_context::take(std::size_t count)
{
    const char* const first = _data + _position;
    _position += count;
    return first;
}

void const_buffer_context::unread()
{
    if (_position > 0)
        --_position;
}

void parse_object(const_buffer_context& context, const object_handler& handler)
{
    enter(context, nested_object, '{');
    const std::size_t entryLevel = context.nesting;
    int c = readSkippingSpace(context);
    // "{}" ends at once; otherwise every member must open with a quote, so a trailing comma as in
    // {"a":1,} fails with EXPECTED_OPENING_QUOTE.
    if (c != '}') {
        for (;;) {
            if (c != '"')
                fail(context, EXPECTED_OPENING_QUOTE);
            const std::string key = readString(context);
            if (readSkippingSpace(context) != ':')
                fail(context, EXPECTED_COLON);
            const value member = readValue(context, readSkippingSpace(context));
            // The handler runs before the nesting check so it can parse a nested member first; a
            // key that appears twice reaches it once for each appearance.
            handler(key, member);
            checkNestedParsed(context, entryLevel);
            c = readSkippingSpace(context);
            if (c == '}')
                break;
            if (c != ',')
                fail(context, EXPECTED_COMMA_OR_CLOSING_BRACKET);
            c = readSkippingSpace(context);
        }
    }
    leave(context);
}

void parse_array(const_buffer_context& context, const array_handler& handler)
{
    enter(context, nested_array, '[');
    const std::size_t entryLevel = context.nesting;
    int c = readSkippingSpace(context);
    if (c != ']') {
        for (;;) {
            // The first byte was already read past white space and goes straight to readValue;
            // later ones come after a comma.
            const value element = readValue(context, c);
            handler(element);
            checkNestedParsed(context, entryLevel);
            c = readSkippingSpace(context);
            if (c == ']')
                break;
            if (c != ',')
                fail(context, EXPECTED_COMMA_OR_CLOSING_BRACKET);
            c = readSkippingSpace(context);
        }
    }
    leave(context);
}

}  // namespace minijson
