// The file and folder functions ("MirVel_File_...", "MirVel_Folder_...") and their script steps.
//
// Each has a worker named after it with the suffix Imp, which reads the named parameters, leaves its
// answer in the result and answers an error text, empty on success; and a function callback and a
// script-step callback that run the call envelope around it. The data workers (read, write, import,
// export) are declared in Plugin_FileDataWorkers.h.
#pragma once

#include <cstdint>

#include "fmx/FMXInterface.h"
#include "text/StringFunctions.h"

class QorVariable;
class QorVariableArray;

// ---- Workers ------------------------------------------------------------------------------------
ucstring File_CopyImp(const QorVariableArray& params, QorVariable& result);
ucstring File_MoveImp(const QorVariableArray& params, QorVariable& result);
ucstring File_RenameImp(const QorVariableArray& params, QorVariable& result);
ucstring Folder_RenameImp(const QorVariableArray& params, QorVariable& result);
ucstring File_DeleteImp(const QorVariableArray& params, QorVariable& result);
ucstring Folder_DeleteImp(const QorVariableArray& params, QorVariable& result);
ucstring File_ExistsImp(const QorVariableArray& params, QorVariable& result);
ucstring Folder_ExistsImp(const QorVariableArray& params, QorVariable& result);
ucstring File_SizeImp(const QorVariableArray& params, QorVariable& result);
ucstring File_TimestampImp(const QorVariableArray& params, QorVariable& result);
ucstring Folder_CreateImp(const QorVariableArray& params, QorVariable& result);
ucstring Folder_GetPathImp(const QorVariableArray& params, QorVariable& result);
ucstring File_SelectWithDialogImp(const QorVariableArray& params, QorVariable& result);
ucstring Folder_SelectWithDialogImp(const QorVariableArray& params, QorVariable& result);
ucstring Folder_ListImp(const QorVariableArray& params, QorVariable& result);

// ---- Host callbacks -------------------------------------------------------------------------------
#define MIRVEL_FILE_CALLBACKS(base)                                                                        \
    fmx::errcode base##FunctionCallback(int16_t functionID, const fmx::ExprEnv& environment,              \
                                        const fmx::DataVect& inParams, fmx::Data& outResult);             \
    fmx::errcode base##ScriptStepCallback(int16_t functionID, const fmx::ExprEnv& environment,            \
                                          const fmx::DataVect& inParams, fmx::Data& outResult)

MIRVEL_FILE_CALLBACKS(File_Copy);
MIRVEL_FILE_CALLBACKS(File_Delete);
MIRVEL_FILE_CALLBACKS(File_Exists);
MIRVEL_FILE_CALLBACKS(File_Export);
MIRVEL_FILE_CALLBACKS(File_Import);
MIRVEL_FILE_CALLBACKS(File_Move);
MIRVEL_FILE_CALLBACKS(File_Read);
MIRVEL_FILE_CALLBACKS(File_Rename);
MIRVEL_FILE_CALLBACKS(File_SelectWithDialog);
MIRVEL_FILE_CALLBACKS(File_Size);
MIRVEL_FILE_CALLBACKS(File_Timestamp);
MIRVEL_FILE_CALLBACKS(File_Write);
MIRVEL_FILE_CALLBACKS(Folder_Create);
MIRVEL_FILE_CALLBACKS(Folder_Delete);
MIRVEL_FILE_CALLBACKS(Folder_Exists);
MIRVEL_FILE_CALLBACKS(Folder_GetPath);
MIRVEL_FILE_CALLBACKS(Folder_List);
MIRVEL_FILE_CALLBACKS(Folder_Rename);
MIRVEL_FILE_CALLBACKS(Folder_SelectWithDialog);

#undef MIRVEL_FILE_CALLBACKS
