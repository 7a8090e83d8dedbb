// The debug log's interface. The log is off when the module loads; until the log writer lands
// the mode can be switched and read, but no line is written and no file is made.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

enum DebugModeType : int32_t { DebugModeOff = 0, DebugModeOn = 1 };

DebugModeType debugMode();
bool extraDebugInfo();
bool useSystemLog();
std::wstring appName();
std::wstring debugLogFolderName();
std::wstring& mutableDebugLogFolderName();

void setDebugMode(DebugModeType newDebugMode, const std::wstring& newAppName, const std::wstring& appVersionString,
                  const std::wstring& coreVersionString);
void setExtraDebugInfo(bool newValue);
void setUseSystemLog(bool newValue);

void createDebugLock();
void destroyDebugLock();
bool debugLockCreated();
void cleanupDebugVarsCache();

void debugOutput(const char* inFileNameString, uint32_t lineNumber, const std::string& debugString,
                 int8_t increaseOrDecreaseIndent = 0);
void debugOutput(const char* inFileNameString, uint32_t lineNumber, const std::wstring& debugString,
                 int8_t increaseOrDecreaseIndent = 0);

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
