// Workers that move data between the host and files: reading, writing, container import and export.
// Each answers an error text, empty on success.
#pragma once

#include "fmx/FMXInterface.h"
#include "text/StringFunctions.h"

class QorVariable;
class QorVariableArray;

// The answer to a line-ending choice that names none of the endings.
inline constexpr const wchar_t* kInvalidLineEndingType =
    L"Invalid LineEndingType; specify \"System\", \"Mac\", \"Win\", \"Unix\", \"CR\", \"CRLF\", \"LF\", or \"None\".";

// Reads bytes or lines of the file named by "File" and sets the host result itself as text.
ucstring File_ReadImp(const QorVariableArray& params, fmx::Data& outResult);
// Writes "Data" to "File"; on success the result is "Wrote to file: " and the path written.
ucstring File_WriteImp(const QorVariableArray& params, QorVariable& result);
// Puts the file named by "File" into the host result as container data, embedded or by reference.
ucstring File_ImportImp(const QorVariableArray& params, fmx::Data& outResult);
// Writes the file held by `container` into the folder "Path".
ucstring File_ExportImp(const fmx::Data& container, const QorVariableArray& params, QorVariable& result);
