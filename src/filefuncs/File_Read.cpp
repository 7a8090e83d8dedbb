// Reading a file into the host result: a range of bytes in the host's native encoding, or a range of
// lines decoded as UTF-8 and joined by CR.
//
// Choice: one bytes-mode read holds at most 2,147,483,647 bytes; a larger amount is refused with the
// allocation error.
#include <algorithm>
#include <climits>
#include <memory>
#include <new>

#include "core/Plugin_FMXText.h"
#include "core/Plugin_NamedParameters.h"
#include "filefuncs/Plugin_FileDataWorkers.h"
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
    if (amount == 0 || start + amount > size) amount = size - start;
    if (amount <= 0) return {};
    if (amount > INT_MAX) return L"Could not allocate memory for buffer.";
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(amount)]);
    if (!buffer) return L"Could not allocate memory for buffer.";
    stream.reposition(start, QorStreamDirectionFromStart);
    const std::int32_t read = stream.readBytes(buffer.get(), static_cast<std::int32_t>(amount));
    if (!stream.errorString().empty()) return L"Error reading characters from file: " + stream.errorString();
    fmx::Text text;
    text.AssignWithLength(reinterpret_cast<const char*>(buffer.get()), static_cast<std::uint32_t>(read),
                          fmx::Text::kEncoding_Native);
    setResultText(text, outResult);
    return {};
}

ucstring readLines(QorFileStream& stream, std::int64_t start, std::int64_t amount, fmx::Data& outResult) {
    const bool fromStart = start >= 0;
    const std::int64_t line = fromStart ? start : -start;
    if (!stream.repositionToLine(static_cast<std::int32_t>(std::min<std::int64_t>(line, INT_MAX)),
                                 fromStart ? QorStreamDirectionFromStart : QorStreamDirectionFromEnd,
                                 StringLineEndingTypeNone)) {
        return L"Could not go to line in file: " + stream.errorString();
    }
    // The host's UTF-16 units are gathered at once: the bytes left in the file bound them (no UTF-8
    // sequence gives more units than it has bytes, an ending's CR stands for its one or two bytes), so
    // the text is never copied to grow.
    std::u16string joined;
    joined.reserve(static_cast<std::size_t>(std::max<std::int64_t>(stream.size() - stream.position(), 0)) + 1);
    ucstring lineText;
    std::int64_t count = 0;
    do {
        lineText.clear();
        stream.readLine(&lineText, StringLineEndingTypeNone, StringCharSetUTF8, false, true);
        if (!stream.errorString().empty()) return L"Error reading lines from file: " + stream.errorString();
        if (count > 0) joined += u'\r';
        ucstringAppendUTF16(lineText, &joined);
        ++count;
    } while (!(amount != 0 && count >= amount) && !stream.atEnd());
    if (stream.streamEndedWithLineEnding()) joined += u'\r';
    fmx::Text text;
    text.AssignUnicodeWithLength(joined.data(), static_cast<std::uint32_t>(joined.size()));
    std::u16string().swap(joined);  // the host's copy is all that is needed from here on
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
