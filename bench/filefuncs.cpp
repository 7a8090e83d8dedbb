// MirVel_File_Copy against `cp` of the same file, and MirVel_Folder_List against
// `find DIR -maxdepth 1 -printf '%f %s %T@\n'` over the same folder, each beside its baseline in one
// run. Targets: the copy within 1.1x of cp; the listing within 1.3x of find and growing linearly (about
// 10x from the smaller folder to the ten times bigger one, as find does).
//
// Sizes: a 64 MiB file and folders of 1,000 and 10,000 files; with MIRVEL_BENCH_FULL=1 a 1 GiB file
// and folders of 10,000 and 100,000 files. MIRVEL_BENCH_COPY_BYTES sets the file's size outright.
// The copied file holds real (non-sparse) bytes. Fixtures live under $TMPDIR (else /tmp) and are
// removed at exit; each copy is removed after its round (not timed).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BenchPairs.h"
#include "filefuncs/Plugin_FileFunctions.h"
#include "files/Qor_FileRefServices.h"
#include "io/Drives.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"
#include "win/Desktop.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct BenchRoot {
    fs::path folder;
    BenchRoot() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = (fs::path(tmp != nullptr ? tmp : "/tmp") / "mirvel-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        folder = pattern;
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
    if (text != nullptr) return std::strtoull(text, nullptr, 10);
    return benchpairs::sized<std::uintmax_t>(64, 1024) << 20;
}

std::vector<std::int64_t> listSizes() { return benchpairs::sized<std::vector<std::int64_t>>({1000, 10000}, {10000, 100000}); }

// Runs a program with its output thrown away; true when it ended with status 0.
bool runQuietly(std::vector<std::string> words) {
    std::vector<char*> args;
    for (std::string& word : words) args.push_back(word.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int status = -1;
    const bool started = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return started && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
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

// Checks the copy's size and removes it, outside the timing.
bool removeCopy(benchmark::State& state, const fs::path& target) {
    state.PauseTiming();
    std::error_code error;
    const bool whole = fs::file_size(target, error) == copyBytes();
    fs::remove(target, error);
    state.ResumeTiming();
    if (!whole) state.SkipWithError("the copy is incomplete");
    return whole;
}

void BM_FileCopy(benchmark::State& state) {
    copySource();
    QorVariableArray params;
    params.addStringVariable(L"Source", L"T:\\source.bin", true);
    params.addStringVariable(L"Destination", L"T:\\copy.bin", true);
    for (auto _ : state) {
        QorVariable result;
        const ucstring error = File_CopyImp(params, result);
        if (!error.empty()) {
            state.SkipWithError(ucstringToUTF8String(error).c_str());
            break;
        }
        if (!removeCopy(state, root().folder / "copy.bin")) break;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * copyBytes()));
}

void BM_FileCopy_cp(benchmark::State& state) {
    const fs::path target = root().folder / "copy.bin";
    for (auto _ : state) {
        if (!runQuietly({"cp", copySource().string(), target.string()})) {
            state.SkipWithError("cp failed");
            break;
        }
        if (!removeCopy(state, target)) break;
    }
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
    for (auto _ : state) {
        if (!runQuietly({"find", folder.string(), "-maxdepth", "1", "-printf", "%f %s %T@\\n"})) {
            state.SkipWithError("find failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

int main(int argc, char** argv) {
    root();
    const std::vector<std::int64_t> sizes = listSizes();
    benchmark::RegisterBenchmark("BM_FileCopy", BM_FileCopy)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FileCopy_cp", BM_FileCopy_cp)->Unit(benchmark::kMillisecond);
    benchmark::internal::Benchmark* list = benchmark::RegisterBenchmark("BM_FolderList", BM_FolderList);
    benchmark::internal::Benchmark* find = benchmark::RegisterBenchmark("BM_FolderList_find", BM_FolderList_find);
    for (const std::int64_t size : sizes) {
        list->Arg(size)->Unit(benchmark::kMillisecond);
        find->Arg(size)->Unit(benchmark::kMillisecond);
    }
    const auto named = [](const char* base, std::int64_t size) {
        std::string name = base;
        name += '/';
        name += std::to_string(size);
        return name;
    };
    std::vector<benchpairs::Pair> pairs{{"copying the file / cp", "BM_FileCopy", "BM_FileCopy_cp", 1.1}};
    for (const std::int64_t size : sizes) {
        pairs.push_back({"listing " + std::to_string(size) + " files / find", named("BM_FolderList", size),
                         named("BM_FolderList_find", size), 1.3});
    }
    pairs.push_back({"listing growth, 10x the files (linear: about 10)", named("BM_FolderList", sizes.back()),
                     named("BM_FolderList", sizes.front()), 0});
    pairs.push_back({"find growth, 10x the files (for comparison)", named("BM_FolderList_find", sizes.back()),
                     named("BM_FolderList_find", sizes.front()), 0});
    return benchpairs::run(argc, argv, pairs);
}
