// Defining one menu of 10,000 items (100 submenus of 100 items) from quick text, against splitting
// the same lines into their pieces and against the XML definition of the same menu; and loading a
// persistent-menus file of N menus, against one plain libxml2 reader pass over the same file and
// against reading the same document as XML text, for N from 250 to 2,000 (the growth should be
// linear).
#include "files/Qor_FileRef.h"
#include "menus/Plugin_Menus.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BareXmlPass.h"
#include "BenchPairs.h"
#include "PersistentMenusFile.h"

namespace {

using benchpairs::BenchFolder;
using benchpairs::writePersistentFile;

ucstringlist quickItems() {
    ucstringlist lines;
    for (int s = 0; s < 100; ++s)
        for (int i = 0; i < 100; ++i)
            lines.push_back(L"Group " + std::to_wstring(s) + L">#Item " + std::to_wstring(s) + L"." + std::to_wstring(i) +
                            L";" + std::to_wstring(s * 100 + i));
    return lines;
}

ucstringlist xmlDefinition() {
    ucstringlist lines{L"<MirVel>", L"<menu name='Big' action='update' defaultdb='Solution' defaultscript='Chosen'>"};
    for (int s = 0; s < 100; ++s) {
        lines.push_back(L"  <submenu name='Group " + std::to_wstring(s) + L"'>");
        for (int i = 0; i < 100; ++i)
            lines.push_back(L"    <menuitem name='Item " + std::to_wstring(s) + L"." + std::to_wstring(i) + L"' value='" +
                            std::to_wstring(s * 100 + i) + L"' style='bold'/>");
        lines.push_back(L"  </submenu>");
    }
    lines.push_back(L"</menu>");
    lines.push_back(L"</MirVel>");
    return lines;
}

// The menu goes into an empty store; freeing the store is not timed.
template <typename Define>
void defineInFreshStores(benchmark::State& state, Define define) {
    std::size_t nodes = 0;
    for (auto _ : state) {
        auto menus = std::make_unique<PluginMenus>();
        define(*menus);
        state.PauseTiming();
        nodes = menus->menuItems().size();
        menus.reset();
        state.ResumeTiming();
    }
    if (nodes != 10101) state.SkipWithError("the menu is not whole");
    state.counters["nodes"] = static_cast<double>(nodes);
}

void BM_DefineMenuFromQuickText(benchmark::State& state) {
    const ucstringlist items = quickItems();
    defineInFreshStores(state, [&](PluginMenus& menus) {
        menus.parseQuickMenu(L"Big", L"Solution", L"Chosen", L"", L"", false, false, L"", L"", items);
    });
}
BENCHMARK(BM_DefineMenuFromQuickText)->Unit(benchmark::kMillisecond);

// The baseline: each line cut into its submenu, item name and value, each piece copied out.
void BM_SplitQuickLines(benchmark::State& state) {
    const ucstringlist items = quickItems();
    std::size_t pieces = 0;
    for (auto _ : state) {
        ucstringlist cut;
        cut.reserve(3 * items.size());
        for (const ucstring& line : items) {
            const std::size_t arrow = line.find(L'>');
            const std::size_t semicolon = line.find(L';', arrow);
            cut.push_back(line.substr(0, arrow));
            cut.push_back(line.substr(arrow + 1, semicolon - arrow - 1));
            cut.push_back(line.substr(semicolon + 1));
        }
        pieces = cut.size();
        benchmark::DoNotOptimize(cut.data());
    }
    if (pieces != 30000) state.SkipWithError("not every line was cut");
}
BENCHMARK(BM_SplitQuickLines)->Unit(benchmark::kMillisecond);

void BM_DefineSameMenuFromXML(benchmark::State& state) {
    const ucstringlist lines = xmlDefinition();
    defineInFreshStores(state, [&](PluginMenus& menus) {
        ucstringlist messages;
        menus.parseXMLText(lines, &messages);
    });
}
BENCHMARK(BM_DefineSameMenuFromXML)->Unit(benchmark::kMillisecond);

// ---- Loading the persistent-menus file ---------------------------------------------------------------

void BM_LoadPersistentMenus(benchmark::State& state) {
    BenchFolder folder;
    const int n = static_cast<int>(state.range(0));
    writePersistentFile(folder, n);
    std::size_t loaded = 0;
    for (auto _ : state) {
        auto menus = std::make_unique<PluginMenus>();
        menus->setPersistentMenusFolder(folder.ref());
        menus->loadPersistentMenus();
        state.PauseTiming();
        ucstringlist names;
        menus->getMenuList(&names);
        loaded = names.size();
        menus.reset();
        state.ResumeTiming();
    }
    if (loaded != static_cast<std::size_t>(n)) state.SkipWithError("not every menu loaded");
    state.SetComplexityN(n);
}
BENCHMARK(BM_LoadPersistentMenus)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

// The baseline: one plain reader pass over the same file.
void BM_ReaderPassOverFile(benchmark::State& state) {
    BenchFolder folder;
    const int n = static_cast<int>(state.range(0));
    writePersistentFile(folder, n);
    std::string path;  // the folder holds the one file written
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) path = entry.path().string();
    for (auto _ : state) {
        int step = 0;
        xmlTextReaderPtr reader = xmlReaderForFile(path.c_str(), nullptr, XML_PARSE_NONET);
        benchmark::DoNotOptimize(benchpairs::readEveryNode(reader, &step));
        xmlFreeTextReader(reader);
        if (step != 0) state.SkipWithError("reader pass failed");
    }
}
BENCHMARK(BM_ReaderPassOverFile)->Arg(250)->Arg(2000)->Unit(benchmark::kMillisecond);

// The baseline: the same document read as XML text into a store that keeps no file.
void BM_ReadSameDocumentAsXMLText(benchmark::State& state) {
    BenchFolder folder;
    const int n = static_cast<int>(state.range(0));
    writePersistentFile(folder, n);
    PluginMenus source;
    source.setPersistentMenusFolder(folder.ref());
    source.loadPersistentMenus();
    ucstringlist document{L"<MirVel>"};
    const PluginMenuTree& tree = source.menuItems();
    for (PluginMenuTree::sibling_iterator menu(tree.begin()); menu.node != tree.feet; ++menu)
        source.save(PluginMenuIterator(menu.node), &document, PluginMenuSaveFormatXML, false, false, L"    ");
    document.push_back(L"</MirVel>");
    for (auto _ : state) {
        auto menus = std::make_unique<PluginMenus>();
        ucstringlist messages;
        menus->parseXMLText(document, &messages);
        state.PauseTiming();
        menus.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_ReadSameDocumentAsXMLText)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

int main(int argc, char** argv) {
    return benchpairs::run(
        argc, argv,
        {{"10,000-item menu from quick text / splitting its lines", "BM_DefineMenuFromQuickText", "BM_SplitQuickLines", 0},
         {"the same menu from quick text / from XML", "BM_DefineMenuFromQuickText", "BM_DefineSameMenuFromXML", 0},
         {"loading 2,000 persistent menus / reader pass over the file", "BM_LoadPersistentMenus/2000",
          "BM_ReaderPassOverFile/2000", 0},
         {"loading 2,000 persistent menus / the document as XML text", "BM_LoadPersistentMenus/2000",
          "BM_ReadSameDocumentAsXMLText/2000", 0},
         {"loading 2,000 / 250 persistent menus (linear: ~8)", "BM_LoadPersistentMenus/2000",
          "BM_LoadPersistentMenus/250", 10}});
}
