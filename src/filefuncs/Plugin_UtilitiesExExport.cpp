// Exporting a container's file into a folder: a referenced file is copied, an embedded stream is
// written out, a text-only container is saved as a text file. Nothing is ever overwritten, and a
// failed write removes the file it began.
#include <memory>
#include <new>

#include "core/Plugin_Errors.h"
#include "core/Plugin_HostText.h"
#include "core/Plugin_HostVersion.h"
#include "core/Qor_Debug.h"
#include "filefuncs/Plugin_FileWorkers.h"
#include "filefuncs/Plugin_UtilitiesEx.h"
#include "files/Qor_FileRefEx.h"
#include "files/Qor_FileStream.h"
#include "files/StringListFiles.h"

namespace {

// The copy unit of writeStream: each round of GetData and writeBytes moves at most 4096 bytes.
constexpr std::uint32_t kCopyPiece = 4096;
// A PICT file is sized to this many bytes, and the stream is written from that offset on.
constexpr std::int64_t kPictureHeader = 512;

// One row per stream type. The extension is appended unless the name's upper-cased extension is
// already one of `known`.
struct ExportType {
    const char* type;
    const wchar_t* extension;                // added unless the name already ends in one of `known`
    std::initializer_list<const wchar_t*> known;
};

const ExportType kExportTypes[] = {
    {"JPEG", L".jpg", {L".JPG", L".JPE", L".JPEG"}}, {"GIFf", L".gif", {L".GIF"}},
    {"PNGf", L".png", {L".PNG"}},                    {"PNG ", L".png", {L".PNG"}},
    {"EPS ", L".eps", {L".EPS"}},                    {"PICT", L".pct", {L".PCT", L".PICT"}},
    {"BMP ", L".bmp", {L".BMP"}},                    {"PDF ", L".pdf", {L".PDF"}},
    {"snd ", L".snd", {L".SND"}},                    {"XMLO", L".xml", {L".XML"}},
};

// The four tag characters become a std::string so they can be compared with literals such as "PNG
// ", trailing blank included.
std::string typeOf(const fmx::BinaryData& binary, std::int32_t index) {
    fmx::QuadChar type;
    binary.GetType(index, type);
    return {type[0], type[1], type[2], type[3]};
}

// Example: type "JPEG" with "photo.jpeg" gives ".JPEG", which is known, so the name is unchanged;
// "photo.png" becomes "photo.png.jpg". A type missing from the table, such as "FILE", keeps the
// name as it is.
ucstring withExtensionFor(const std::string& type, const ucstring& name) {
    const ucstring extension = stringUpperCase(QorFileRef::extractFileExtension(name));
    for (const ExportType& entry : kExportTypes) {
        if (type != entry.type) continue;
        for (const wchar_t* known : entry.known) {
            if (extension == known) return name;
        }
        return name + entry.extension;
    }
    return name;
}

// Builds the folder plus the encoded name in Windows style; it is used only in error messages.
ucstring pathOf(const QorFileRef& folder, const ucstring& name) {
    QorFileRef target(folder);
    ucstring component = name;
    QorFileRef::encodeSlashes(&component);
    target.addItem(component);
    return target.pathAsString(QorFileRefPathStyleWindows);
}

// A component's escapes undone: the name it stands for.
ucstring nameOfComponent(ucstring component) {
    stringReplaceAllInPlace(component, ucstring(L"%5C"), ucstring(L"\\"));
    stringReplaceAllInPlace(component, ucstring(L"%2F"), ucstring(L"/"));
    stringReplaceAllInPlace(component, ucstring(L"%25"), ucstring(L"%"));
    return component;
}

// The unique name is also written back through ioSaveAs, so the caller learns the name actually
// used.
ucstring makeUniqueName(QorFileRef& folder, const ucstring& name, ucstring* ioSaveAs) {
    const ucstring unique = folder.findUniqueFileName(name, 0);
    MV_DEBUG(ucstring(L"Unique File Name: " + unique));
    if (ioSaveAs) *ioSaveAs = unique;
    return unique;
}

// Saves a text-only container as CRLF, UTF-8 lines. "Untitled" is used when no name is given, and
// ".txt" is added only when there is no extension: "notes" becomes "notes.txt", while "notes.md"
// stays as it is.
ucstring exportText(const fmx::Data& container, QorFileRef& folder, const ucstring& givenName, ucstring* ioSaveAs,
                    bool makeUnique) {
    ucstringlist lines;
    ucstringlistFromFMXText(container.GetAsText(), &lines);
    ucstring name = givenName.empty() ? ucstring(L"Untitled") : givenName;
    if (QorFileRef::extractFileExtension(name).empty()) name += L".txt";
    if (makeUnique) name = makeUniqueName(folder, name, ioSaveAs);
    ucstring component = name;
    QorFileRef::encodeSlashes(&component);
    // An existing file or folder of that name is refused, so nothing is overwritten.
    if (folder.fileExists(&component) || folder.dirExists(&component))
        return L"A File with the specified File Name already exists in the Folder: " + pathOf(folder, name);
    QorFileRef target(folder);
    target.addItem(component);
    return stringlistSaveToFile(lines, target, StringLineEndingTypeCRLF, StringCharSetUTF8, false);
}

// The file the container's reference names is copied, source and target built from the one parse of
// the reference: without a given name the target takes the source's own component. The target is the
// folder plus the name, never a folder: ".", ".." and an existing folder are refused, as the other
// exports refuse them.
ucstring exportByReference(const fmx::Data& container, QorFileRef& folder, const ucstring& givenName,
                           ucstring* ioSaveAs, bool makeUnique) {
    QorFileRef reference;
    // The parse's error text is not used: the check below refuses a reference that is undefined or
    // names no existing file.
    containerReferenceFromText(container.GetAsText(), &reference);
    QorFileRefEx source;
    source.assign(reference);
    if (!reference.defined() || !source.fileExists(nullptr)) return L"The Referenced File in the Container does not exist.";
    // The internal-style last item is the component as stored, escapes kept, so the escapes are
    // undone only for the name reported through ioSaveAs.
    ucstring component = givenName.empty() ? reference.getLastItem(QorFileRefPathStyleInternal) : givenName;
    if (component.empty()) component = L"Untitled";
    QorFileRef::encodeSlashes(&component);  // leaves a component as it is
    if (makeUnique) {
        component = folder.findUniqueFileName(component, 0);
        MV_DEBUG(ucstring(L"Unique File Name: " + component));
        if (ioSaveAs) *ioSaveAs = nameOfComponent(component);
    }
    QorFileRef target(folder);
    target.addItem(component);
    const ucstring targetPath = target.pathAsString(QorFileRefPathStyleWindows);
    // "." or ".." would make the target the folder itself or its parent, so both are refused, like
    // an existing folder.
    if (component == L"." || component == L".." || target.dirExists(nullptr))
        return L"A File with the specified File Name already exists in the Folder: " + targetPath;
    // When the source already is the target, the export succeeds without copying, and a file is
    // not copied onto itself.
    if (source.pathAsString(QorFileRefPathStyleInternal) == target.pathAsString(QorFileRefPathStyleInternal)) {
        MV_DEBUG(ucstring(L"The By Reference File already existed in the export location: " + targetPath));
        return {};
    }
    if (!source.copyFile(folder, nullptr, &component))
        return L"Could not copy By Reference File to '" + targetPath + L"': " + source.errorString();
    return {};
}

// The stream to export: the requested type, else (FileMaker 13 on) the one "MAIN" names, else the
// first file-like stream, else a GIF, PNG or JPEG picture. Negative with the error set when none fits.
std::int32_t chooseStream(const fmx::BinaryData& binary, std::string requested, ucstring* error) {
    // A short request is padded with blanks, so "PNG" becomes "PNG " and matches that tag. Only
    // the first four characters of a longer request are used below.
    if (!requested.empty() && requested.size() < 4) requested.resize(4, ' ');
    if (!requested.empty()) MV_DEBUG("ReqType: " + requested);
    // The "MAIN" stream's first four bytes name the main stream's tag; that name is used only when
    // such a stream exists.
    if (requested.empty() && envIsFM_13_0_Plus()) {
        const std::int32_t main = binary.GetIndex(fmx::QuadChar("MAIN"));
        char named[4] = {0, 0, 0, 0};
        if (main >= 0 && binary.GetSize(main) >= 4 && binary.GetData(main, 0, 4, named) == 0 &&
            binary.GetIndex(fmx::QuadChar(named[0], named[1], named[2], named[3])) >= 0) {
            requested.assign(named, 4);
        }
    }
    // An explicit request, or one named by MAIN, is final: when it is missing, the streams are not
    // scanned as a fallback.
    if (!requested.empty()) {
        const std::int32_t index = binary.GetIndex(fmx::QuadChar(requested[0], requested[1], requested[2], requested[3]));
        if (index < 0) *error = L"The Requested Container Type was not found in the container.";
        return index;
    }
    std::int32_t gif = -1, png = -1, jpeg = -1;
    for (std::int32_t i = 0; i < binary.GetCount(); ++i) {
        const std::string type = typeOf(binary, i);
        // The first file-like stream wins at once. For pictures, the last stream of each kind is
        // remembered.
        if (type == "EPS " || type == "PICT" || type == "BMP " || type == "PDF " || type == "snd " || type == "XMLO" ||
            type == "FILE")
            return i;
        if (type == "JPEG") jpeg = i;
        if (type == "GIFf") gif = i;
        if (type == "PNG " || type == "PNGf") png = i;
    }
    // Pictures are preferred in the order GIF, PNG, JPEG: a container with "JPEG" and "PNGf"
    // streams exports the PNGf one.
    const std::int32_t chosen = gif >= 0 ? gif : png >= 0 ? png : jpeg;
    if (chosen < 0) *error = L"No known Container Type existed in the container.";
    return chosen;
}

// The stream's size from the host's 32-bit size call. A stream of 4 GiB or more answers that size
// cut short, and one byte past it still reads: such a stream cannot be written whole, and is refused.
ucstring wholeStreamSize(const fmx::BinaryData& binary, std::int32_t index, std::uint32_t* size) {
    *size = binary.GetSize(index);
    // A one-byte read at offset `size` can succeed only if the stream goes on past the size that
    // was reported.
    std::uint8_t beyond = 0;
    if (binary.GetData(index, *size, 1, &beyond) == 0)
        return L"The container's data is larger than this host can report (4 GiB or more); it cannot be exported "
               L"whole.";
    return {};
}

// Copies the stream into the file in pieces, stopping at the first failure. Detaching always runs,
// and its error is reported only when nothing failed earlier.
ucstring writeStream(const fmx::BinaryData& binary, std::int32_t index, std::uint32_t size, const QorFileRef& target,
                     bool picture) {
    std::unique_ptr<QorFileStream> stream(new (std::nothrow) QorFileStream(QorFileStream::kDefaultBufferSize));
    if (!stream) return L"Could not create File Stream.";
    if (!stream->attachToFile(target, QorFileStreamModeWrite))
        return L"Could not open File for Writing: " + stream->errorString();
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[kCopyPiece]);
    if (!buffer) return L"Could not allocate memory for data buffer.";
    // `picture` is true only for PICT, whose data starts after the 512 leading bytes.
    const std::int64_t start = picture ? kPictureHeader : 0;
    if (!stream->resize(start, QorStreamDirectionFromStart)) return L"Could not set File Size: " + stream->errorString();
    if (!stream->reposition(start, QorStreamDirectionFromStart))
        return L"Could not set File Position: " + stream->errorString();
    ucstring failure;
    try {
        for (std::uint32_t offset = 0; offset < size && failure.empty();) {
            const std::uint32_t piece = std::min(kCopyPiece, size - offset);
            const fmx::errcode code = binary.GetData(index, offset, piece, buffer.get());
            if (code != 0) {
                failure = L"Error Reading Data from the Container: " + ucstringFromFMError(code);
            } else if (stream->writeBytes(buffer.get(), static_cast<std::int32_t>(piece)) != static_cast<std::int32_t>(piece)) {
                failure = L"Error Writing Data to File: " + stream->errorString();
            }
            offset += piece;
        }
    } catch (...) {
        failure = L"Error Writing Data to File.";
    }
    // A failed detach can lose buffered data, so it fails the export even when every piece was
    // written.
    if (!stream->detachFromFile() && failure.empty()) failure = L"Error Writing Data to File: " + stream->errorString();
    return failure;
}

