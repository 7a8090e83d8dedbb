// A tiny plug-in for the host stand-in's own tests. At start-up it registers a few functions (and,
// when the host library offers FM_ExprEnv_RegisterScriptStep by name, one script step); its functions
// echo, evaluate, queue scripts for the next idle message and re-register themselves from inside a
// callback. HostTest_Messages answers the log of the messages it received.
#include <dlfcn.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fmx/FMXExtensions.h"
#include "fmx/FMXInterface.h"

// These functions get C names and default visibility so the host and the tests can find them with
// dlsym.
#define TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

const fmx::QuadChar kPluginId("HTst");
// FMExternCallProc sets this pointer before dispatching each call, and start-up, idle and
// getString read their parameters through it.
FMX_ExternCallStruct* gCall = nullptr;
// Each received message appends one line here.
std::string gLog;

struct QueuedScript {
    std::u16string database, script, parameter;
};
// queueScript fills this queue and the next idle message drains it.
std::vector<QueuedScript> gQueue;

using RegisterStepFn = decltype(&FM_ExprEnv_RegisterScriptStep);
using UnregisterStepFn = decltype(&FM_ExprEnv_UnRegisterScriptStep);
using SessionIdFn = decltype(&FM_ExprEnv_SessionID);

// RTLD_NOLOAD finds the library only if it is already loaded, and the answer is null when either
// the library or the name is missing, so callers can fall back.
void* hostFunction(const char* name) {
    void* library = dlopen("libFMWrapper.so", RTLD_NOW | RTLD_NOLOAD);
    void* function = library ? dlsym(library, name) : nullptr;
    if (library) dlclose(library);
    return function;
}

fmx::Text text(const std::u16string& units) {
    fmx::Text t;
    t.AssignUnicodeWithLength(units.data(), static_cast<uint32_t>(units.size()));
    return t;
}

std::u16string unitsOf(const fmx::Text& t) {
    // The buffer is sized to the text's unit count before the units are copied in.
    std::u16string units(t.GetSize(), u'\0');
    t.GetUnicode(units.data(), 0, t.GetSize());
    return units;
}

void setText(fmx::Data& result, const std::u16string& units) { result.SetAsText(text(units), fmx::Locale()); }

fmx::errcode echo(int16_t, const fmx::ExprEnv&, const fmx::DataVect& parameters, fmx::Data& result) {
    result = parameters.At(0);
    return 0;
}

fmx::errcode concat(int16_t id, const fmx::ExprEnv&, const fmx::DataVect& parameters, fmx::Data& result) {
    // The result is "[", the id modulo 10 as a digit, "]", then each argument's text joined with
    // '|'; for example, id 2 with ("a"; 2) gives "[2]a|2".
    std::u16string joined(1, u'[');
    joined += char16_t(u'0' + id % 10);
    joined += u']';
    for (uint32_t i = 0; i < parameters.Size(); ++i) {
        if (i > 0) joined += u'|';
        joined += unitsOf(parameters.At(i).GetAsText());
    }
    setText(result, joined);
    return 0;
}

fmx::errcode evaluate(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& parameters, fmx::Data& result) {
    // The code of the calculation is returned, so an error inside it becomes this function's
    // error.
    return environment.Evaluate(parameters.At(0).GetAsText(), result);
}

fmx::errcode fail(int16_t, const fmx::ExprEnv&, const fmx::DataVect&, fmx::Data& result) {
    setText(result, u"failed on purpose");
    // The text is set, but the non-zero code is what the host reports.
    return 1552;
}

fmx::errcode sessionId(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect&, fmx::Data& result) {
    // The function is looked up again on every call, so withholding it between calls takes effect;
    // when it is not found the answer is -1.
    auto function = reinterpret_cast<SessionIdFn>(hostFunction("FM_ExprEnv_SessionID"));
    fmx::ErrorRecord err;
    fmx::FixPt number;
    number.AssignInt64(function ? static_cast<int64_t>(function(&environment, err)) : -1);
    result.SetAsNumber(number);
    return 0;
}

fmx::errcode queueScript(int16_t, const fmx::ExprEnv&, const fmx::DataVect& parameters, fmx::Data& result) {
    // Arguments 1 and 2 are the file and script names, and an optional third becomes the
    // parameter. An empty parameter means none is passed at idle.
    QueuedScript queued{unitsOf(parameters.At(0).GetAsText()), unitsOf(parameters.At(1).GetAsText()), u""};
    if (parameters.Size() > 2) queued.parameter = unitsOf(parameters.At(2).GetAsText());
    gQueue.push_back(queued);
    setText(result, u"queued");
    return 0;
}

fmx::errcode reregister(int16_t id, const fmx::ExprEnv&, const fmx::DataVect&, fmx::Data& result);

fmx::errcode registerFunction(int16_t id, const std::u16string& name, int16_t minArgs, int16_t maxArgs,
                              fmx::ExtPluginType callback) {
    // The prototype is the name followed by "(...)", and each function is shown in all dialogs.
    return fmx::ExprEnv::RegisterExternalFunction(kPluginId, id, text(name), text(name + u"(...)"), minArgs, maxArgs,
                                                  fmx::ExprEnv::kDisplayInAllDialogs, callback);
}

