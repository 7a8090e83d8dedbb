// Character-set names and byte-order-mark detection.
#include "text/StringFunctions.h"


namespace {

// One accepted spelling of a character-set name. Several spellings map to the same StringCharSet.
struct CharSetName {
    const char* name;
    StringCharSet id;
};

// In table order: the first equal name decides.
const CharSetName kCharSetNames[] = {
    {"UCS-2", StringCharSetUCS2}, {"UCS_2", StringCharSetUCS2}, {"UCS2", StringCharSetUCS2},
    {"UTF-8", StringCharSetUTF8}, {"UTF_8", StringCharSetUTF8}, {"UTF8", StringCharSetUTF8},
    {"ISO-8859-1", StringCharSetISO_8859_1}, {"ISO_8859_1", StringCharSetISO_8859_1},
    {"ISO88591", StringCharSetISO_8859_1}, {"LATIN1", StringCharSetISO_8859_1},
    {"US-ASCII", StringCharSetISO_8859_1}, {"USASCII", StringCharSetISO_8859_1},
    {"MACROMAN", StringCharSetMacRoman},
    {"ISO-8859-2", StringCharSetISO_8859_2}, {"ISO_8859_2", StringCharSetISO_8859_2},
    {"ISO88592", StringCharSetISO_8859_2}, {"LATIN2", StringCharSetISO_8859_2},
    {"MACCENTEUROPE", StringCharSetMacCentralEurope},
    {"ISO-2022-JP", StringCharSetShiftJIS}, {"ISO_2022_JP", StringCharSetShiftJIS},
    {"ISO2022JP", StringCharSetShiftJIS}, {"SHIFTJIS", StringCharSetShiftJIS},
    {"ISO-8859-3", StringCharSetISO_8859_3}, {"ISO_8859_3", StringCharSetISO_8859_3},
    {"ISO88593", StringCharSetISO_8859_3}, {"LATIN3", StringCharSetISO_8859_3},
    {"ISO-8859-4", StringCharSetISO_8859_4}, {"ISO_8859_4", StringCharSetISO_8859_4},
    {"ISO88594", StringCharSetISO_8859_4}, {"LATIN4", StringCharSetISO_8859_4},
    {"ISO-8859-5", StringCharSetISO_8859_5}, {"ISO_8859_5", StringCharSetISO_8859_5},
    {"ISO88595", StringCharSetISO_8859_5}, {"LATIN5", StringCharSetISO_8859_5},
    {"ISO-8859-6", StringCharSetISO_8859_6}, {"ISO_8859_6", StringCharSetISO_8859_6},
    {"ISO88596", StringCharSetISO_8859_6}, {"LATIN6", StringCharSetISO_8859_6},
    {"ISO-8859-9", StringCharSetISO_8859_9}, {"ISO_8859_9", StringCharSetISO_8859_9},
    {"ISO88599", StringCharSetISO_8859_9}, {"LATIN9", StringCharSetISO_8859_9},
    {"ISO-8859-15", StringCharSetISO_8859_15}, {"ISO_8859_15", StringCharSetISO_8859_15},
    {"ISO885915", StringCharSetISO_8859_15}, {"LATIN15", StringCharSetISO_8859_15},
    {"WINDOWS-1250", StringCharSetWindows1250}, {"WINDOWS_1250", StringCharSetWindows1250},
    {"WINDOWS1250", StringCharSetWindows1250}, {"WINEASTERNEUROPE", StringCharSetWindows1250},
    {"WINDOWS-1251", StringCharSetWindows1251}, {"WINDOWS_1251", StringCharSetWindows1251},
    {"WINDOWS1251", StringCharSetWindows1251}, {"WINCYRILLIC", StringCharSetWindows1251},
    {"WINDOWS-1252", StringCharSetWindows1252}, {"WINDOWS_1252", StringCharSetWindows1252},
    {"WINDOWS1252", StringCharSetWindows1252}, {"WINASCII", StringCharSetWindows1252},
    {"WINDOWS-1253", StringCharSetWindows1253}, {"WINDOWS_1253", StringCharSetWindows1253},
    {"WINDOWS1253", StringCharSetWindows1253}, {"WINGREEK", StringCharSetWindows1253},
    {"WINDOWS-1254", StringCharSetWindows1254}, {"WINDOWS_1254", StringCharSetWindows1254},
    {"WINDOWS1254", StringCharSetWindows1254}, {"WINTURKISH", StringCharSetWindows1254},
    {"WINDOWS-1255", StringCharSetWindows1255}, {"WINDOWS_1255", StringCharSetWindows1255},
    {"WINDOWS1255", StringCharSetWindows1255}, {"WINHEBREW", StringCharSetWindows1255},
    {"WINDOWS-1256", StringCharSetWindows1256}, {"WINDOWS_1256", StringCharSetWindows1256},
    {"WINDOWS1256", StringCharSetWindows1256}, {"WINARABIC", StringCharSetWindows1256},
    {"WINDOWS-1257", StringCharSetWindows1257}, {"WINDOWS_1257", StringCharSetWindows1257},
    {"WINDOWS1257", StringCharSetWindows1257}, {"WINBALTIC", StringCharSetWindows1257},
    {"BIG5", StringCharSetBig5}, {"CHINESETRAD", StringCharSetBig5},
    {"GB2312", StringCharSetGB2312}, {"CHINESESIMP", StringCharSetGB2312},
    {"KOI8-R", StringCharSetKOI8_R}, {"KOI8_R", StringCharSetKOI8_R},
    {"KOI8R", StringCharSetKOI8_R}, {"CYRILLIC", StringCharSetKOI8_R},
    {"KS-C-5601-1987", StringCharSetKSC5601}, {"KS_C_5601_1987", StringCharSetKSC5601},
    {"KSC56011987", StringCharSetKSC5601}, {"KOREAN", StringCharSetKSC5601},
};

// The result of detect: the set found, the byte order (meaningful for UCS-2), and how many leading
// byte-order-mark bytes to skip. The count is 0 when the set was guessed from the pattern of zero
// bytes.
struct Detected {
    StringCharSet charSet;
    bool littleEndian;
    std::size_t bomLength;
};

// Tests run in order, and the first match wins. FE FF gives big-endian UCS-2 and FF FE gives
// little-endian, each with a 2-byte mark. EF BB BF gives UTF-8 with a 3-byte mark. Without a mark,
// alternating zero bytes in the first four bytes suggest UCS-2: text "AB" as 00 41 00 42 reads as
// big-endian, and 41 00 42 00 as little-endian. On no match, `found` is left untouched.
bool detect(const unsigned char* b, std::size_t length, Detected& found) {
    if (length >= 2 && b[0] == 0xFE && b[1] == 0xFF)
        found = {StringCharSetUCS2, false, 2};
    else if (length >= 2 && b[0] == 0xFF && b[1] == 0xFE)
        found = {StringCharSetUCS2, true, 2};
    else if (length >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        found = {StringCharSetUTF8, false, 3};
    else if (length >= 4 && b[0] == 0 && b[1] != 0 && b[2] == 0 && b[3] != 0)
        found = {StringCharSetUCS2, false, 0};
    else if (length >= 4 && b[0] != 0 && b[1] == 0 && b[2] != 0 && b[3] == 0)
        found = {StringCharSetUCS2, true, 0};
    else
        return false;
    return true;
}

}  // namespace

// The input is first passed through stringNormalize. The comparison with each table name is then
// exact, so a spelling matches only if stringNormalize yields it exactly as written in the table.
// No match gives StringCharSetUnknown.
StringCharSet stringToCharSet(const std::string& inCharSetStr) {
    const std::string name = stringNormalize(inCharSetStr);
    for (const CharSetName& entry : kCharSetNames)
        if (name == entry.name)
            return entry.id;
    return StringCharSetUnknown;
}

// Each out pointer may be null and is then skipped. The answer tells whether anything was
// detected, and the outputs are written either way. For example, bytes FF FE 41 00 give UCS-2,
// littleEndian true and bomLength 2, and the answer is true.
bool checkForUnicodeCharSet(const void* bytes, std::size_t bytesLength, StringCharSet* charSet,
                            bool* littleEndian, std::size_t* bomLength) {
    // The values reported when the bytes are null or nothing is detected: UTF-8, big-endian, no
    // mark to skip.
    Detected found = {StringCharSetUTF8, false, 0};
    const bool detected =
        bytes != nullptr && detect(static_cast<const unsigned char*>(bytes), bytesLength, found);
    if (charSet != nullptr)
        *charSet = found.charSet;
    if (littleEndian != nullptr)
        *littleEndian = found.littleEndian;
    if (bomLength != nullptr)
        *bomLength = found.bomLength;
    return detected;
}
