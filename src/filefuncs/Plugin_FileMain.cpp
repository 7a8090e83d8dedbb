/*
 * Builds the module's registration tables from one list of combined rows and registers or
 * unregisters them with the host. Each combined row in fileRows holds a function together with its
 * script step. fileFunctionRows and fileScriptStepRows split that list into two cached tables: the
 * first keeps list order, and the second is sorted by step id. The register calls read the masks
 * set by fileChooseFunctions and fileChooseScriptSteps, so the masks must be set first. Bit k
 * picks index k of the matching table, which for steps means the position after sorting.
 * Unregistering walks both tables whole.
 */
#include "filefuncs/Plugin_FileMain.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/Plugin_Main.h"
#include "core/Plugin_StepDefinition.h"
#include "core/Qor_Debug.h"
#include "filefuncs/Plugin_FileFunctions.h"

namespace {

// Written only by fileChooseFunctions. A bit position is an index into fileFunctionRows, not a
// function id, so bit 0 is MirVel_File_Copy because it is listed first.
uint32_t _fileFuncMask = 0;
// Bit positions index fileScriptStepRows after its sort by step id, so the same bit can name
// different items in the two masks. Bit 1 picks Folder_Create (2020) among the functions but File
// Delete (7020) among the steps.
uint32_t _fileSSMask = 0;

// Stored in every function row. fileRegisterFunctions may OR kFileFunctionsVisible into a copy,
// giving 0xFF01.
constexpr uint32_t kFileFunctionFlags = 0x0001;
constexpr uint32_t kFileFunctionsVisible = 0xFF00;
// Appears as the second count of exactly the rows whose prototype shows optional parameters in
// braces. Rows with fixed parameters use equal counts such as 2, 2.
constexpr int16_t kNoLimit = kPluginNoParameterLimit;

// Adjacent literal concatenation appends the shared search words, so KEYWORDS("File Copy") becomes
// "File Copy MirVel Mir Vel|". It therefore takes only a string literal, and it is undefined again
// right after fileRows.
#define KEYWORDS(words) words " MirVel Mir Vel|"

// One file or folder function with its script step; the step's description is the function's
// keywords and description.
struct FileRow {
    // Registered as it stands, except that fileRegisterFunctions may add the visibility bits to a
    // copy of its flags. Its name starts "MirVel_", which baseName expects.
    PluginFunctionRow function;
    // The key of the step table's sort. Every id in the list is distinct, so the sorted order, and
    // with it each step's mask bit, is fully determined.
    int16_t stepID;
    // Begins "MirVel " with a space. baseName uses that seventh character to tell a step name from
    // a function name.
    const char* stepName;
    // Built once by pluginStepDefinition from the descriptors listed in the row, in the order they
    // appear there.
    std::string stepDefinition;
    // Paired with the function callback of the same base name that Plugin_FileFunctions.h
    // declares.
    fmx::ExtPluginType stepCallback;
};

// In the function table's order; the step table lists the steps by id.
const std::vector<FileRow>& fileRows() {
    // A function-local static initialised by an immediately invoked lambda. The list is therefore
    // built once, on the first call, with the language's thread-safe static initialisation, and
    // the two derived tables copy from this one instance.
    static const std::vector<FileRow> rows = [] {
        // Shorthand for a calculation parameter of type "text". Passing false as the second
        // argument overrides the inline flag that otherwise defaults to true.
        const auto text = [](const char* label, bool showInline = true) { return stepCalc(label, "text", showInline); };
        // Each list pairs the value stored for a choice with its label. The listing order need not
        // follow the values; in charSets, for example, 7 and 4 come after 13.
        const std::vector<std::pair<int, std::string>> dialogTypes = {{1, "Get File (Open)"},
                                                                      {2, "Put File (Save As)"}};
        const std::vector<std::pair<int, std::string>> existsActions = {
            {1, "Abort"}, {2, "Overwrite"}, {3, "Backup"}, {4, "Append"}, {5, "Unique"}};
        const std::vector<std::pair<int, std::string>> charSets = {{1, "UCS-2"},
                                                                   {2, "UTF-8"},
                                                                   {3, "ISO-8859-1 (US-ASCII, Latin1)"},
                                                                   {5, "ISO-8859-2"},
                                                                   {8, "ISO-8859-3"},
                                                                   {9, "ISO-8859-4"},
                                                                   {10, "ISO-8859-5"},
                                                                   {11, "ISO-8859-6"},
                                                                   {12, "ISO-8859-9"},
                                                                   {13, "ISO-8859-15"},
                                                                   {7, "ISO-2022-JP (ShiftJIS)"},
                                                                   {4, "MacRoman"},
                                                                   {6, "MacCentEurope"},
                                                                   {14, "Windows-1250 (WinEasternEurope)"},
                                                                   {15, "Windows-1251 (WinCyrillic)"},
                                                                   {16, "Windows-1252 (WinASCII)"},
                                                                   {17, "Windows-1253 (WinGreek)"},
                                                                   {18, "Windows-1254 (WinTurkish)"},
                                                                   {19, "Windows-1255 (WinHebrew)"},
                                                                   {20, "Windows-1256 (WinArabic)"},
                                                                   {21, "Windows-1257 (WinBaltic)"},
                                                                   {22, "Big5 (ChineseTrad)"},
                                                                   {23, "GB2312 (ChineseSimp)"},
                                                                   {24, "KOI8-R (Cyrillic)"},
                                                                   {25, "KS-C-5601-1987 (Korean)"}};
        // 100 is the value of the System entry, and the Line Ending Type step parameter in the
        // File Write row names "100" as its default.
        const std::vector<std::pair<int, std::string>> lineEndings = {
            {100, "System"}, {1, "Mac (CR)"}, {3, "Windows (CRLF)"}, {2, "Unix (LF)"}, {0, "None"}};
        // The ten labels are the same Type words that the MirVel_Folder_GetPath help text accepts.
        const std::vector<std::pair<int, std::string>> pathTypes = {
            {1, "Database"},    {2, "FileMaker"}, {3, "Root"},         {4, "System"},    {5, "Desktop"},
            {6, "Preferences"}, {7, "Temporary"}, {8, "Applications"}, {9, "Documents"}, {10, "Plugin"}};
        // Each element is the function row in inner braces, followed by the step id, step name,
        // step definition and step callback. A new file function needs both halves and a step id
        // unused by the others. Inserting it shifts the function mask bit of every row listed
        // after it, and the step mask bit of every step with a higher id.
        return std::vector<FileRow>{
            {{2010, "MirVel_File_Copy", "MirVel_File_Copy ( Source ; Destination )", KEYWORDS("File Copy"),
              "Copies a file to a new location and/or a new name.",
              "    Source = The path and file name of the file you want to copy.\r\n"
              "    Destination = The path to the folder where you want the copy. [You can optionally specify a file "
              "name to rename the file.]",
              2, 2, kFileFunctionFlags, File_CopyFunctionCallback},
             7010,
             "MirVel File Copy",
             pluginStepDefinition({text("Source"), text("Destination")}),
             File_CopyScriptStepCallback},
            {{2020, "MirVel_Folder_Create", "MirVel_Folder_Create ( Folder )", KEYWORDS("Folder Create"),
              "Creates a folder.", "    Folder = The path and folder name of the folder you want to create.", 1, 1,
              kFileFunctionFlags, Folder_CreateFunctionCallback},
             7130,
             "MirVel Folder Create",
             pluginStepDefinition({text("Folder")}),
             Folder_CreateScriptStepCallback},
            {{2030, "MirVel_File_Delete", "MirVel_File_Delete ( File )", KEYWORDS("File Delete"), "Deletes a file.",
              "    File = The path and file name of the file you want to delete.", 1, 1, kFileFunctionFlags,
              File_DeleteFunctionCallback},
             7020,
             "MirVel File Delete",
             pluginStepDefinition({text("File")}),
             File_DeleteScriptStepCallback},
            {{2035, "MirVel_Folder_Delete", "MirVel_Folder_Delete ( Folder {; DeleteContents } )",
              KEYWORDS("Folder Delete"), "Deletes a folder.",
              "    Folder = The path of the folder you want to delete.\r\n"
              "    DeleteContents = If True, the contents of the folder will be deleted first. [Default is False, "
              "which will cause the function to fail if the folder is not empty.]",
              0, kNoLimit, kFileFunctionFlags, Folder_DeleteFunctionCallback},
             7140,
             "MirVel Folder Delete",
             pluginStepDefinition({text("Folder"), stepBool("Delete Contents", true)}),
             Folder_DeleteScriptStepCallback},
            {{2040, "MirVel_File_Exists", "MirVel_File_Exists ( File )", KEYWORDS("File Exists"),
              "Checks for the existence of a file.", "    File = The path and file name of the file you want to find.",
              1, 1, kFileFunctionFlags, File_ExistsFunctionCallback},
             7030,
             "MirVel File Exists",
             pluginStepDefinition({stepTarget("number"), text("File")}),
             File_ExistsScriptStepCallback},
            {{2050, "MirVel_File_Export", "MirVel_File_Export ( Container ; Path {; SaveAs } )",
              KEYWORDS("File Export Container"), "Exports a container to the drive.",
              "    Container = The container that contains the file you are exporting.\r\n"
              "    Path = The path to the folder where you want the exported file.\r\n"
              "    SaveAs = The file name you want the exported file to have.",
              1, kNoLimit, kFileFunctionFlags, File_ExportFunctionCallback},
             7040,
             "MirVel File Export",
             pluginStepDefinition(
                 {stepCalc("Container", "container", true), text("Folder"), text("File Name (Optional)")}),
             File_ExportScriptStepCallback},
            {{2055, "MirVel_Folder_Exists", "MirVel_Folder_Exists ( Folder )", KEYWORDS("Folder Exists"),
              "Checks for the existence of a folder.", "    Folder = The path of the folder you want to find.", 1, 1,
              kFileFunctionFlags, Folder_ExistsFunctionCallback},
             7150,
             "MirVel Folder Exists",
             pluginStepDefinition({stepTarget("number"), text("Folder")}),
             Folder_ExistsScriptStepCallback},
            {{2065, "MirVel_Folder_GetPath", "MirVel_Folder_GetPath ( Type )",
              KEYWORDS("Folder Get Path Database FileMaker Root System Desktop Preferences Temporary Applications "
                       "Documents"),
              "Returns the path to a specified location on the drive.",
              "    Type = Which path type you need. Specify \"Database\", \"FileMaker\", \"Root\", \"System\", "
              "\"Desktop\", \"Preferences\", \"Temporary\", \"Applications\", \"Documents\", or \"Plugin\".",
              1, 1, kFileFunctionFlags, Folder_GetPathFunctionCallback},
             7160,
             "MirVel Folder Get Path",
             pluginStepDefinition({stepTarget("text"), stepList("Type", "0", true, pathTypes)}),
             Folder_GetPathScriptStepCallback},
            {{2080, "MirVel_File_Import", "MirVel_File_Import ( File {; ByReference } )",
              KEYWORDS("File Import container"), "Imports a file from the drive into a container.",
              "    File = The path and file name of the file you want to import.\r\n"
              "    ByReference = If True, this function will import the file by reference. [Default is False.]",
              1, kNoLimit, kFileFunctionFlags, File_ImportFunctionCallback},
             7050,
             "MirVel File Import",
             pluginStepDefinition({stepTarget("container"), text("File"), stepBool("By Reference", true)}),
             File_ImportScriptStepCallback},
            {{2085, "MirVel_Folder_List",
              "MirVel_Folder_List ( Path {; Wildcard {; FieldSeparator {; RowSeparator }}} )", KEYWORDS("Folder List"),
              "Returns a list of files and folders at the specified path.",
              "    Path = The path to the folder to list.\r\n"
              "    Wildcard = Defines a file name pattern to determine which files to list. [eg. \"*.txt\" would list "
              "all files with a \"txt\" file extension; default is to list all files.]\r\n"
              "    FieldSeparator = Defines the separator to use between the fields of information about a single "
              "file. [Default is \"||\".]\r\n"
              "    RowSeparator = Defines the separator to use between multiple files. [Default is a return.]",
              0, kNoLimit, kFileFunctionFlags, Folder_ListFunctionCallback},
             7170,
             "MirVel Folder List",
             pluginStepDefinition({stepTarget("text"), text("Path"), text("Wildcard (Optional)", false),
                                   text("Field Separator (Optional)", false), text("Row Separator (Optional)", false)}),
             Folder_ListScriptStepCallback},
            {{2090, "MirVel_File_Move", "MirVel_File_Move ( Source ; Destination )", KEYWORDS("File Move"),
              "Moves a file to a new location and/or a new name.",
              "    Source = The path and file name of the file you want to move.\r\n"
              "    Destination = The path to the folder where you want the file. [You can optionally specify a file "
              "name to rename the file.]",
              2, 2, kFileFunctionFlags, File_MoveFunctionCallback},
             7060,
             "MirVel File Move",
             pluginStepDefinition({text("Source"), text("Destination")}),
             File_MoveScriptStepCallback},
            {{2095, "MirVel_File_Read", "MirVel_File_Read ( File {; Start {; Amount {; ReadLines }}} )",
              KEYWORDS("File Read Lines"), "Reads in the characters or lines of a file.",
              "    File = The path and file name of the file you want to read.\r\n"
              "    Start = The starting character position or line. If negative, the position will be relative to the "
              "end of the file. [Default is 0.]\r\n"
              "    Amount = The number of characters or lines to read. [Default is all or the remaining part of the "
              "file.]\r\n"
              "    ReadLines = If True, the Start and Amount parameters refer to the number of lines instead of "
              "characters. [Default is False.]",
              0, kNoLimit, kFileFunctionFlags, File_ReadFunctionCallback},
             7070,
             "MirVel File Read",
             pluginStepDefinition({stepTarget("text"), text("File"), stepCalc("Start (Optional)", "number"),
                                   stepCalc("Amount (Optional)", "number"), stepBool("Read Lines")}),
             File_ReadScriptStepCallback},
            {{2100, "MirVel_File_Rename", "MirVel_File_Rename ( File ; NewName )", KEYWORDS("File Rename"),
              "Renames a file.",
              "    File = The path and file name of the file you want to rename.\r\n"
              "    NewName = The new name for the file.",
              2, 2, kFileFunctionFlags, File_RenameFunctionCallback},
             7080,
             "MirVel File Rename",
             pluginStepDefinition({text("File"), text("New Name")}),
             File_RenameScriptStepCallback},
            {{2112, "MirVel_Folder_Rename", "MirVel_Folder_Rename ( Folder ; NewName )", KEYWORDS("Folder Rename"),
              "Renames a folder.",
              "    Folder = The path of the folder you want to rename.\r\n"
              "    NewName = The new name for the folder.",
              2, 2, kFileFunctionFlags, Folder_RenameFunctionCallback},
             7180,
             "MirVel Folder Rename",
             pluginStepDefinition({text("Folder"), text("New Name")}),
             Folder_RenameScriptStepCallback},
            {{2115, "MirVel_File_SelectWithDialog",
              "MirVel_File_SelectWithDialog {( StartPath {; Prompt {; DialogType {; FileTypes }}} )}",
              KEYWORDS("File Select Dialog"),
              "Presents the user with a standard open file dialog and returns the path to the chosen file.",
              "    StartPath = The path to the folder to display when the dialog first opens. For \"PutFile\" dialogs, "
              "you can also include a suggested file name.\r\n"
              "    Prompt = An optional prompt or message to display on the dialog.\r\n"
              "    DialogType = Specify \"GetFile\" to show an open file style dialog or \"PutFile\" to show a save as "
              "style dialog. [Default is \"GetFile\".]\r\n"
              "    FileTypes = Specify a list of allowable file extensions for \"GetFile\" dialogs or a list of "
              "optional file extensions for \"PutFile\" dialogs. [Default is no file types.]",
              0, kNoLimit, kFileFunctionFlags, File_SelectWithDialogFunctionCallback},
             7090,
             "MirVel File Select With Dialog",
             pluginStepDefinition({stepTarget("text"), text("Start Folder (Optional)", false),
                                   text("Prompt (Optional)", false), stepList("Dialog Type", "0", false, dialogTypes),
                                   text("File Types (Optional)", false)}),
             File_SelectWithDialogScriptStepCallback},
            {{2116, "MirVel_Folder_SelectWithDialog", "MirVel_Folder_SelectWithDialog {( StartPath {; Prompt } )}",
              KEYWORDS("Folder Select Dialog"),
              "Presents the user with a standard select folder dialog and returns the path to the chosen folder.",
              "    StartPath = The path to the folder to display when the dialog first opens.\r\n"
              "    Prompt = An optional prompt or message to display on the dialog.",
              0, kNoLimit, kFileFunctionFlags, Folder_SelectWithDialogFunctionCallback},
             7190,
             "MirVel Folder Select With Dialog",
             pluginStepDefinition(
                 {stepTarget("text"), text("Start Folder (Optional)", false), text("Prompt (Optional)", false)}),
             Folder_SelectWithDialogScriptStepCallback},
            {{2110, "MirVel_File_Size", "MirVel_File_Size ( File )", KEYWORDS("File Size"),
              "Returns the size of a file.", "    File = The path and file name of the file you need the size of.", 1,
              1, kFileFunctionFlags, File_SizeFunctionCallback},
             7100,
             "MirVel File Size",
             pluginStepDefinition({stepTarget("number"), text("File")}),
             File_SizeScriptStepCallback},
            {{2120, "MirVel_File_Timestamp", "MirVel_File_Timestamp ( File {; CreationTimestamp } )",
              KEYWORDS("File Timestamp Date Creation Modification"),
              "Returns the modification, or optionally the creation, timestamp of a file.",
              "    File = The path and file name of the file you need the timestamp of.\r\n"
              "    CreationTimestamp = If True, this returns the creation timestamp instead of the modification "
              "timestamp. [Default is False.]",
              0, kNoLimit, kFileFunctionFlags, File_TimestampFunctionCallback},
             7110,
             "MirVel File Timestamp",
             pluginStepDefinition({stepTarget("timestamp"), text("File"), stepBool("Creation Timestamp")}),
             File_TimestampScriptStepCallback},
            {{2130, "MirVel_File_Write",
              "MirVel_File_Write ( Data ; File {; FileExistsAction {; CharacterSet {; LineEndingType {; "
              "IncludeUnicodeBOM }}}} )",
              KEYWORDS("File Write"), "Writes data out to a file.",
              "    Data = The data to write.\r\n"
              "    File = The path and file name of the file to write.\r\n"
              "    FileExistsAction = Defines what happens if the file already exists:\r\n"
              "        Specify \"Abort\" to abort the function. [This is the default.]\r\n"
              "        Specify \"Overwrite\" to overwrite the file.\r\n"
              "        Specify \"Backup\" to rename the existing file before creating a new file.\r\n"
              "        Specify \"Append\" to append the new data to the end of the existing file.\r\n"
              "        Specify \"Unique\" to create a new file with a unique file name to write the data to.\r\n"
              "    CharacterSet = The character set for the file data. [Default is UTF-8.]\r\n"
              "    LineEndingType = The type of line endings to use:\r\n"
              "        Specify \"System\" to use the correct line endings for the system. [This is the default.]\r\n"
              "        Specify \"Mac\" for Macintosh stlye CR line endings.\r\n"
              "        Specify \"Win\" for Windows style CRLF line endings.\r\n"
              "        Specify \"Unix\" for Unix style LF line endings.\r\n"
              "        Specify \"None\" to not modify the line endings.\r\n"
              "    IncludeUnicodeBOM = If True, and the character set is a unicode set, and the file is being created, "
              "this will include a unicode byte order mark. [Default is False.]",
              1, kNoLimit, kFileFunctionFlags, File_WriteFunctionCallback},
             7120,
             "MirVel File Write",
             pluginStepDefinition(
                 {text("Data", false), text("File"), stepList("File Exists Action", "0", false, existsActions),
                  stepList("Charater Set", "0", false, charSets),
                  stepList("Line Ending Type", "100", false, lineEndings), stepBool("Include Unicode BOM")}),
             File_WriteScriptStepCallback},
        };
    }();
    // Returned by reference; the vector lives until program exit, so the spans and copies taken
    // from it never dangle.
    return rows;
}

#undef KEYWORDS

// A 32-bit mask has no bit for index 32 or above, so such indices are refused before the shift,
// whose behaviour would otherwise be undefined. With the 19 rows listed, every index fits. Mask
// 0b101 selects indices 0 and 2.
bool selected(uint32_t mask, size_t row) { return row < 32 && (mask & (uint32_t{1} << row)) != 0; }

// "File_Copy" for "MirVel_File_Copy", "File_SelectWithDialog" for "MirVel File Select With Dialog".
std::string baseName(const std::string& name) {
    // Drops the first seven characters. The name must therefore be at least that long, and every
    // name in both tables starts with "MirVel_" or "MirVel ".
    std::string base = name.substr(std::string("MirVel_").size());
    // The character after "MirVel" is '_' in function names and ' ' in step names.
    const bool step = name[std::string("MirVel").size()] == ' ';
    if (!step) return base;
    // For "File Select With Dialog" the first space is at 4. Erasing all spaces gives
    // "FileSelectWithDialog", and inserting '_' at 4 restores "File_SelectWithDialog", the same
    // text baseName gives for the function. The position stays valid because nothing before the
    // first space is removed.
    const size_t space = base.find(' ');
    std::erase(base, ' ');
    if (space != std::string::npos) base.insert(space, 1, '_');
    return base;
}

}  // namespace

