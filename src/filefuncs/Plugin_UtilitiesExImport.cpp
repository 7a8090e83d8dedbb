// Importing a file into a host container, by reference (a text naming the file) or embedded.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/Plugin_Errors.h"
#include "core/Plugin_FMXText.h"
#include "core/Plugin_HostVersion.h"
#include "core/Qor_Debug.h"
#include "filefuncs/Plugin_UtilitiesEx.h"
#include "files/Qor_FileStream.h"
#include "fmx/FMXExtensions.h"

namespace {

// The streamed import moves data in 1 MiB chunks; readWhole reads up to 64 of them, 64 MiB, per
// call.
constexpr std::uint32_t kChunkSize = 1048576;
constexpr std::uint16_t kUnknownPictureSide = 50;
// The largest size a 32-bit size field can give back, 4294967295 bytes.
constexpr std::uint32_t kLargestWholeData = 0xFFFFFFFF;

// The extensions treated as pictures, both for the by-reference word and for the streams of older
// hosts.
bool isPictureExtension(const ucstring& upperExtension) {
    return upperExtension == L".JPG" || upperExtension == L".JPE" || upperExtension == L".JPEG" ||
           upperExtension == L".GIF" || upperExtension == L".PNG";
}

ucstring upperExtensionOf(const ucstring& name) { return stringUpperCase(QorFileRef::extractFileExtension(name)); }

// The name as the host shows it: the path component's escapes turned back into their characters.
ucstring hostFileName(ucstring name) {
    // The escapes are undone with "%25" last, so "%255C" becomes "%5C" and not "\".
    stringReplaceAllInPlace(name, ucstring(L"%5C"), ucstring(L"\\"));
    stringReplaceAllInPlace(name, ucstring(L"%2F"), ucstring(L"/"));
    stringReplaceAllInPlace(name, ucstring(L"%25"), ucstring(L"%"));
    return name;
}

const wchar_t* const kNoReferenceForName =
    L"The file cannot be imported by reference: a reference to it would name another file (a name with ':', a "
    L"line break or a blank at its end). Import it embedded instead.";

// Whether the reference text, read as an export reads it, names the file itself.
bool readsBackTo(const fmx::Text& reference, const QorFileRef& file) {
    // The reference is parsed back exactly as an export parses it, and the Windows-style paths are
    // compared, so a name that parsing would change does not pass.
    QorFileRef readBack;
    return containerReferenceFromText(reference, &readBack).empty() && readBack.defined() &&
           readBack.pathAsString(QorFileRefPathStyleWindows) == file.pathAsString(QorFileRefPathStyleWindows);
}

// Two bytes read high byte first: 0x01 0x90 gives 400. A read past the end gives 50.
std::uint16_t bigEndian16(const std::uint8_t* data, std::size_t size, std::size_t at) {
    return at + 1 < size ? static_cast<std::uint16_t>((data[at] << 8) | data[at + 1]) : kUnknownPictureSide;
}

// Two bytes read low byte first: 0x90 0x01 gives 400. A read past the end gives 50.
std::uint16_t littleEndian16(const std::uint8_t* data, std::size_t size, std::size_t at) {
    return at + 1 < size ? static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8)) : kUnknownPictureSide;
}

// The baseline frame header's size; 50 by 50 for other frames or when there is none.
void jpegSize(const std::uint8_t* data, std::size_t size, std::uint16_t* width, std::uint16_t* height) {
    // Walks the markers: bytes are skipped up to 0xFF, and the next byte is the marker. For SOF0
    // (0xC0) the two length bytes and the precision byte come first, so the height is at +4 and
    // the width at +6.
    std::size_t i = 0;
    while (i < size) {
        if (data[i] != 0xFF) {
            ++i;
            continue;
        }
        // A 0xFF as the last byte leaves both sides at 50.
        if (++i >= size) return;
        const std::uint8_t marker = data[i];
        if (marker == 0xC0) {
            *height = bigEndian16(data, size, i + 4);
            *width = bigEndian16(data, size, i + 6);
            return;
        }
        // The start-of-image marker has no length field, so only the marker byte is stepped over.
        if (marker == 0xD8) {
            ++i;
            continue;
        }
        if (i + 2 >= size) return;
        // The segment length counts its own two bytes: a marker at i with length 16 moves i to
        // i+17, the first byte after the segment.
        i += 1 + ((std::size_t{data[i + 1]} << 8) | data[i + 2]);
    }
}

// The stream's failure after a read, as the import answers it; empty when the read went well.
ucstring readFailure(const QorStream* stream) {
    // A non-empty errorString after a read counts as failure, whatever number the read returned.
    return stream->errorString().empty() ? ucstring() : L"Error reading in file data: " + stream->errorString();
}

