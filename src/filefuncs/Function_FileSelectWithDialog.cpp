// MirVel_File_SelectWithDialog and MirVel_Folder_SelectWithDialog: the platform's open, save and
// folder choosers, answering the chosen path.
#include "filefuncs/Plugin_FileFunctions.h"
#include "filefuncs/Plugin_FileWorkers.h"

#include "core/Plugin_NamedParameters.h"
#include "files/Qor_FileRefEx.h"
#include "text/StringList.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

ucstring File_SelectWithDialogImp(const QorVariableArray& params, QorVariable& result) {
    // The start path and prompt are trimmed here. The folder dialog below uses them untrimmed.
    const ucstring startPath = stringTrim(namedTextParameter(params, L"StartPath"));
    const ucstring prompt = stringTrim(namedTextParameter(params, L"Prompt"));
    const ucstring dialogWord = stringNormalize(namedTextParameter(params, L"DialogType"));
    QorFileRefDialogType dialogType = QorFileRefDialogTypeGetFile;
    // An empty word, GETFILE, GET FILE or OPEN keeps the open dialog. PUTFILE, PUT FILE or SAVE
    // picks the save dialog. Any other word is refused, and the error shows the normalized word.
    if (dialogWord == L"PUTFILE" || dialogWord == L"PUT FILE" || dialogWord == L"SAVE") {
        dialogType = QorFileRefDialogTypeSaveFile;
    } else if (!dialogWord.empty() && dialogWord != L"GETFILE" && dialogWord != L"GET FILE" && dialogWord != L"OPEN") {
        return L"Unknown dialog type: " + dialogWord;
    }

    ucstring typeText = namedTextParameter(params, L"FileTypes");
    // Commas, semicolons and CRs all separate file types. For example, "txt, pdf;csv" becomes
    // "txt\r pdf\rcsv" and splits into the trimmed entries txt, pdf and csv.
    stringReplaceAllInPlace(typeText, L',', L'\r');
    stringReplaceAllInPlace(typeText, L';', L'\r');
    ucstringlist fileTypes;
    stringlistSplitStringByLines(fileTypes, typeText, StringLineEndingTypeNone, StringListTrimLineTypeBoth);
    QorFileRefEx::generateFileTypeList(&fileTypes, true);

    // The start path is checked only after the type list is built, but before any reference is
    // made.
    if (const ucstring refusal = pathCharactersError(startPath); !refusal.empty()) return refusal;
    QorFileRefEx file;
    // With an empty start path the reference stays default-constructed and is never parsed.
    if (!startPath.empty()) file.parsePath(startPath);
    if (!file.selectFileNameDialog(dialogType, &fileTypes, nullptr, false, &prompt)) {
        // A false return with an empty errorString is treated as the user cancelling, and it is
        // reported as the error text "Dialog cancelled.".
        return file.errorString().empty() ? ucstring(L"Dialog cancelled.") : file.errorString();
    }
    result.setStringValue(file.pathAsString(QorFileRefPathStyleWindows));
    return ucstring();
}

ucstring Folder_SelectWithDialogImp(const QorVariableArray& params, QorVariable& result) {
    // Unlike the file dialog, neither value is trimmed here.
    const ucstring startPath = namedTextParameter(params, L"StartPath");
    const ucstring prompt = namedTextParameter(params, L"Prompt");
    if (const ucstring refusal = pathCharactersError(startPath); !refusal.empty()) return refusal;
    QorFileRef folder;
    if (!startPath.empty()) folder.parsePath(startPath);
    if (!folder.selectDirNameDialog(&prompt)) return folder.errorString();
    ucstring path = folder.pathAsString(QorFileRefPathStyleWindows);
    // The answered folder path always ends with a Windows-style delimiter. This sets it apart from
    // the file dialog's result.
    QorFileRef::addEndingPathDelimiter(&path, QorFileRefPathStyleWindows);
    result.setStringValue(path);
    return ucstring();
}

fmx::errcode File_SelectWithDialogFunctionCallback(int16_t, const fmx::ExprEnv& environment,
                                                   const fmx::DataVect& inParams, fmx::Data& outResult) {
    return runFunctionCallback(__FILE__, "File_SelectWithDialog", environment, inParams, outResult,
                               {L"StartPath", L"Prompt", L"DialogType", L"FileTypes"},
                               fileWorker("File_SelectWithDialogImp", File_SelectWithDialogImp));
}

// The step's list gives 1 (open) or 2 (save); the worker reads the word.
fmx::errcode File_SelectWithDialogScriptStepCallback(int16_t, const fmx::ExprEnv& environment,
                                                     const fmx::DataVect& inParams, fmx::Data& outResult) {
    // The worker is built once before the call and is captured by reference by the lambda below.
    const PluginWorker worker = fileWorker("File_SelectWithDialogImp", File_SelectWithDialogImp);
    return runScriptStepCallback(
        __FILE__, "File Select With Dialog", environment, inParams, outResult,
        {L"StartPath", L"Prompt", nullptr, L"FileTypes"},
        [&worker](PluginVariables* pluginVars, QorVariableArray& params, QorVariable& result) {
            QorVariableArray::const_iterator choice;
            // Only the integer 2 at position 2 means save. Any other value, or no value, opens the
            // get-file dialog.
            const bool save = params.variableAtIndex(2, choice) && choice->variableAsInteger() == 2;
            // The choice is rewritten as a word under DialogType, in a spelling the worker's
            // comparison accepts. This lets both callbacks share one worker.
            params.addStringVariable(L"DialogType", save ? L"Put File" : L"Get File", true);
            return worker(pluginVars, params, result);
        });
}

MIRVEL_FILE_CALLBACK_PAIR(Folder_SelectWithDialog, "Folder_SelectWithDialog", "Folder Select With Dialog",
                          L"StartPath", L"Prompt")
