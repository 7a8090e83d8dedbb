// Reading and writing files and moving them through containers, as solutions use them, each work beside
// its baseline in the same run (repetitions interleaved, ratios of medians printed):
// - File_Write of text in Windows-1252 and in UTF-16 (UCS-2) against iconv converting the same text
//   into that set and writing it to a file (target: within 1.5 times iconv), both replacing the file
//   as File_Write does (synced, then renamed over the old one) and, for comparison, written in place
//   without a sync;
// - File_Read in lines mode of a file and of one ten times its size (linear: about 10 times the time);
// - import and export of a file, with the peak memory above the start of each reported (import holds
//   the file once, never twice).
// Sizes: 8 MB of text, files of 1 and 10 MB and a 16 MiB container file; with MIRVEL_BENCH_FULL=1
// 100 MB, 10 and 100 MB and 1 GiB. MIRVEL_BENCH_CONTAINER_MIB sets the container file's size.
#include <fcntl.h>
#include <iconv.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchPairs.h"
#include "HostModel.h"
#include "core/Plugin_Config.h"
#include "core/Plugin_Extensions.h"
#include "core/Qor_StreamHostTextCore.h"
#include "filefuncs/Plugin_FileDataWorkers.h"
#include "files/Qor_FileRefServices.h"
#include "io/Drives.h"
#include "values/QorVariable.h"
#include "win/Desktop.h"

namespace {

const std::size_t kTextSize = benchpairs::sized<std::size_t>(8, 100) * 1000 * 1000;
const std::int64_t kSmallLinesMB = benchpairs::sized<std::int64_t>(1, 10);
const std::int64_t kLargeLinesMB = kSmallLinesMB * 10;

// A drive T: on a temporary folder and a host at API 57, set up once for the program.
struct Setup {
    Setup() {
        char pattern[] = "/tmp/mirvel-bench-XXXXXX";
        root = mkdtemp(pattern);
        win::resetDesktop();
        clearQorFileRefServices();
        io::mapDrive(io::DriveMapping{L'T', root, io::DriveType::Fixed, true, L"", L""});
        host::HostModel::instance().reset();
        pluginConfigInit(57, 0, L"Pro 16.0.1");
        loadFMXAPIExtensions();
        registerQorStreamHostText();
    }
    ~Setup() { std::filesystem::remove_all(root); }
    std::string root;
};

Setup& setup() {
    static Setup instance;
    return instance;
}

// Lines of about 60 characters of Latin text with an accented letter now and then.
const ucstring& text() {
    static const ucstring all = [] {
        const ucstring line = L"Invoice 00042, caf\u00e9 and cr\u00e8me, delivered to the north warehouse.\r\n";
        ucstring made;
        made.reserve(kTextSize + line.size());
        while (made.size() < kTextSize) made += line;
        return made;
    }();
    return all;
}

const QorVariableArray& writeParams(int64_t charSetPlusOne) {
    static QorVariableArray params[2];
    QorVariableArray& chosen = params[charSetPlusOne == 1 ? 0 : 1];
    if (chosen.empty()) {
        chosen.addStringVariable(L"Data", text(), true);
        chosen.addStringVariable(L"File", L"T:\\written.txt", true);
        chosen.addIntegerVariable(L"FileExistsAction", int64_t{2}, true);
        chosen.addIntegerVariable(L"CharacterSet", charSetPlusOne, true);
        chosen.addIntegerVariable(L"LineEndingType", int64_t{3}, true);
    }
    return chosen;
}

void BM_FileWrite(benchmark::State& state) {
    setup();
    const QorVariableArray& params = writeParams(state.range(0));
    for (auto _ : state) {
        QorVariable result;
        const ucstring error = File_WriteImp(params, result);
        if (!error.empty()) state.SkipWithError(ucstringToUTF8String(error).c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text().size()));
}

// iconv from the same wide text into the character set, written to a file in 64 KiB blocks.
// Arguments: the character set as File_Write numbers it, then 1 to write the way File_Write replaces
// a file (into a new file beside it, synced to disk and renamed over the old one, the folder synced
// after), 0 to write the file in place without syncing.
void BM_Iconv(benchmark::State& state) {
    setup();
    const char* charSet = state.range(0) == 1 ? "UTF-16LE" : "WINDOWS-1252";
    const bool replace = state.range(1) == 1;
    const ucstring& all = text();
    const std::string path = setup().root + "/iconv.txt";
    const std::string scratch = replace ? path + ".new" : path;
    for (auto _ : state) {
        iconv_t cd = iconv_open(charSet, "WCHAR_T");
        const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(all.data()));
        size_t inLeft = all.size() * sizeof(wchar_t);
        char block[65536];
        bool failed = fd < 0;
        while (inLeft > 0 && !failed) {
            char* outPtr = block;
            size_t outLeft = sizeof block;
            failed = iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) && errno != E2BIG;
            const auto length = static_cast<ssize_t>(sizeof block - outLeft);
            failed = failed || ::write(fd, block, static_cast<size_t>(length)) != length;
        }
        if (replace) {
            failed = failed || ::fsync(fd) != 0 || ::rename(scratch.c_str(), path.c_str()) != 0;
            const int folder = ::open(setup().root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (folder >= 0) {
                ::fsync(folder);
                ::close(folder);
            }
        }
        if (fd >= 0) ::close(fd);
        iconv_close(cd);
        if (failed) state.SkipWithError("iconv or the file failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * all.size()));
}

void BM_FileReadLines(benchmark::State& state) {
    setup();
    const std::string name = "lines" + std::to_string(state.range(0)) + ".txt";
    const std::string line = "Invoice 00042, caf\xC3\xA9 and cr\xC3\xA8me, delivered to the north warehouse.\r\n";
    const std::string path = setup().root + "/" + name;
    if (!std::filesystem::exists(path)) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (int64_t written = 0; written < state.range(0) * 1000 * 1000; written += static_cast<int64_t>(line.size()))
            out << line;
    }
    QorVariableArray params;
    params.addStringVariable(L"File", L"T:\\" + ucstringFromUTF8String(name), true);
    params.addIntegerVariable(L"ReadLines", int64_t{1}, true);
    for (auto _ : state) {
        fmx::Data result;
        const ucstring error = File_ReadImp(params, result);
        if (!error.empty()) state.SkipWithError(ucstringToUTF8String(error).c_str());
        benchmark::DoNotOptimize(result.GetAsText().GetSize());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 1000 * 1000);
}

// Peak resident memory since the last reset, in MiB.
double peakMiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kib = 0;
            status >> kib;
            return kib / 1024.0;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// Free memory that the allocator keeps goes back first, so that the resident memory at the start
// of a step is what is in use and the step's own allocations show in its peak.
void resetPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

int64_t containerMiB() {
    const char* size = std::getenv("MIRVEL_BENCH_CONTAINER_MIB");
    return size ? std::atoll(size) : benchpairs::sized<int64_t>(16, 1024);
}

// One import and one export of the container file; its counters are the peaks above the resident
// memory at the start of each step, and the import's peak as a multiple of the file's size.
void BM_ImportExport(benchmark::State& state) {
    setup();
    const int64_t mib = containerMiB();
    const std::string in = setup().root + "/big.bin";
    {
        std::ofstream out(in, std::ios::binary | std::ios::trunc);
        std::string block(1 << 20, 'x');
        for (int64_t i = 0; i < mib; ++i) out << block;
    }
    QorVariableArray importParams;
    importParams.addStringVariable(L"File", L"T:\\big.bin", true);
    std::filesystem::create_directory(setup().root + "/out");
    QorVariableArray exportParams;
    exportParams.addStringVariable(L"Path", L"T:\\out", true);
    double importPeak = 0, exportPeak = 0;
    for (auto _ : state) {
        std::filesystem::remove(setup().root + "/out/big.bin");
        resetPeak();
        const double start = residentMiB();
        fmx::Data container;
        ucstring error = File_ImportImp(importParams, container);
        importPeak = peakMiB() - start;
        resetPeak();
        const double held = residentMiB();
        QorVariable result;
        if (error.empty()) error = File_ExportImp(container, exportParams, result);
        exportPeak = peakMiB() - held;
        if (!error.empty()) state.SkipWithError(ucstringToUTF8String(error).c_str());
        if (error.empty() && std::filesystem::file_size(setup().root + "/out/big.bin") != static_cast<std::uintmax_t>(mib) << 20)
            state.SkipWithError("the exported file is not the imported one");
    }
    std::filesystem::remove(in);
    std::filesystem::remove(setup().root + "/out/big.bin");
    state.counters["file_MiB"] = static_cast<double>(mib);
    state.counters["import_peak_MiB"] = importPeak;
    state.counters["import_peak_per_file"] = importPeak / static_cast<double>(mib);
    state.counters["export_peak_MiB"] = exportPeak;
    state.SetBytesProcessed(state.iterations() * mib * 2 * 1048576);
}

}  // namespace

