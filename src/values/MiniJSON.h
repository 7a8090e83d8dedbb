// A small pull parser of JSON text (UTF-8 bytes). parse_object and parse_array read one object or
// array and call a handler for each member or element, in order. A handler that receives an Object
// or Array value parses it before it returns, by calling parse_object or parse_array on the same
// context; otherwise the enclosing parse fails ("Nested object or array not parsed").
//
// Input ends at a NUL byte or at the end of the given bytes. The top level and 32 nested levels of
// objects and arrays are read; a deeper one fails. Every failure throws parse_error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace minijson {

enum parse_error_reason : int {
    UNKNOWN = 0,
    EXPECTED_OPENING_QUOTE = 1,
    EXPECTED_UTF16_LOW_SURROGATE = 2,
    INVALID_ESCAPE_SEQUENCE = 3,
    INVALID_UTF16_CHARACTER = 4,
    EXPECTED_CLOSING_QUOTE = 5,
    INVALID_VALUE = 6,
    UNTERMINATED_VALUE = 7,
    EXPECTED_OPENING_BRACKET = 8,
    EXPECTED_COLON = 9,
    EXPECTED_COMMA_OR_CLOSING_BRACKET = 10,
    NESTED_OBJECT_OR_ARRAY_NOT_PARSED = 11,
    EXCEEDED_NESTING_LIMIT = 12,
};

constexpr std::size_t nesting_limit = 32;

class parse_error : public std::exception {
public:
    parse_error(std::size_t offset, parse_error_reason reason) : _offset(offset), _reason(reason) {}
    std::size_t offset() const { return _offset; }  // of the last byte read
    parse_error_reason reason() const { return _reason; }
    const char* what() const noexcept override;

private:
    std::size_t _offset;
    parse_error_reason _reason;
};

enum value_type { String, Number, Boolean, Object, Array, Null };

// For Numbers, long_value is set when the token is a whole number in the signed 32-bit range (the
// double then holds the same value); otherwise it is 0 and only the double is set. Booleans hold 1
// or 0 in both. The text is the decoded string, or the token as written.
class value {
public:
    value(value_type type, std::string text, std::int32_t longValue, double doubleValue)
        : _type(type), _text(std::move(text)), _long(longValue), _double(doubleValue) {}
    value_type type() const { return _type; }
    const std::string& text() const { return _text; }
    std::int32_t long_value() const { return _long; }
    double double_value() const { return _double; }

private:
    value_type _type;
    std::string _text;
    std::int32_t _long;
    double _double;
};

enum nested_kind { nested_none, nested_object, nested_array };

// The read position over the input bytes and the nesting state of a running parse.
class const_buffer_context {
public:
    const_buffer_context(const char* data, std::size_t length);

    int read();    // the next byte (0-255), or -1 at the end of the input
    void unread(); // steps back over the byte last read
    // The number of bytes from here to the next '"', '\\' or the end; take steps over `count` bytes
    // and answers where they begin.
    std::size_t plainRun() const;
    const char* take(std::size_t count);
    std::size_t offset() const { return _position; }

    std::size_t nesting = 0;
    nested_kind pending = nested_none;

private:
    const char* _data;
    std::size_t _length;
    std::size_t _position = 0;
};

using object_handler = std::function<void(const std::string& key, const value& v)>;
using array_handler = std::function<void(const value& v)>;

void parse_object(const_buffer_context& context, const object_handler& handler);
void parse_array(const_buffer_context& context, const array_handler& handler);

}  // namespace minijson
