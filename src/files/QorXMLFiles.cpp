#include "files/QorXMLFiles.h"

#include "files/Qor_FileStream.h"
#include "io/FileStream.h"
#include "text/StrCat.h"

#include <algorithm>
#include <string>

namespace {

bool fail(ucstring* outError, const ucstring& reason) {
    if (outError != nullptr) *outError = reason;
    return false;
}

}  // namespace

bool qorXMLOpenFile(QorXML& xml, const QorFileRef& fileRef, ucstring* outError, std::size_t mostBytes) {
    const QorFileRef file(fileRef);
    if (!io::FileStream::Exists(file.pathAsString(QorFileRefPathStyleWindows)))
        return fail(outError, L"File does not exist.");
    QorFileStream stream(0);
    if (!stream.attachToFile(file, QorFileStreamModeRead)) return fail(outError, stream.errorString());
    if (stream.size() > static_cast<std::int64_t>(std::min(mostBytes, QorXMLMaxInputBytes)))
        return fail(outError, qorXMLFileTooLarge(stream.size(), mostBytes));
    std::string bytes(static_cast<std::size_t>(stream.size()), '\0');
    if (!bytes.empty() &&
        stream.readBytes(reinterpret_cast<std::uint8_t*>(bytes.data()), static_cast<std::int32_t>(bytes.size())) !=
            static_cast<std::int32_t>(bytes.size()))
        return fail(outError, stream.errorString().empty() ? ucstring(L"The file could not be read whole.")
                                                           : stream.errorString());
    if (!xml.openStream(std::move(bytes))) return fail(outError, xml.errorString());
    return true;
}

ucstring qorXMLFileTooLarge(std::int64_t size, std::size_t mostBytes) {
    return StrCatSeed() + L"The file holds " + ucstringFromString(stringFromInteger(size)) +
           L" bytes; at most " +
           ucstringFromString(stringFromInteger(static_cast<std::int64_t>(std::min(mostBytes, QorXMLMaxInputBytes)))) +
           L" are read.";
}

bool qorXMLOpenMemoryStream(QorXML& xml, QorMemoryStream& memoryStream) {
    const std::uint8_t* block = memoryStream.size() > 0 ? memoryStream.buffer() : nullptr;
    if (memoryStream.size() > 0 && block == nullptr) return false;
    return xml.openStream(block, static_cast<std::size_t>(memoryStream.size()));
}
