// Reading a menu definition of about 8 MB that breaks in its last line, against reading the same
// definition well-formed, and against one plain libxml2 reader pass over the same broken bytes:
// after an error the reader goes back over the input to report every node before it, and that pass
// must stay cheap.
#include "values/QorXML.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "BareXmlPass.h"
#include "BenchPairs.h"

namespace {

const std::string& definition(bool malformed) {
    static const std::array<std::string, 2> texts = [] {
        std::string text = "<MirVel>\n<menu name='Big'>\n";
        for (int i = 0; text.size() < 8u * 1024u * 1024u; ++i)
            text += "  <menuitem name='Item " + std::to_string(i) + "' value='" + std::to_string(i) + "'/>\n";
        return std::array<std::string, 2>{text + "</menu>\n</MirVel>\n", text + "  <menuitem name='broken></menu>\n</MirVel>\n"};
    }();
    return texts[malformed ? 1 : 0];
}

long nodesRead(const std::string& text) {
    QorXML xml;
    xml.openStream(text);
    long nodes = 0;
    while (xml.readNext()) ++nodes;
    return nodes;
}

// Argument 0: the well-formed definition; 1: the broken one.
void BM_ReadDefinition(benchmark::State& state) {
    const std::string& text = definition(state.range(0) != 0);
    long nodes = 0;
    for (auto _ : state) nodes = nodesRead(text);
    state.counters["nodes"] = static_cast<double>(nodes);
    if (state.range(0) == 0) return;
    static const long wellFormedNodes = nodesRead(definition(false));
    if (nodes + 10 < wellFormedNodes) state.SkipWithError("nodes before the error were not reported");
}
BENCHMARK(BM_ReadDefinition)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The baseline: libxml2's reader over the broken bytes, up to the error.
void BM_ReaderPassToTheError(benchmark::State& state) {
    const std::string& text = definition(true);
    for (auto _ : state) {
        int step = 0;
        benchmark::DoNotOptimize(benchpairs::readEveryNode(text.data(), text.size(), &step));
        if (step != -1) state.SkipWithError("the reader did not stop at the error");
    }
}
BENCHMARK(BM_ReaderPassToTheError)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchpairs::run(argc, argv,
                           {{"broken 8 MB definition / well-formed", "BM_ReadDefinition/1", "BM_ReadDefinition/0", 0},
                            {"broken 8 MB definition / reader pass to the error", "BM_ReadDefinition/1",
                             "BM_ReaderPassToTheError", 0}});
}
