// Defining menus: one menu of 10,000 items (100 submenus of 100 items) from XML against one plain
// libxml2 reader pass over the same bytes that reads every node and every attribute; the same menu
// from JSON against its XML definition; JSON menus of 1,000, 10,000 (and 100,000) items and
// documents of 1,000, 10,000 (and 100,000) one-item menus, whose times should grow tenfold per step.
// The big sizes run with MIRVEL_BENCH_FULL=1.
#include "menus/Plugin_Menus.h"

#include <libxml/xmlreader.h>

#include <memory>
#include <string>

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

// Each definition goes into an empty store; freeing the store is not timed. One untimed definition
// comes first: the first definition of a size in a process also pays for growing the heap to that
// size (fresh pages, each faulted in once), which the big sizes would otherwise count in some of
// their few repetitions and not in others.
template <class Define>
void defineLoop(benchmark::State& state, const ucstringlist& lines, const wchar_t* firstMessage, Define define) {
    {
        PluginMenus warmUp;
        ucstringlist messages;
        define(warmUp, lines, &messages);
    }
    for (auto _ : state) {
        auto menus = std::make_unique<PluginMenus>();
        ucstringlist messages;
        define(*menus, lines, &messages);
        if (messages.empty() || messages.front() != firstMessage) state.SkipWithError("definition failed");
        state.PauseTiming();
        menus.reset();
        state.ResumeTiming();
    }
}

void BM_DefineMenuFromXML(benchmark::State& state) {
    defineLoop(state, xmlDefinition(100, 100), L"Menu 'Big' updated.",
               [](PluginMenus& m, const ucstringlist& l, ucstringlist* out) { m.parseXMLText(l, out); });
}
BENCHMARK(BM_DefineMenuFromXML)->Unit(benchmark::kMillisecond);

void BM_DefineMenuFromJSON(benchmark::State& state) {
    const int submenus = static_cast<int>(state.range(0));
    defineLoop(state, jsonDefinition(submenus, 100), L"Menu 'Big' updated.",
               [](PluginMenus& m, const ucstringlist& l, ucstringlist* out) { m.parseJSONText(l, out); });
}

// One reader pass over the menu's bytes: every node's name and value and every attribute's.
void BM_PlainReaderPass(benchmark::State& state) {
    const std::string bytes = bytesOf(xmlDefinition(100, 100));
    for (auto _ : state) {
        xmlTextReaderPtr reader =
            xmlReaderForMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, XML_PARSE_NONET);
        std::size_t seen = 0;
        while (xmlTextReaderRead(reader) == 1) {
            const xmlChar* name = xmlTextReaderConstName(reader);
            const xmlChar* value = xmlTextReaderConstValue(reader);
            seen += (name != nullptr) + (value != nullptr);
            while (xmlTextReaderMoveToNextAttribute(reader) == 1) {
                name = xmlTextReaderConstName(reader);
                value = xmlTextReaderConstValue(reader);
                seen += (name != nullptr) + (value != nullptr);
            }
        }
        xmlFreeTextReader(reader);
        benchmark::DoNotOptimize(seen);
    }
}
BENCHMARK(BM_PlainReaderPass)->Unit(benchmark::kMillisecond);

void BM_DefineManyMenus(benchmark::State& state) {
    defineLoop(state, manyMenus(static_cast<int>(state.range(0))), L"Menu 'Menu 0' added.",
               [](PluginMenus& m, const ucstringlist& l, ucstringlist* out) { m.parseXMLText(l, out); });
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::int64_t> counts{1000, 10000};
    if (benchpairs::fullSizes()) counts.push_back(100000);
    auto* many = benchmark::RegisterBenchmark("BM_DefineManyMenus", BM_DefineManyMenus)->Unit(benchmark::kMillisecond);
    for (std::int64_t count : counts) many->Arg(count);
    // JSON menus of 1,000, 10,000 (and 100,000) items: 10, 100 (and 1,000) submenus of 100.
    auto* json = benchmark::RegisterBenchmark("BM_DefineMenuFromJSON", BM_DefineMenuFromJSON)->Unit(benchmark::kMillisecond);
    for (std::int64_t count : counts) json->Arg(count / 100);
    std::vector<benchpairs::Pair> pairs{
        {"10,000-item menu from XML / reader pass", "BM_DefineMenuFromXML", "BM_PlainReaderPass", 1.5},
        {"the same menu from JSON / from XML", "BM_DefineMenuFromJSON/100", "BM_DefineMenuFromXML", 1.5},
        {"JSON, 10,000 items / 1,000 items (linear: ~10)", "BM_DefineMenuFromJSON/100", "BM_DefineMenuFromJSON/10", 12},
        {"10,000 menus / 1,000 menus (linear: ~10)", "BM_DefineManyMenus/10000", "BM_DefineManyMenus/1000", 12},
    };
    if (benchpairs::fullSizes()) {
        pairs.push_back({"100,000 menus / 10,000 menus (linear: ~10)", "BM_DefineManyMenus/100000", "BM_DefineManyMenus/10000", 12});
        pairs.push_back({"JSON, 100,000 items / 10,000 items (linear: ~10)", "BM_DefineMenuFromJSON/1000", "BM_DefineMenuFromJSON/100", 12});
    }
    return benchpairs::run(argc, argv, pairs);
}