// Unregisters itself and registers again, and adds one more function, all from inside its callback.
fmx::errcode reregister(int16_t id, const fmx::ExprEnv&, const fmx::DataVect&, fmx::Data& result) {
    // The callback first unregisters the id that is running and registers it again only if that
    // succeeded. Id 8 is unregistered without a check so that a later call can add HostTest_Added
    // again without a duplicate answer.
    fmx::errcode code = fmx::ExprEnv::UnRegisterExternalFunction(kPluginId, id);
    if (code == 0) code = registerFunction(id, u"HostTest_Reregister", 0, 0, reregister);
    fmx::ExprEnv::UnRegisterExternalFunction(kPluginId, 8);
    if (code == 0) code = registerFunction(8, u"HostTest_Added", 1, 1, echo);
    setText(result, code == 0 ? u"re-registered" : u"failed");
    return code;
}

fmx::errcode step(int16_t, const fmx::ExprEnv&, const fmx::DataVect& parameters, fmx::Data& result) {
    // The result reports the parameter count modulo 10 as one digit.
    setText(result, u"step with " + std::u16string(1, char16_t(u'0' + parameters.Size() % 10)) + u" parameters");
    return 0;
}

int64_t startup() {
    // A version outside 50 to 255 answers -1 and a kind above 2 answers -2, both before anything
    // is logged or registered. Registration stops at the first failure, and the step is registered
    // only when the host offers RegisterScriptStep by name. Success always answers 57, whatever
    // version was sent.
    if (gCall->extnVersion < 50 || gCall->extnVersion > 255) return -1;
    if (gCall->parm1 > 2) return -2;
    gLog += "init " + std::to_string(gCall->extnVersion) + " " + std::to_string(gCall->parm1) + "\n";
    fmx::errcode code = registerFunction(1, u"HostTest_Echo", 1, 1, echo);
    if (code == 0) code = registerFunction(2, u"HostTest_Concat", 0, -1, concat);
    if (code == 0) code = registerFunction(3, u"HostTest_Reregister", 0, 0, reregister);
    if (code == 0) code = registerFunction(4, u"HostTest_Evaluate", 1, 1, evaluate);
    if (code == 0) code = registerFunction(5, u"HostTest_Fail", 0, 0, fail);
    if (code == 0) code = registerFunction(6, u"HostTest_QueueScript", 2, 3, queueScript);
    if (code == 0) code = registerFunction(7, u"HostTest_SessionID", 0, 0, sessionId);
    if (auto registerStep = reinterpret_cast<RegisterStepFn>(hostFunction("FM_ExprEnv_RegisterScriptStep"));
        code == 0 && registerStep) {
        fmx::ErrorRecord err;
        code = registerStep(kPluginId, 100, text(u"HostTest Step"), text(u"<PluginStep/>"), text(u"A test step"),
                            0xFF007E, step, err);
    }
    return code == 0 ? 57 : -2;
}

void shutdown() {
    gLog += "shutdown\n";
    // Ids 1 to 8 cover HostTest_Added as well, and step 100 is removed only if the host offers the
    // unregister function.
    for (int16_t id = 1; id <= 8; ++id) fmx::ExprEnv::UnRegisterExternalFunction(kPluginId, id);
    if (auto unregisterStep = reinterpret_cast<UnregisterStepFn>(hostFunction("FM_ExprEnv_UnRegisterScriptStep"))) {
        fmx::ErrorRecord err;
        unregisterStep(kPluginId, 100, err);
    }
}

void idle() {
    gLog += "idle " + std::to_string(gCall->parm1) + " " + std::to_string(gCall->parm2) + "\n";
    for (const QueuedScript& queued : gQueue) {
        fmx::Data parameter;
        setText(parameter, queued.parameter);
        const fmx::Text database = text(queued.database), script = text(queued.script);
        // Each queued script is started with control value 3, and a null parameter pointer is
        // passed when its parameter is empty.
        gCall->cStartScript(&database, &script, 3, queued.parameter.empty() ? nullptr : &parameter);
    }
    // The queue is emptied so each script starts only once.
    gQueue.clear();
}

void getString() {
    const std::u16string name = u"Host Test";
    // Only the name string with room above zero is answered. parm3 is the room in units and result
    // is the buffer: min(9, room) units are copied, and a NUL is written only when space remains,
    // so a room of 3 gives "Hos" unterminated.
    if (gCall->parm1 != kFMXT_NameStr || gCall->parm3 == 0) return;
    const size_t length = std::min<size_t>(name.size(), gCall->parm3);
    auto* buffer = reinterpret_cast<char16_t*>(gCall->result);
    name.copy(buffer, length);
    if (length < gCall->parm3) buffer[length] = u'\0';
}

}  // namespace

TEST_EXPORT void FMExternCallProc(FMX_ExternCallStruct* call) {
    // The call is stored before dispatch. Only Init sets result as an answer, while GetString uses
    // it as the buffer address.
    gCall = call;
    switch (call->whichCall) {
        case kFMXT_Init: call->result = startup(); break;
        case kFMXT_Idle: idle(); break;
        case kFMXT_Shutdown: shutdown(); break;
        case kFMXT_DoAppPreferences: gLog += "preferences\n"; break;
        case kFMXT_GetString: getString(); break;
        case kFMXT_SessionShutdown: gLog += "session shutdown " + std::to_string(call->parm2) + "\n"; break;
        case kFMXT_FileShutdown:
            gLog += "file shutdown " + std::to_string(call->parm2) + " " + std::to_string(call->parm3) + "\n";
            break;
        default: break;
    }
}

// The pointer stays valid until the log next changes.
TEST_EXPORT const char* HostTest_Messages() { return gLog.c_str(); }
TEST_EXPORT void HostTest_ClearMessages() { gLog.clear(); }
