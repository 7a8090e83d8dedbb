// The debug log's cost on a traced call and on one line, and the cost of a preference SET that
// saves the file.
//
// BM_TracedCall/1 runs MirVel_Version through the envelope with the log on (each line opens,
// appends to and closes the thread's file), /0 the same call with the log off: the ratio is the
// log's cost. BM_ConfigureSet saves a 1,000-entry preference file through Configure SET;
// BM_PlainWrite writes the same bytes (UTF-8 mark, quoted values, CR LF between lines, none after
// the last) with a std::ofstream into the same folder: the ratio is the target (within 2x).
// BM_PlainReplace writes the same bytes the way every save of the plug-in replaces a file (a new
// file beside the old, synced, renamed over it, the folder synced): the floor of what a SET can cost.
// BM_LoggedLine writes one line through the debug log (the thread's file already made);
// BM_BareLine makes the system calls a line needs and nothing else (look at the folder, look at the
// file, open, move to the end, one write of the line with its CR LF, close), writing the same bytes
// into a file of its own in the same folder: the ratio is the target (within 1.5x).
// Each benchmark checks that the file it leaves holds exactly the expected bytes.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../tests/support/UserSandbox.h"
#include "BenchPairs.h"
#include "HostDriver.h"
#include "HostModel.h"
#include "core/Plugin_BuiltinFunctions.h"
#include "core/Plugin_Config.h"
#include "core/Plugin_FMXText.h"
#include "core/Plugin_Prefs.h"
#include "core/Qor_Debug.h"
#include "files/Qor_FileRef.h"
#include "text/StringFunctions.h"
#include "values/QorDateTime.h"
#include "win/WinThread.h"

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

// The store with its preference object, the log on or off, and a preference file saved in that state:
// whatever ran before in the shared home, every benchmark starts alike and a reload keeps the mode.
PluginPrefs* startPlugin(bool logOn) {
    (void)mirvel_test::sandboxHome();
    host::HostModel::instance().reset();
    pluginConfigInit(57, 0, L"Pro 16.0.1");
    if (logOn)
        setDebugMode(DebugModeOn, L"Mir Vel", L"2.0.0", L"5.5.2.6");
    else
        setDebugMode(DebugModeOff, L"", L"", L"");
    PluginPrefs* prefs = storePrefs();
    if (prefs != nullptr) {
        prefs->setStringPref(L"Benchmark", L"on");  // a file without entries would be deleted
        prefs->save();
    }
    return prefs;
}

void stopPlugin(PluginPrefs* prefs) {
    setDebugMode(DebugModeOff, L"", L"", L"");
    if (prefs != nullptr) prefs->save();
    cleanupDebugVarsCache();
    pluginConfigShutdown();
}

void BM_TracedCall(benchmark::State& state) {
    PluginPrefs* prefs = startPlugin(state.range(0) != 0);
    fmx::ExprEnv environment;
    host::hostCurrentEnvironment(&environment);
    fmx::DataVect parameters;
    parameters.PushBack(textData(L"Auto Update"));
    for (auto _ : state) {
        fmx::Data result;
        benchmark::DoNotOptimize(VersionFunctionCallback(100, environment, parameters, result));
    }
    if ((debugMode() != DebugModeOff) != (state.range(0) != 0)) state.SkipWithError("the log was switched meanwhile");
    stopPlugin(prefs);
}

const char kLoggedMessage[] = "A traced step: the value of the parameter is \"parameter text\"";

// The log file the calling thread writes into (its most recent in the log folder).
std::filesystem::path threadLogFile() {
    // fmhost's drive C: is the Linux root.
    std::string folder = ucstringToUTF8String(debugLogFolderName()).substr(2);
    std::replace(folder.begin(), folder.end(), '\\', '/');
    std::filesystem::path newest;
    std::filesystem::file_time_type newestTime;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".txt") continue;
        if (newest.empty() || entry.last_write_time() > newestTime) {
            newest = entry.path();
            newestTime = entry.last_write_time();
        }
    }
    return newest;
}

size_t lineCount(const std::string& bytes) {
    size_t count = 0;
    for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++count;
    return count;
}

std::string fileBytes(const std::filesystem::path& file);

void BM_LoggedLine(benchmark::State& state) {
    PluginPrefs* prefs = startPlugin(true);
    debugOutput(__FILE__, __LINE__, std::string(kLoggedMessage));
    const std::filesystem::path file = threadLogFile();
    const size_t before = lineCount(fileBytes(file));
    for (auto _ : state) debugOutput(__FILE__, __LINE__, std::string(kLoggedMessage));
    const std::string after = fileBytes(file);
    const std::string ending = std::string(kLoggedMessage) + "\r\n";
    if (lineCount(after) != before + state.iterations() || after.size() < ending.size() ||
        after.compare(after.size() - ending.size(), ending.size(), ending) != 0)
        state.SkipWithError("the log file does not hold one line per iteration");
    stopPlugin(prefs);
}

// The same bytes as a logged line of this program: thread, session, time, file, line number, message.
std::string bareLine() {
    return std::to_string(win::GetCurrentThreadId()) + "\tUndefined\t" + QorDateTime().dateTimeString(false) +
           "\tcore_log_prefs.cpp\t" + std::to_string(__LINE__) + "\t" + kLoggedMessage + "\r\n";
}

