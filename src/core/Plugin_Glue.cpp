/*
 * Receives every host message through FMExternCallProc, records its call structure in a global,
 * and routes it by message kind to a glue function. The glue function unpacks the raw fields and
 * hands typed values to the plug-in's own handlers. For idle, session-shutdown and file-shutdown
 * messages, the glue function runs first and the plug-in handler second. Start-up checks the
 * host's API version and product before the plug-in initialises. String requests are converted to
 * UTF-16 and cut to fit the host's buffer.
 */
#include "core/Plugin_Glue.h"

#include <string>

#include "core/Plugin_FMXText.h"
#include "core/Plugin_Main.h"
#include "core/Qor_Debug.h"
#include "text/StrCat.h"

FMX_ExternCallStruct* gFMX_ExternCallPtr = nullptr;

namespace {

const char* const kHelpURL = "https://help.mirvel.example/reference/?product=Mir_Vel&id=";

void dispatch(FMX_ExternCallStruct* call) {
    switch (call->whichCall) {
        case kFMXT_Init:
            // parm2 carries a pointer to the host's NUL-terminated version text.
            call->result = glueInit(call->extnVersion, call->parm1, reinterpret_cast<const char16_t*>(call->parm2));
            break;
        case kFMXT_Idle:
            glueIdle(call->parm1, call->parm2);
            pluginFMIdle(call->parm1, call->parm2);
            break;
        case kFMXT_Shutdown: glueShutdown(); break;
        case kFMXT_DoAppPreferences: glueAppPrefs(); break;
        case kFMXT_GetString:
            // The host's buffer arrives in the result field, and its size in units arrives in
            // parm3.
            glueGetString(call->extnVersion, call->parm1, call->parm2, static_cast<uint32_t>(call->parm3),
                          reinterpret_cast<char16_t*>(call->result));
            break;
        case kFMXT_SessionShutdown:
            glueSessionShutdown(call->parm2);
            pluginFMSessionShutdown(call->parm2);
            break;
        case kFMXT_FileShutdown:
            glueFileShutdown(call->parm2, call->parm3);
            pluginFMFileShutdown(call->parm2, call->parm3);
            break;
        default: break;
    }
}

// Cuts an answer to the host's buffer size in UTF-16 units, never between the halves of a pair.
std::u16string cutToUnits(const std::u16string& units, uint32_t maxUnits) {
    // Example: with maxUnits 3 over a, b, 0xD83D, 0xDE00, the cut would end on a high half, so
    // keep drops to 2 and the answer is a, b.
    if (units.size() <= maxUnits) return units;
    size_t keep = maxUnits;
    if (keep > 0 && units[keep - 1] >= 0xD800 && units[keep - 1] <= 0xDBFF) --keep;
    return units.substr(0, keep);
}

}  // namespace

extern "C" void FMExternCallProc(FMX_ExternCallStruct* externCallStruct) {
    if (externCallStruct == nullptr) return;
    // The pointer is stored before dispatch so that code running during this message, such as the
    // idle handler, can reach its environment callback.
    gFMX_ExternCallPtr = externCallStruct;
    try {
        dispatch(externCallStruct);
    } catch (...) {
        if (externCallStruct->whichCall == kFMXT_Init) externCallStruct->result = -2;
    }
}

int64_t glueInit(int16_t fmAPIVersion, uint8_t fmProduct, const char16_t* fmVersionStr) {
    MV_DEBUG_SCOPE(scope, "glueInit");
    int64_t answer = 0;
    // The unsigned wrap accepts only API versions 50 to 255: 49 becomes 65535 and 256 becomes 206,
    // and both are over 205.
    if (static_cast<uint16_t>(fmAPIVersion - 50) > 205) {
        if (scope) scope->output(__LINE__, std::string("Cannot load: Wrong API version."));
        answer = -1;
    } else if (fmProduct > 2) {
        if (scope)
            scope->output(__LINE__, std::string("Cannot load: Wrong FM Application. (Client-side plug-in "
                                                "attempting to be loaded on server.)"));
        answer = -2;
    } else {
        if (scope) scope->output(__LINE__, std::string("Plugin Init"));
        // Start-up succeeds only when the plug-in's own initialisation answers 0; the host then
        // receives kPluginAPIVersion.
        answer = pluginInit(fmAPIVersion, fmProduct, ucstringFromUTF16CStr(fmVersionStr)) == 0 ? kPluginAPIVersion : -2;
    }
    if (scope) scope->output(__LINE__, std::to_string(answer));
    return answer;
}

void glueIdle(uint8_t, uint64_t) {}

void glueShutdown() {
    MV_DEBUG("Plugin Shutdown");
    pluginShutdown();
    // The debug lock is destroyed last, after every step above it that may still use it.
    cleanupDebugVarsCache();
    destroyDebugLock();
}

void glueAppPrefs() { pluginAppPrefs(ucstring()); }

ucstring pluginStringForID(int16_t fmAPIVersion, uint8_t stringID) {
    switch (stringID) {
        case kFMXT_NameStr:
            MV_DEBUG("Name String");
            return L"Mir Vel";
        case kFMXT_AppConfigStr:
            MV_DEBUG("App Config String");
            return L"Mir Vel 2.0.0 (Qor Core Version 5.5.2.6) - A Dynamic Pop-up Menu Plug-in for FileMaker Pro.";
        case kFMXT_OptionsStr: {
            MV_DEBUG("Options String");
            // The id's four characters come first, so index 9 is the sixth character of the flag
            // run; from API version 56 on, it is set to 'Y'.
            ucstring options = ucstring(StrCatSeed() + ucstringFromUTF8CStr(kPluginID) + L"1YnYYnn");
            if (fmAPIVersion >= 56) options[4 + 5] = L'Y';
            return options;
        }
        case kFMXT_HelpURLStr:
            MV_DEBUG("Help URL Str");
            return ucstringFromUTF8CStr(kHelpURL);
        default:
            MV_DEBUG(ucstring(StrCatSeed() + L"Unknown ID: " + std::to_wstring(stringID)));
            return ucstring();
    }
}

void glueGetString(int16_t fmAPIVersion, uint8_t stringID, uint64_t, uint32_t resultMaxSize, char16_t* result) {
    const std::u16string answer = cutToUnits(ucstringToUTF16(pluginStringForID(fmAPIVersion, stringID)), resultMaxSize);
    // An empty answer or a null buffer leaves the host's buffer untouched.
    if (answer.empty() || result == nullptr) return;
    fmx::Text text;
    text.AssignUnicodeWithLength(answer.data(), static_cast<uint32_t>(answer.size()));
    text.GetUnicode(result, 0, text.GetSize());
    // The terminator is written only when the cut answer leaves room for it within resultMaxSize.
    if (answer.size() < resultMaxSize) result[answer.size()] = 0;
}

void glueSessionShutdown(uint64_t) {}

void glueFileShutdown(uint64_t, uint64_t) {}
