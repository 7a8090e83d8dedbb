// The host bridge's location operations.
//
// The module calls of the desktop stand-in answer the module's Linux path; such a path is named by
// the drive that holds it (the stand-in's drive model) before it is parsed, so that C: at '/' and
// any other drive mapping name the file as the plug-in's other paths do.
#include "core/Plugin_Locations.h"

#include "core/Plugin_Evaluate.h"
#include "core/Plugin_Glue.h"
#include "core/Qor_Debug.h"
#include "files/Qor_FileRef.h"
#include "io/NativePaths.h"
#include "io/IoText.h"
#include "win/WinModules.h"

namespace {

constexpr const wchar_t* kPluginModuleName = L"Mir_Vel_WIN.fmx64";

// The module's file as a path the reference parses; empty when it cannot be had.
ucstring moduleFilePath(win::HMODULE module) {
    wchar_t buffer[win::MAX_PATH + 1] = {0};
    const win::DWORD length = win::GetModuleFileNameW(module, buffer, win::MAX_PATH);
    if (length == 0 || length >= win::MAX_PATH) return ucstring();
    ucstring path(buffer, length);
    if (path.front() == L'/') {
        std::wstring windowsPath;
        if (io::windowsPathOf(io::utf8FromWide(path), &windowsPath)) path = windowsPath;
    }
    return path;
}

bool finishLocation(QorFileRef* outResult, const ucstring& path, const char* label) {
    if (path.empty() || !outResult->parsePath(path) || !outResult->isValid(nullptr, nullptr, true)) {
        outResult->clear();
        return false;
    }
    if (debugMode() != DebugModeOff)
        debugOutput(__FILE__, __LINE__, ucstringFromUTF8CStr(label) + outResult->pathAsString(QorFileRefPathStyleInternal));
    return true;
}

}  // namespace

bool fmAppLocation(QorFileRef* outResult) {
    if (outResult == nullptr) return false;
    outResult->clear();
    return finishLocation(outResult, moduleFilePath(nullptr), "fmAppLocation: ");
}

bool pluginLocation(QorFileRef* outResult) {
    if (outResult == nullptr) return false;
    outResult->clear();
    const win::HMODULE module = win::GetModuleHandleW(kPluginModuleName);
    if (module == nullptr) return false;
    return finishLocation(outResult, moduleFilePath(module), "pluginLocation: ");
}

bool frontDatabaseLocation(QorFileRef* outResult) {
    if (outResult == nullptr) return false;
    outResult->clear();
    const FMX_ExternCallStruct* call = gFMX_ExternCallPtr;
    if (call == nullptr || call->cEnvironment == nullptr) return false;
    fmx::ExprEnv environment;
    if (call->cEnvironment(&environment) != 0) return false;
    ucstring path;
    if (!envEvaluate(environment, L"Get(FilePath)", &path).empty()) return false;
    return finishLocation(outResult, path, "frontDatabaseLocation: ");
}
