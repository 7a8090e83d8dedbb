// The host driver: loads a plug-in (dlopen, then its entry FMExternCallProc) or takes an entry point
// directly, and sends it the host's messages through one FMX_ExternCallStruct whose start-script and
// current-environment calls reach the host model.
//
// A loaded plug-in is never unloaded: a plug-in may leave a thread running past shutdown, and its
// code must stay mapped until the process ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "HostApi.h"
#include "fmx/FMXInterface.h"

namespace host {

// The call structure's two host calls, as the driver installs them.
MVHOST_API fmx::errcode hostStartScript(const fmx::Text* fileName, const fmx::Text* scriptName, uint8_t control,
                                        const fmx::Data* parameter);
MVHOST_API fmx::errcode hostCurrentEnvironment(fmx::ExprEnv* environment);

class MVHOST_API HostDriver {
public:
    HostDriver();

    // Loads the plug-in at `path`; on failure answers false with the reason in `error`.
    bool load(const std::string& path, std::string& error);
    void attach(FMX_ExternCallProcPtr entry);
    bool loaded() const { return entry_ != nullptr; }

    // Start-up: answers what the plug-in put into the result (57, -1, -2, ...).
    int64_t startup(int16_t apiVersion, uint8_t appKind, const std::u16string& versionText);
    void idle(uint8_t level, uint64_t session);
    void shutdown();
    void preferences();
    // Get string: the buffer holds `bufferSize` units (and one more, kept zero); the answer is what
    // the plug-in wrote, up to the first zero unit, or nothing when it wrote nothing.
    std::optional<std::u16string> getString(uint8_t stringId, int16_t apiVersion, uint32_t bufferSize,
                                            uint64_t languageId = 1033);
    void sessionShutdown(uint64_t session);
    void fileShutdown(uint64_t session, uint64_t fileId);

    // The structure as the last message left it.
    const FMX_ExternCallStruct& callStruct() const { return call_; }

private:
    void send(uint8_t message, uint8_t parm1, uint64_t parm2, uint64_t parm3, int64_t result);

    FMX_ExternCallProcPtr entry_ = nullptr;
    FMX_ExternCallStruct call_{};
    int16_t apiVersion_ = 57;
};

}  // namespace host
