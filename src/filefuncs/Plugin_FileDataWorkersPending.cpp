// Placeholder answers until file reading, writing and container transfer are built; removed then.
#include "filefuncs/Plugin_FileDataWorkers.h"

namespace {
const ucstring kPending = L"File reading, writing, import and export are not built yet.";
}

ucstring File_ReadImp(const QorVariableArray&, fmx::Data&) { return kPending; }
ucstring File_WriteImp(const QorVariableArray&, QorVariable&) { return kPending; }
ucstring File_ImportImp(const QorVariableArray&, fmx::Data&) { return kPending; }
ucstring File_ExportImp(const fmx::Data&, const QorVariableArray&, QorVariable&) { return kPending; }
