// The first rewrite after a refused load reads the persistent-menus file again: a store whose load
// could not open the file (a lock that passes) takes one persistent quick definition, against a store
// that loaded the same file and takes the same definition. Files of 5,000 one-item menus; with
// MIRVEL_BENCH_FULL=1 20,000 and 60,000 (a file of about 8 MB). The re-read should cost what the
// load costs: at most twice the load and rewrite.
#include "io/FileStream.h"
#include "menus/Plugin_Menus.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "BenchPairs.h"
#include "PersistentMenusFile.h"

namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::size_t menuCount(const PluginMenus& menus) {
    std::size_t count = 0;
    for (PluginMenuTree::sibling_iterator menu(menus.menuItems().begin()); menu.node != menus.menuItems().feet; ++menu)
        ++count;
    return count;
}

// Each iteration builds a store as the library's load does (the load refused when `refused`) and
// defines one persistent menu, which rewrites the file. Putting the file back and freeing the store
// are not timed.
void loadAndDefine(benchmark::State& state, bool refused) {
    benchpairs::BenchFolder folder;
    const int n = static_cast<int>(state.range(0));
    benchpairs::writePersistentFile(folder, n, 1);
    const std::string path = folder.path + "/Mir Vel Persistent Menus.xml";
    const std::string written = fileBytes(path);
    const ucstringlist items{L"Only"};
    bool loadAsAsked = true;
    std::size_t menus = 0;
    for (auto _ : state) {
        auto store = std::make_unique<PluginMenus>();
        store->setPersistentMenusFolder(folder.ref());
        if (refused) io::failFileStreamOperation(io::FileStreamOperation::Open, 1, L"The file is locked.");
        store->loadPersistentMenus();
        loadAsAsked = loadAsAsked && (store->menuItems().begin() == store->menuItems().end()) == refused;
        store->parseQuickMenu(L"New", L"", L"", L"", L"", true, false, L"", L"", items);
        state.PauseTiming();
        menus = menuCount(*store);
        store.reset();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << written;
        state.ResumeTiming();
    }
    if (!loadAsAsked) state.SkipWithError(refused ? "the load was not refused" : "the load read nothing");
    if (menus != static_cast<std::size_t>(n) + 1) state.SkipWithError("the file's menus did not all join");
}

void BM_RewriteAfterRefusedLoad(benchmark::State& state) { loadAndDefine(state, true); }
void BM_RewriteAfterLoad(benchmark::State& state) { loadAndDefine(state, false); }

const int kSizes[] = {5000, 20000, 60000};

void sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(kSizes[0]);
    if (benchpairs::fullSizes()) benchmark->Arg(kSizes[1])->Arg(kSizes[2]);
    benchmark->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_RewriteAfterRefusedLoad)->Apply(sizes);
BENCHMARK(BM_RewriteAfterLoad)->Apply(sizes);

}  // namespace

int main(int argc, char** argv) {
    std::vector<benchpairs::Pair> pairs;
    for (const int n : kSizes) {
        if (n != kSizes[0] && !benchpairs::fullSizes()) continue;
        const std::string size = std::to_string(n);
        pairs.push_back({"re-read and rewrite / load and rewrite, " + size + " menus",
                         "BM_RewriteAfterRefusedLoad/" + size, "BM_RewriteAfterLoad/" + size, 2.0});
    }
    return benchpairs::run(argc, argv, pairs);
}
