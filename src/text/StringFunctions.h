// Free functions over the two string kinds: wide text (`ucstring`) and narrow text (std::string).
//
// Wide text is std::wstring, one UTF-32 code point per unit. Characters above U+FFFF stay whole:
// UTF-8 decoding reads four-byte sequences into one unit, and encoding writes such a unit (or a
// surrogate pair that reached a wide text) as one four-byte sequence.
//
// Functions whose results are texts return a new text; those ending in `InPlace` change their first
// argument. "Case insensitive" always means ASCII-only folding (a-z compared as A-Z). Find operations
// answer std::string::npos (== ucstring::npos) for "absent".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

typedef std::wstring ucstring;

// Line endings; the numbers are stored and passed around.
enum StringLineEndingType : int {
    StringLineEndingTypeNone = 0,  // writes nothing; splitting and reading accept CR, LF or CR LF
    StringLineEndingTypeCR = 1,
    StringLineEndingTypeLF = 2,
    StringLineEndingTypeCRLF = 3,
};

// Character-set ids; the streams encode and decode by them.
enum StringCharSet : std::int16_t {
    StringCharSetUnknown = -1,
    StringCharSetUCS2 = 0,
    StringCharSetUTF8 = 1,
    StringCharSetISO_8859_1 = 2,
    StringCharSetMacRoman = 3,
    StringCharSetISO_8859_2 = 4,
    StringCharSetMacCentralEurope = 5,
    StringCharSetShiftJIS = 6,
    StringCharSetISO_8859_3 = 7,
    StringCharSetISO_8859_4 = 8,
    StringCharSetISO_8859_5 = 9,
    StringCharSetISO_8859_6 = 10,
    StringCharSetISO_8859_9 = 11,
    StringCharSetISO_8859_15 = 12,
    StringCharSetWindows1250 = 13,
    StringCharSetWindows1251 = 14,
    StringCharSetWindows1252 = 15,
    StringCharSetWindows1253 = 16,
    StringCharSetWindows1254 = 17,
    StringCharSetWindows1255 = 18,
    StringCharSetWindows1256 = 19,
    StringCharSetWindows1257 = 20,
    StringCharSetBig5 = 21,
    StringCharSetGB2312 = 22,
    StringCharSetKOI8_R = 23,
    StringCharSetKSC5601 = 24,
};

// ---- Conversions -------------------------------------------------------------------------------

// UTF-8 to wide text. A bad byte gives '?', or with `lazy` the unit of the byte's own value (its
// Latin-1 reading); one byte is consumed and the rest is read afresh.
ucstring ucstringFromUTF8String(const std::string& convert, bool lazy = false);
ucstring ucstringFromUTF8CStr(const char* convert, bool lazy = false);  // null gives empty text
ucstring ucstringFromUTF8Bytes(const char* bytes, std::size_t size, bool lazy = false);  // `size` bytes at `bytes`
// Appends the decoding of `size` bytes to *outResult, as ucstringFromUTF8String decodes them.
void ucstringAppendFromUTF8(const char* bytes, std::size_t size, ucstring* outResult, bool lazy = false);
// Whether the bytes are well-formed UTF-8 (no stray, overlong or surrogate sequences), which every
// decoder reads alike.
bool utf8IsWellFormed(const char* bytes, std::size_t size);

std::string ucstringToUTF8String(const ucstring& convert);
// Appends the encoding to *outResult; does nothing when `convert` is empty or outResult is null.
void ucstringToUTF8String(const ucstring& convert, std::string* outResult);

ucstring ucstringFromString(const std::string& convert);  // each byte one unit (Latin-1 widening)
std::string ucstringToString(const ucstring& convert);    // each unit its low 8 bits

// The UI stand-in keeps its texts as ucstring, unit for unit; a null toolkit string is a null pointer.
typedef ucstring SystemString;
SystemString ucstringCreateSystemString(const ucstring& convert);
ucstring ucstringFromSystemString(const SystemString* convert);

ucstring stringNormalizeUnicode(const ucstring& working);  // Unicode normalisation form C
bool stringNormalizeUnicodeUpperCaseCompare(const ucstring& string1, const ucstring& string2);

// ---- White space, trimming, case ---------------------------------------------------------------

// Wide white space: 9-13, 32, 0x85, 0xA0, 0x1680, 0x180E, 0x2000-0x200A, 0x200C, 0x2028, 0x2029,
// 0x202F, 0x205F, 0x3000. Narrow white space: bytes 9-13 and 32.
bool charIsSpace(wchar_t test);

std::string stringTrim(const std::string& working);
ucstring stringTrim(const ucstring& working);
// The same, trimming the given text in place instead of copying it.
ucstring stringTrim(ucstring&& working);
std::string stringTrimLeft(const std::string& working);
ucstring stringTrimLeft(const ucstring& working);
std::string stringTrimRight(const std::string& working);
ucstring stringTrimRight(const ucstring& working);

