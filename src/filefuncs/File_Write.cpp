// Writing text to a file in a character set, with chosen line endings, an optional byte order mark and
// a rule for a file that exists already: 1 abort, 2 overwrite, 3 back up, 4 append, 5 unique name.
//
// Overwriting (and writing after a backup, or to a new name) replaces the file as a whole: the text
// goes into a file beside it that is renamed over it once written, so a failed write leaves the old
// content in place. Appending writes into the file itself, and a failed append cuts the file it wrote
// back to its old length. A failed write, flush or close is reported, and the file is removed when
// this write created it (exclusively) and it is still that file.
#include <algorithm>
#include <memory>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/Plugin_NamedParameters.h"
#include "filefuncs/Plugin_FileDataWorkers.h"
#include "filefuncs/Plugin_FileWorkers.h"
#include "files/Qor_FileRefEx.h"
#include "files/Qor_FileReplace.h"
#include "files/Qor_FileStream.h"
#include "io/FileStream.h"
#include "io/FileSystem.h"
#include "io/IoException.h"
#include "text/StringList.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

namespace {

enum FileExistsAction : std::int64_t { kAbort = 1, kOverwrite = 2, kBackup = 3, kAppend = 4, kUnique = 5 };

struct WriteRequest {
    const ucstring* data = nullptr;  // the parameter's own text, not a copy
    std::int16_t charSet = StringCharSetUTF8;
    StringLineEndingType lineEnding = StringLineEndingTypeCRLF;
    bool byteOrderMark = false;
};

// Characters handed to the stream per writeLine: a whole number of the host's 506-unit slices, so
// that memory does not grow with the text.
constexpr std::size_t kWriteChunk = 506 * 128;

const wchar_t* endingText(StringLineEndingType lineEnding) {
    switch (lineEnding) {
        case StringLineEndingTypeCR: return L"\r";
        case StringLineEndingTypeLF: return L"\n";
        case StringLineEndingTypeCRLF: return L"\r\n";
        default: return nullptr;
    }
}

// Whether none of the eight characters at `chars` lies at or below CR, as both endings do.
bool noneAtOrBelowCR(const wchar_t* chars) {
#if defined(__SSE2__)
    static_assert(sizeof(wchar_t) == 4, "wide text is UTF-32 here");
    const __m128i limit = _mm_set1_epi32(L'\r' + 1);
    const __m128i low = _mm_cmplt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(chars)), limit);
    const __m128i high = _mm_cmplt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + 4)), limit);
    return _mm_movemask_epi8(_mm_or_si128(low, high)) == 0;  // signed: stray values above 0x7FFFFFFF are looked at
#else
    for (std::size_t i = 0; i < 8; ++i)
        if (static_cast<std::uint32_t>(chars[i]) <= L'\r') return false;
    return true;
#endif
}

// The index of the first CR or LF in text[from, limit), or limit; blocks of eight characters that
// hold neither are passed over at once.
std::size_t findLineBreak(const ucstring& text, std::size_t from, std::size_t limit) {
    const wchar_t* const chars = text.data();
    std::size_t at = from;
    while (at < limit) {
        if (limit - at >= 8 && noneAtOrBelowCR(chars + at)) {
            at += 8;
            continue;
        }
        for (const std::size_t stop = std::min(limit, at + 8); at < stop; ++at)
            if (chars[at] == L'\r' || chars[at] == L'\n') return at;
    }
    return limit;
}

// Writes the text in pieces, every CR, LF or CR LF turned into the chosen ending on the way (as
// splitting the text into lines and joining them again would do; nothing is added after the last
// line). A failed write stops at once.
void writeText(QorStream* stream, const ucstring& text, const wchar_t* ending, std::int16_t charSet) {
    ucstring chunk;
    chunk.reserve(kWriteChunk + 2);
    std::size_t at = 0;
    while (at < text.size() && stream->errorString().empty()) {
        const std::size_t limit = std::min(text.size(), at + (kWriteChunk - chunk.size()));
        const std::size_t runEnd = ending ? findLineBreak(text, at, limit) : limit;
        const std::size_t lineBreak = runEnd < limit ? runEnd : ucstring::npos;
        chunk.append(text, at, runEnd - at);
        at = runEnd;
        if (at == lineBreak) {
            chunk += ending;
            at += text[at] == L'\r' && at + 1 < text.size() && text[at + 1] == L'\n' ? 2 : 1;
        }
        if (chunk.size() >= kWriteChunk || at >= text.size()) {
            stream->writeLine(chunk, StringLineEndingTypeNone, charSet);
            chunk.clear();
        }
    }
}

