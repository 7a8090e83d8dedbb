// A 10,000-entry menu (100 submenus of 100 items): building its platform menu and releasing it
// again, and a whole show through the envelope of MirVel_ShowMenu, where the scripted user chooses
// an entry and the choice is recorded. And a chain of menus each inserted into the one before
// (1,200 and 12,000 with MIRVEL_BENCH_FULL=1, else 300 and 3,000): showing its last menu, which
// builds and releases the whole chain, against defining the chain; both should grow linearly. The
// show is timed warm (repeated on the same chain) and from cold caches.
#include "BenchPairs.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "HostDriver.h"
#include "HostModel.h"
#include "core/Plugin_Config.h"
#include "core/Plugin_FMXText.h"
#include "forms/Forms.h"
#include "menus/Plugin_MenuFunctions.h"
#include "menus/Plugin_MenuWinEvents.h"
#include "menus/Plugin_Menus.h"
#include "win/Desktop.h"

namespace {

// A menu of `submenus` submenus with `items` items each, read from XML.
void defineMenu(const std::wstring& name, int submenus, int items) {
    std::wstring xml = L"<menu action='update' name='" + name + L"'>";
    for (int s = 0; s < submenus; ++s) {
        xml += L"<submenu name='Group " + std::to_wstring(s) + L"'>";
        for (int i = 0; i < items; ++i)
            xml += L"<menuitem name='Item " + std::to_wstring(i) + L"' value='" + std::to_wstring(s * items + i) + L"'/>";
        xml += L"</submenu>";
    }
    ucstringlist messages;
    mutablePluginMenus()->parseXMLText({xml + L"</menu>"}, &messages);
}

void BM_BuildAndReleasePlatformMenu(benchmark::State& state) {
    PluginMenus& store = *mutablePluginMenus();
    store.clear();
    defineMenu(L"Big", 100, 100);
    store.setWinEventHandler(std::make_shared<PluginMenuWinEvents>());
    const PluginMenuIterator menu = store.findMenu(L"Big");
    for (auto _ : state) {
        auto strip = std::make_shared<forms::ContextMenuStrip>();
        menu->setWinMenu(strip.get());
        store.buildOSMenu(menu, 0, 1.0f, nullptr, nullptr);
        strip->PerformLayout();
        benchmark::DoNotOptimize(strip->Size());
        store.clearOSMenu(menu, nullptr);
    }
    store.clear();
}

void BM_ShowAndChooseThroughTheEnvelope(benchmark::State& state) {
    host::HostModel::instance().reset();
    win::resetDesktop();
    pluginConfigInit(57, 0, L"Pro 16.0.1");
    PluginMenus& store = *mutablePluginMenus();
    store.clear();
    const int submenus = static_cast<int>(state.range(0));
    defineMenu(L"Big", submenus, 100);
    fmx::ExprEnv environment;
    host::hostCurrentEnvironment(&environment);
    fmx::DataVect parameters;
    fmx::Data name;
    fmx::Text nameText;
    ucstringToFMXText(L"Big", nameText);
    name.SetAsText(nameText, fmx::Locale(fmx::Locale::kType_System));
    parameters.PushBack(name);
    const std::wstring chosen = L"Big/Group " + std::to_wstring(submenus - 1) + L"/Item 99";

    for (auto _ : state) {
        forms::queueUserAction(forms::menuClickAction(chosen));
        fmx::Data result;
        benchmark::DoNotOptimize(ShowMenuFunctionCallback(12, environment, parameters, result));
        benchmark::DoNotOptimize(result.GetAsText().GetSize());
    }
    store.clear();
    pluginConfigShutdown();
    win::resetDesktop();
}

// Menu k holds one item and inserts menu k-1; the document defines them all.
ucstringlist chainDefinition(int length) {
    ucstringlist lines{L"<MirVel>"};
    for (int k = 0; k < length; ++k) {
        std::wstring menu = L"<menu name='Chain " + std::to_wstring(k) + L"'><menuitem name='Item " + std::to_wstring(k) + L"'/>";
        if (k > 0) menu += L"<insertmenu name='Chain " + std::to_wstring(k - 1) + L"'/>";
        lines.push_back(menu + L"</menu>");
    }
    lines.push_back(L"</MirVel>");
    return lines;
}

void BM_DefineChain(benchmark::State& state) {
    const ucstringlist lines = chainDefinition(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto menus = std::make_unique<PluginMenus>();
        ucstringlist messages;
        menus->parseXMLText(lines, &messages);
        state.PauseTiming();
        menus.reset();
        state.ResumeTiming();
    }
}

// The show of the chain's last menu, closed by the scripted user without a choice. From cold
// caches, a buffer larger than the last-level cache is written (untimed) before each show.
void showChain(benchmark::State& state, bool fromColdCaches) {
    win::resetDesktop();
    const int length = static_cast<int>(state.range(0));
    PluginMenus menus;
    ucstringlist messages;
    menus.parseXMLText(chainDefinition(length), &messages);
    const PluginMenuIterator last = menus.findMenu(L"Chain " + std::to_wstring(length - 1));
    std::vector<unsigned char> evict(fromColdCaches ? std::size_t(256) << 20 : 0);
    unsigned char round = 0;
    for (auto _ : state) {
        if (fromColdCaches) {
            state.PauseTiming();
            std::fill(evict.begin(), evict.end(), ++round);
            benchmark::ClobberMemory();
            state.ResumeTiming();
        }
        forms::queueUserAction(forms::menuOutsideAction());
        benchmark::DoNotOptimize(menus.showMenu(last, 0, 0, 0, 0, 0, 1.0f, true));
    }
    // The record of the last show is copied out once, after the timing.
    const auto shown = forms::lastShownMenu();
    if (!shown || shown->entries.size() != static_cast<std::size_t>(length))
        state.SkipWithError("the chain was not shown whole");
    win::resetDesktop();
}

}  // namespace

BENCHMARK(BM_BuildAndReleasePlatformMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowAndChooseThroughTheEnvelope)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    const std::int64_t shortChain = benchpairs::sized(300, 1200);
    const std::int64_t longChain = benchpairs::sized(3000, 12000);
    for (auto* bench : {benchmark::RegisterBenchmark("BM_ShowChain", showChain, false),
                        benchmark::RegisterBenchmark("BM_ShowChainCold", showChain, true),
                        benchmark::RegisterBenchmark("BM_DefineChain", BM_DefineChain)})
        bench->Arg(shortChain)->Arg(longChain)->Unit(benchmark::kMillisecond);
    const std::string s = std::to_string(shortChain), l = std::to_string(longChain);
    return benchpairs::run(argc, argv,
                           {{"show / define, chain of " + s, "BM_ShowChain/" + s, "BM_DefineChain/" + s, 0},
                            {"show / define, chain of " + l, "BM_ShowChain/" + l, "BM_DefineChain/" + l, 0},
                            {"show, chain of " + l + " / of " + s + " (linear: ~10)", "BM_ShowChain/" + l,
                             "BM_ShowChain/" + s, 12},
                            {"cold show, chain of " + l + " / of " + s, "BM_ShowChainCold/" + l,
                             "BM_ShowChainCold/" + s, 12}});
}
