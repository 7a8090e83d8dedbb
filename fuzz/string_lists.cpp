// String lists: splitting by a delimiter (plain and quote-aware) and by lines, joining, and the
// name=value look-ups. The first byte picks the delimiter, trimming and line ending.
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const uint8_t control = fuzzinput::control(data, size);
    const ucstring text = fuzzinput::text(data, size);
    const wchar_t delimiter = L"=,;|\t \\\""[control & 7];
    const auto trim = static_cast<StringListTrimLineType>((control >> 3) & 3);
    const auto ending = static_cast<StringLineEndingType>((control >> 5) & 3);

    ucstringlist pieces;
    stringlistSplitString(pieces, text, delimiter, trim, control & 0x80);
    ucstringlist lines;
    stringlistSplitStringByLines(lines, text, ending, trim);
    stringlistJoinWithLineEnding(lines, ending);
    stringlistJoinWithString(pieces, ucstring(1, delimiter));
    stringlistAppendLines(lines, text);

    const ucstring name = pieces.empty() ? ucstring() : pieces.front();
    stringlistIndexOfName(lines, name, delimiter, control & 1);
    stringlistValueForName(lines, name, delimiter, control & 2);
    stringlistNameAtIndex(lines, lines.size() / 2, delimiter);
    stringlistIndexOfString(lines, name, control & 4);
    return 0;
}