// Reads the whole stream from its position into `out`; answers the error text, empty on success.
ucstring readWhole(QorStream* stream, std::vector<std::uint8_t>& out) {
    // Reads from the current position up to the stream's reported size; a negative size is treated
    // as zero.
    const std::int64_t size = stream->size();
    try {
        out.resize(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)));
    } catch (const std::bad_alloc&) {
        return L"Could not allocate memory to read in file.";
    }
    std::size_t done = 0;
    while (done < out.size()) {
        // Each piece is capped at 64 MiB so its size fits the int32 that readBytes takes.
        const auto piece = static_cast<std::int32_t>(std::min<std::size_t>(out.size() - done, kChunkSize * 64));
        const std::int32_t read = stream->readBytes(out.data() + done, piece);
        const ucstring failure = readFailure(stream);
        if (!failure.empty()) return failure;
        // A zero or negative read ends the loop early, and the vector is shrunk to the bytes
        // actually read.
        if (read <= 0) break;
        done += static_cast<std::size_t>(read);
    }
    out.resize(done);
    return {};
}

// Builds the value through the streamed calls: the constructor with the name, AddAppend once per
// chunk, AddFinish, and only then SetBinaryData. The buffer is clamped to the file: an empty file
// gets 1 byte, a 300-byte file 300 bytes, a large one 1 MiB.
ucstring importChunked(fmx::Data& container, QorStream* stream, const ucstring& name) {
    try {
        const std::int64_t size = stream->size();
        const std::uint32_t chunk = static_cast<std::uint32_t>(std::clamp<std::int64_t>(size, 1, kChunkSize));
        std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[chunk]);
        if (!buffer) return L"Could not allocate memory to read in file chunks.";
        fmx::ErrorRecord err;
        std::uint32_t context = 0;
        std::unique_ptr<fmx::BinaryData> binary(FM_BinaryData_Constructor4(hostText(name), &context, err));
        if (!binary) return L"Error adding file chunks to container: " + ucstringFromFMError(err.code);
        for (;;) {
            const std::int32_t read = stream->readBytes(buffer.get(), static_cast<std::int32_t>(chunk));
            const ucstring failure = readFailure(stream);
            if (!failure.empty()) return failure;  // the streamed value is dropped unfinished
            if (read <= 0) break;
            const fmx::errcode code = FM_BinaryData_AddAppend(binary.get(), context, static_cast<std::uint32_t>(read),
                                                              buffer.get(), err);
            if (code != 0) return L"Error adding file chunks to container: " + ucstringFromFMError(code);
            // A read shorter than the chunk marks the end, which saves one more read call.
            if (read < static_cast<std::int32_t>(chunk)) break;
        }
        const fmx::errcode code = FM_BinaryData_AddFinish(binary.get(), context, err);
        if (code != 0) return L"Error finishing container: " + ucstringFromFMError(code);
        container.SetBinaryData(*binary);
        return {};
    } catch (...) {
        return L"Unknown error; caught exception when chunking file data in.";
    }
}

// Adds the picture stream, a "MAIN" stream holding its four-character tag, and a 4-byte "SIZE"
// stream with width then height, high byte first: 640 by 480 gives 02 80 01 E0.
ucstring addPictureStreams(fmx::BinaryData& binary, const char* type, const std::vector<std::uint8_t>& data,
                           const wchar_t* failure) {
    if (binary.Add(fmx::QuadChar(type), static_cast<std::uint32_t>(data.size()), data.data()) != 0) return failure;
    if (binary.Add(fmx::QuadChar("MAIN"), 4, type) != 0) return L"Error Adding MAIN Stream.";
    std::uint16_t width = kUnknownPictureSide, height = kUnknownPictureSide;
    containerPictureSize(type, data.data(), data.size(), &width, &height);
    const std::uint8_t sizeStream[4] = {std::uint8_t(width >> 8), std::uint8_t(width), std::uint8_t(height >> 8),
                                        std::uint8_t(height)};
    if (binary.Add(fmx::QuadChar("SIZE"), 4, sizeStream) != 0) return L"Error Adding SIZE Stream.";
    return {};
}

// Hosts before FileMaker 13: the streams one by one.
ucstring importStreams(fmx::Data& container, const std::vector<std::uint8_t>& data, const ucstring& inFilePath,
                       const ucstring& fileName) {
    const ucstring extension = upperExtensionOf(fileName);
    fmx::BinaryData binary;
    ucstring error;
    const wchar_t* protocol = L"image";
    if (extension == L".JPG" || extension == L".JPE" || extension == L".JPEG") {
        error = addPictureStreams(binary, "JPEG", data, L"Error Adding JPEG Stream.");
    } else if (extension == L".GIF") {
        error = addPictureStreams(binary, "GIFf", data, L"Error Adding GIF Stream.");
    } else if (extension == L".PNG") {
        error = addPictureStreams(binary, "PNGf", data, L"Error Adding PNG Stream.");
    } else {
        protocol = L"file";
        // Any other file gets a "FILE" stream and a MAIN naming it, but no SIZE stream.
        const fmx::errcode code = binary.Add(fmx::QuadChar("FILE"), static_cast<std::uint32_t>(data.size()), data.data());
        if (code != 0) return L"Error Adding File Stream: " + ucstringFromFMError(code);
        if (binary.Add(fmx::QuadChar("MAIN"), 4, "FILE") != 0) return L"Error Adding MAIN Stream.";
    }
    if (!error.empty()) return error;
    // The folder's host path already begins with its '/'.
    ucstring path = inFilePath.rfind(L'/', 0) == 0 ? inFilePath : L"/" + inFilePath;
    // The folder path gets its trailing delimiter in FileMaker style before it is stored.
    QorFileRef::addEndingPathDelimiter(&path, QorFileRefPathStyleFileMaker);
    // The protocol becomes "imagewin" or "filewin". A failure here is only logged: the container
    // is still set with its data streams.
    const ucstring fnamError = setContainerFileInfo_BinaryData(binary, ucstring(protocol) + L"win", path, fileName);
    if (!fnamError.empty()) MV_DEBUG(ucstring(L"setContainerFileInfo_BinaryData returned: " + fnamError));
    container.SetBinaryData(binary);
    return {};
}

}  // namespace