// The steps run in this order: choose the stream, check its size, add the extension, make the name
// unique, refuse an existing file, create the file, then write. The file is created before
// writing, and on any write failure it is removed, so no partial file stays.
ucstring exportEmbedded(const fmx::Data& container, QorFileRef& folder, ucstring name, ucstring* ioSaveAs,
                        bool makeUnique, const std::string& requested) {
    const fmx::BinaryData& binary = container.GetBinaryData();
    ucstring error;
    const std::int32_t index = chooseStream(binary, requested, &error);
    if (index < 0) return error;
    std::uint32_t size = 0;
    if (const ucstring refusal = wholeStreamSize(binary, index, &size); !refusal.empty()) return refusal;
    const std::string type = typeOf(binary, index);
    name = withExtensionFor(type, name);
    if (makeUnique) name = makeUniqueName(folder, name, ioSaveAs);
    ucstring component = name;
    QorFileRef::encodeSlashes(&component);
    QorFileRef target(folder);
    target.addItem(component);
    const ucstring targetPath = target.pathAsString(QorFileRefPathStyleWindows);
    if (target.fileExists(nullptr) || target.dirExists(nullptr))
        return L"A File with the specified File Name already exists in the Folder: " + targetPath;
    if (!target.createFile(nullptr, false)) return L"Could not create the Exported File in the Folder: " + targetPath;
    const ucstring failure = writeStream(binary, index, size, target, type == "PICT");
    if (!failure.empty()) target.removeFile(nullptr);
    return failure;
}

}  // namespace

