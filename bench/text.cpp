// String functions, line splitting and joining over a 1 MB text of 20,000 lines, and StrCat against
// the same lines built with std::wstring appends.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "text/StrCat.h"
#include "text/StringFunctions.h"
#include "text/StringList.h"

namespace {

constexpr int kLines = 20000;
constexpr std::size_t kLineLength = 50;  // with CR LF: 20,000 x 50 = 1,000,000 characters

struct LinePieces {
    ucstring name;
    ucstring value;
};

// Lines of the form "nameNNNNN = value text ...", some holding accented and astral characters.
const std::vector<LinePieces>& linePieces() {
    static const std::vector<LinePieces> pieces = [] {
        std::vector<LinePieces> made;
        made.reserve(kLines);
        for (int i = 0; i < kLines; ++i) {
            ucstring name = L"name" + std::to_wstring(100000 + i).substr(1);
            ucstring value = (i % 7 == 0) ? L"caf\u00E9 \U0001F600 " : L"value text ";
            const std::size_t fixed = name.size() + 3 + 2;  // " = " and CR LF
            while (value.size() + fixed < kLineLength)
                value.push_back(static_cast<wchar_t>(L'a' + (value.size() + i) % 26));
            made.push_back({std::move(name), std::move(value)});
        }
        return made;
    }();
    return pieces;
}

const ucstring& bigText() {
    static const ucstring text = [] {
        ucstring made;
        for (const LinePieces& line : linePieces())
            made += line.name + L" = " + line.value + L"\r\n";
        return made;
    }();
    return text;
}

const std::string& bigUtf8() {
    static const std::string bytes = ucstringToUTF8String(bigText());
    return bytes;
}

const ucstringlist& bigLines() {
    static const ucstringlist lines = [] {
        ucstringlist made;
        stringlistSplitStringByLines(made, bigText(), StringLineEndingTypeCRLF);
        return made;
    }();
    return lines;
}

void setBytes(benchmark::State& state, std::size_t characters) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * characters));
}

void BM_FromUTF8(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ucstringFromUTF8String(bigUtf8()));
    setBytes(state, bigUtf8().size());
}
BENCHMARK(BM_FromUTF8);

void BM_ToUTF8(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ucstringToUTF8String(bigText()));
    setBytes(state, bigText().size());
}
BENCHMARK(BM_ToUTF8);

void BM_NormalizeUnicode(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(stringNormalizeUnicode(bigText()));
    setBytes(state, bigText().size());
}
BENCHMARK(BM_NormalizeUnicode);

void BM_ReplaceAllText(benchmark::State& state) {
    const bool caseInsensitive = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(stringReplaceAll(bigText(), L" = ", L"=", caseInsensitive));
    setBytes(state, bigText().size());
}
BENCHMARK(BM_ReplaceAllText)->Arg(0)->Arg(1);

void BM_FindNthBackward(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(stringFindNth(bigText(), L'=', false, ucstring::npos, -kLines));
    setBytes(state, bigText().size());
}
BENCHMARK(BM_FindNthBackward);

void BM_TrimNormalizeKeys(benchmark::State& state) {
    const ucstring key = L"  \u3000Menu Name With Blanks\t ";
    for (auto _ : state)
        benchmark::DoNotOptimize(stringNormalize(key));
}
BENCHMARK(BM_TrimNormalizeKeys);

void BM_NumbersRoundTrip(benchmark::State& state) {
    std::int64_t value = 1234567890123;
    for (auto _ : state) {
        const std::int64_t back = stringToInteger(stringFromInteger(value));
        benchmark::DoNotOptimize(stringFromDouble(static_cast<double>(back) / 7.0, 6));
        ++value;
    }
}
BENCHMARK(BM_NumbersRoundTrip);

void BM_SplitByLines(benchmark::State& state) {
    const auto ending = static_cast<StringLineEndingType>(state.range(0));
    for (auto _ : state) {
        ucstringlist lines;
        stringlistSplitStringByLines(lines, bigText(), ending);
        benchmark::DoNotOptimize(lines.data());
    }
    setBytes(state, bigText().size());
}
BENCHMARK(BM_SplitByLines)->Arg(StringLineEndingTypeNone)->Arg(StringLineEndingTypeCRLF);

void BM_JoinWithLineEnding(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(stringlistJoinWithLineEnding(bigLines(), StringLineEndingTypeCRLF));
    setBytes(state, bigText().size());
}
BENCHMARK(BM_JoinWithLineEnding);

void BM_ValueForName(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(stringlistValueForName(bigLines(), L"NAME19999", L'=', false));
}
BENCHMARK(BM_ValueForName);

// Every line of the 1 MB text built from five pieces: StrCat against std::wstring appends.
void BM_LinesWithStrCat(benchmark::State& state) {
    const ucstring separator = L" = ";
    for (auto _ : state)
        for (const LinePieces& line : linePieces()) {
            ucstring built = StrCatSeed() + line.name + separator + line.value + L'\r' + L'\n';
            benchmark::DoNotOptimize(built.data());
        }
    setBytes(state, bigText().size());
}
BENCHMARK(BM_LinesWithStrCat);

void BM_LinesWithAppends(benchmark::State& state) {
    const ucstring separator = L" = ";
    for (auto _ : state)
        for (const LinePieces& line : linePieces()) {
            ucstring built;
            built += line.name;
            built += separator;
            built += line.value;
            built += L'\r';
            built += L'\n';
            benchmark::DoNotOptimize(built.data());
        }
    setBytes(state, bigText().size());
}
BENCHMARK(BM_LinesWithAppends);

void BM_LinesWithOperatorPlus(benchmark::State& state) {
    const ucstring separator = L" = ";
    for (auto _ : state)
        for (const LinePieces& line : linePieces()) {
            ucstring built = line.name + separator + line.value + L'\r' + L'\n';
            benchmark::DoNotOptimize(built.data());
        }
    setBytes(state, bigText().size());
}
BENCHMARK(BM_LinesWithOperatorPlus);

}  // namespace

BENCHMARK_MAIN();