// Copies the function half of each combined row, keeping list order, into its own static vector.
// The span returned therefore points at storage that lasts for the program.
std::span<const PluginFunctionRow> fileFunctionRows() {
    static const std::vector<PluginFunctionRow> rows = [] {
        std::vector<PluginFunctionRow> functions;
        for (const FileRow& row : fileRows()) functions.push_back(row.function);
        return functions;
    }();
    return rows;
}

std::span<const PluginScriptStepRow> fileScriptStepRows() {
    static const std::vector<PluginScriptStepRow> rows = [] {
        std::vector<PluginScriptStepRow> steps;
        for (const FileRow& row : fileRows())
            steps.push_back({row.stepID, row.stepName, row.stepDefinition, pluginFunctionDescription(row.function),
                             row.stepCallback});
        // Sorts ascending on the id member through a projection. Step mask bits are applied later
        // to these sorted positions, not to list order.
        std::ranges::sort(steps, {}, &PluginScriptStepRow::id);
        return steps;
    }();
    return rows;
}

// Takes effect at the next fileRegisterFunctions. Nothing here touches functions that are already
// registered.
void fileChooseFunctions(uint32_t mask) { _fileFuncMask = mask; }

// Read only by fileRegisterScriptSteps, against the sorted step table.
void fileChooseScriptSteps(uint32_t mask) { _fileSSMask = mask; }

