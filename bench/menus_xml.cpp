// Defining menus: one menu of 10,000 items (100 submenus of 100 items) from XML against one plain
// libxml2 reader pass over the same bytes that reads every node and every attribute; the same menu
// from JSON against its XML definition; JSON menus of 1,000, 10,000 (and 100,000) items and
// documents of 1,000, 10,000 (and 100,000) one-item menus, whose times should grow tenfold per step;
// the steps run again with the benchmark process's heap held, and from cold (see main). Each
// definition's page faults are shown beside its time. The big sizes run with MIRVEL_BENCH_FULL=1.
#include "menus/Plugin_Menus.h"

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BareXmlPass.h"
#include "BenchPairs.h"

namespace {

ucstringlist xmlDefinition(int submenus, int items) {
    ucstringlist lines{L"<MirVel>", L"<menu name='Big' action='update' defaultdb='Solution' defaultscript='Chosen'>"};
    for (int s = 0; s < submenus; ++s) {
        lines.push_back(L"  <submenu name='Group " + std::to_wstring(s) + L"' defaultvalue='g" + std::to_wstring(s) + L"'>");
        for (int i = 0; i < items; ++i) {
            lines.push_back(L"    <menuitem name='Item " + std::to_wstring(s) + L"." + std::to_wstring(i) + L"' value='" +
                            std::to_wstring(s * items + i) + L"' script='Run &amp; report' bgcolor='#eeeeee'/>");
        }
        lines.push_back(L"  </submenu>");
    }
    lines.push_back(L"</menu>");
    lines.push_back(L"</MirVel>");
    return lines;
}

// The same menu as JSON.
ucstringlist jsonDefinition(int submenus, int items) {
    ucstringlist lines{L"{\"MirVel\": [{\"type\": \"menu\", \"name\": \"Big\", \"action\": \"update\", "
                       L"\"defaultdb\": \"Solution\", \"defaultscript\": \"Chosen\", \"items\": ["};
    for (int s = 0; s < submenus; ++s) {
        lines.push_back(L"  {\"type\": \"submenu\", \"name\": \"Group " + std::to_wstring(s) + L"\", \"defaultvalue\": \"g" +
                        std::to_wstring(s) + L"\", \"items\": [");
        for (int i = 0; i < items; ++i) {
            lines.push_back(L"    {\"type\": \"menuitem\", \"name\": \"Item " + std::to_wstring(s) + L"." + std::to_wstring(i) +
                            L"\", \"value\": \"" + std::to_wstring(s * items + i) +
                            L"\", \"script\": \"Run & report\", \"bgcolor\": \"#eeeeee\"}" + (i + 1 < items ? L"," : L""));
        }
        lines.push_back(std::wstring(L"  ]}") + (s + 1 < submenus ? L"," : L""));
    }
    lines.push_back(L"]}]}");
    return lines;
}

// A document of `count` menus of one item each.
ucstringlist manyMenus(int count) {
    ucstringlist lines{L"<MirVel>"};
    for (int m = 0; m < count; ++m)
        lines.push_back(L"<menu name='Menu " + std::to_wstring(m) + L"'><menuitem name='Only' value='" + std::to_wstring(m) +
                        L"'/></menu>");
    lines.push_back(L"</MirVel>");
    return lines;
}

std::string bytesOf(const ucstringlist& lines) {
    std::string bytes;
    for (const ucstring& line : lines) {
        ucstringToUTF8String(line, &bytes);
        bytes += "\r\n";
    }
    return bytes;
}

// Each definition goes into an empty store; freeing the store and its messages is not timed (a
// document of many menus has a message for each, made between the menus' nodes). The page faults
// taken while defining are counted per definition. One untimed definition comes first: the first
// definition of a size in a process also pays for growing the heap to that size (fresh pages, each
// faulted in once), which the big sizes would otherwise count in some of their few repetitions and
// not in others. With Heap::Trimmed the heap gives every free page back to the system after each
// definition (untimed), so that each definition faults its whole store in, as the first one in a
// process does.
enum class Heap { AsItIs, Trimmed };

template <class Define>
void defineLoop(benchmark::State& state, const ucstringlist& lines, const wchar_t* firstMessage, Define define,
                Heap heap = Heap::AsItIs) {
    {
        PluginMenus warmUp;
        ucstringlist messages;
        define(warmUp, lines, &messages);
    }
    double faults = 0;
    for (auto _ : state) {
        const double before = benchpairs::minorFaults();
        auto menus = std::make_unique<PluginMenus>();
        ucstringlist messages;
        define(*menus, lines, &messages);
        faults += benchpairs::minorFaults() - before;
        if (messages.empty() || messages.front() != firstMessage) state.SkipWithError("definition failed");
        state.PauseTiming();
        menus.reset();
        messages = ucstringlist();
        if (heap == Heap::Trimmed) malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["page_faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
}

void BM_DefineMenuFromXML(benchmark::State& state) {
    defineLoop(state, xmlDefinition(100, 100), L"Menu 'Big' updated.",
               [](PluginMenus& m, const ucstringlist& l, ucstringlist* out) { m.parseXMLText(l, out); });
}
BENCHMARK(BM_DefineMenuFromXML)->Unit(benchmark::kMillisecond);

void BM_DefineMenuFromJSON(benchmark::State& state, Heap heap) {
    const int submenus = static_cast<int>(state.range(0));
    defineLoop(
        state, jsonDefinition(submenus, 100), L"Menu 'Big' updated.",
        [](PluginMenus& m, const ucstringlist& l, ucstringlist* out) { m.parseJSONText(l, out); }, heap);
}

// One reader pass over the menu's bytes: every node's name and value and every attribute's.
void BM_PlainReaderPass(benchmark::State& state) {
    const std::string bytes = bytesOf(xmlDefinition(100, 100));
    for (auto _ : state) {
        int step = 0;
        const std::size_t seen = benchpairs::readEveryNode(bytes.data(), bytes.size(), &step);
        benchmark::DoNotOptimize(seen);
        // A pass that stopped early would make the baseline too cheap.
        if (step != 0) state.SkipWithError("reader pass failed");
    }
}
BENCHMARK(BM_PlainReaderPass)->Unit(benchmark::kMillisecond);

void BM_DefineManyMenus(benchmark::State& state, Heap heap) {
    defineLoop(
        state, manyMenus(static_cast<int>(state.range(0))), L"Menu 'Menu 0' added.",
        [](PluginMenus& m, const ucstringlist& l, ucstringlist* out) { m.parseXMLText(l, out); }, heap);
}

// The steps run twice. First here, with glibc's heap as it comes: glibc gives the free memory at
// the top of its heap back to the system once it passes a threshold, and the next definition
// faults those pages in anew; a 100,000-menu store passes the threshold where a 10,000-menu one does
// not, so the last step of this run also measures glibc's trim policy. Then in a child forked before
// any benchmark ran, which starts when this process is done, with its heap held (below).
struct HeldHeapRun {
    pid_t child = -1;
    int release = -1;  // closed to let the child go
    bool inChild = false;
};

HeldHeapRun forkHeldHeapRun() {
    int ends[2];
    if (pipe(ends) != 0) return {};
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        return {};
    }
    if (child > 0) {
        close(ends[0]);
        return {child, ends[1], false};
    }
    close(ends[1]);
    char byte;
    while (read(ends[0], &byte, 1) < 0 && errno == EINTR) {
    }
    close(ends[0]);
    // Only this benchmark process: freed memory stays in the heap, and blocks up to 32 MiB (the most
    // glibc's own threshold rises to) come from the heap rather than from their own mappings.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    return {-1, -1, true};
}

int finishHeldHeapRun(const HeldHeapRun& run) {
    if (run.child <= 0) return 0;
    std::fflush(stdout);
    close(run.release);
    int status = 0;
    while (waitpid(run.child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const HeldHeapRun heldHeap = forkHeldHeapRun();
    if (!heldHeap.inChild) {
        std::printf("The steps first with glibc's heap as it comes: whether the freed store of a big size is given\n"
                    "back to the system, and faulted in again by the next definition (page_faults), depends on the\n"
                    "heap's history in this process.\n\n");
    } else {
        benchmark::ClearRegisteredBenchmarks();
        std::printf("\nThe steps again with the heap held: this benchmark process keeps freed memory (glibc's trim\n"
                    "threshold 1 GiB, mmap threshold 32 MiB); the plug-in leaves the host's allocator as it is.\n"
                    "_Cold: the heap gives back every free page after each definition (untimed), so that each\n"
                    "definition faults its whole store in, as the first one in a process does.\n\n");
    }
    std::vector<std::int64_t> counts{1000, 10000};
    if (benchpairs::fullSizes()) counts.push_back(100000);
    std::vector<benchpairs::Pair> pairs;
    if (!heldHeap.inChild) {
        pairs.push_back({"10,000-item menu from XML / reader pass", "BM_DefineMenuFromXML", "BM_PlainReaderPass", 1.5});
        pairs.push_back({"the same menu from JSON / from XML", "BM_DefineMenuFromJSON/100", "BM_DefineMenuFromXML", 1.5});
    }
    // Held heap: the same steps kept warm, and the steps from cold.
    const std::vector<std::pair<std::string, Heap>> runs =
        heldHeap.inChild ? std::vector<std::pair<std::string, Heap>>{{"_HeldHeap", Heap::AsItIs}, {"_Cold", Heap::Trimmed}}
                         : std::vector<std::pair<std::string, Heap>>{{"", Heap::AsItIs}};
    for (const auto& [suffix, heap] : runs) {
        const std::string label = suffix.empty() ? "" : " [" + suffix.substr(1) + "]";
        const std::string many = "BM_DefineManyMenus" + suffix;
        const std::string json = "BM_DefineMenuFromJSON" + suffix;
        auto* manyRuns =
            benchmark::RegisterBenchmark(many.c_str(), BM_DefineManyMenus, heap)->Unit(benchmark::kMillisecond);
        for (std::int64_t count : counts) manyRuns->Arg(count);
        // JSON menus of 1,000, 10,000 (and 100,000) items: 10, 100 (and 1,000) submenus of 100.
        auto* jsonRuns =
            benchmark::RegisterBenchmark(json.c_str(), BM_DefineMenuFromJSON, heap)->Unit(benchmark::kMillisecond);
        for (std::int64_t count : counts) jsonRuns->Arg(count / 100);
        pairs.push_back({"JSON, 10,000 items / 1,000 items (linear: ~10)" + label, json + "/100", json + "/10", 12});
        pairs.push_back({"10,000 menus / 1,000 menus (linear: ~10)" + label, many + "/10000", many + "/1000", 12});
        if (benchpairs::fullSizes()) {
            pairs.push_back({"100,000 menus / 10,000 menus (linear: ~10)" + label, many + "/100000", many + "/10000", 12});
            pairs.push_back(
                {"JSON, 100,000 items / 10,000 items (linear: ~10)" + label, json + "/1000", json + "/100", 12});
        }
    }
    const int status = benchpairs::run(argc, argv, pairs);
    if (heldHeap.inChild) return status;
    const int childStatus = finishHeldHeapRun(heldHeap);
    return status != 0 ? status : childStatus;
}
