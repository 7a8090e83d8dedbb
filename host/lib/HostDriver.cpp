/*
 * Keeps one FMX_ExternCallStruct that is reused for every message. send writes the version,
 * message and parameters into it, then calls the plug-in entry when one is set; without an entry
 * it only updates the struct. The struct's two host calls forward plug-in requests to the
 * HostModel singleton. An entry comes either from load, through dlopen and dlsym, or directly from
 * attach.
 */
#include "HostDriver.h"

#include <dlfcn.h>

#include <vector>

#include "HostModel.h"
#include "HostObjects.h"

namespace host {

fmx::errcode hostStartScript(const fmx::Text* fileName, const fmx::Text* scriptName, uint8_t control,
                             const fmx::Data* parameter) {
    // A null name is passed on as an empty text.
    const std::u16string database = fileName ? units(*fileName) : u"";
    const std::u16string script = scriptName ? units(*scriptName) : u"";
    return HostModel::instance().startScript(database, script, control, parameter);
}

fmx::errcode hostCurrentEnvironment(fmx::ExprEnv* environment) {
    const fmx::errcode answer = HostModel::instance().environmentAnswer();
    // A nonzero answer set in the model wins before anything else is checked; after that, a null
    // environment answers 960.
    if (answer != 0) return answer;
    if (environment == nullptr) return 960;
    fillEnvironment(*environment);
    return 0;
}

HostDriver::HostDriver() {
    call_.cStartScript = &hostStartScript;
    call_.cEnvironment = &hostCurrentEnvironment;
}

bool HostDriver::load(const std::string& path, std::string& error) {
    // RTLD_NOW resolves every symbol at load time, so unresolved imports fail here instead of in a
    // later call.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* reason = dlerror();
        error = reason ? reason : "cannot load " + path;
        return false;
    }
    void* entry = dlsym(module, "FMExternCallProc");
    if (entry == nullptr) {
        error = path + " has no entry point FMExternCallProc";
        return false;
    }
    entry_ = reinterpret_cast<FMX_ExternCallProcPtr>(entry);
    return true;
}

void HostDriver::attach(FMX_ExternCallProcPtr entry) { entry_ = entry; }

void HostDriver::send(uint8_t message, uint8_t parm1, uint64_t parm2, uint64_t parm3, int64_t result) {
    call_.extnVersion = apiVersion_;
    call_.whichCall = message;
    call_.parm1 = parm1;
    call_.parm2 = parm2;
    call_.parm3 = parm3;
    call_.result = result;
    // Without an entry the message is dropped silently.
    if (entry_) entry_(&call_);
}

int64_t HostDriver::startup(int16_t apiVersion, uint8_t appKind, const std::u16string& versionText) {
    apiVersion_ = apiVersion;
    // The copy keeps a zero-terminated buffer alive while the plug-in reads the pointer.
    std::u16string text = versionText;  // kept alive, zero-terminated, for the length of the call
    send(kFMXT_Init, appKind, reinterpret_cast<uint64_t>(text.c_str()), 0, 0);
    // Answers whatever the plug-in wrote into the struct's result.
    return call_.result;
}

void HostDriver::idle(uint8_t level, uint64_t session) { send(kFMXT_Idle, level, session, 0, 0); }
void HostDriver::shutdown() { send(kFMXT_Shutdown, 0, 0, 0, 0); }
void HostDriver::preferences() { send(kFMXT_DoAppPreferences, 0, 0, 0, 0); }

std::optional<std::u16string> HostDriver::getString(uint8_t stringId, int16_t apiVersion, uint32_t bufferSize,
                                                     uint64_t languageId) {
    std::vector<char16_t> buffer(static_cast<size_t>(bufferSize) + 1, u'\0');
    const int16_t hostVersion = apiVersion_;
    // The version is swapped for this one message and restored afterwards.
    apiVersion_ = apiVersion;
    send(kFMXT_GetString, stringId, languageId, bufferSize, reinterpret_cast<int64_t>(buffer.data()));
    apiVersion_ = hostVersion;
    // Reads up to the first zero unit; the extra buffer unit guarantees one exists even if the
    // plug-in fills all bufferSize units.
    std::u16string written(buffer.data());
    if (written.empty()) return std::nullopt;
    return written;
}

void HostDriver::sessionShutdown(uint64_t session) { send(kFMXT_SessionShutdown, 0, session, 0, 0); }
void HostDriver::fileShutdown(uint64_t session, uint64_t fileId) { send(kFMXT_FileShutdown, 0, session, fileId, 0); }

}  // namespace host
