// Memory of a menu definition: the heap in use and its peak while a menu of 10,000 or 100,000 items
// (submenus of 100 items) is defined from XML, and from JSON, into an empty store, counted through
// operator new and delete. Printed per node and against the size of the definition's text; the
// counts should grow linearly.
// (A program of its own: the counting would slow the timed definitions of the other programs.)
#include "menus/Plugin_Menus.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "BenchPairs.h"

namespace {

// Bytes currently held through the replaced operators: each counted allocation adds its requested
// size and each release subtracts the size stored in the block's header.
std::atomic<std::int64_t> gInUse{0};
// Highest value gInUse has reached; measureMemory resets it to the current in-use count before
// each definition, so afterwards it holds that definition's high-water mark.
std::atomic<std::int64_t> gPeak{0};

// Each block carries its size in front of it.
constexpr std::size_t kHeader = alignof(std::max_align_t);

// Allocates kHeader extra bytes, writes the requested size into them and returns the address just
// past them. Because kHeader is alignof(max_align_t), the returned address keeps malloc's
// alignment.
void* counted(std::size_t size) {
    void* raw = std::malloc(size + kHeader);
    if (raw == nullptr) throw std::bad_alloc();
    *static_cast<std::size_t*>(raw) = size;
    // fetch_add returns the old total, so adding size gives the new one: 100 bytes in use plus a
    // 50-byte block gives now = 150.
    const std::int64_t now = gInUse.fetch_add(static_cast<std::int64_t>(size), std::memory_order_relaxed) + size;
    std::int64_t peak = gPeak.load(std::memory_order_relaxed);
    // On failure, compare_exchange_weak reloads peak, so the loop ends once another thread has
    // stored a larger peak or this store succeeds. With peak 120 and now 150, the peak becomes
    // 150.
    while (now > peak && !gPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
    return static_cast<char*>(raw) + kHeader;
}

// Undoes counted: it steps back over the header, subtracts the size recorded there and frees the
// pointer malloc returned.
void released(void* block) noexcept {
    if (block == nullptr) return;
    void* raw = static_cast<char*>(block) - kHeader;
    gInUse.fetch_sub(static_cast<std::int64_t>(*static_cast<std::size_t*>(raw)), std::memory_order_relaxed);
    std::free(raw);
}

}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
// The nothrow forms turn counted's bad_alloc into a null return, as the nothrow overloads of
// operator new are required to do.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* block) noexcept { released(block); }
void operator delete[](void* block) noexcept { released(block); }
// The size passed to sized delete is not used; released subtracts the size recorded in the block's
// header instead.
void operator delete(void* block, std::size_t) noexcept { released(block); }
void operator delete[](void* block, std::size_t) noexcept { released(block); }

namespace {

// Item values run from 0 upward across all submenus, numbered s * items + i: with items = 100,
// item 5 of group 2 has value 205.
ucstringlist xmlDefinition(int submenus, int items) {
    ucstringlist lines{L"<MirVel>", L"<menu name='Big' defaultdb='Solution' defaultscript='Chosen'>"};
    for (int s = 0; s < submenus; ++s) {
        lines.push_back(L"  <submenu name='Group " + std::to_wstring(s) + L"'>");
        for (int i = 0; i < items; ++i)
            lines.push_back(L"    <menuitem name='Item " + std::to_wstring(s) + L"." + std::to_wstring(i) + L"' value='" +
                            std::to_wstring(s * items + i) + L"' script='Run'/>");
        lines.push_back(L"  </submenu>");
    }
    lines.push_back(L"</menu>");
    lines.push_back(L"</MirVel>");
    return lines;
}

// The same menu as JSON.
ucstringlist jsonDefinition(int submenus, int items) {
    ucstringlist lines{L"{\"MirVel\": [{\"type\": \"menu\", \"name\": \"Big\", \"defaultdb\": \"Solution\", "
                       L"\"defaultscript\": \"Chosen\", \"items\": ["};
    for (int s = 0; s < submenus; ++s) {
        lines.push_back(L"  {\"type\": \"submenu\", \"name\": \"Group " + std::to_wstring(s) + L"\", \"items\": [");
        for (int i = 0; i < items; ++i)
            lines.push_back(L"    {\"type\": \"menuitem\", \"name\": \"Item " + std::to_wstring(s) + L"." + std::to_wstring(i) +
                            L"\", \"value\": \"" + std::to_wstring(s * items + i) + L"\", \"script\": \"Run\"}" +
                            (i + 1 < items ? L"," : L""));
        // Every submenu's closing bracket except the last one's is followed by a comma, so the
        // JSON array stays valid.
        lines.push_back(std::wstring(L"  ]}") + (s + 1 < submenus ? L"," : L""));
    }
    lines.push_back(L"]}]}");
    return lines;
}

template <class Define>
void measureMemory(benchmark::State& state, const ucstringlist& lines, Define define) {
    std::size_t textBytes = 0;
    // Text size is the UTF-8 length of each line plus two bytes per line for its line break.
    for (const ucstring& line : lines) textBytes += ucstringToUTF8String(line).size() + 2;
    double nodes = 0, retained = 0, peak = 0;
    for (auto _ : state) {
        // The empty store is created before the baseline is read, so its own allocation is not
        // counted.
        auto menus = std::make_unique<PluginMenus>();
        const std::int64_t before = gInUse.load();
        gPeak.store(before);
        ucstringlist messages;
        define(*menus, lines, &messages);
        // Retained bytes include the messages, which are still alive at this point.
        retained = static_cast<double>(gInUse.load() - before);
        peak = static_cast<double>(gPeak.load() - before);
        nodes = static_cast<double>(menus->menuItems().size());
        // Freeing the messages and the store is left out of the timed section.
        state.PauseTiming();
        messages.clear();
        menus.reset();
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
    state.counters["retained_bytes_per_node"] = retained / nodes;
    state.counters["peak_bytes_per_node"] = peak / nodes;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_x_text"] = peak / static_cast<double>(textBytes);
}

// The argument is the item count: 10,000 gives 100 submenus of 100 items.
void BM_MenuMemory(benchmark::State& state) {
    measureMemory(state, xmlDefinition(static_cast<int>(state.range(0)) / 100, 100),
                  [](PluginMenus& m, const ucstringlist& l, ucstringlist* out) { m.parseXMLText(l, out); });
}

void BM_MenuMemoryJSON(benchmark::State& state) {
    measureMemory(state, jsonDefinition(static_cast<int>(state.range(0)) / 100, 100),
                  [](PluginMenus& m, const ucstringlist& l, ucstringlist* out) { m.parseJSONText(l, out); });
}

}  // namespace

// Iterations(1) means the counters describe exactly one definition at each size.
BENCHMARK(BM_MenuMemory)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MenuMemoryJSON)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    // Each pair gives a label, then the runs used as numerator and denominator, then the number
    // given for that ratio.
    return benchpairs::run(argc, argv,
                           {{"definition time, 100,000 / 10,000 items (linear: ~10)", "BM_MenuMemory/100000/iterations:1",
                             "BM_MenuMemory/10000/iterations:1", 12},
                            {"JSON definition time, 100,000 / 10,000 items (linear: ~10)", "BM_MenuMemoryJSON/100000/iterations:1",
                             "BM_MenuMemoryJSON/10000/iterations:1", 12}});
}
