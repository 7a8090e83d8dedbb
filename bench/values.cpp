// Look-up by name in a QorVariableArray: a linear scan over normalised names.
#include "values/QorVariableArray.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

QorVariableArray arrayOfSize(std::int64_t count)
{
    QorVariableArray array;
    for (std::int64_t i = 0; i < count; ++i)
        array.addIntegerVariable(L"Variable_" + std::to_wstring(i), i, true);
    return array;
}

void lookup(benchmark::State& state, std::int64_t position)
{
    const QorVariableArray array = arrayOfSize(state.range(0));
    const ucstring name = L" variable_" + std::to_wstring(position) + L" ";
    QorVariableArray::const_iterator found;
    for (auto _ : state) {
        const bool ok = array.variableWithName(name, found);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(found);
    }
}

void BM_LookupFirst(benchmark::State& state) { lookup(state, 0); }
void BM_LookupLast(benchmark::State& state) { lookup(state, state.range(0) - 1); }
void BM_LookupAbsent(benchmark::State& state) { lookup(state, state.range(0)); }

BENCHMARK(BM_LookupFirst)->Arg(10)->Arg(10000);
BENCHMARK(BM_LookupLast)->Arg(10)->Arg(10000);
BENCHMARK(BM_LookupAbsent)->Arg(10)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
