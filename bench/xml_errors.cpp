// Reading a menu definition of about 8 MB that breaks in its last line, against reading the same
// definition well-formed: after an error the reader goes back over the input to report every node
// before it, and that pass must stay cheap. The two alternate in each repetition; the ratio is
// printed as the counter "malformed_over_wellformed".
#include "values/QorXML.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

std::string definition(bool malformed) {
    std::string text = "<MirVel>\n<menu name='Big'>\n";
    for (int i = 0; text.size() < 8u * 1024u * 1024u; ++i)
        text += "  <menuitem name='Item " + std::to_string(i) + "' value='" + std::to_string(i) + "'/>\n";
    text += malformed ? "  <menuitem name='broken></menu>\n</MirVel>\n" : "</menu>\n</MirVel>\n";
    return text;
}

double secondsToRead(const std::string& text, long* nodes) {
    const auto start = std::chrono::steady_clock::now();
    QorXML xml;
    xml.openStream(text);
    *nodes = 0;
    while (xml.readNext()) ++*nodes;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_MalformedAgainstWellFormed(benchmark::State& state) {
    const std::string good = definition(false);
    const std::string bad = definition(true);
    double goodSeconds = 0;
    double badSeconds = 0;
    long goodNodes = 0;
    long badNodes = 0;
    for (auto _ : state) {
        goodSeconds += secondsToRead(good, &goodNodes);
        badSeconds += secondsToRead(bad, &badNodes);
    }
    if (badNodes + 10 < goodNodes) state.SkipWithError("nodes before the error were not reported");
    state.counters["malformed_over_wellformed"] = badSeconds / goodSeconds;
}
BENCHMARK(BM_MalformedAgainstWellFormed)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
