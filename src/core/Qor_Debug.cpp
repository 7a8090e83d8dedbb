// The debug log writer.
#include "core/Qor_Debug.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "core/Plugin_Config.h"
#include "core/Plugin_Glue.h"
#include "core/Plugin_HostVersion.h"
#include "core/Plugin_Locations.h"
#include "core/Plugin_PrefsFolder.h"
#include "core/Qor_Config.h"
#include "files/Qor_FileRef.h"
#include "files/Qor_FileStream.h"
#include "fmx/FMXExtensions.h"
#include "io/FileStream.h"
#include "io/IoException.h"
#include "text/StringFunctions.h"
#include "values/QorDateTime.h"
#include "win/WinHandles.h"
#include "win/WinMutex.h"
#include "win/WinThread.h"
#include "win/WinVersion.h"

namespace {

// Indentation is capped at kMaxIndent spaces, whatever the depth.
constexpr int kMaxIndent = 50;
// A writer waits at most this long for the debug lock; after that its line is dropped.
constexpr win::DWORD kDebugLockWaitMsec = 100;
constexpr win::DWORD kStillActive = 259;

std::atomic<DebugModeType> gDebugMode{DebugModeOff};
std::atomic<bool> gExtraDebugInfo{false};
std::atomic<bool> gUseSystemLog{false};

// The texts are written by the thread that switches the log and read by every writer.
std::mutex gNamesMutex;
std::wstring gAppName;
std::wstring gDebugLogFolderName;

std::atomic<win::HANDLE> gDebugLock{nullptr};
std::atomic<bool> gDebugLockCreated{false};
// Read and changed only inside a DebugLockHold, which takes gDebugLock only while locking is on.
std::vector<DebugVariables*> gDebugVarsCache;

std::string narrow(const std::wstring& text) { return ucstringToUTF8String(text); }

// Holds the debug lock while locking is on; `ok` false means the line is dropped.
class DebugLockHold {
public:
    DebugLockHold() {
        // With locking off, ok stays true and nothing is held.
        if (!qorMultiThreaded()) return;
        if (!gDebugLockCreated) {
            ok = false;
            return;
        }
        const win::DWORD outcome = win::WaitForSingleObject(gDebugLock, kDebugLockWaitMsec);
        if (outcome == win::WAIT_OBJECT_0) {
            held_ = true;
            return;
        }
        // An abandoned wait gives this thread the mutex, which is released at once. The lock is
        // then marked not created, so every later hold fails until createDebugLock runs.
        if (outcome == win::WAIT_ABANDONED) {
            win::ReleaseMutex(gDebugLock);
            gDebugLockCreated = false;
        }
        ok = false;
    }
    ~DebugLockHold() {
        // Only a wait that succeeded is released, and only once.
        if (held_) win::ReleaseMutex(gDebugLock);
    }
    DebugLockHold(const DebugLockHold&) = delete;
    DebugLockHold& operator=(const DebugLockHold&) = delete;

