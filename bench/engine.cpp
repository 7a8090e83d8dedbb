// Plug-in function calls through the host stand-in's calculation engine, with the plug-in loaded
// and started as fmhost starts it (its worker thread running), against host built-in calls with the
// same arguments evaluated by the same engine.
//
// The user's home is a sandbox of its own, in one of the three states a user is in; each benchmark
// sets its state before it runs:
// - a preference file last changed an hour ago: every call looks whether the file changed, as the
//   plug-in does once a minute has passed since the file changed (through the change notification on
//   its folder);
// - no preference file (a new user, or one who never saved a setting): every call looks for the file
//   and for an older version's file to take over (through the change notification on the product
//   folder and the folders below it);
// - no preference folder, because none can be made (the local application-data folder lies under a
//   file): every call looks for the folder (through the change notification on the deepest folder
//   on its way).
// The user-level pairs call MirVel_Version ( "x" ) against List ( "x" ), in each state.
//
// The floor: every plug-in call asks the kernel once whether a folder changed (a non-blocking read
// of an empty inotify descriptor); that one system call is timed on its own too.
//
// MirVel_Version takes no parameters; the 3- and 20-parameter calls go to the same callback under a
// second registration that takes any number, so that the engine hands over every argument as it
// would to a plug-in function of that many parameters.
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchPairs.h"
#include "CalcEvaluator.h"
#include "HostDriver.h"
#include "HostModel.h"
#include "HostUtf.h"
#include "support/UserSandbox.h"

namespace {

enum PrefsState { WithFile = 0, WithoutFile = 1, WithoutFolder = 2 };

std::filesystem::path dataHome() { return mirvel_test::sandboxHome() / ".local" / "share"; }
std::filesystem::path prefsFile() { return dataHome() / "Qor" / "Mir Vel" / "2.0" / "Mir Vel Prefs"; }

// The preference file, an hour old.
void writePreferences() {
    unsetenv("XDG_DATA_HOME");
    const std::filesystem::path file = prefsFile();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBFMenuFont=\"Sans\"\r\n";
    const time_t hourAgo = std::time(nullptr) - 3600;
    const struct timespec times[2] = {{hourAgo, 0}, {hourAgo, 0}};
    if (utimensat(AT_FDCWD, file.c_str(), times, 0) != 0) {
        std::fprintf(stderr, "cannot date the preference file\n");
        std::exit(3);
    }
}

// The local application-data folder under a file: no folder can be made on its way.
void blockPreferenceFolder() {
    const std::filesystem::path blocker = mirvel_test::sandboxHome() / "blocker";
    std::ofstream(blocker) << "a file";
    setenv("XDG_DATA_HOME", (blocker / "share").c_str(), 1);
    std::filesystem::remove_all(dataHome() / "Qor");
}

void enterState(PrefsState state) {
    if (state == WithFile) {
        writePreferences();
    } else if (state == WithoutFile) {
        writePreferences();
        std::filesystem::remove(prefsFile());
    } else {
        blockPreferenceFolder();
    }
}

host::HostDriver& startedPlugin() {
    static host::HostDriver* driver = [] {
        writePreferences();
        auto* made = new host::HostDriver;
        host::HostModel& model = host::HostModel::instance();
        model.reset();
        std::string error;
        if (!made->load(MIRVEL_PLUGIN_PATH, error)) {
            std::fprintf(stderr, "cannot load the plug-in: %s\n", error.c_str());
            std::exit(3);
        }
        if (made->startup(57, 0, host::unitsFromUtf8(model.versionText())) != 57) {
            std::fprintf(stderr, "the plug-in did not start\n");
            std::exit(3);
        }
        auto version = model.findFunction("MirVel_Version");
        if (!version) {
            std::fprintf(stderr, "MirVel_Version is not registered\n");
            std::exit(3);
        }
        version->pluginId = "BNCH";
        version->name = "MirVel_VersionOfArguments";
        version->maxArgs = -1;
        model.registerEntry(*version);
        return made;
    }();
    return *driver;
}

// "a" ; 2 ; "c" ; 4 ... : text and numbers alternating.
std::u16string argumentsText(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += " ; ";
        text += i % 2 == 0 ? "\"parameter text " + std::to_string(i) + "\"" : std::to_string(i * 1.5);
    }
    return host::unitsFromUtf8(text);
}