// Both sides start at 50, and only a recognised type overwrites them. GIF keeps its screen width
// and height little-endian at bytes 6 and 8. PNG keeps 32-bit big-endian values at 16 and 20, so
// reading at 18 and 22 takes their low 16 bits.
void containerPictureSize(const std::string& type, const std::uint8_t* data, std::size_t size, std::uint16_t* width,
                          std::uint16_t* height) {
    *width = kUnknownPictureSide;
    *height = kUnknownPictureSide;
    if (type == "JPEG") {
        jpegSize(data, size, width, height);
    } else if (type == "GIFf") {
        *width = littleEndian16(data, size, 6);
        *height = littleEndian16(data, size, 8);
    } else if (type == "PNGf") {
        *width = bigEndian16(data, size, 18);
        *height = bigEndian16(data, size, 22);
    }
}

// The file name defaults to "Untitled". FileMaker 14 and later stream the file without a size
// limit; older hosts read it whole, after the size check, and build the container from the name
// and data (13) or stream by stream.
ucstring importContainer(fmx::Data& container, QorStream* inputStream, const ucstring& inFilePath,
                         const ucstring& inFileName) {
    if (!inputStream->reposition(0, QorStreamDirectionFromStart))
        return L"Could not reposition Input Stream to the beginning.";
    const ucstring fileName = inFileName.empty() ? ucstring(L"Untitled") : inFileName;
    if (envIsFM_14_0_Plus()) return importChunked(container, inputStream, hostFileName(fileName));
    // These hosts take the data in one piece and give its size back in 32 bits.
    if (inputStream->size() > std::int64_t{kLargestWholeData})
        return L"The file is larger than this host can hold in a container (" + std::to_wstring(kLargestWholeData) +
               L" bytes at most).";

    std::vector<std::uint8_t> data;
    try {
        const ucstring failure = readWhole(inputStream, data);
        if (!failure.empty()) return failure;
    } catch (...) {
        return L"Caught an unknown exception reading in file data.";
    }
    if (envIsFM_13_0_Plus()) {
        // The host gets the unescaped name that hostFileName gives.
        fmx::BinaryData binary(hostText(hostFileName(fileName)), static_cast<std::uint32_t>(data.size()), data.data());
        // Swapping with an empty vector releases the file's memory, which clear() alone would not.
        std::vector<std::uint8_t>().swap(data);
        container.SetBinaryData(binary);
        return {};
    }
    // The escaped name is passed on, because setContainerFileInfo_BinaryData undoes the escapes
    // itself.
    return importStreams(container, data, inFilePath, fileName);
}

ucstring importContainer(fmx::Data& container, const QorFileRef& fileRef, bool byReference) {
    QorFileRef file(fileRef);
    bool isDir = false, isFile = false;
    // A missing or invalid reference, a folder and a file that does not exist each give their own
    // error.
    if (!file.isValid(&isDir, &isFile, false)) return L"You must specify the File to Import.";
    if (isDir) return L"You cannot specify a Folder to import; you must specify a File.";
    if (!isFile) return L"File does not exist.";

    QorFileRef plain;
    plain.assign(file);  // the components without the protocol the reference was named with
    const ucstring name = plain.getLastItem(QorFileRefPathStyleInternal);
    if (byReference) {
        // The word is chosen by extension: JPEG, GIF and PNG get "imagewin:", every other file
        // "filewin:".
        const ucstring word = isPictureExtension(upperExtensionOf(name)) ? L"imagewin:" : L"filewin:";
        const fmx::Text reference = hostText(word + plain.pathAsString(QorFileRefPathStyleFileMaker, true));
        // Such a reference is refused instead of storing text that would name another file.
        if (!readsBackTo(reference, plain)) return kNoReferenceForName;
        container.SetAsText(reference, fmx::Locale(fmx::Locale::kType_System));
        return {};
    }
    std::unique_ptr<QorFileStream> stream(new (std::nothrow) QorFileStream(0));
    if (!stream) return L"Could not create File Stream.";
    if (!stream->attachToFile(file, QorFileStreamModeRead)) return L"Could not open File for reading.";
    // The folder is passed in FileMaker style together with the escaped name; importStreams later
    // adds a leading '/' to the folder if it lacks one.
    return importContainer(container, stream.get(), plain.pathAsString(QorFileRefPathStyleFileMaker, false), name);
}
