// A 10,000-entry menu (100 submenus of 100 items): building its platform menu and releasing it
// again, and a whole show through the envelope of MirVel_ShowMenu, where the scripted user chooses
// an entry and the choice is recorded.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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

}  // namespace

BENCHMARK(BM_BuildAndReleasePlatformMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowAndChooseThroughTheEnvelope)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
