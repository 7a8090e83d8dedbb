// The debug log: each thread writes its own tab-separated text file in a folder named after the
// application ("Mir Vel Debug Logs"), chosen once: the desktop, beside the plug-in's file, at the
// root of the current volume, in the preferences folder or in the temporary folder. The log is off
// when the module loads; switching it on writes a header block.
//
// Lines are dropped silently, never reported: with the log off, without the debug lock (while
// locking is on), when the lock is not had within 100 ms, while the thread is already writing a line
// (from code the writing itself calls), or when no folder or file can be had. The file is opened and
// closed for every line. Log files are readable by the user only. A line goes only into a plain file:
// a FIFO, a device or a link at the file's path drops it, and the call never waits on what is there.
//
// Lock order: a thread holding a configuration lock may write lines; the debug lock guards only the
// list of per-thread records and is never held while a file is written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "win/WinTypes.h"

enum DebugModeType : int32_t { DebugModeOff = 0, DebugModeOn = 1 };

DebugModeType debugMode();
bool extraDebugInfo();
bool useSystemLog();
std::wstring appName();
std::wstring debugLogFolderName();
std::wstring& mutableDebugLogFolderName();

// Every caller passes DebugModeOn with "Mir Vel", "2.0.0" and "5.5.2.6", or DebugModeOff with three
// empty texts. On writes the header block (eight lines) into the calling thread's file.
void setDebugMode(DebugModeType newDebugMode, const std::wstring& newAppName, const std::wstring& appVersionString,
                  const std::wstring& coreVersionString);
void setExtraDebugInfo(bool newValue);
// Stored, reported and kept in the preference file; no system log receives any line.
void setUseSystemLog(bool newValue);

// The named mutex "org.mirvel." + application name (blanks as '-') + ".debuglock"; a second create
// does nothing.
void createDebugLock();
void destroyDebugLock();
bool debugLockCreated();
// Empties the list of per-thread records, releasing them and their thread handles. Called at
// shutdown after the worker thread has been joined.
void cleanupDebugVarsCache();

void debugOutput(const char* inFileNameString, uint32_t lineNumber, const std::string& debugString,
                 int8_t increaseOrDecreaseIndent = 0);
void debugOutput(const char* inFileNameString, uint32_t lineNumber, const std::wstring& debugString,
                 int8_t increaseOrDecreaseIndent = 0);
// Writes the line at once when the log is on; otherwise keeps it and writes it after the header the
// next time the log is switched on, for what happens before any preference has been read.
void debugOutputWhenOn(const char* inFileNameString, uint32_t lineNumber, const std::wstring& debugString);

// One record per thread that has written.
struct DebugVariables {
    uint64_t threadID = 0;  // 0: a free record
    win::HANDLE threadHandle = nullptr;
    bool busy = false;
    std::wstring logFileName;
    int8_t indentDepth = 0;
    // Where the thread's lines went last, resolved once: the log folder as chosen and the file in it
    // (Windows paths); empty until a line was written.
    std::wstring logFolderPath;
    std::wstring logFilePath;

    void clear() {
        busy = false;
        logFileName.clear();
        indentDepth = 0;
        logFolderPath.clear();
        logFilePath.clear();
    }
};

// The calling thread's record, found, reused or made; false when the line is to be dropped.
bool debugVariablesForThread(DebugVariables** outDebugVars);

// The operating system's line of the header block.
std::string winOSVersion();

// The message as a log line shows it: TAB as '`', LF as a blank, CR as '~', NUL as '.'.
std::string debugCleanMessage(std::string message);
// The message at that depth: blanks (at most 50) in place of every "<<INDENT>>" marker, or in front
// when there is none.
std::string debugIndentMessage(const std::string& cleaned, int depth);

// Writes a line on entering and on leaving a traced function.
class FunctionDebug {
public:
    FunctionDebug(const char* newFileName, uint32_t lineNumber, const char* newFunctionName);
    virtual ~FunctionDebug();
    FunctionDebug(const FunctionDebug&) = delete;
    FunctionDebug& operator=(const FunctionDebug&) = delete;

    const std::string& fileName() const { return fileName_; }
    std::string& mutableFileName() { return fileName_; }
    const std::string& functionName() const { return functionName_; }
    std::string& mutableFunctionName() { return functionName_; }

    void output(uint32_t lineNumber, const std::string& debugString);
    void output(uint32_t lineNumber, const std::wstring& debugString);

private:
    std::string fileName_;
    std::string functionName_;
};

// Call-site helpers: build no message and no scope while the log is off.
#define MV_DEBUG(message)                                                 \
    do {                                                                  \
        if (debugMode() != DebugModeOff) debugOutput(__FILE__, __LINE__, (message)); \
    } while (0)

#define MV_DEBUG_SCOPE(var, name)                                                             \
    std::unique_ptr<FunctionDebug> var(debugMode() != DebugModeOff                            \
                                           ? new FunctionDebug(__FILE__, __LINE__, (name))    \
                                           : nullptr)