// The mark, then the text; `bom` is false when appending.
ucstring writeContent(QorStream* stream, const WriteRequest& request, bool bom) {
    if (request.data->empty()) return {};
    if (bom && (request.charSet == StringCharSetUTF8 || request.charSet == StringCharSetUCS2)) {
        static const std::uint8_t kUTF8Mark[] = {0xEF, 0xBB, 0xBF};
        static const std::uint8_t kUCS2Mark[] = {0xFF, 0xFE};
        const bool utf8 = request.charSet == StringCharSetUTF8;
        const std::int32_t length = utf8 ? 3 : 2;
        if (stream->writeBytes(utf8 ? kUTF8Mark : kUCS2Mark, length) < length)
            return L"Error writing out Byte Order Mark: " + stream->errorString();
    }
    if (request.lineEnding == StringLineEndingTypeNone || endingText(request.lineEnding) != nullptr) {
        writeText(stream, *request.data, endingText(request.lineEnding), request.charSet);
    } else {
        // Any other ending joins the lines as the line-list join does.
        ucstringlist lines;
        stringlistSplitStringByLines(lines, *request.data, StringLineEndingTypeNone, StringListTrimLineTypeNone);
        writeText(stream, stringlistJoinWithLineEnding(lines, request.lineEnding), nullptr, request.charSet);
    }
    if (!stream->errorString().empty()) return L"Error writing to file stream: " + stream->errorString();
    return {};
}

constexpr const wchar_t* kNotCutBack = L" The file could not be cut back to its length before the append: ";

// After a failed append: the file the stream wrote cut back to `oldLength` through the stream's own
// handle, whatever length the stream believes (a piece written straight to the file may have reached
// the disk in part); the bytes still waiting are dropped, and the stream is closed. Answers why when
// even that fails.
ucstring cutBackAppend(QorFileStream& stream, std::int64_t oldLength) {
    stream.setBufferPosition(0);  // bytes still waiting belong to the failed append
    ucstring failure;
    try {
        if (stream.fileStream() == nullptr) throw io::IOException(L"File Handle is Invalid.");
        stream.fileStream()->SetLength(oldLength);
    } catch (const io::IOException& error) {
        failure = L"Could not set File Size; WinError: " + error.Message();
    }
    stream.detachFromFile();  // its failure is the append's own, already told
    return failure.empty() ? ucstring() : kNotCutBack + failure;
}

// After a failed close the handle is gone: the file is opened again by name and cut back only when it
// is still the one the append wrote (`written`, its identity).
ucstring cutBackReopened(const QorFileRef& fileRef, std::uint64_t written, std::int64_t oldLength) {
    try {
        io::FileStream file(fileRef.pathAsString(QorFileRefPathStyleWindows), io::FileMode::Open, io::FileAccess::Write,
                            io::FileShare::None);
        if (file.FileIndex() != written) return ucstring(kNotCutBack) + L"another file has taken its name.";
        file.SetLength(oldLength);
        file.Close();
        return {};
    } catch (const io::IOException& error) {
        return kNotCutBack + error.Message();
    }
}

std::uint64_t handleIdentity(QorFileStream& stream) {
    try {
        return stream.fileStream() != nullptr ? stream.fileStream()->FileIndex() : 0;
    } catch (const io::IOException&) {
        return 0;
    }
}

ucstring appendToFile(const QorFileRef& fileRef, const WriteRequest& request) {
    std::unique_ptr<QorFileStream> stream(new (std::nothrow) QorFileStream(QorFileStream::kDefaultBufferSize));
    if (!stream) return L"Could not create file stream.";
    if (!stream->attachToFile(fileRef, QorFileStreamModeWrite))
        return L"Could not open file for writing: " + stream->errorString();
    const std::int64_t oldLength = stream->size();
    if (!stream->reposition(0, QorStreamDirectionFromEnd))
        return L"Could not set file position to end: " + stream->errorString();
    ucstring failure = writeContent(stream.get(), request, false);
    if (failure.empty() && !stream->flushWriteBuffer()) failure = L"Error writing to file stream: " + stream->errorString();
    if (!failure.empty()) return failure + cutBackAppend(*stream, oldLength);
    const std::uint64_t written = handleIdentity(*stream);
    if (stream->detachFromFile()) return {};
    return L"Error writing to file stream: " + stream->errorString() + cutBackReopened(fileRef, written, oldLength);
}