void BM_BareLine(benchmark::State& state) {
    PluginPrefs* prefs = startPlugin(true);
    debugOutput(__FILE__, __LINE__, std::string(kLoggedMessage));  // the log folder, chosen
    const std::filesystem::path folder = threadLogFile().parent_path();
    const std::filesystem::path file = folder / "bare line.txt";
    std::ofstream(file, std::ios::binary | std::ios::trunc).flush();
    const std::string line = bareLine();
    for (auto _ : state) {
        struct stat info {};
        if (stat(folder.c_str(), &info) != 0 || stat(file.c_str(), &info) != 0) break;
        const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) break;
        ::lseek(fd, 0, SEEK_END);
        benchmark::DoNotOptimize(::write(fd, line.data(), line.size()));
        ::close(fd);
    }
    if (fileBytes(file).size() != line.size() * state.iterations())
        state.SkipWithError("the bare file does not hold one line per iteration");
    stopPlugin(prefs);
}

constexpr int kEntries = 1000;

std::string entryValue(int i) { return "value number " + std::to_string(i) + " of a typical length"; }
std::wstring wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// The file's bytes when entry 7 holds the value of entry `seventh`.
std::string expectedBytes(int seventh) {
    std::string bytes = "\xEF\xBB\xBF";
    for (int i = 0; i < kEntries; ++i) {
        if (i > 0) bytes += "\r\n";
        bytes += "Key" + std::to_string(i) + "=\"" + entryValue(i == 7 ? seventh : i) + "\"";
    }
    return bytes;
}

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The preference folder ("Qor/Mir Vel/2.0" under the sandbox's local application data).
std::filesystem::path prefsFolder() {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(mirvel_test::sandboxHome()))
        if (entry.path().filename() == "2.0" && entry.path().parent_path().filename() == "Mir Vel") return entry.path();
    return {};
}

void BM_ConfigureSet(benchmark::State& state) {
    PluginPrefs* prefs = startPlugin(false);
    prefs->mutableSystemPrefs().clear();
    for (int i = 0; i < kEntries; ++i) prefs->setStringPref(L"Key" + std::to_wstring(i), wide(entryValue(i)));
    fmx::ExprEnv environment;
    host::hostCurrentEnvironment(&environment);
    // Entry 7 takes the values of entries 7 and 8 in turn: every SET changes the file, never its size.
    int seventh = 7;
    for (auto _ : state) {
        seventh = seventh == 7 ? 8 : 7;
        QorVariableArray params;
        params.addStringVariable(L"Option", L"Set", true);
        params.addStringVariable(L"PrefName", L"Key7", true);
        params.addStringVariable(L"PrefValue", wide(entryValue(seventh)), true);
        QorVariable result;
        benchmark::DoNotOptimize(ConfigureCallback(environment, params, result));
    }
    stopPlugin(prefs);
    if (fileBytes(prefsFolder() / "Mir Vel Prefs") != expectedBytes(seventh))
        state.SkipWithError("the preference file does not hold the expected bytes");
}

std::filesystem::path plainFolder() {
    const std::filesystem::path folder = prefsFolder();
    return folder.empty() ? mirvel_test::sandboxHome() : folder;
}

std::vector<std::string> plainLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < kEntries; ++i) lines.push_back("Key" + std::to_string(i) + "=\"" + entryValue(i) + "\"");
    return lines;
}

void writePlain(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "\xEF\xBB\xBF";
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out << "\r\n";
        out << lines[i];
    }
}

void syncPath(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void BM_PlainWrite(benchmark::State& state) {
    (void)mirvel_test::sandboxHome();
    const std::filesystem::path file = plainFolder() / "plain Prefs";
    const std::vector<std::string> lines = plainLines();
    for (auto _ : state) writePlain(file, lines);
    if (fileBytes(file) != expectedBytes(7)) state.SkipWithError("the plain file does not hold the expected bytes");
}

void BM_PlainReplace(benchmark::State& state) {
    (void)mirvel_test::sandboxHome();
    const std::filesystem::path folder = plainFolder();
    const std::filesystem::path file = folder / "replaced Prefs";
    const std::filesystem::path scratch = folder / "replaced Prefs:save";
    const std::vector<std::string> lines = plainLines();
    for (auto _ : state) {
        writePlain(scratch, lines);
        syncPath(scratch, O_RDONLY);
        std::rename(scratch.c_str(), file.c_str());
        syncPath(folder, O_RDONLY | O_DIRECTORY);
    }
    if (fileBytes(file) != expectedBytes(7)) state.SkipWithError("the replaced file does not hold the expected bytes");
}

}  // namespace

BENCHMARK(BM_TracedCall)->Arg(0)->Arg(1);
BENCHMARK(BM_LoggedLine);
BENCHMARK(BM_BareLine);
BENCHMARK(BM_ConfigureSet);
BENCHMARK(BM_PlainWrite);
BENCHMARK(BM_PlainReplace);

int main(int argc, char** argv) {
    return benchpairs::run(argc, argv,
                           {{"traced call, log on / off", "BM_TracedCall/1", "BM_TracedCall/0", 0},
                            {"logged line / its bare system calls", "BM_LoggedLine", "BM_BareLine", 1.5},
                            {"SET saving 1,000 entries / plain ofstream", "BM_ConfigureSet", "BM_PlainWrite", 2.0},
                            {"SET saving 1,000 entries / plain safe replace", "BM_ConfigureSet", "BM_PlainReplace", 0},
                            {"plain safe replace / plain ofstream", "BM_PlainReplace", "BM_PlainWrite", 0}});
}
