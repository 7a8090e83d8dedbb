// MirVel_Folder_GetPath: the folder of the front database, of the host application or of the
// plug-in, the system volume's name, or one of the system folders.
#include "filefuncs/Plugin_FileFunctions.h"
#include "filefuncs/Plugin_FileWorkers.h"

#include "core/Plugin_Locations.h"
#include "core/Plugin_NamedParameters.h"
#include "files/Qor_FileRef.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

namespace {

// This list of accepted words is appended to both the missing-type and the unknown-type messages.
const wchar_t* const kPathTypes =
    L"Specify \"Database\", \"FileMaker\", \"Root\", \"System\", \"Desktop\", \"Preferences\", \"Temporary\", "
    L"\"Applications\", \"Documents\", or \"Plugin\".";

// A word answered by the folder that holds a located file.
struct LocatedFile {
    // Two spellings are accepted, and oneOf matches either one exactly.
    const char* words[2];
    // Fills the reference with the location. A false return sends back notFound.
    bool (*locate)(QorFileRef*);
    const wchar_t* notFound;
    const wchar_t* invalid;  // null: the located reference is not tested again
};

// Only the database entry checks validity again after locating. The FileMaker and plug-in
// references are used as they are located.
const LocatedFile kLocatedFiles[] = {
    {{"DB", "DATABASE"}, frontDatabaseLocation, L"Could not get path to database. (Is this a hosted file?)",
     L"Path to database is invalid. (Is this a hosted file?)"},
    {{"FM", "FILEMAKER"}, fmAppLocation, L"Could not get path to FileMaker.", nullptr},
    {{"PLUGIN", "PLUG-IN"}, pluginLocation, L"Could not get path to the plugin.", nullptr},
};

// A word answered by a system folder; the name goes into "Could not get path to NAME.".
struct SystemFolderWord {
    // Up to three spellings are allowed. Unused slots are null, and oneOf skips them.
    const char* words[3];
    QorFileRefSystemFolder folder;
    const wchar_t* name;
};

// No spelling appears in more than one entry, so the order of the table does not change which
// entry answers a word.
const SystemFolderWord kSystemFolders[] = {
    {{"SYSTEM"}, QorFileRefSystemFolderSystem, L"system"},
    {{"DESKTOP"}, QorFileRefSystemFolderDesktop, L"desktop"},
    {{"SYSDESKTOP", "SYSTEMDESKTOP", "SYSTEM DESKTOP"}, QorFileRefSystemFolderSystemDesktop, L"system desktop"},
    {{"STARTUP"}, QorFileRefSystemFolderStartup, L"startup"},
    {{"PREFERENCES", "PREFS"}, QorFileRefSystemFolderPreferences, L"preferences"},
    {{"TEMPORARY", "TEMP"}, QorFileRefSystemFolderTemporary, L"temporary"},
    {{"APPLICATIONS", "APPS"}, QorFileRefSystemFolderApplications, L"applications"},
    {{"DOCUMENTS", "DOCS"}, QorFileRefSystemFolderDocuments, L"documents"},
    {{"CHEWABLE"}, QorFileRefSystemFolderChewable, L"chewable"},
};

// Compares the word with each non-null spelling exactly, so the word must already be normalized to
// match the upper-case spellings.
template <size_t N>
bool oneOf(const std::string& word, const char* const (&words)[N]) {
    for (const char* candidate : words) {
        if (candidate != nullptr && word == candidate) return true;
    }
    return false;
}

bool validReference(QorFileRef& ref) { return ref.isValid(nullptr, nullptr, false); }

}  // namespace

ucstring Folder_GetPathImp(const QorVariableArray& params, QorVariable& result) {
    // The Type text is converted to a narrow string and then normalized. All the comparisons below
    // are therefore against upper-case narrow spellings.
    const std::string word = stringNormalize(ucstringToString(namedTextParameter(params, L"Type")));
    if (word.empty()) return ucstring(L"You must specify the path type to get ('Type' parameter).  ") + kPathTypes;

    QorFileRef location;
    // ROOT is checked first. Its answer is the root volume's name from QorFileRef, not a path
    // taken from the location reference.
    if (word == "ROOT") {
        result.setStringValue(QorFileRef::rootVolumeName());
        return ucstring();
    }
    // The located-file words are searched before the system folders, and the first matching entry
    // answers.
    for (const LocatedFile& entry : kLocatedFiles) {
        if (!oneOf(word, entry.words)) continue;
        if (!entry.locate(&location)) return entry.notFound;
        if (entry.invalid != nullptr && !validReference(location)) return entry.invalid;
        // Located files are formatted with the second argument false, while system folders use the
        // default form of pathAsString.
        result.setStringValue(location.pathAsString(QorFileRefPathStyleWindows, false));
        return ucstring();
    }
    for (const SystemFolderWord& entry : kSystemFolders) {
        if (!oneOf(word, entry.words)) continue;
        // Each error message is built from the entry's name. For example, TEMP gives "Could not
        // get path to temporary.", or "Path to temporary is invalid." when the reference fails the
        // check.
        if (!location.setToSystemFolder(entry.folder)) return ucstring(L"Could not get path to ") + entry.name + L".";
        if (!validReference(location)) return ucstring(L"Path to ") + entry.name + L" is invalid.";
        result.setStringValue(location.pathAsString(QorFileRefPathStyleWindows));
        return ucstring();
    }
    // This is reached only when no table entry matches, so CHEWABLE and STARTUP are answered even
    // though kPathTypes does not list them.
    return ucstring(L"Unknown path type. ") + kPathTypes;
}

fmx::errcode Folder_GetPathFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                            fmx::Data& outResult) {
    return runFunctionCallback(__FILE__, "Folder_GetPath", environment, inParams, outResult, {L"Type"},
                               fileWorker("Folder_GetPathImp", Folder_GetPathImp));
}

// The step's list gives 1 to 10; anything else, or nothing, means the database.
fmx::errcode Folder_GetPathScriptStepCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                              fmx::Data& outResult) {
    const PluginWorker worker = fileWorker("Folder_GetPathImp", Folder_GetPathImp);
    return runScriptStepCallback(
        __FILE__, "Folder Get Path", environment, inParams, outResult, {},
        [&worker](PluginVariables* pluginVars, QorVariableArray& params, QorVariable& result) {
            // The list index is the choice minus one. For example, choice 3 gives "Root" and
            // choice 10 gives "Plugin". Startup, Chewable and System Desktop cannot be chosen from
            // the step.
            static const wchar_t* const kWords[] = {L"Database",    L"FileMaker", L"Root",      L"System",
                                                    L"Desktop",     L"Preferences", L"Temporary", L"Applications",
                                                    L"Documents",   L"Plugin"};
            QorVariableArray::const_iterator choice;
            const std::int64_t number = params.variableAtIndex(0, choice) ? choice->variableAsInteger() : 0;
            // Numbers outside 1 to 10, including the 0 used when position 0 is missing, fall back
            // to "Database".
            const wchar_t* word = number >= 1 && number <= 10 ? kWords[number - 1] : kWords[0];
            params.addStringVariable(L"Type", word, true);
            return worker(pluginVars, params, result);
        });
}
