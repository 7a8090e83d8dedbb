/*
 * Reads a stream into a list of lines and writes lists back out. Loading rewinds, optionally reads
 * a byte order mark to pick the character set and byte order, skips past it, then appends lines
 * until the stream ends, stopping at the first stream error. Saving writes an optional mark and
 * then every line through writeLines, which puts a line ending only between lines and checks the
 * stream's error text after each write. The public functions forward to, or mirror, the underscore
 * versions.
 */
#include "files/StringListFiles.h"

ucstring _stringlistLoadFromStream(ucstringlist* outResult, QorStream* inputStream, bool skipByteOrderMarkCheck,
                                   bool inLittleEndian, StringCharSet inCharSet) {
    if (outResult == nullptr) return L"Output is NULL.";
    outResult->clear();
    if (inputStream == nullptr) return L"Input is NULL.";
    // Capacity guess from the byte size: a 6000-byte stream gives 6000 / 60 = 100, then 100 * 11 /
    // 10 = 110 entries; under 60 bytes the integer division reserves none.
    outResult->reserve(static_cast<std::size_t>(inputStream->size() / 60 * 11 / 10));
    // Reading always starts from byte 0, wherever the stream was left, so the mark check sees the
    // real start.
    if (!inputStream->reposition(0, QorStreamDirectionFromStart)) return inputStream->errorString();
    StringCharSet charSet = inCharSet;
    bool littleEndian = inLittleEndian;
    if (!skipByteOrderMarkCheck) {
        std::uint8_t head[4] = {};
        // An empty stream is not peeked; a stream shorter than four bytes gives got below 4, and
        // only that many bytes are examined.
        const std::int32_t got = inputStream->atEnd() ? 0 : inputStream->peekBytes(head, 4);
        // Any error text left on the stream after the peek ends the load with this message
        // instead.
        if (!inputStream->errorString().empty()) return L"Error while checking for Byte Order Mark in Stream.";
        StringCharSet found = StringCharSetUTF8;
        bool foundLittleEndian = false;
        std::size_t markLength = 0;
        // A recognised mark overrides the caller's character set and byte order; with no mark, or
        // nothing read, the caller's values stand.
        if (got > 0 && checkForUnicodeCharSet(head, static_cast<std::size_t>(got), &found, &foundLittleEndian, &markLength)) {
            charSet = found;
            littleEndian = foundLittleEndian;
            // Reading resumes just past the mark, e.g. at byte 3 after a three-byte UTF-8 mark, so
            // the mark never shows up in the first line.
            if (!inputStream->reposition(static_cast<std::int64_t>(markLength), QorStreamDirectionFromStart))
                return inputStream->errorString();
        }
    }
    ucstring line;
    while (!inputStream->atEnd()) {
        inputStream->readLine(&line, StringLineEndingTypeNone, charSet, littleEndian, true);
        // On a read error the lines already appended stay in outResult and the stream's error text
        // is returned.
        if (!inputStream->errorString().empty()) return inputStream->errorString();
        outResult->push_back(line);
    }
    return {};
}

ucstring stringlistLoadFromStream(ucstringlist* outResult, QorStream* inputStream, bool skipByteOrderMarkCheck,
                                  bool inLittleEndian, StringCharSet inCharSet) {
    return _stringlistLoadFromStream(outResult, inputStream, skipByteOrderMarkCheck, inLittleEndian, inCharSet);
}

namespace {

ucstring writeByteOrderMark(QorStream* outputStream, StringCharSet charSet) {
    static const std::uint8_t kUTF8Mark[] = {0xEF, 0xBB, 0xBF};
    static const std::uint8_t kUCS2Mark[] = {0xFF, 0xFE};
    // Only UTF-8 and UCS-2 get a mark here; any other set writes nothing and reports success.
    if (charSet != StringCharSetUTF8 && charSet != StringCharSetUCS2) return {};
    const std::int32_t length = charSet == StringCharSetUTF8 ? 3 : 2;
    const std::int32_t written = outputStream->writeBytes(charSet == StringCharSetUTF8 ? kUTF8Mark : kUCS2Mark, length);
    // A short write counts as failure, whatever the stream's own error state.
    if (written < length)
        return L"Error Writing out Byte Order Mark: " + outputStream->errorString();
    return {};
}

template <typename Lines, typename WriteLine>
ucstring writeLines(const Lines& working, QorStream* outputStream, WriteLine writeLine) {
    // more is true for every line but the last: with three lines, indexes 0 and 1 get true and
    // index 2 gets false. The loop stops at the first error, leaving earlier lines written.
    for (std::size_t i = 0; i < working.size(); ++i) {
        writeLine(working[i], i + 1 < working.size());
        if (!outputStream->errorString().empty()) return outputStream->errorString();
    }
    return {};
}

}  // namespace

ucstring _stringlistSaveToStream(const ucstringlist& working, QorStream* outputStream,
                                 StringLineEndingType lineEndingType, StringCharSet charSet, bool includeByteOrderMark) {
    // An empty list succeeds before the null check and writes nothing, not even a requested mark.
    if (working.empty()) return {};
    if (outputStream == nullptr) return L"Output is NULL.";
    if (includeByteOrderMark) {
        const ucstring failure = writeByteOrderMark(outputStream, charSet);
        if (!failure.empty()) return failure;
    }
    return writeLines(working, outputStream, [&](const ucstring& line, bool more) {
        // The last line is written with StringLineEndingTypeNone, so the output never ends in a
        // line ending.
        outputStream->writeLine(line, more ? lineEndingType : StringLineEndingTypeNone, charSet);
    });
}

ucstring stringlistSaveToStream(const ucstringlist& working, QorStream* outputStream, StringLineEndingType lineEndingType,
                                StringCharSet charSet, bool includeByteOrderMark) {
    return _stringlistSaveToStream(working, outputStream, lineEndingType, charSet, includeByteOrderMark);
}

// Narrow strings are written with no character set or mark option; empty input and a null stream
// are handled as in the wide version.
ucstring stringlistSaveToStream(const stringlist& working, QorStream* outputStream, StringLineEndingType lineEndingType) {
    if (working.empty()) return {};
    if (outputStream == nullptr) return L"Output is NULL.";
    return writeLines(working, outputStream, [&](const std::string& line, bool more) {
        outputStream->writeLine(line, more ? lineEndingType : StringLineEndingTypeNone);
    });
}
