// The file reference of a container: read from its file-name stream or its by-reference text, and
// written as a new file-name stream.
#include "filefuncs/Plugin_UtilitiesEx.h"

#include <memory>
#include <new>

#include "core/Plugin_FMXText.h"
#include "core/Plugin_HostText.h"
#include "core/Qor_Debug.h"
#include "filefuncs/FNAMParser.h"
#include "text/StringList.h"

namespace {

// The four-character tag of the stream that carries a container's file reference; reading and
// writing both find the stream by this tag.
const fmx::QuadChar kFileNameStream("FNAM");

// Every output is optional: a null pointer skips the write, so a caller can ask for only the parts
// it needs.
void setOutput(ucstring* output, const ucstring& value) {
    if (output) *output = value;
}

// Used only for the debug line, so that a null output shows as "NULL" instead of being
// dereferenced.
ucstring shownOutput(const ucstring* output) { return output ? *output : ucstring(L"NULL"); }

}  // namespace

// Copies the file-name stream's bytes out, lets FNAMParser decode them, and fills only the outputs
// given. With ignoreNonFatalErrors a missing stream answers success and leaves the outputs
// untouched, so a caller must clear them first, as getContainerFileInfo does.
ucstring getContainerFileInfo_BinaryData(const fmx::BinaryData& container, ucstring* protocol, ucstring* path,
                                         ucstring* fileName, bool ignoreNonFatalErrors) {
    const std::int32_t index = container.GetIndex(kFileNameStream);
    if (index < 0) return ignoreNonFatalErrors ? ucstring() : L"The Container did not have a File Name Stream.";
    const std::uint32_t size = container.GetSize(index);
    // The buffer has at least one byte, so a zero-size stream still gets a valid pointer. With
    // nothrow, a failed allocation becomes an error text instead of an exception.
    std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[size ? size : 1]);
    if (!bytes) return L"Could not allocate memory for the File Name Stream.";
    if (container.GetData(index, 0, size, bytes.get()) != 0) return L"Error Reading File Name Stream.";
    FNAMParser parser;
    if (!parser.parse(bytes.get(), size)) return parser.error();
    ucstring name = parser.fileName();
    // Only the name is stripped of special characters; the protocol and path are given out exactly
    // as parsed.
    QorFileRef::stripSpecialFileNameChars(&name);
    setOutput(protocol, parser.protocol());
    setOutput(path, parser.path());
    setOutput(fileName, name);
    return {};
}

// The keys are tried in table order, and for each key every line is scanned, so the key decides
// the match and not the line's position. For example, with "file:/a.txt" on the first line and
// "imagewin:/C:/b.jpg" on the second, the imagewin line is chosen.
ucstring containerReferenceFromText(const fmx::Text& container, QorFileRef* outReference) {
    static const wchar_t* const kKeys[] = {L"imagemac:", L"imagewin:", L"moviemac:", L"moviewin:", L"filemac:",
                                           L"filewin:",  L"image:",    L"movie:",    L"file:"};
    ucstringlist lines;
    ucstringlistFromFMXText(container, &lines);
    const ucstring* found = nullptr;
    for (const wchar_t* key : kKeys) {
        for (const ucstring& line : lines) {
            // rfind with position 0 tests for a prefix: a key matches only at the very start of a
            // line, and case must agree.
            if (line.rfind(key, 0) == 0) {
                found = &line;
                break;
            }
        }
        if (found) break;
    }
    if (found == nullptr) return L"No Path Found.";
    // A '\' is a name's own character in the host form, but a separator after the host's prefix
    // before a Windows path ("filewin:/D:\dir\a.txt").
    const ucstring line = stringTrim(*found);
    // The first ':' is the key's own, because the matched line begins with the key; everything
    // after it is the path.
    const std::size_t colon = line.find(L':');
    const bool windowsPath = QorFileRef::isHostPrefixedWindowsPath(line.substr(colon + 1));
    // Outside a Windows path, each '\' becomes "%5C" so that parsePath keeps it inside a name
    // component instead of splitting on it.
    outReference->parsePath(windowsPath ? line : stringReplaceAll(line, ucstring(L"\\"), ucstring(L"%5C")));
    return {};
}

// Parses the reference once and copies its protocol, its Windows-style path and its last item into
// the outputs given. If the text holds no reference, the outputs are left untouched.
ucstring getContainerFileInfo_Text(const fmx::Text& container, ucstring* protocol, ucstring* path, ucstring* fileName,
                                   bool /*ignoreNonFatalErrors*/) {
    QorFileRef reference;
    if (ucstring error = containerReferenceFromText(container, &reference); !error.empty()) return error;
    setOutput(protocol, reference.protocol());
    setOutput(path, reference.pathAsString(QorFileRefPathStyleWindows, false));
    setOutput(fileName, reference.getLastItem(QorFileRefPathStyleWindows));
    return {};
}

