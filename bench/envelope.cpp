// One external function call through the whole envelope: host parameters converted in, the worker
// run, the result set into the host's value. Parameters cycle through text, number and timestamp.
#include <benchmark/benchmark.h>

#include "HostDriver.h"
#include "HostModel.h"
#include "core/Plugin_Builtins.h"
#include "core/Plugin_Config.h"
#include "core/Plugin_FMXText.h"

namespace {

// Index modulo 3 picks the kind: 0 text, 1 number, 2 timestamp. With Arg(3), indexes 0, 1 and 2
// give one of each; with Arg(20) the cycle repeats, and index 4 is the number 6.0 (4 × 1.5).
fmx::Data parameter(int index) {
    fmx::Data data;
    switch (index % 3) {
        case 0: {
            fmx::Text text;
            ucstringToFMXText(L"parameter text of a typical length, number " + std::to_wstring(index), text);
            data.SetAsText(text, fmx::Locale(fmx::Locale::kType_System));
            break;
        }
        case 1: {
            fmx::FixPt number;
            number.AssignDouble(index * 1.5);
            data.SetAsNumber(number);
            break;
        }
        default: {
            fmx::DateTime stamp;
            // Every timestamp parameter gets this same fixed value, so only text and number vary
            // with the index.
            stamp.SetNormalizedDate(6, 15, 2024);
            stamp.SetNormalizedTime(10, 20, 30, 250000);
            data.SetAsTimeStamp(stamp);
            break;
        }
    }
    return data;
}

void BM_FunctionCallThroughEnvelope(benchmark::State& state) {
    // The host model is reset and the plugin configured before the environment is taken; the
    // configuration is shut down once the loop ends.
    host::HostModel::instance().reset();
    pluginConfigInit(57, 0, L"Pro 16.0.1");
    fmx::ExprEnv environment;
    host::hostCurrentEnvironment(&environment);

    fmx::DataVect parameters;
    // Parameters are built before the timed loop, so only the call is measured; Arg(0) passes an
    // empty vector.
    for (int i = 0; i < state.range(0); ++i) parameters.PushBack(parameter(i));

    for (auto _ : state) {
        fmx::Data result;
        benchmark::DoNotOptimize(VersionFunctionCallback(100, environment, parameters, result));
        // Reading the result's text size keeps the setting of the host value from being optimised
        // away.
        benchmark::DoNotOptimize(result.GetAsText().GetSize());
    }
    pluginConfigShutdown();
}

}  // namespace

BENCHMARK(BM_FunctionCallThroughEnvelope)->Arg(0)->Arg(3)->Arg(20);

BENCHMARK_MAIN();
