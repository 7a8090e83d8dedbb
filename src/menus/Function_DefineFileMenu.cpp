// MirVel_DefineFileMenu: reads a menu file (XML or JSON) into the store and answers the reader's
// message lines.
#include "core/Plugin_Main.h"
#include "core/Plugin_NamedParameters.h"
#include "core/Plugin_StepDefinition.h"
#include "files/Qor_FileRef.h"
#include "menus/Plugin_MenuHostChanges.h"
#include "menus/Plugin_MenuFunctions.h"
#include "menus/Plugin_Menus.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

// Trims the File parameter, refuses a blank one, then returns an error text if the parsed path
// names no existing file. Otherwise the store reads the file and the reader's messages become the
// result list; the function then reports success whatever those messages say.
ucstring defineFileMenuImp(PluginVariables*, QorVariableArray& params, QorVariable& resultVar) {
    const ucstring path = stringTrim(namedTextParameter(params, L"File"));
    if (path.empty()) return L"You must specify the file to load ('File' parameter).";
    QorFileRef file;
    // The parse result is not checked here; a bad path surfaces through fileExists and the
    // reference's error text.
    file.parsePath(path);
    if (!file.fileExists(nullptr)) {
        // Named by its whole path; the reference's own text follows when it says more (a folder).
        static const ucstring prefix = L"File does not exist: ";
        const ucstring& reason = file.errorString();
        const ucstring shown = file.pathAsString(QorFileRefPathStyleWindows);
        // The typed path is shown instead when the reference renders as empty text.
        ucstring error = prefix + (shown.empty() ? path : shown);
        // The reference's reason is appended only when it does not already begin with the same
        // prefix, so "File does not exist: " never appears twice.
        if (!reason.empty() && reason.rfind(prefix, 0) != 0) error += L"; " + reason;
        return error;
    }
    ucstringlist messages;
    // Constructed before the store changes and kept until return, so its lifetime covers
    // parseFileMenu.
    const PluginMenuHostChange change(*mutablePluginMenus());
    mutablePluginMenus()->parseFileMenu(file, &messages);
    // Moved, not copied, into the result variable.
    resultVar.setListValue(std::move(messages));
    return ucstring();
}

fmx::errcode DefineFileMenuFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                            fmx::Data& outResult) {
    // Both callbacks share defineFileMenuImp; File is the only parameter name, and the worker
    // reads its argument under that name.
    return runFunctionCallback(__FILE__, "DefineFileMenu", environment, inParams, outResult, {L"File"},
                               defineFileMenuImp);
}

fmx::errcode DefineFileMenuScriptStepCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                              fmx::Data& outResult) {
    return runScriptStepCallback(__FILE__, "Define Menu File", environment, inParams, outResult, {L"File"},
                                 defineFileMenuImp);
}

const PluginFunctionRow& defineFileMenuFunctionRow() {
    // Static, so the row is built once on first call and the same reference is returned
    // afterwards.
    static const PluginFunctionRow row = {1,
                                          "MirVel_DefineFileMenu",
                                          "MirVel_DefineFileMenu ( File )",
                                          "Define File Menu dfm MirVel Mir Vel|",
                                          "Define a menu using the XML or JSON formats from a file.",
                                          "    File = The path and file name of the file that defines your menu[s].",
                                          1,
                                          1,
                                          kPluginFunctionFlagsMenu,
                                          DefineFileMenuFunctionCallback};
    return row;
}

const PluginScriptStepRow& defineFileMenuScriptStepRow() {
    // The step takes its description from the function row, so both show the same help text.
    static const PluginScriptStepRow row = {
        5020, "MirVel Define File Menu", pluginStepDefinition({stepTarget("text"), stepCalc("File", "text", true)}),
        pluginFunctionDescription(defineFileMenuFunctionRow()),
        DefineFileMenuScriptStepCallback};
    return row;
}
