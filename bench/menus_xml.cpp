// Defining one menu of 10,000 items (100 submenus of 100 items) from XML text, against one plain pass
// of libxml2's reader over the same bytes.
#include "menus/Plugin_Menus.h"

#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>

#include <memory>
#include <string>

namespace {

ucstringlist menuDefinition() {
    ucstringlist lines{L"<MirVel>", L"<menu name='Big' action='update' defaultdb='Solution' defaultscript='Chosen'>"};
    for (int s = 0; s < 100; ++s) {
        lines.push_back(L"  <submenu name='Group " + std::to_wstring(s) + L"' defaultvalue='g" + std::to_wstring(s) + L"'>");
        for (int i = 0; i < 100; ++i) {
            lines.push_back(L"    <menuitem name='Item " + std::to_wstring(s) + L"." + std::to_wstring(i) + L"' value='" +
                            std::to_wstring(s * 100 + i) + L"' script='Run &amp; report' bgcolor='#eeeeee'/>");
        }
        lines.push_back(L"  </submenu>");
    }
    lines.push_back(L"</menu>");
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

// The menu goes into an empty store; freeing the store is not timed.
void BM_DefineMenuFromXML(benchmark::State& state) {
    const ucstringlist lines = menuDefinition();
    double nodes = 0;
    for (auto _ : state) {
        auto menus = std::make_unique<PluginMenus>();
        ucstringlist messages;
        menus->parseXMLText(lines, &messages);
        if (messages.front() != L"Menu 'Big' updated.") state.SkipWithError("definition failed");
        state.PauseTiming();
        nodes = menus->menuItems().size();
        menus.reset();
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_DefineMenuFromXML)->Unit(benchmark::kMillisecond);

// The same menu replacing itself: the old menu's 10,000 items are freed within the definition.
void BM_RedefineMenuFromXML(benchmark::State& state) {
    const ucstringlist lines = menuDefinition();
    PluginMenus menus;
    for (auto _ : state) {
        ucstringlist messages;
        menus.parseXMLText(lines, &messages);
        if (messages.front() != L"Menu 'Big' updated.") state.SkipWithError("definition failed");
        benchmark::DoNotOptimize(messages);
    }
}
BENCHMARK(BM_RedefineMenuFromXML)->Unit(benchmark::kMillisecond);

// Freeing the 10,000-item menu alone: the part of a redefinition that a first definition does not have.
void BM_DeleteMenu(benchmark::State& state) {
    const ucstringlist lines = menuDefinition();
    for (auto _ : state) {
        state.PauseTiming();
        PluginMenus menus;
        ucstringlist messages;
        menus.parseXMLText(lines, &messages);
        state.ResumeTiming();
        menus.deleteMenu(menus.findMenu(L"Big"));
    }
}
BENCHMARK(BM_DeleteMenu)->Unit(benchmark::kMillisecond);

void BM_PlainReaderPass(benchmark::State& state) {
    const std::string bytes = bytesOf(menuDefinition());
    for (auto _ : state) {
        xmlTextReaderPtr reader =
            xmlReaderForMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, XML_PARSE_NONET);
        int nodes = 0;
        while (xmlTextReaderRead(reader) == 1) ++nodes;
        xmlFreeTextReader(reader);
        benchmark::DoNotOptimize(nodes);
    }
}
BENCHMARK(BM_PlainReaderPass)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
