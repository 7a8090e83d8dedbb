// A host call that changes one menu while the configuration dialog records what host code does (the
// call of DefineXMLMenu: the definition read inside the watch of the call), in a store of many menus
// against the same call in a store of 200: the record costs what the call touched, so the two are
// alike. Beside it the recorded call against the call with nothing recording, for the record's own
// cost.
#include "menus/Plugin_MenuHostChanges.h"
#include "menus/Plugin_Menus.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchPairs.h"

namespace {

// A store of n menus of ten items each.
std::unique_ptr<PluginMenus> storeOf(std::int64_t n) {
    auto menus = std::make_unique<PluginMenus>();
    ucstringlist items;
    for (int i = 0; i < 10; ++i) items.push_back(L"Item " + std::to_wstring(i));
    for (std::int64_t m = 0; m < n; ++m)
        menus->parseQuickMenu(L"Menu " + std::to_wstring(m), L"", L"", L"", L"", false, false, L"", L"", items);
    return menus;
}

// Arguments: the store's menus, and 1 when the record is on. Each call sets a new value.
void BM_HostCallChangingOneMenu(benchmark::State& state) {
    const auto menus = storeOf(state.range(0));
    PluginMenuHostRecord record(*menus);
    if (state.range(1) != 0) menus->recordHostChanges(&record);
    std::int64_t round = 0;
    ucstringlist messages;
    for (auto _ : state) {
        messages.clear();
        const PluginMenuHostChange call(*menus);
        menus->parseXMLText({L"<updatemenuitem name='Menu 7/Item 3' value='" + std::to_wstring(++round) + L"'/>"},
                            &messages);
    }
    menus->recordHostChanges(nullptr);
    if (messages.empty() || messages.front().find(L"updated") == ucstring::npos)
        state.SkipWithError("the item was not updated");
    if (state.range(1) != 0 && record.leftByName().size() != 1) state.SkipWithError("the change was not recorded");
}

}  // namespace

int main(int argc, char** argv) {
    const std::int64_t many = benchpairs::sized<std::int64_t>(5000, 50000);
    auto* runs = benchmark::RegisterBenchmark("BM_HostCallChangingOneMenu", BM_HostCallChangingOneMenu);
    runs->Unit(benchmark::kMicrosecond)->Args({200, 1})->Args({many, 1})->Args({many, 0});
    const std::string manyText = std::to_string(many);
    const std::vector<benchpairs::Pair> pairs{
        {"recorded call, " + manyText + " menus / 200 menus (alike: ~1)",
         "BM_HostCallChangingOneMenu/" + manyText + "/1", "BM_HostCallChangingOneMenu/200/1", 1.5},
        {"recorded call / call not recorded, " + manyText + " menus", "BM_HostCallChangingOneMenu/" + manyText + "/1",
         "BM_HostCallChangingOneMenu/" + manyText + "/0", 0},
    };
    return benchpairs::run(argc, argv, pairs);
}
