// The debug log's cost on a traced call, and the cost of a preference SET that saves the file.
//
// BM_TracedCall/0 runs MirVel_Version through the envelope with the log off, /1 the same call with
// the log on (each line opens, appends to and closes the thread's file): the ratio /1 : /0 is the
// log's cost. BM_ConfigureSet saves a 1,000-entry preference file through Configure SET;
// BM_PlainWrite writes the same lines with a std::ofstream: the ratio is the target (within 2x).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "../tests/support/UserSandbox.h"
#include "HostDriver.h"
#include "HostModel.h"
#include "core/Plugin_Builtins.h"
#include "core/Plugin_Config.h"
#include "core/Plugin_FMXText.h"
#include "core/Plugin_Prefs.h"
#include "core/Qor_Debug.h"
#include "files/Qor_FileRef.h"

namespace {

fmx::Data textData(const std::wstring& value) {
    fmx::Text text;
    ucstringToFMXText(value, text);
    fmx::Data data;
    data.SetAsText(text, fmx::Locale(fmx::Locale::kType_System));
    return data;
}

PluginPrefs* storePrefs() {
    QorVariable* prefsVar = nullptr;
    if (!getMutablePluginConfigVar(L"PluginPrefs", &prefsVar).empty()) return nullptr;
    return pluginPrefsFromConfigVar(*prefsVar);
}

void BM_TracedCall(benchmark::State& state) {
    (void)mirvel_test::sandboxHome();
    host::HostModel::instance().reset();
    pluginConfigInit(57, 0, L"Pro 16.0.1");
    fmx::ExprEnv environment;
    host::hostCurrentEnvironment(&environment);
    fmx::DataVect parameters;
    parameters.PushBack(textData(L"Auto Update"));
    if (state.range(0) != 0) setDebugMode(DebugModeOn, L"Mir Vel", L"2.0.0", L"5.5.2.6");
    for (auto _ : state) {
        fmx::Data result;
        benchmark::DoNotOptimize(VersionFunctionCallback(100, environment, parameters, result));
    }
    setDebugMode(DebugModeOff, L"", L"", L"");
    cleanupDebugVarsCache();
    pluginConfigShutdown();
}

constexpr int kEntries = 1000;

std::wstring entryValue(int i) { return L"value number " + std::to_wstring(i) + L" of a typical length"; }

void BM_ConfigureSet(benchmark::State& state) {
    (void)mirvel_test::sandboxHome();
    host::HostModel::instance().reset();
    pluginConfigInit(57, 0, L"Pro 16.0.1");
    PluginPrefs* prefs = storePrefs();
    for (int i = 0; i < kEntries; ++i) prefs->setStringPref(L"Key" + std::to_wstring(i), entryValue(i));
    fmx::ExprEnv environment;
    host::hostCurrentEnvironment(&environment);
    int round = 0;
    for (auto _ : state) {
        QorVariableArray params;
        params.addStringVariable(L"Option", L"Set", true);
        params.addStringVariable(L"PrefName", L"Key7", true);
        params.addStringVariable(L"PrefValue", entryValue(++round), true);
        QorVariable result;
        benchmark::DoNotOptimize(ConfigureCallback(environment, params, result));
    }
    pluginConfigShutdown();
}

void BM_PlainWrite(benchmark::State& state) {
    const std::filesystem::path file = mirvel_test::sandboxHome() / "plain Prefs";
    std::vector<std::string> lines;
    for (int i = 0; i < kEntries; ++i) {
        const std::wstring value = entryValue(i);
        lines.push_back("Key" + std::to_string(i) + "=\"" + std::string(value.begin(), value.end()) + "\"");
    }
    for (auto _ : state) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "\xEF\xBB\xBF";
        for (const std::string& line : lines) out << line << "\r\n";
    }
}

}  // namespace

BENCHMARK(BM_TracedCall)->Arg(0)->Arg(1);
BENCHMARK(BM_ConfigureSet);
BENCHMARK(BM_PlainWrite);

BENCHMARK_MAIN();
