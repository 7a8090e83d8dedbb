// Reading and writing files and moving them through containers, at the sizes solutions meet:
// - File_Write of 100 MB of text in Windows-1252 and in UTF-16 (UCS-2), each beside iconv converting
//   the same text and writing it to a file in the same run (target: within 1.5 times iconv);
// - File_Read in lines mode over 25, 50 and 100 MB (the time should grow linearly);
// - import and export of a 1 GiB file, with the peak memory above the start of each run reported
//   (import should hold the file once, never twice). MIRVEL_BENCH_CONTAINER_MIB changes the size.
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

constexpr size_t kTextSize = 100u * 1000u * 1000u;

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
const ucstring& text100MB() {
    static const ucstring text = [] {
        const ucstring line = L"Invoice 00042, caf\u00e9 and cr\u00e8me, delivered to the north warehouse.\r\n";
        ucstring all;
        all.reserve(kTextSize + line.size());
        while (all.size() < kTextSize) all += line;
        return all;
    }();
    return text;
}

QorVariableArray writeParams(const ucstring& file, int64_t charSetPlusOne) {
    QorVariableArray params;
    params.addStringVariable(L"Data", text100MB(), true);
    params.addStringVariable(L"File", file, true);
    params.addIntegerVariable(L"FileExistsAction", int64_t{2}, true);
    params.addIntegerVariable(L"CharacterSet", charSetPlusOne, true);
    params.addIntegerVariable(L"LineEndingType", int64_t{3}, true);
    return params;
}

void BM_FileWrite(benchmark::State& state, int64_t charSetPlusOne) {
    setup();
    const QorVariableArray params = writeParams(L"T:\\written.txt", charSetPlusOne);
    for (auto _ : state) {
        QorVariable result;
        const ucstring error = File_WriteImp(params, result);
        if (!error.empty()) state.SkipWithError(ucstringToUTF8String(error).c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text100MB().size()));
}

// iconv from the same wide text into the character set, written to a file in 64 KiB blocks.
void BM_Iconv(benchmark::State& state, const char* charSet) {
    setup();
    const ucstring& text = text100MB();
    const std::string path = setup().root + "/iconv.txt";
    for (auto _ : state) {
        iconv_t cd = iconv_open(charSet, "WCHAR_T");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(text.data()));
        size_t inLeft = text.size() * sizeof(wchar_t);
        char block[65536];
        while (inLeft > 0) {
            char* outPtr = block;
            size_t outLeft = sizeof block;
            if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) && errno != E2BIG) break;
            out.write(block, static_cast<std::streamsize>(sizeof block - outLeft));
        }
        out.close();
        iconv_close(cd);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_FileReadLines(benchmark::State& state) {
    setup();
    const std::string path = setup().root + "/lines.txt";
    const std::string line = "Invoice 00042, caf\xC3\xA9 and cr\xC3\xA8me, delivered to the north warehouse.\r\n";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (int64_t written = 0; written < state.range(0) * 1000 * 1000; written += static_cast<int64_t>(line.size()))
            out << line;
    }
    QorVariableArray params;
    params.addStringVariable(L"File", L"T:\\lines.txt", true);
    params.addIntegerVariable(L"ReadLines", int64_t{1}, true);
    for (auto _ : state) {
        fmx::Data result;
        const ucstring error = File_ReadImp(params, result);
        if (!error.empty()) state.SkipWithError(ucstringToUTF8String(error).c_str());
        benchmark::DoNotOptimize(result.GetAsText().GetSize());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 1000 * 1000);
    state.SetComplexityN(state.range(0));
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

void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

int64_t containerMiB() {
    const char* size = std::getenv("MIRVEL_BENCH_CONTAINER_MIB");
    return size ? std::atoll(size) : 1024;
}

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
        const double start = residentMiB();
        resetPeak();
        fmx::Data container;
        ucstring error = File_ImportImp(importParams, container);
        importPeak = peakMiB() - start;
        const double held = residentMiB();
        resetPeak();
        QorVariable result;
        if (error.empty()) error = File_ExportImp(container, exportParams, result);
        exportPeak = peakMiB() - held;
        if (!error.empty()) state.SkipWithError(ucstringToUTF8String(error).c_str());
    }
    state.counters["file_MiB"] = static_cast<double>(mib);
    state.counters["import_peak_MiB"] = importPeak;
    state.counters["export_peak_MiB"] = exportPeak;
    state.SetBytesProcessed(state.iterations() * mib * 2 * 1048576);
}

}  // namespace

BENCHMARK_CAPTURE(BM_FileWrite, windows1252, 16)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Iconv, windows1252, "WINDOWS-1252")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_FileWrite, utf16, 1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Iconv, utf16, "UTF-16LE")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FileReadLines)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2)->Complexity();
BENCHMARK(BM_ImportExport)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
