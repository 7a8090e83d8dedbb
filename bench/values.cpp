// Look-up by name in a QorVariableArray (a linear scan over normalised names), against a bare scan
// over the same upper-cased names with the name normalised once: the scan any look-up without an
// index makes.
#include "values/QorVariableArray.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BenchPairs.h"
#include "text/StringFunctions.h"

namespace {

QorVariableArray arrayOfSize(std::int64_t count)
{
    QorVariableArray array;
    for (std::int64_t i = 0; i < count; ++i)
        array.addIntegerVariable(L"Variable_" + std::to_wstring(i), i, true);
    return array;
}

ucstring queryFor(std::int64_t position) { return L" variable_" + std::to_wstring(position) + L" "; }

void lookup(benchmark::State& state, std::int64_t position)
{
    const QorVariableArray array = arrayOfSize(state.range(0));
    const ucstring name = queryFor(position);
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

// The baseline: the last name found by comparing it with each of the array's upper-cased names.
void BM_BareScanLast(benchmark::State& state)
{
    const QorVariableArray array = arrayOfSize(state.range(0));
    std::vector<ucstring> names;
    for (const QorVariable& variable : array) names.push_back(variable.nameUppercase());
    const ucstring name = queryFor(state.range(0) - 1);
    for (auto _ : state) {
        const ucstring key = stringNormalize(name);
        const auto found = std::find(names.begin(), names.end(), key);
        benchmark::DoNotOptimize(found);
        if (found == names.end()) state.SkipWithError("the name was not found");
    }
}
BENCHMARK(BM_BareScanLast)->Arg(10000);

}  // namespace

int main(int argc, char** argv)
{
    return benchpairs::run(argc, argv,
                           {{"look-up of the last of 10,000 names / bare scan", "BM_LookupLast/10000",
                             "BM_BareScanLast/10000", 0},
                            {"look-up of an absent name / bare scan", "BM_LookupAbsent/10000", "BM_BareScanLast/10000", 0}});
}