int16_t fileRegisterFunctions(bool addHelp, bool fileFuncsVisible) {
    const auto rows = fileFunctionRows();
    for (size_t index = 0; index < rows.size(); ++index) {
        if (!selected(_fileFuncMask, index)) continue;
        // A copy, so the visibility bits never reach the cached table. A later registration with
        // fileFuncsVisible false starts again from the plain flags.
        PluginFunctionRow row = rows[index];
        // Logs, for example, "Adding File_Copy Function".
        MV_DEBUG("Adding " + baseName(row.name) + " Function");
        if (fileFuncsVisible) row.flags |= kFileFunctionsVisible;
        const fmx::errcode result = pluginRegisterFunctionRow(row, addHelp);
        // The first refusal ends the loop and is returned. Rows registered before it stay
        // registered, since nothing here removes them.
        if (result != 0) return result;
    }
    return 0;
}

int16_t fileRegisterScriptSteps() {
    const auto rows = fileScriptStepRows();
    for (size_t index = 0; index < rows.size(); ++index) {
        if (!selected(_fileSSMask, index)) continue;
        // For step "MirVel File Copy" this logs "Adding File_Copy Script Step".
        MV_DEBUG("Adding " + baseName(rows[index].name) + " Script Step");
        const fmx::errcode result = pluginRegisterScriptStepRow(rows[index]);
        // Returns at the first refusal like the function loop; earlier steps remain registered.
        if (result != 0) return result;
    }
    return 0;
}

void fileUnregisterFunctions() {
    // The plugin's four-character id, built once and used for every call in the loop.
    const fmx::QuadChar pluginID(kPluginID);
    // Ignores both the mask and each call's result, so ids that were never registered are still
    // asked to be removed.
    for (const PluginFunctionRow& row : fileFunctionRows()) fmx::ExprEnv::UnRegisterExternalFunction(pluginID, row.id);
}

void fileUnregisterScriptSteps() {
    // Walks the whole sorted step table regardless of _fileSSMask, one call per row.
    for (const PluginScriptStepRow& row : fileScriptStepRows()) pluginUnregisterScriptStepRow(row);
}