BENCHMARK(BM_FileWrite)->Arg(16)->Arg(1)->Unit(benchmark::kMillisecond);  // Windows-1252, UTF-16
BENCHMARK(BM_Iconv)->Args({16, 1})->Args({1, 1})->Args({16, 0})->Args({1, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileReadLines)->Arg(kSmallLinesMB)->Arg(kLargeLinesMB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportExport)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

int main(int argc, char** argv) {
    setup();
    const std::string small = "BM_FileReadLines/" + std::to_string(kSmallLinesMB);
    const std::string large = "BM_FileReadLines/" + std::to_string(kLargeLinesMB);
    // Linear reading takes about ten times as long for ten times the file; 12 leaves room for noise.
    return benchpairs::run(argc, argv,
                           {{"File_Write Windows-1252 / iconv, replaced alike", "BM_FileWrite/16", "BM_Iconv/16/1", 1.5},
                            {"File_Write UTF-16 / iconv, replaced alike", "BM_FileWrite/1", "BM_Iconv/1/1", 1.5},
                            {"File_Write Windows-1252 / iconv, unsynced", "BM_FileWrite/16", "BM_Iconv/16/0", 1.5},
                            {"File_Write UTF-16 / iconv, unsynced", "BM_FileWrite/1", "BM_Iconv/1/0", 1.5},
                            {"File_Read lines, 10x the file / the file", large, small, 12.0}});
}
