// Copying one file with the extended file operations (QorFileRefEx::copyFile) against `cp` of the
// same file: 64 MB, or 1 GiB with MIRVEL_BENCH_FULL=1. The copy is removed after each round (not
// timed).
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchPairs.h"
#include "files/Qor_FileRefEx.h"
#include "io/Drives.h"
#include "win/Desktop.h"

extern char** environ;

namespace {

// Holds the temporary folder, mapped as drive T, and the size of the source file written there.
struct Fixture {
    std::string root;
    std::size_t bytes = 0;

    Fixture() {
        char pattern[] = "/tmp/mirvel-bench-files-XXXXXX";
        // mkdtemp replaces the XXXXXX in the pattern in place and returns it, so root takes the
        // created folder's path.
        root = ::mkdtemp(pattern);
        io::mapDrive(io::DriveMapping{L'T', root, io::DriveType::Fixed, true, L"", L""});
        // 64 << 20 is 67,108,864 bytes, or 1 GiB in the full run; always a whole number of MiB.
        bytes = benchpairs::sized<std::size_t>(64, 1024) << 20;
        std::ofstream out(root + "/source.bin", std::ios::binary);
        std::vector<char> block(1 << 20);
        // The block's bytes vary with their index, so the file holds real data rather than one
        // repeated byte.
        for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31 + i / 4093);
        // Whole 1 MiB blocks are written, and bytes is a multiple of 1 MiB, so the file ends at
        // exactly bytes (64 blocks by default).
        for (std::size_t done = 0; done < bytes; done += block.size()) out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    ~Fixture() { std::filesystem::remove_all(root); }
};

// Built on first call; main calls it before the runs, so writing the source file is never timed.
Fixture& fixture() {
    static Fixture made;  // its files go at exit
    return made;
}

// Pauses timing, then checks the copy's size against the source's before deleting it, so the next
// round copies to a new file.
void removeCopy(benchmark::State& state, const std::string& path) {
    state.PauseTiming();
    if (std::filesystem::file_size(path) != fixture().bytes) state.SkipWithError("the copy is incomplete");
    std::filesystem::remove(path);
    state.ResumeTiming();
}

void BM_CopyWithExtendedOperations(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        QorFileRefEx source(L"T:\\source.bin");
        // A failed copy ends the run rather than timing further failures.
        if (!source.copyFile(QorFileRef(L"T:\\copy.bin"), nullptr, nullptr)) {
            state.SkipWithError("the copy failed");
            break;
        }
        removeCopy(state, f.root + "/copy.bin");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes));
}

void BM_CopyWithCp(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string from = f.root + "/source.bin", to = f.root + "/copy.bin";
    for (auto _ : state) {
        // posix_spawnp takes non-const char pointers, hence the casts; the array ends with the
        // null it requires.
        std::vector<char*> args{const_cast<char*>("cp"), const_cast<char*>(from.c_str()), const_cast<char*>(to.c_str()), nullptr};
        pid_t child = 0;
        int status = 0;
        // A raw wait status of 0 means cp exited normally with status 0.
        if (posix_spawnp(&child, "cp", nullptr, nullptr, args.data(), environ) != 0 || waitpid(child, &status, 0) != child ||
            status != 0) {
            state.SkipWithError("cp failed");
            break;
        }
        removeCopy(state, to);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes));
}

}  // namespace

BENCHMARK(BM_CopyWithExtendedOperations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyWithCp)->Unit(benchmark::kMillisecond);

// The desktop is reset before the fixture maps drive T. The pair then compares the extended copy's
// median with cp's against a target of 1.1.
int main(int argc, char** argv) {
    win::resetDesktop();
    fixture();
    return benchpairs::run(argc, argv, {{"copying a file / cp", "BM_CopyWithExtendedOperations", "BM_CopyWithCp", 1.1}});
}
