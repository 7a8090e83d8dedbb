// Reading a file into the host result: a range of bytes in the host's native encoding, or a range of
// lines decoded as UTF-8 and joined by CR.
//
// Choices: one bytes-mode read holds at most 2,147,483,647 bytes; a larger amount is refused with the
// allocation error. A lines-mode text longer than that is refused too, before it is read whole: at
// once when the bytes left in the file cannot give a shorter one, else as soon as it grows past it.
#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <string>

#include "core/Plugin_FMXText.h"
#include "core/Plugin_NamedParameters.h"
#include "filefuncs/File_ReadLines.h"
#include "filefuncs/Plugin_FileDataWorkers.h"
#include "filefuncs/Plugin_FileWorkers.h"
#include "files/Qor_FileStream.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

namespace {

void setResultText(const fmx::Text& text, fmx::Data& outResult) {
    outResult.SetAsText(text, fmx::Locale(fmx::Locale::kType_System));
}

ucstring readBytes(QorFileStream& stream, std::int64_t start, std::int64_t amount, fmx::Data& outResult) {
    const std::int64_t size = stream.size();
    if (start < 0) start += size;
    if (start < 0) start = 0;
    if (amount == 0 || amount > size - start) amount = size - start;  // never start + amount: it may overflow
    if (amount <= 0) return {};
    if (amount > INT_MAX) return L"Could not allocate memory for buffer.";
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(amount)]);
    if (!buffer) return L"Could not allocate memory for buffer.";
    const std::int32_t read = stream.reposition(start, QorStreamDirectionFromStart)
                                  ? stream.readBytes(buffer.get(), static_cast<std::int32_t>(amount))
                                  : 0;
    if (!stream.errorString().empty()) return L"Error reading characters from file: " + stream.errorString();
    fmx::Text text;
    text.AssignWithLength(reinterpret_cast<const char*>(buffer.get()), static_cast<std::uint32_t>(read),
                          fmx::Text::kEncoding_Native);
    setResultText(text, outResult);
    return {};
}

ucstring textTooLong() {
    return L"The text is longer than this host can take from one read (" + std::to_wstring(kLongestReadText) +
           L" bytes at most).";
}

// Hands UTF-8 lines joined by CR to the host. Well-formed bytes are decoded by the host once, straight
// into its text; anything else is decoded line by line as readLine decodes it.
void setLinesText(const std::string& joined, fmx::Text& text) {
    if (utf8IsWellFormed(joined.data(), joined.size())) {
        text.AssignWithLength(joined.data(), static_cast<std::uint32_t>(joined.size()), fmx::Text::kEncoding_UTF8);
        return;
    }
    std::u16string units;
    ucstring line;
    for (std::size_t at = 0; at <= joined.size();) {
        std::size_t stop = joined.find('\r', at);
        if (stop == std::string::npos) stop = joined.size();
        line.clear();
        ucstringAppendFromUTF8(joined.data() + at, stop - at, &line);
        ucstringAppendUTF16(line, &units);
        if (stop < joined.size()) units += u'\r';
        at = stop + 1;
    }
    text.AssignUnicodeWithLength(units.data(), static_cast<std::uint32_t>(units.size()));
}

// The line to go to: counted from the start for a Start of 0 or more, else back from the end. Past
// what a line number holds (the most negative Start included) it is the last line there is.
std::int32_t lineToGoTo(std::int64_t start) {
    if (start >= 0) return static_cast<std::int32_t>(std::min<std::int64_t>(start, INT32_MAX));
    return start < -std::int64_t{INT32_MAX} ? INT32_MAX : static_cast<std::int32_t>(-start);
}

ucstring readLines(QorFileStream& stream, std::int64_t start, std::int64_t amount, fmx::Data& outResult) {
    if (!stream.repositionToLine(lineToGoTo(start), start >= 0 ? QorStreamDirectionFromStart : QorStreamDirectionFromEnd,
                                 StringLineEndingTypeNone)) {
        return L"Could not go to line in file: " + stream.errorString();
    }
    // The lines never take more than the bytes left, nor less than half of them when all are read
    // (a CR LF becomes one CR).
    const auto left = static_cast<std::size_t>(std::max<std::int64_t>(stream.size() - stream.position(), 0));
    if (amount == 0 && left / 2 > kLongestReadText) return textTooLong();
    std::string joined;
    joined.reserve(std::min(left, kLongestReadText) + 1);
    if (!gatherLines(stream, amount, joined)) return L"Error reading lines from file: " + stream.errorString();
    if (joined.size() > kLongestReadText) return textTooLong();
    fmx::Text text;
    setLinesText(joined, text);
    std::string().swap(joined);  // the host's text is all that is needed from here on
    setResultText(text, outResult);
    return {};
}

}  // namespace

ucstring File_ReadImp(const QorVariableArray& params, fmx::Data& outResult) {
    const ucstring path = namedTextParameter(params, L"File");
    const std::int64_t start = namedIntegerParameter(params, L"Start", 0);
    const std::int64_t amount = namedIntegerParameter(params, L"Amount", 0);
    const bool readLinesMode = namedBooleanParameter(params, L"ReadLines", false);
    if (path.empty()) return L"You must specify a file to read ('File' parameter).";

    if (const ucstring refusal = pathCharactersError(path); !refusal.empty()) return refusal;
    QorFileRef fileRef;
    fileRef.parsePath(path);
    bool isDir = false, isFile = false;
    const bool valid = fileRef.isValid(&isDir, &isFile, false);
    if (isDir) return L"The specified path is a folder; you must specify a file.";
    if (!isFile) return valid ? L"File does not exist." : L"File is invalid.";

    try {
        std::unique_ptr<QorFileStream> stream(new (std::nothrow) QorFileStream(QorFileStream::kDefaultBufferSize));
        if (!stream) return L"Could not allocate memory for file stream.";
        if (!stream->attachToFile(fileRef, QorFileStreamModeRead))
            return L"Could not open file for reading: " + stream->errorString();
        return readLinesMode ? readLines(*stream, start, amount, outResult)
                             : readBytes(*stream, start, amount, outResult);
    } catch (...) {
        return L"Error opening or reading the file.";
    }
}
