#include "files/QorXMLFiles.h"

#include "files/Qor_FileStream.h"
#include "io/FileStream.h"

#include <string>

bool qorXMLOpenFile(QorXML& xml, const QorFileRef& fileRef) {
    const QorFileRef file(fileRef);
    if (!io::FileStream::Exists(file.pathAsString(QorFileRefPathStyleWindows))) return false;
    QorFileStream stream(0);
    if (!stream.attachToFile(file, QorFileStreamModeRead)) return false;
    if (stream.size() > static_cast<std::int64_t>(QorXMLMaxInputBytes)) return false;
    std::string bytes(static_cast<std::size_t>(stream.size()), '\0');
    if (!bytes.empty() &&
        stream.readBytes(reinterpret_cast<std::uint8_t*>(bytes.data()), static_cast<std::int32_t>(bytes.size())) !=
            static_cast<std::int32_t>(bytes.size()))
        return false;
    return xml.openStream(std::move(bytes));
}

bool qorXMLOpenMemoryStream(QorXML& xml, QorMemoryStream& memoryStream) {
    const std::uint8_t* block = memoryStream.size() > 0 ? memoryStream.buffer() : nullptr;
    if (memoryStream.size() > 0 && block == nullptr) return false;
    return xml.openStream(block, static_cast<std::size_t>(memoryStream.size()));
}