    bool ok = true;

private:
    bool held_ = false;
};

bool threadStillRuns(win::HANDLE thread) {
    win::DWORD exitCode = 0;
    // A null handle or a failed query counts as ended, so the caller frees that record.
    return thread != nullptr && win::GetExitCodeThread(thread, &exitCode) && exitCode == kStillActive;
}

void freeRecord(DebugVariables* record) {
    if (record->threadHandle != nullptr) win::CloseHandle(record->threadHandle);
    record->threadHandle = nullptr;
    // clear resets the record's per-thread state; threadID 0 marks it free for reuse.
    record->clear();
    record->threadID = 0;
}

// The log folder "<app> Debug Logs" inside `parent`, made when missing.
bool takeFolder(QorFileRef parent, const std::wstring& folderName, QorFileRef* outFolder) {
    // parent is a copy, so selecting the folder inside it leaves the caller's reference untouched;
    // outFolder is written only on success.
    if (!parent.dirExists(&folderName) && !parent.createDir(&folderName)) return false;
    if (!parent.selectDirName(&folderName)) return false;
    *outFolder = parent;
    return true;
}

bool preferencesCandidate(const std::wstring& folderName, QorFileRef* outFolder) {
    QorFileRef ref;
    if (!ref.setToSystemFolder(QorFileRefSystemFolderPreferences) || !enterPreferenceFolder(&ref, true, false))
        return false;
    return takeFolder(ref, folderName, outFolder);
}

// The folder chosen before while it exists, else the first candidate that exists or can be made.
bool findLogFolder(QorFileRef* outFolder) {
    std::wstring chosen;
    {
        std::lock_guard<std::mutex> guard(gNamesMutex);
        chosen = gDebugLogFolderName;
    }
    if (!chosen.empty()) {
        // A saved folder that no longer exists is forgotten, and the search below starts over.
        if (outFolder->parsePath(chosen) && outFolder->dirExists(nullptr)) return true;
        std::lock_guard<std::mutex> guard(gNamesMutex);
        gDebugLogFolderName.clear();
    }
    // Candidates in order: the desktop, the folder of the plug-in's location, the root "/", the
    // preferences folder, then the temporary folder. The first that exists or can be made wins.
    const std::wstring folderName = appName() + L" Debug Logs";
    bool found = false;
    QorFileRef ref;
    if (ref.setToSystemFolder(QorFileRefSystemFolderDesktop)) found = takeFolder(ref, folderName, outFolder);
    if (!found && pluginLocation(&ref)) {
        // The log folder goes beside the plug-in: the last item of its location is dropped.
        ref.removeLastItem();
        found = takeFolder(ref, folderName, outFolder);
    }
    if (!found && ref.set(L"/" + folderName)) {
        ref.removeLastItem();
        found = takeFolder(ref, folderName, outFolder);
    }
    if (!found) found = preferencesCandidate(folderName, outFolder);
    if (!found && ref.setToSystemFolder(QorFileRefSystemFolderTemporary)) found = takeFolder(ref, folderName, outFolder);
    if (!found) return false;
    std::lock_guard<std::mutex> guard(gNamesMutex);
    // The chosen path is remembered, so later writes skip the search while it still exists.
    gDebugLogFolderName = outFolder->pathAsString(QorFileRefPathStyleWindows);
    return true;
}

// 5 gives "05"; values of two or more digits are unchanged.
std::string twoDigits(unsigned value) {
    std::string text = std::to_string(value);
    if (text.size() < 2) text.insert(text.begin(), '0');
    return text;
}

std::string logFileNameFor(const QorDateTime& when, uint64_t threadID) {
    QorDateTimeComponents parts;
    when.decodeDateTime(parts);
    std::string year = std::to_string(parts.year);
    // The year is padded with zeros to four digits, so 42 gives "0042".
    year.insert(0, year.size() < 4 ? 4 - year.size() : 0, '0');
    // The name is year_month_day-hour_minute_second-threadID.txt, so thread 4242 gets a file
    // ending in "-4242.txt".
    return year + "_" + twoDigits(parts.month) + "_" + twoDigits(parts.day) + "-" + twoDigits(parts.hour) + "_" +
           twoDigits(parts.minute) + "_" + twoDigits(parts.second) + "-" + std::to_string(threadID) + ".txt";
}

std::string sessionColumn() {
    const FMX_ExternCallStruct* call = gFMX_ExternCallPtr;
    fmx::ExprEnv environment;
    // "Undefined" when there is no host call structure or no environment can be obtained.
    if (call == nullptr || call->cEnvironment == nullptr || call->cEnvironment(&environment) != 0) return "Undefined";
    fmx::ErrorRecord error;
    return std::to_string(FM_ExprEnv_SessionID(&environment, error));
}

// The thread's log file opened for writing: a plain file only, never waited on (a FIFO or a device
// at the path) and never reached through a link; made owner-only when `create`. Null when the line is
// to be dropped.
std::unique_ptr<io::FileStream> openLogFile(const std::wstring& path, bool create) {
    try {
        // CreateNew is asked for only when the file was not found; any I/O exception gives null,
        // so the caller drops the line.
        return std::make_unique<io::FileStream>(path, create ? io::FileMode::CreateNew : io::FileMode::Open,
                                                io::FileAccess::Write, io::FileShare::None,
                                                io::FileTarget::PlainFileOnly);
    } catch (const io::IOException&) {
        return nullptr;
    }
}

// Appends the line to the file the thread wrote last, while the folder is still the chosen one and
// both still exist: a look at each, then open, move to the end, one write of the line with its CR
// LF, close. False when the thread's file has to be found again.
bool appendToKnownFile(const DebugVariables* vars, const std::string& line) {
    // A thread's first line, or any line after the chosen folder changed, goes through the folder
    // search instead.
    if (vars->logFilePath.empty()) return false;
    {
        std::lock_guard<std::mutex> guard(gNamesMutex);
        if (vars->logFolderPath != gDebugLogFolderName) return false;
    }
    if (!io::FileStream::FolderExists(vars->logFolderPath) || !io::FileStream::Exists(vars->logFilePath)) return false;
    std::string bytes;
    bytes.reserve(line.size() + 2);
    bytes.append(line).append("\r\n");
    const std::unique_ptr<io::FileStream> stream = openLogFile(vars->logFilePath, false);
    // Returning true when the open fails drops the line rather than sending it down the slower
    // path; write errors are swallowed the same way.
    if (stream == nullptr) return true;
    try {
        stream->Seek(0, io::SeekOrigin::End);
        stream->Write(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
        stream->Close();
    } catch (const io::IOException&) {
    }
    return true;
}

// Appends the line to the thread's file in the folder, creating the file with its header line.
void writeToFile(DebugVariables* vars, const QorFileRef& folder, const QorDateTime& when, const std::string& line,
                 bool sessionColumnToo) {
    QorFileRef file(folder);
    // The thread's file is looked for once: a name whose file is gone is replaced by a new one.
    bool exists = !vars->logFileName.empty() && file.fileExists(&vars->logFileName);
    if (!exists) {
        // A new name depends on the time to the second and the thread id; if a file of that name
        // already exists, the line is appended to it.
        vars->logFileName = ucstringFromUTF8String(logFileNameFor(when, vars->threadID));
        exists = file.fileExists(&vars->logFileName);
    }
    file.addItem(vars->logFileName);
    // Both paths are stored so that this thread's next line can take appendToKnownFile's fast
    // path.
    vars->logFolderPath = folder.pathAsString(QorFileRefPathStyleWindows);
    vars->logFilePath = file.pathAsString(QorFileRefPathStyleWindows);
    QorFileStream stream(0);
    // The file is created only when it was not found; an open failure drops the line.
    if (!stream.attachToOpenStream(openLogFile(vars->logFilePath, !exists), file)) return;
    if (exists) {
        if (!stream.reposition(0, QorStreamDirectionFromEnd)) return;  // never over the file's beginning
    } else {
        // The header matches the line's columns: FMSessionID appears only when the host is
        // FileMaker 15 or later.
        stream.writeLine(std::string(sessionColumnToo ? "ThreadID\tFMSessionID\tTimestamp\tFile\tLineNumber\tMessage"
                                                      : "ThreadID\tTimestamp\tFile\tLineNumber\tMessage"),
                         StringLineEndingTypeCRLF);
    }
    stream.writeLine(line, StringLineEndingTypeCRLF);
    stream.detachFromFile();
}

void writeLine(const char* inFileNameString, uint32_t lineNumber, const std::string& debugString,
               int8_t increaseOrDecreaseIndent) {
    // The time is taken at entry, before any wait on the lock, so it shows when the line was asked
    // for.
    const QorDateTime now;
    if (gDebugMode == DebugModeOff) return;
    DebugVariables* vars = nullptr;
    if (!debugVariablesForThread(&vars) || vars == nullptr) return;
    // busy blocks re-entry: a line logged from inside this writer on the same thread is dropped
    // instead of recursing.
    if (vars->busy) return;
    vars->busy = true;
    try {
        const std::wstring fileColumn =
            QorFileRef::extractFileName(ucstringFromUTF8CStr(inFileNameString != nullptr ? inFileNameString : ""));
        // The depth changes before the message is built, so an entry line shows at the new depth
        // and an exit line at the depth it returns to; the depth stays within 0 to INT8_MAX.
        if (increaseOrDecreaseIndent > 0 && vars->indentDepth < INT8_MAX) ++vars->indentDepth;
        if (increaseOrDecreaseIndent < 0 && vars->indentDepth > 0) --vars->indentDepth;
        const std::string message = debugIndentMessage(debugCleanMessage(debugString), vars->indentDepth);

        const bool sessionColumnToo = envIsFM_15_0_Plus();
        std::string line = std::to_string(vars->threadID) + "\t";
        if (sessionColumnToo) line += sessionColumn() + "\t";
        // Tab-separated columns: thread id, session id when present, timestamp, the source file's
        // bare name, line number, message.
        line += now.dateTimeString(gExtraDebugInfo) + "\t" + narrow(fileColumn) + "\t" + std::to_string(lineNumber) +
                "\t" + message;

        QorFileRef folder;
        // The fast path is tried first; only when it declines is the folder searched and the file
        // found or made.
        if (!appendToKnownFile(vars, line) && findLogFolder(&folder)) writeToFile(vars, folder, now, line, sessionColumnToo);
    } catch (...) {
    }
    // Reached after any exception too, so the thread can log again.
    vars->busy = false;
}

}  // namespace

DebugModeType debugMode() { return gDebugMode.load(); }
bool extraDebugInfo() { return gExtraDebugInfo.load(); }
bool useSystemLog() { return gUseSystemLog.load(); }

std::wstring appName() {
    std::lock_guard<std::mutex> guard(gNamesMutex);
    return gAppName;
}

std::wstring debugLogFolderName() {
    std::lock_guard<std::mutex> guard(gNamesMutex);
    return gDebugLogFolderName;
}

std::wstring& mutableDebugLogFolderName() { return gDebugLogFolderName; }

// Tabs, newlines, CRs and NULs would break the one-line, tab-separated format; "a\tb\n" becomes
// "a`b ".
std::string debugCleanMessage(std::string message) {
    for (char& c : message) {
        if (c == '\t') c = '`';
        else if (c == '\n') c = ' ';
        else if (c == '\r') c = '~';
        else if (c == '\0') c = '.';
    }
    return message;
}

std::string debugIndentMessage(const std::string& cleaned, int depth) {
    static const std::string kMarker = "<<INDENT>>";
    const std::string indent(static_cast<size_t>(std::clamp(depth, 0, kMaxIndent)), ' ');
    // Without the marker the indent goes in front; with it, every marker is replaced. Depth 3 and
    // "f:<<INDENT>>==>>" give "f:   ==>>", and depth 80 uses 50 spaces.
    if (cleaned.find(kMarker) == std::string::npos) return indent + cleaned;
    return stringReplaceAll(cleaned, kMarker, indent);
}

std::string winOSVersion() {
    win::OSVERSIONINFOEXW info;
    if (win::GetVersionExW(&info) && info.dwPlatformId == win::VER_PLATFORM_WIN32_NT) {
        const char* name = nullptr;
        const win::DWORD major = info.dwMajorVersion, minor = info.dwMinorVersion;
        // Named only for NT platforms with major 3 or 4, 5.0 to 5.2, or 6.0 to 6.1; any other
        // version falls to the "Other" text.
        if (major == 3) name = "Windows NT 3.51";
        else if (major == 4) name = "Windows NT 4.0";
        else if (major == 5 && minor == 0) name = "Windows 2000";
        else if (major == 5 && minor == 1) name = "Windows XP";
        else if (major == 5 && minor == 2) name = "Windows 2003";
        else if (major == 6 && minor == 0) name = "Windows Vista";
        else if (major == 6 && minor == 1) name = "Windows 7";
        if (name != nullptr)
            return std::string(name) + " (Build " + std::to_string(info.dwBuildNumber) + ") " +
                   narrow(std::wstring(info.szCSDVersion));
    }
    return "Other (" + narrow(win::osVersionString()) + ")";
}

namespace {
// Lines written while the log was off by debugOutputWhenOn.
struct HeldLine {
    // Only the pointer is kept, so the file name must stay valid until the line is written;
    // __FILE__ strings do.
    const char* file;
    uint32_t line;
    std::wstring text;
};
// Reached through functions: the menus write while the library's static objects are being built.
std::mutex& heldLinesMutex() {
    // Function-local statics are built on first use, so lines held during static initialisation
    // find them ready.
    static std::mutex mutex;
    return mutex;
}
std::vector<HeldLine>& heldLines() {
    static std::vector<HeldLine> lines;
    return lines;
}
}  // namespace

void setDebugMode(DebugModeType newDebugMode, const std::wstring& newAppName, const std::wstring& appVersionString,
                  const std::wstring& coreVersionString) {
    {
        std::lock_guard<std::mutex> guard(gNamesMutex);
        // The app name is set even when the log turns off; the lock and folder names are built
        // from it.
        gAppName = newAppName;
    }
    gDebugMode = newDebugMode;
    // Turning the log off leaves held lines waiting for the next switch on.
    if (newDebugMode == DebugModeOff) return;
    const QorDateTime now;
    const std::string lines[] = {
        narrow(newAppName) + " v." + narrow(appVersionString),
        "Qor Core v." + narrow(coreVersionString),
        "File DateTime Stamp: " + now.dateTimeString(false),
        winOSVersion(),
        "FileMaker API Version: " + std::to_string(constFMAPIVersion()),
        "FileMaker Product: " + std::to_string(constFMProduct()),
        "FileMaker Version Str: " + narrow(constFMVersionStr()),
        "Architecture: 64-bit",
    };
    // The header lines go first, then the held lines in the order they were held.
    for (const std::string& line : lines) debugOutput(__FILE__, 0, line);
    std::vector<HeldLine> held;
    {
        std::lock_guard<std::mutex> guard(heldLinesMutex());
        // The held lines are swapped out under the mutex and written after it is released, so
        // other threads can keep holding lines meanwhile.
        held.swap(heldLines());
    }
    for (const HeldLine& line : held) debugOutput(line.file, line.line, line.text);
}

void debugOutputWhenOn(const char* inFileNameString, uint32_t lineNumber, const std::wstring& debugString) {
    if (debugMode() != DebugModeOff) {
        debugOutput(inFileNameString, lineNumber, debugString);
        return;
    }
    std::lock_guard<std::mutex> guard(heldLinesMutex());
    // While the log is off, lines are kept with the file pointer and text as given.
    heldLines().push_back(HeldLine{inFileNameString, lineNumber, debugString});
}

void setExtraDebugInfo(bool newValue) {
    gExtraDebugInfo = newValue;
    // Logged after the switch, so this line already uses the new setting.
    MV_DEBUG(newValue ? "Extra Debug Info enabled." : "Extra Debug Info disabled.");
}

void setUseSystemLog(bool newValue) {
    gUseSystemLog = newValue;
    MV_DEBUG(newValue ? "Now also logging to the System Log." : "No longer logging to the System Log.");
}

void createDebugLock() {
    if (gDebugLockCreated) return;
    // App name "My App" gives kQorLockNamePrefix, then "My-App", then ".debuglock".
    const ucstring name = qorLockName(stringReplaceAll(appName(), L' ', L'-'), L".debuglock");
    // Any handle left from an earlier creation is closed before the new mutex is made.
    if (const win::HANDLE old = gDebugLock.exchange(nullptr)) win::CloseHandle(old);
    gDebugLock = win::CreateMutexW(nullptr, win::FALSE, name.c_str());
    gDebugLockCreated = true;
}

void destroyDebugLock() {
    if (!gDebugLockCreated) return;
    if (const win::HANDLE handle = gDebugLock.exchange(nullptr)) win::CloseHandle(handle);
    gDebugLockCreated = false;
}

bool debugLockCreated() { return gDebugLockCreated.load(); }

void cleanupDebugVarsCache() {
    DebugLockHold hold;
    for (DebugVariables* record : gDebugVarsCache) {
        if (record == nullptr) continue;
        freeRecord(record);
        delete record;
    }
    gDebugVarsCache.clear();
}

bool debugVariablesForThread(DebugVariables** outDebugVars) {
    if (outDebugVars == nullptr) return false;
    DebugLockHold hold;
    if (!hold.ok) return false;
    // Records of ended threads are freed during the scan, up to the caller's own record. The first
    // free record is reused, else a new one is appended.
    const uint64_t self = win::GetCurrentThreadId();
    DebugVariables* candidate = nullptr;
    for (DebugVariables* record : gDebugVarsCache) {
        if (record == nullptr) continue;
        if (record->threadID == self) {
            *outDebugVars = record;
            return true;
        }
        if (record->threadID != 0 && !threadStillRuns(record->threadHandle)) freeRecord(record);
        if (record->threadID == 0 && candidate == nullptr) candidate = record;
    }
    if (candidate == nullptr) {
        candidate = new (std::nothrow) DebugVariables;
        if (candidate == nullptr) return false;
        // A failed append deletes the new record, so none is left unowned.
        try {
            gDebugVarsCache.push_back(candidate);
        } catch (...) {
            delete candidate;
            return false;
        }
    }
    // The record is cleared and given this thread's id and a duplicated real handle, which
    // threadStillRuns checks on later scans.
    candidate->clear();
    candidate->threadID = self;
    win::DuplicateHandle(win::GetCurrentProcess(), win::GetCurrentThread(), win::GetCurrentProcess(),
                         &candidate->threadHandle, 0, win::FALSE, win::DUPLICATE_SAME_ACCESS);
    *outDebugVars = candidate;
    return true;
}

void debugOutput(const char* inFileNameString, uint32_t lineNumber, const std::string& debugString,
                 int8_t increaseOrDecreaseIndent) {
    writeLine(inFileNameString, lineNumber, debugString, increaseOrDecreaseIndent);
}

void debugOutput(const char* inFileNameString, uint32_t lineNumber, const std::wstring& debugString,
                 int8_t increaseOrDecreaseIndent) {
    // The wide form checks the mode first, to skip the conversion while logging is off.
    if (gDebugMode == DebugModeOff) return;
    writeLine(inFileNameString, lineNumber, narrow(debugString), increaseOrDecreaseIndent);
}

FunctionDebug::FunctionDebug(const char* newFileName, uint32_t lineNumber, const char* newFunctionName)
    : fileName_(newFileName ? newFileName : ""), functionName_(newFunctionName ? newFunctionName : "") {
    // Entry line with +1 indent; the destructor writes the exit line with -1, so lines in between
    // are indented one step deeper.
    debugOutput(fileName_.c_str(), lineNumber, functionName_ + ":<<INDENT>>==>>", 1);
}

FunctionDebug::~FunctionDebug() { debugOutput(fileName_.c_str(), 0, functionName_ + ": <<INDENT>><<==", -1); }

void FunctionDebug::output(uint32_t lineNumber, const std::string& debugString) {
    std::string text = debugString;
    // NULs become dots before the prefix is added.
    std::replace(text.begin(), text.end(), '\0', '.');
    debugOutput(fileName_.c_str(), lineNumber, functionName_ + ": <<INDENT>>" + text);
}

void FunctionDebug::output(uint32_t lineNumber, const std::wstring& debugString) {
    if (gDebugMode == DebugModeOff) return;
    output(lineNumber, narrow(debugString));
}