ucstring getContainerFileInfo(const fmx::Data& container, ucstring* protocol, ucstring* path, ucstring* fileName,
                              bool* isByReference, bool ignoreNonFatalErrors) {
    // Every output is cleared before the dispatch, so a failed or skipped read leaves empty
    // strings and not stale values.
    for (ucstring* output : {protocol, path, fileName}) setOutput(output, L"");
    if (isByReference) *isByReference = false;
    ucstring error;
    bool byReference = false;
    switch (container.GetNativeType()) {
        case fmx::Data::kDTBinary: {
            const fmx::BinaryData& binary = container.GetBinaryData();
            // A binary value with any stream counts as embedded, even if it also has text; only a
            // value with no streams falls back to its text.
            if (binary.GetCount() > 0) {
                error = getContainerFileInfo_BinaryData(binary, protocol, path, fileName, ignoreNonFatalErrors);
            } else if (container.GetAsText().GetSize() > 0) {
                error = getContainerFileInfo_Text(container.GetAsText(), protocol, path, fileName, ignoreNonFatalErrors);
                byReference = error.empty();
            } else if (!ignoreNonFatalErrors) {
                error = L"Container is empty.";
            }
            break;
        }
        case fmx::Data::kDTText:
            error = getContainerFileInfo_Text(container.GetAsText(), protocol, path, fileName, ignoreNonFatalErrors);
            byReference = error.empty();
            break;
        // Every other native type gives the same text as a container with no reference, which
        // exportContainer checks for before falling back to a text export.
        default:
            error = L"No Path Found.";
    }
    // Set after the switch, so it is written on failure too, as false.
    if (isByReference) *isByReference = byReference;
    if (error.empty()) {
        MV_DEBUG(ucstring(L"Result: " + shownOutput(protocol) + L"; " + shownOutput(path) + L"; " + shownOutput(fileName)));
    }
    return error;
}

// Parts given empty are taken from the existing stream when it reads. The old stream is then
// removed, defaults fill the protocol and path, and a newly compiled stream is added. Example:
// ("", "", "a.txt") on a stream holding filemac, /Mac/, old.txt gives filemac, /Mac/, a.txt.
ucstring setContainerFileInfo_BinaryData(fmx::BinaryData& container, const ucstring& inProtocol,
                                         const ucstring& inPath, const ucstring& inFileName) {
    ucstring protocol = stringTrim(inProtocol), path = stringTrim(inPath), fileName = stringTrim(inFileName);
    MV_DEBUG(ucstring(protocol + L"; " + path + L"; " + fileName));
    if (container.GetIndex(kFileNameStream) >= 0) {
        if (protocol.empty() || path.empty() || fileName.empty()) {
            ucstring oldProtocol, oldPath, oldName;
            // The old stream is read with non-fatal errors ignored; if it fails to read, the parts
            // stay empty and the defaults below apply.
            if (getContainerFileInfo_BinaryData(container, &oldProtocol, &oldPath, &oldName, true).empty()) {
                if (protocol.empty()) protocol = oldProtocol;
                if (path.empty()) path = oldPath;
                if (fileName.empty()) fileName = oldName;
            }
        }
        // The old stream is removed before anything else can fail, so a missing name or a failed
        // compile leaves the container with no file-name stream.
        container.Remove(kFileNameStream);
    }
    if (protocol.empty()) protocol = L"filewin";
    if (path.empty()) path = L"/";
    // The name alone has no default, so it must come from the caller or from the old stream.
    if (fileName.empty()) return L"A File Name was not supplied for the container.";
    // The escapes are undone with "%25" last, so "%255C" becomes "%5C" and not "\".
    stringReplaceAllInPlace(fileName, ucstring(L"%5C"), ucstring(L"\\"));
    stringReplaceAllInPlace(fileName, ucstring(L"%2F"), ucstring(L"/"));
    stringReplaceAllInPlace(fileName, ucstring(L"%25"), ucstring(L"%"));
    FNAMParser parser;
    parser.mutableProtocol() = protocol;
    parser.mutablePath() = path;
    parser.mutableFileName() = fileName;
    std::uint32_t length = 0;
    // compile hands back the buffer and sets its length; a null result means failure, described by
    // parser.error().
    std::unique_ptr<std::uint8_t[]> stream(parser.compile(&length));
    if (!stream) return parser.error();
    const fmx::errcode code = container.Add(kFileNameStream, length, stream.get());
    // The host's code is appended as a decimal number.
    if (code != 0) return L"There was an error adding the File Name Stream: FileMaker Error: " + std::to_wstring(code);
    return {};
}