// With no reference, the text is exported if there is any. Any other error is wrapped; a
// by-reference container copies the file it names; otherwise the embedded stream is written. The
// name is the given one, else the container's, else "Untitled".
ucstring exportContainer(const fmx::Data& container, const QorFileRef& folderRef, ucstring* ioSaveAs, bool makeUnique,
                         std::string* inRequestedType) {
    if (container.IsEmpty()) return L"Container is Empty.";
    QorFileRef folder(folderRef);
    if (!folder.dirExists(nullptr)) return L"Output Folder does not exist.";
    ucstring path, fileName;
    bool byReference = false;
    // Non-fatal errors are ignored here, so a binary container without a file-name stream gives an
    // empty fileName and no error, and exports embedded under the given name or "Untitled".
    const ucstring info = getContainerFileInfo(container, nullptr, &path, &fileName, &byReference, true);
    const ucstring givenName = ioSaveAs ? *ioSaveAs : ucstring();
    // Only this text leads to the text export; it comes from text with no reference line or from a
    // native type that is neither binary nor text.
    if (info == L"No Path Found.") {
        if (ucstringFromFMXText(container.GetAsText()).empty()) return info;
        return exportText(container, folder, givenName, ioSaveAs, makeUnique);
    }
    if (!info.empty()) return L"There was an error getting the file info from the container: " + info;
    const ucstring name = !givenName.empty() ? givenName : !fileName.empty() ? fileName : ucstring(L"Untitled");
    MV_DEBUG(ucstring(L"File Name: " + name));
    // The paths built from what the container holds meet the rule of a path parameter.
    const ucstring refusal = pathCharactersError(byReference ? name + path + fileName : name);
    if (!refusal.empty()) return refusal;
    if (byReference) return exportByReference(container, folder, givenName, ioSaveAs, makeUnique);
    // A null requested type means no request, so the stream is chosen from MAIN or by scanning.
    return exportEmbedded(container, folder, name, ioSaveAs, makeUnique, inRequestedType ? *inRequestedType : "");
}