bool inState(PrefsState state) {
    const bool file = std::filesystem::exists(prefsFile());
    const bool folder = std::filesystem::exists(prefsFile().parent_path());
    if (state == WithFile) return file;
    if (state == WithoutFile) return folder && !file;
    return !folder;
}

void evaluateLoop(benchmark::State& state, const std::u16string& calculation, PrefsState prefs = WithFile) {
    startedPlugin();
    enterState(prefs);
    for (int i = 0; i < 3; ++i) {  // the looks that set up the change notification
        fmx::Data result;
        host::calc::CalcError error;
        host::calc::evaluate(calculation, result, error);
    }
    for (auto _ : state) {
        fmx::Data result;
        host::calc::CalcError error;
        if (host::calc::evaluate(calculation, result, error) != 0) {
            state.SkipWithError("the calculation failed");
            break;
        }
        benchmark::DoNotOptimize(result.GetAsText().GetSize());
    }
    if (!inState(prefs)) state.SkipWithError("the calls left the state they were measured in");
}

void BM_PluginCall(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    evaluateLoop(state, count == 0 ? u"MirVel_Version" : u"MirVel_VersionOfArguments ( " + argumentsText(count) + u" )");
}

void BM_BuiltinCall(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // List needs one argument at least: with none, True stands for the built-in call.
    evaluateLoop(state, count == 0 ? u"True" : u"List ( " + argumentsText(count) + u" )");
}

// The user's call, in each state.
void BM_UserVersionCall(benchmark::State& state) {
    evaluateLoop(state, u"MirVel_Version ( \"x\" )", static_cast<PrefsState>(state.range(0)));
}

void BM_UserListCall(benchmark::State& state) { evaluateLoop(state, u"List ( \"x\" )", static_cast<PrefsState>(state.range(0))); }

// The same read as the call's look at its change notification, with nothing to read.
void BM_EmptyNotificationRead(benchmark::State& state) {
    const int descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor < 0) {
        state.SkipWithError("inotify_init1 failed");
        return;
    }
    char buffer[4096];
    for (auto _ : state) benchmark::DoNotOptimize(read(descriptor, buffer, sizeof buffer));
    close(descriptor);
}

}  // namespace

BENCHMARK(BM_EmptyNotificationRead);
BENCHMARK(BM_PluginCall)->Arg(0)->Arg(3)->Arg(20);
BENCHMARK(BM_BuiltinCall)->Arg(0)->Arg(3)->Arg(20);
BENCHMARK(BM_UserVersionCall)->Arg(WithFile)->Arg(WithoutFile)->Arg(WithoutFolder);
BENCHMARK(BM_UserListCall)->Arg(WithFile)->Arg(WithoutFile)->Arg(WithoutFolder);

int main(int argc, char** argv) {
    const int result = benchpairs::run(argc, argv,
                                       {
                                           {"plug-in call, 0 parameters", "BM_PluginCall/0", "BM_BuiltinCall/0", 2.0},
                                           {"plug-in call, 3 parameters", "BM_PluginCall/3", "BM_BuiltinCall/3", 2.0},
                                           {"plug-in call, 20 parameters", "BM_PluginCall/20", "BM_BuiltinCall/20", 2.0},
                                           {"MirVel_Version ( \"x\" ) / List, preference file",
                                            "BM_UserVersionCall/0", "BM_UserListCall/0", 2.0},
                                           {"MirVel_Version ( \"x\" ) / List, no preference file",
                                            "BM_UserVersionCall/1", "BM_UserListCall/1", 2.0},
                                           {"MirVel_Version ( \"x\" ) / List, no preference folder",
                                            "BM_UserVersionCall/2", "BM_UserListCall/2", 2.0},
                                           {"one system call (each call's look), 0 parameters",
                                            "BM_EmptyNotificationRead", "BM_BuiltinCall/0", 0},
                                       });
    startedPlugin().shutdown();
    return result;
}