// Trimmed, then ASCII upper-cased: the key form of names, options and keywords.
std::string stringNormalize(const std::string& working);
ucstring stringNormalize(const ucstring& working);
// Whether stringNormalize(working) equals `normalized`, without building it; the narrow form is
// for ASCII text.
bool stringNormalizeEquals(std::wstring_view working, std::wstring_view normalized);
bool stringNormalizeEquals(std::string_view working, std::wstring_view normalized);

std::string stringUpperCase(const std::string& working);
ucstring stringUpperCase(const ucstring& working);
ucstring stringLowerCase(const ucstring& working);

// ---- Pieces, search and replace ----------------------------------------------------------------

std::string stringLeft(const std::string& working, std::size_t count);
ucstring stringLeft(const ucstring& working, std::size_t count);
std::string stringRight(const std::string& working, std::size_t count);
ucstring stringRight(const ucstring& working, std::size_t count);
std::string stringReverse(const std::string& working);

// The part before the first delimiter, trimmed; empty when the delimiter does not occur.
ucstring stringName(const ucstring& working, wchar_t delimiter);
// The part after the first delimiter, untrimmed; empty when the delimiter does not occur.
ucstring stringValue(const ucstring& working, wchar_t delimiter);

bool stringStartsWith(const ucstring& working, const ucstring& search, bool caseInsensitive = false);
bool stringEndsWith(const ucstring& working, const ucstring& search, bool caseInsensitive = false);

// Position of the n-th occurrence. A positive `occurrence` searches forward from `start`, a negative
// one backward; a `start` of npos or beyond the last possible position starts at that position.
std::size_t stringFindNth(const ucstring& working, wchar_t find, bool caseInsensitive,
                          std::size_t start, std::int16_t occurrence);
std::size_t stringFindNth(const std::string& working, const std::string& find, bool caseInsensitive,
                          std::size_t start, std::int16_t occurrence);

// Text forms search again directly after each inserted replacement; an empty `find` replaces nothing.
std::string stringReplaceAll(const std::string& working, char find, char replacement,
                             bool caseInsensitive = false);
ucstring stringReplaceAll(const ucstring& working, wchar_t find, wchar_t replacement,
                          bool caseInsensitive = false);
std::string stringReplaceAll(const std::string& working, const std::string& find,
                             const std::string& replacement, bool caseInsensitive = false);
ucstring stringReplaceAll(const ucstring& working, const ucstring& find, const ucstring& replacement,
                          bool caseInsensitive = false);
void stringReplaceAllInPlace(std::string& ioWorking, char find, char replacement,
                             bool caseInsensitive = false);
void stringReplaceAllInPlace(ucstring& ioWorking, wchar_t find, wchar_t replacement,
                             bool caseInsensitive = false);
void stringReplaceAllInPlace(std::string& ioWorking, const std::string& find,
                             const std::string& replacement, bool caseInsensitive = false);
void stringReplaceAllInPlace(ucstring& ioWorking, const ucstring& find, const ucstring& replacement,
                             bool caseInsensitive = false);

// Only the characters of `working` that occur in `chars`, in order, each in its own case.
ucstring stringFilter(const ucstring& working, const ucstring& chars, bool caseInsensitive = false);

// ---- Numbers and booleans ----------------------------------------------------------------------

// Digits, white space when whitespaceOK, '.' when decimalOK (one unless allowMultipleDecimals).
bool stringIsNumeric(const ucstring& working, bool decimalOK, bool whitespaceOK,
                     bool allowMultipleDecimals);
bool stringIsHex(const std::string& working, bool whitespaceOK);

// Leading white space, optional sign, then the digits of `base` (2 to 36); reading stops at the first
// other character. No digits give 0; values beyond the 64-bit range give its largest or smallest value.
std::int64_t stringToInteger(const std::string& working, int base = 10);
std::int64_t stringToInteger(const ucstring& working, int base = 10);
// The same prefix rule for a decimal number with '.' and an optional exponent; no number gives 0.0.
double stringToDouble(const ucstring& working);

std::string stringFromInteger(std::int64_t value);
// printf "%.*g" with '.' as decimal point and at least three exponent digits (1e+008).
std::string stringFromDouble(double value, int precision);
std::string hexStringFromChar(std::uint8_t value);  // two lower-case hexadecimal digits

// True for T, TRUE, Y, YES, ON (trimmed, any ASCII case) or a text with a digit whose leading integer
// is above 0. Only ASCII counts: other characters never read as letters, digits or blanks.
bool stringParseBoolean(const std::string& working);
bool stringParseBoolean(const ucstring& working);

// ---- Character sets ----------------------------------------------------------------------------

// The id of a character-set name (trimmed, any ASCII case); StringCharSetUnknown for other names.
StringCharSet stringToCharSet(const std::string& inCharSetStr);

// Byte-order-mark and UCS-2 detection over the first bytes of a text. Each output may be null; they
// start as UTF-8, not little-endian, mark length 0 and keep those values when the answer is false.
bool checkForUnicodeCharSet(const void* bytes, std::size_t bytesLength, StringCharSet* charSet,
                            bool* littleEndian, std::size_t* bomLength);
