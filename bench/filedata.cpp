// Reading and writing files and moving them through containers, as solutions use them, each work beside
// its baseline in the same run (repetitions interleaved, ratios of medians printed):
// - File_Write of text in Windows-1252 and in UTF-16 (UCS-2) against iconv converting the same text
//   into that set and writing it to a file (target: within 1.5 times iconv), both replacing the file
//   as File_Write does (synced, then renamed over the old one) and, for comparison, written in place
//   without a sync;
// - File_Read in lines mode of a file and of one ten times its size (linear: about 10 times the time),
//   and of the larger against iconv from UTF-8 to UTF-16LE into one text (the host's form; target
//   1.5 times); in bytes mode against iconv from Windows-1252, the host's native encoding (target 2);
// - import of a file against reading it (target 2), import and export against copying it in 1 MiB
//   blocks (target 1.5), with the peak memory above the start of each step reported (import holds
//   the file once, never twice).
// Sizes: 8 MB of text, files of 1 and 10 MB and a 16 MiB container file; with MIRVEL_BENCH_FULL=1
// 100 MB, 10 and 100 MB and 1 GiB. MIRVEL_BENCH_CONTAINER_MIB sets the container file's size.
#include <fcntl.h>
#include <iconv.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// A file of lines of `mb` megabytes, made once.
std::string linesFile(int64_t mb) {
    const std::string name = "lines" + std::to_string(mb) + ".txt";
    const std::string line = "Invoice 00042, caf\xC3\xA9 and cr\xC3\xA8me, delivered to the north warehouse.\r\n";
    const std::string path = setup().root + "/" + name;
    if (!std::filesystem::exists(path)) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (int64_t written = 0; written < mb * 1000 * 1000; written += static_cast<int64_t>(line.size())) out << line;
    }
    return name;
}

// Arguments: the file's megabytes, then 1 for lines mode, 0 for bytes mode.
void BM_FileRead(benchmark::State& state) {
    setup();
    const std::string name = linesFile(state.range(0));
    QorVariableArray params;
    params.addStringVariable(L"File", L"T:\\" + ucstringFromUTF8String(name), true);
    params.addIntegerVariable(L"ReadLines", state.range(1), true);
    for (auto _ : state) {
        fmx::Data result;
        const ucstring error = File_ReadImp(params, result);
        if (!error.empty()) state.SkipWithError(ucstringToUTF8String(error).c_str());
        benchmark::DoNotOptimize(result.GetAsText().GetSize());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 1000 * 1000);
}

