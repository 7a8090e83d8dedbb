// Container data: importing a file into a host container (embedded or by reference), exporting a
// container's file into a folder, and reading or writing the file reference a container carries.
// Every operation answers an error text, empty on success.
//
// How a container is built depends on the host: from FileMaker 14 on the file is handed over in
// 1 MiB chunks through the streamed constructor; FileMaker 13 builds it from the name and the whole
// data; older hosts get the streams written one by one ("JPEG", "GIFf", "PNGf" or "FILE", "MAIN",
// "SIZE" for pictures, and the file-name stream "FNAM").
#pragma once

#include <string>

#include "files/Qor_FileRef.h"
#include "files/Qor_Stream.h"
#include "fmx/FMXInterface.h"

ucstring importContainer(fmx::Data& container, const QorFileRef& fileRef, bool byReference);
// inFilePath: the folder in the host form without protocol; inFileName: the file's name as a path
// component (with its "%25", "%2F" and "%5C" escapes).
ucstring importContainer(fmx::Data& container, QorStream* inputStream, const ucstring& inFilePath,
                         const ucstring& inFileName);
// Never overwrites: a file of the chosen name in the folder is an error. A failed write removes the
// partly written file.
ucstring exportContainer(const fmx::Data& container, const QorFileRef& folderRef, ucstring* ioSaveAs, bool makeUnique,
                         std::string* inRequestedType);

ucstring getContainerFileInfo(const fmx::Data& container, ucstring* protocol, ucstring* path, ucstring* fileName,
                              bool* isByReference, bool ignoreNonFatalErrors);
ucstring getContainerFileInfo_BinaryData(const fmx::BinaryData& container, ucstring* protocol, ucstring* path,
                                         ucstring* fileName, bool ignoreNonFatalErrors);
ucstring getContainerFileInfo_Text(const fmx::Text& container, ucstring* protocol, ucstring* path,
                                   ucstring* fileName, bool ignoreNonFatalErrors);
// The reference a by-reference container's text names, parsed once, its components kept as parsed:
// the path and name that getContainerFileInfo_Text gives out are decoded for display and do not parse
// back to the same file. "No Path Found." when no line holds a reference.
ucstring containerReferenceFromText(const fmx::Text& container, QorFileRef* outReference);
ucstring setContainerFileInfo_BinaryData(fmx::BinaryData& container, const ucstring& inProtocol,
                                         const ucstring& inPath, const ucstring& inFileName);

// The width and height of a picture's data by its stream type ("JPEG", "GIFf", "PNGf"), 50 for what
// the data cannot tell.
void containerPictureSize(const std::string& type, const std::uint8_t* data, std::size_t size, std::uint16_t* width,
                          std::uint16_t* height);
