// String lists loaded from and saved to streams and files. They live beside the streams because the
// text library cannot link them. Each answers an error text, empty on success.
//
// Saving a file replaces it as a whole (Qor_FileReplace.h): after a failure the old file is unchanged.
// `newFile` says who may read a file that did not exist yet.
#pragma once

#include "files/Qor_FileRef.h"
#include "files/Qor_FileReplace.h"
#include "files/Qor_Stream.h"
#include "text/StringList.h"

// From the stream's start: a byte order mark (unless skipped) picks the character set and byte
// order and is skipped; otherwise inCharSet and inLittleEndian hold. Only UCS-2 and UTF-8 are read.
ucstring stringlistLoadFromStream(ucstringlist* outResult, QorStream* inputStream, bool skipByteOrderMarkCheck = false,
                                  bool inLittleEndian = false, StringCharSet inCharSet = StringCharSetUTF8);
ucstring stringlistLoadFromFile(ucstringlist* outResult, const QorFileRef& fileRef,
                                StringCharSet charSet = StringCharSetUTF8);

// Every line but the last is followed by the line ending; the output never ends in one.
ucstring stringlistSaveToStream(const ucstringlist& working, QorStream* outputStream, StringLineEndingType lineEndingType,
                                StringCharSet charSet = StringCharSetUTF8, bool includeByteOrderMark = false);
ucstring stringlistSaveToFile(const ucstringlist& working, const QorFileRef& fileRef, StringLineEndingType lineEndingType,
                              StringCharSet charSet = StringCharSetUTF8, bool includeByteOrderMark = false,
                              QorFileReplaceNewFile newFile = QorFileReplaceNewFile::Shared);
ucstring stringlistSaveToStream(const stringlist& working, QorStream* outputStream, StringLineEndingType lineEndingType);
ucstring stringlistSaveToFile(const stringlist& working, const QorFileRef& fileRef, StringLineEndingType lineEndingType);

// The same operations with every argument given.
ucstring _stringlistLoadFromStream(ucstringlist* outResult, QorStream* inputStream, bool skipByteOrderMarkCheck,
                                   bool inLittleEndian, StringCharSet inCharSet);
ucstring _stringlistSaveToStream(const ucstringlist& working, QorStream* outputStream,
                                 StringLineEndingType lineEndingType, StringCharSet charSet, bool includeByteOrderMark);