ucstring replaceFile(const QorFileRef& fileRef, const WriteRequest& request) {
    ucstring failure = qorFileReplace(fileRef, [&](QorStream* stream) {
        return writeContent(stream, request, request.byteOrderMark);
    });
    static const ucstring kReplaceOpenFailure = L"Could not open File for Writing: ";
    if (failure.rfind(kReplaceOpenFailure, 0) == 0)
        failure = L"Could not open file for writing: " + failure.substr(kReplaceOpenFailure.size());
    return failure;
}

// Steps the reference to the item to write for an existing item of that name, by action.
ucstring resolveExisting(QorFileRefEx& fileRef, std::int64_t action, bool isDir) {
    const ucstring name = fileRef.getLastItem(QorFileRefPathStyleInternal);
    fileRef.removeLastItem();
    switch (action) {
        case kAbort:
            return L"Could not write file because there is an existing " + ucstring(isDir ? L"folder " : L"file ") +
                   L"with the name " + name;
        case kBackup: {
            if (isDir) return L"Could not backup existing file (" + name + L") because it's not a file, it's a folder.";
            const ucstring extension = QorFileRef::extractFileExtension(name);
            const ucstring backup =
                fileRef.findUniqueFileName(name.substr(0, name.size() - extension.size()) + L" Backup" + extension, 0);
            if (!fileRef.renameFile(backup, &name))
                return L"Could not backup existing file (" + name + L": " + fileRef.errorString();
            fileRef.addItem(name);
            return {};
        }
        case kUnique:
            fileRef.addItem(fileRef.findUniqueFileName(name, 0));
            return {};
        default:
            fileRef.addItem(name);
            return {};
    }
}

}  // namespace

ucstring File_WriteImp(const QorVariableArray& params, QorVariable& result) {
    WriteRequest request;
    ucstring dataText;
    QorVariableArray::const_iterator dataVar;
    if (params.variableWithName(L"Data", dataVar) && dataVar->type() == QorVariableTypeString) {
        request.data = &dataVar->stringValue();
    } else {
        dataText = namedTextParameter(params, L"Data");
        request.data = &dataText;
    }
    const ucstring path = namedTextParameter(params, L"File");
    std::int64_t action = namedIntegerParameter(params, L"FileExistsAction", kAbort);
    if (action < kAbort || action > kUnique) action = kAbort;  // 0, and any number no list offers
    std::int64_t charSetNumber = namedIntegerParameter(params, L"CharacterSet", 2);
    if (charSetNumber == 0) charSetNumber = 2;
    request.charSet = static_cast<std::int16_t>(charSetNumber - 1);
    std::int64_t lineEnding = namedIntegerParameter(params, L"LineEndingType", StringLineEndingTypeCRLF);
    if (lineEnding == 100) lineEnding = StringLineEndingTypeCRLF;
    request.byteOrderMark = namedBooleanParameter(params, L"IncludeUnicodeBOM", false);

    if (path.empty()) return L"You must specify the file to write ('File' parameter).";
    if (lineEnding < StringLineEndingTypeNone || lineEnding > StringLineEndingTypeCRLF) return kInvalidLineEndingType;
    request.lineEnding = static_cast<StringLineEndingType>(lineEnding);
    if (const ucstring refusal = pathCharactersError(path); !refusal.empty()) return refusal;
    QorFileRefEx fileRef;
    fileRef.parsePath(path);
    bool isDir = false, isFile = false;
    if (!fileRef.isValid(&isDir, &isFile, false)) return L"File is invalid: " + fileRef.errorString();
    if (isDir || isFile) {
        const ucstring error = resolveExisting(fileRef, action, isDir);
        if (!error.empty()) return error;
    }
    const ucstring written = fileRef.pathAsString(QorFileRefPathStyleWindows);
    std::uint64_t madeFile = 0;  // the identity of the file this call made, 0 when it made none
    ucstring failure;
    try {
        if (!fileRef.fileExists(nullptr) && !fileRef.createFile(nullptr, true, &madeFile))
            return L"Error creating file '" + written + L"'; " + fileRef.errorString();
        failure = action == kAppend ? appendToFile(fileRef, request) : replaceFile(fileRef, request);
    } catch (...) {
        failure = L"Error writing to file stream.";
    }
    if (!failure.empty()) {
        // A failed write leaves no file it made, and removes no other: another process may have put
        // its own file under the name meanwhile.
        if (madeFile != 0 && io::FileInfo(written).FileIndex() == madeFile) fileRef.removeFile(nullptr);
        return failure;
    }
    result.setStringValue(L"Wrote to file: " + written);
    return {};
}
