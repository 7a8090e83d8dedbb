// MirVel_File_Copy against cp of the same file, and MirVel_Folder_List against find over the same
// folder, in one run. The ratios of each pair are what to read: copy within 1.1x of cp; listing
// within 2x of find, growing linearly from 10,000 to 100,000 files.
//
// The copied file holds real (non-sparse) bytes; MIRVEL_BENCH_COPY_BYTES changes its size (default
// 1 GiB). Fixtures live under $TMPDIR (else /tmp) and are removed at exit.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "filefuncs/Plugin_FileFunctions.h"
#include "files/Qor_FileRefServices.h"
#include "io/Drives.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"
#include "win/Desktop.h"

namespace fs = std::filesystem;

namespace {

struct BenchRoot {
    fs::path folder;
    BenchRoot() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = (fs::path(tmp != nullptr ? tmp : "/tmp") / "mirvel-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) folder = pattern;
        win::resetDesktop();
        clearQorFileRefServices();
        io::mapDrive(io::DriveMapping{L'T', folder.string(), io::DriveType::Fixed, true, L"", L""});
    }
    ~BenchRoot() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

BenchRoot& root() {
    static BenchRoot instance;
    return instance;
}

std::uintmax_t copyBytes() {
    const char* text = std::getenv("MIRVEL_BENCH_COPY_BYTES");
    return text != nullptr ? std::strtoull(text, nullptr, 10) : (std::uintmax_t{1} << 30);
}

// The source file, written once with pseudo-random bytes.
const fs::path& copySource() {
    static const fs::path source = [] {
        const fs::path path = root().folder / "source.bin";
        std::ofstream out(path, std::ios::binary);
        std::mt19937_64 random(42);
        std::vector<std::uint64_t> block(1 << 17);  // 1 MiB
        for (std::uintmax_t written = 0; written < copyBytes(); written += block.size() * 8) {
            for (auto& word : block) word = random();
            const std::uintmax_t left = copyBytes() - written;
            out.write(reinterpret_cast<const char*>(block.data()),
                      static_cast<std::streamsize>(std::min<std::uintmax_t>(left, block.size() * 8)));
        }
        return path;
    }();
    return source;
}

void removeCopy(const fs::path& target) {
    std::error_code ignored;
    fs::remove(target, ignored);
}

void BM_FileCopy(benchmark::State& state) {
    copySource();
    const fs::path target = root().folder / "copy.bin";
    QorVariableArray params;
    params.addStringVariable(L"Source", L"T:\\source.bin", true);
    params.addStringVariable(L"Destination", L"T:\\copy.bin", true);
    for (auto _ : state) {
        state.PauseTiming();
        removeCopy(target);
        state.ResumeTiming();
        QorVariable result;
        const ucstring error = File_CopyImp(params, result);
        if (!error.empty()) {
            state.SkipWithError(ucstringToUTF8String(error).c_str());
            break;
        }
    }
    removeCopy(target);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * copyBytes()));
}

void BM_FileCopy_cp(benchmark::State& state) {
    const fs::path target = root().folder / "copy.bin";
    const std::string command = "cp '" + copySource().string() + "' '" + target.string() + "'";
    for (auto _ : state) {
        state.PauseTiming();
        removeCopy(target);
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("cp failed");
            break;
        }
    }
    removeCopy(target);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * copyBytes()));
}

// A folder of `count` small files, made once per count.
const fs::path& listFolder(int64_t count) {
    static std::map<int64_t, fs::path> folders;
    auto found = folders.find(count);
    if (found != folders.end()) return found->second;
    const fs::path folder = root().folder / ("list" + std::to_string(count));
    fs::create_directories(folder);
    for (int64_t i = 0; i < count; ++i) std::ofstream(folder / ("file" + std::to_string(i) + ".txt")) << i;
    return folders.emplace(count, folder).first->second;
}

void BM_FolderList(benchmark::State& state) {
    const fs::path& folder = listFolder(state.range(0));
    QorVariableArray params;
    params.addStringVariable(L"Path", L"T:\\" + folder.filename().wstring(), true);
    for (auto _ : state) {
        QorVariable result;
        const ucstring error = Folder_ListImp(params, result);
        if (!error.empty()) {
            state.SkipWithError(ucstringToUTF8String(error).c_str());
            break;
        }
        benchmark::DoNotOptimize(result.stringValue().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FolderList_find(benchmark::State& state) {
    const fs::path& folder = listFolder(state.range(0));
    const std::string command = "find '" + folder.string() + "' -maxdepth 1 -printf '%f %s %T@\\n' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("find failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_FileCopy)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FileCopy_cp)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FolderList)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FolderList_find)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
