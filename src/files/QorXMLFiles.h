// Opening the XML reader on a file or a memory stream. They live beside the streams because the
// value library cannot link them.
#pragma once

#include "files/Qor_FileRef.h"
#include "files/Qor_MemoryStream.h"
#include "values/QorXML.h"

// False, leaving the reader untouched, when no file lies at the reference. Otherwise reads the
// file's bytes (refusing a file larger than mostBytes, and never more than QorXMLMaxInputBytes) and
// opens the reader on them; answers whether a reader is open, else the reason in *outError.
bool qorXMLOpenFile(QorXML& xml, const QorFileRef& fileRef, ucstring* outError = nullptr,
                    std::size_t mostBytes = QorXMLMaxInputBytes);
// Why a file of `size` bytes is not read.
ucstring qorXMLFileTooLarge(std::int64_t size, std::size_t mostBytes);
// Opens the reader on a copy of the whole content of the memory stream.
bool qorXMLOpenMemoryStream(QorXML& xml, QorMemoryStream& memoryStream);
