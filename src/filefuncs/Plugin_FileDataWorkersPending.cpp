// Placeholder answers until container transfer is built; removed then.
#include "filefuncs/Plugin_FileDataWorkers.h"

namespace {
const ucstring kPending = L"File import and export are not built yet.";
}

ucstring File_ImportImp(const QorVariableArray&, fmx::Data&) { return kPending; }
ucstring File_ExportImp(const fmx::Data&, const QorVariableArray&, QorVariable&) { return kPending; }