// iconv of the file of `mb` megabytes from the argument's set (1 UTF-8, 0 Windows-1252) to UTF-16LE,
// read in 1 MiB pieces, into one text in memory.
void BM_IconvRead(benchmark::State& state) {
    setup();
    const std::string path = setup().root + "/" + linesFile(state.range(0));
    const char* from = state.range(1) == 1 ? "UTF-8" : "WINDOWS-1252";
    std::vector<char> in(1 << 20);
    std::vector<char16_t> out(1 << 20);
    for (auto _ : state) {
        std::u16string text;
        text.reserve(static_cast<size_t>(state.range(0)) * 1000 * 1000);
        iconv_t cd = iconv_open("UTF-16LE", from);
        FILE* file = std::fopen(path.c_str(), "rb");
        size_t carried = 0;
        for (;;) {
            const size_t got = std::fread(in.data() + carried, 1, in.size() - carried, file);
            if (got == 0) break;
            char* at = in.data();
            size_t left = carried + got;
            char* to = reinterpret_cast<char*>(out.data());
            size_t room = out.size() * sizeof(char16_t);
            iconv(cd, &at, &left, &to, &room);
            text.append(out.data(), (out.size() * sizeof(char16_t) - room) / sizeof(char16_t));
            std::memmove(in.data(), at, left);
            carried = left;
        }
        std::fclose(file);
        iconv_close(cd);
        benchmark::DoNotOptimize(text.data());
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

const std::string& containerFile() {
    static const std::string path = [] {
        const std::string in = setup().root + "/big.bin";
        std::ofstream out(in, std::ios::binary | std::ios::trunc);
        std::string block(1 << 20, 'x');
        for (int64_t i = 0; i < containerMiB(); ++i) out << block;
        std::filesystem::create_directory(setup().root + "/out");
        return in;
    }();
    return path;
}

// Import, then (argument 1) export of the container file; its counters are the peaks above the
// resident memory at the start of each step, and the import's peak as a multiple of the file's size.
void BM_ImportExport(benchmark::State& state) {
    setup();
    const int64_t mib = containerMiB();
    containerFile();
    const bool exporting = state.range(0) == 1;
    QorVariableArray importParams;
    importParams.addStringVariable(L"File", L"T:\\big.bin", true);
    QorVariableArray exportParams;
    exportParams.addStringVariable(L"Path", L"T:\\out", true);
    const std::string exported = setup().root + "/out/big.bin";
    double importPeak = 0, exportPeak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(exported);
        resetPeak();
        state.ResumeTiming();
        const double start = residentMiB();
        fmx::Data container;
        ucstring error = File_ImportImp(importParams, container);
        importPeak = peakMiB() - start;
        if (exporting && error.empty()) {
            resetPeak();
            const double held = residentMiB();
            QorVariable result;
            error = File_ExportImp(container, exportParams, result);
            exportPeak = peakMiB() - held;
            if (error.empty() && std::filesystem::file_size(exported) != static_cast<std::uintmax_t>(mib) << 20)
                state.SkipWithError("the exported file is not the imported one");
        }
        if (!error.empty()) state.SkipWithError(ucstringToUTF8String(error).c_str());
    }
    std::filesystem::remove(exported);
    state.counters["file_MiB"] = static_cast<double>(mib);
    state.counters["import_peak_MiB"] = importPeak;
    state.counters["import_peak_per_file"] = importPeak / static_cast<double>(mib);
    if (exporting) state.counters["export_peak_MiB"] = exportPeak;
    state.SetBytesProcessed(state.iterations() * mib * (exporting ? 2 : 1) * 1048576);
}

// The baselines: the container file read (argument 0) or copied to a new file (argument 1) in 1 MiB
// blocks, as cat and cp do.
void BM_ReadOrCopy(benchmark::State& state) {
    setup();
    const std::string& in = containerFile();
    const std::string copy = setup().root + "/out/copy.bin";
    const bool copying = state.range(0) == 1;
    std::vector<char> block(1 << 20);
    for (auto _ : state) {
        const int from = ::open(in.c_str(), O_RDONLY | O_CLOEXEC);
        const int to = copying ? ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
        bool failed = from < 0 || (copying && to < 0);
        for (ssize_t got = 0; !failed && (got = ::read(from, block.data(), block.size())) > 0;)
            failed = copying && ::write(to, block.data(), static_cast<size_t>(got)) != got;
        if (from >= 0) ::close(from);
        if (to >= 0) failed = ::close(to) != 0 || failed;
        if (failed) state.SkipWithError("reading or copying the file failed");
        state.PauseTiming();
        std::filesystem::remove(copy);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * containerMiB() * (copying ? 2 : 1) * 1048576);
}

}  // namespace

BENCHMARK(BM_FileWrite)->Arg(16)->Arg(1)->Unit(benchmark::kMillisecond);  // Windows-1252, UTF-16
BENCHMARK(BM_Iconv)->Args({16, 1})->Args({1, 1})->Args({16, 0})->Args({1, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileRead)->Args({kSmallLinesMB, 1})->Args({kLargeLinesMB, 1})->Args({kLargeLinesMB, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconvRead)->Args({kLargeLinesMB, 1})->Args({kLargeLinesMB, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportExport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadOrCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    setup();
    const std::string small = "BM_FileRead/" + std::to_string(kSmallLinesMB) + "/1";
    const std::string large = "BM_FileRead/" + std::to_string(kLargeLinesMB) + "/1";
    const std::string largeBytes = "BM_FileRead/" + std::to_string(kLargeLinesMB) + "/0";
    const std::string iconvLines = "BM_IconvRead/" + std::to_string(kLargeLinesMB) + "/1";
    const std::string iconvBytes = "BM_IconvRead/" + std::to_string(kLargeLinesMB) + "/0";
    // Linear reading takes about ten times as long for ten times the file; 12 leaves room for noise.
    return benchpairs::run(argc, argv,
                           {{"File_Write Windows-1252 / iconv, replaced alike", "BM_FileWrite/16", "BM_Iconv/16/1", 1.5},
                            {"File_Write UTF-16 / iconv, replaced alike", "BM_FileWrite/1", "BM_Iconv/1/1", 1.5},
                            {"File_Write Windows-1252 / iconv, unsynced", "BM_FileWrite/16", "BM_Iconv/16/0", 1.5},
                            {"File_Write UTF-16 / iconv, unsynced", "BM_FileWrite/1", "BM_Iconv/1/0", 1.5},
                            {"File_Read lines, 10x the file / the file", large, small, 12.0},
                            {"File_Read lines / iconv UTF-8 to UTF-16LE", large, iconvLines, 1.5},
                            {"File_Read bytes / iconv Windows-1252 to UTF-16LE", largeBytes, iconvBytes, 2.0},
                            {"File_Import / reading the file", "BM_ImportExport/0/iterations:1", "BM_ReadOrCopy/0/iterations:1", 2.0},
                            {"File_Import and File_Export / copying the file", "BM_ImportExport/1/iterations:1",
                             "BM_ReadOrCopy/1/iterations:1", 1.5}});
}
