// String functions, line splitting and joining over a 1 MB text of 20,000 lines, and StrCat against
// the same lines built with std::wstring appends. Baselines: ICU's own UTF-8 conversions and NFC
// check over the same text, and bare loops that find the line ends or append the lines.
#include <benchmark/benchmark.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <string>
#include <vector>

#include "BenchPairs.h"

#include "text/StrCat.h"
#include "text/StringFunctions.h"
#include "text/StringList.h"

namespace {

// Each line counts as one of these, so the text, the line list and every builder below work over
// exactly this many lines.
constexpr int kLines = 20000;
// Every line, " = " and CR LF included, is padded to this many ucstring units.
constexpr std::size_t kLineLength = 50;  // with CR LF: 20,000 x 50 = 1,000,000 characters

// Name and value are kept apart so the builder benchmarks can join them themselves; bigText joins
// them with " = " and CR LF.
struct LinePieces {
    ucstring name;
    ucstring value;
};

// Lines of the form "nameNNNNN = value text ...", some holding accented and astral characters.
const std::vector<LinePieces>& linePieces() {
    // Built once, on the first call, and shared by bigText and the three line builders.
    static const std::vector<LinePieces> pieces = [] {
        std::vector<LinePieces> made;
        made.reserve(kLines);
        for (int i = 0; i < kLines; ++i) {
            // Adding 100000 and dropping the first digit gives five digits with leading zeros: i =
            // 7 gives "100007", then "00007", then "name00007", so every name is 9 units long.
            ucstring name = L"name" + std::to_wstring(100000 + i).substr(1);
            // Every seventh line starts with an accented letter and an astral character, so the
            // UTF-8 conversions and normalisation meet multi-byte input.
            ucstring value = (i % 7 == 0) ? L"caf\u00E9 \U0001F600 " : L"value text ";
            const std::size_t fixed = name.size() + 3 + 2;  // " = " and CR LF
            // With 9 for the name, fixed is 14, so the value is padded to 36 units. For i = 1,
            // "value text " has 11 units and the first pad letter is 'a' + 12 = 'm'.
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
        // Every line, the last included, ends with CR LF.
        for (const LinePieces& line : linePieces())
            made += line.name + L" = " + line.value + L"\r\n";
        return made;
    }();
    return text;
}

const std::string& bigUtf8() {
    // Its size differs from bigText's because the accented and astral characters take several
    // bytes each.
    static const std::string bytes = ucstringToUTF8String(bigText());
    return bytes;
}

// Split once here so the join and look-up benchmarks time only their own work.
const ucstringlist& bigLines() {
    static const ucstringlist lines = [] {
        ucstringlist made;
        stringlistSplitStringByLines(made, bigText(), StringLineEndingTypeCRLF);
        return made;
    }();
    return lines;
}

// The count passed is in text units (or UTF-8 bytes), not memory bytes; each pair in main reports
// the same count on both sides, so their ratios stay comparable.
void setBytes(benchmark::State& state, std::size_t characters) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * characters));
}

void BM_FromUTF8(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ucstringFromUTF8String(bigUtf8()));
    // The ICU side reports this same UTF-8 size.
    setBytes(state, bigUtf8().size());
}
BENCHMARK(BM_FromUTF8);

void BM_ToUTF8(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ucstringToUTF8String(bigText()));
    // BM_IcuToUTF8 reports this same count, though it converts from UTF-16.
    setBytes(state, bigText().size());
}
BENCHMARK(BM_ToUTF8);

// The same text in UTF-16, for ICU.
const std::u16string& bigUtf16() {
    // ICU's own conversion makes the UTF-16 copy, so the ICU benchmarks start from its result.
    static const std::u16string units = [] {
        const icu::UnicodeString text = icu::UnicodeString::fromUTF8(bigUtf8());
        return std::u16string(text.getBuffer(), static_cast<std::size_t>(text.length()));
    }();
    return units;
}

void BM_IcuFromUTF8(benchmark::State& state) {
    // Sized to the exact UTF-16 length and allocated outside the loop, so only the conversion is
    // timed. With no room for a terminator, ICU gives a warning, which U_FAILURE does not count as
    // a failure.
    std::u16string units(bigUtf16().size(), u'\0');
    for (auto _ : state) {
        int32_t length = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strFromUTF8(units.data(), static_cast<int32_t>(units.size()), &length, bigUtf8().data(),
                      static_cast<int32_t>(bigUtf8().size()), &status);
        benchmark::DoNotOptimize(units.data());
        if (U_FAILURE(status)) state.SkipWithError("ICU could not convert");
    }
    setBytes(state, bigUtf8().size());
}
BENCHMARK(BM_IcuFromUTF8);

void BM_IcuToUTF8(benchmark::State& state) {
    // As above: the exact UTF-8 size, allocated once outside the timed loop.
    std::string bytes(bigUtf8().size(), '\0');
    for (auto _ : state) {
        int32_t length = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strToUTF8(bytes.data(), static_cast<int32_t>(bytes.size()), &length, bigUtf16().data(),
                    static_cast<int32_t>(bigUtf16().size()), &status);
        benchmark::DoNotOptimize(bytes.data());
        if (U_FAILURE(status)) state.SkipWithError("ICU could not convert");
    }
    setBytes(state, bigText().size());
}
BENCHMARK(BM_IcuToUTF8);

// The check that any NFC normalisation makes first, by ICU on the same text.
void BM_IcuIsNFC(benchmark::State& state) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    // Copied into a UnicodeString before the loop, so only the check is timed.
    const icu::UnicodeString text(bigUtf16().data(), static_cast<int32_t>(bigUtf16().size()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(nfc->isNormalized(text, status));
        if (U_FAILURE(status)) state.SkipWithError("ICU could not check");
    }
    setBytes(state, bigText().size());
}
BENCHMARK(BM_IcuIsNFC);

// The text is already NFC, and main pairs this with ICU's check alone.
void BM_NormalizeUnicode(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(stringNormalizeUnicode(bigText()));
    setBytes(state, bigText().size());
}
BENCHMARK(BM_NormalizeUnicode);

void BM_ReplaceAllText(benchmark::State& state) {
    // Argument 0 compares case-sensitively and 1 case-insensitively; the text holds one " = " per
    // line, 20,000 in all.
    const bool caseInsensitive = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(stringReplaceAll(bigText(), L" = ", L"=", caseInsensitive));
    setBytes(state, bigText().size());
}
BENCHMARK(BM_ReplaceAllText)->Arg(0)->Arg(1);

void BM_FindNthBackward(benchmark::State& state) {
    // The text holds exactly kLines '=' characters, one per line, since neither names nor values
    // contain one.
    for (auto _ : state)
        benchmark::DoNotOptimize(stringFindNth(bigText(), L'=', false, ucstring::npos, -kLines));
    setBytes(state, bigText().size());
}
BENCHMARK(BM_FindNthBackward);

void BM_TrimNormalizeKeys(benchmark::State& state) {
    // Leading and trailing blanks include a tab and an ideographic space (U+3000). No byte count
    // is set because the key is tiny.
    const ucstring key = L"  \u3000Menu Name With Blanks\t ";
    for (auto _ : state)
        benchmark::DoNotOptimize(stringNormalize(key));
}
BENCHMARK(BM_TrimNormalizeKeys);

void BM_NumbersRoundTrip(benchmark::State& state) {
    // Incremented each pass so every iteration formats and parses a different number.
    std::int64_t value = 1234567890123;
    for (auto _ : state) {
        const std::int64_t back = stringToInteger(stringFromInteger(value));
        benchmark::DoNotOptimize(stringFromDouble(static_cast<double>(back) / 7.0, 6));
        ++value;
    }
}
BENCHMARK(BM_NumbersRoundTrip);

void BM_SplitByLines(benchmark::State& state) {
    // The pair in main names the CR LF run "BM_SplitByLines/3", so it finds that run only while
    // StringLineEndingTypeCRLF is 3.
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

// The baseline of splitting: each CR LF found and the line before it copied out.
void BM_BareSplitAtCRLF(benchmark::State& state) {
    const ucstring& text = bigText();
    for (auto _ : state) {
        ucstringlist lines;
        std::size_t start = 0;
        // Each line is copied from start up to its CR LF, and the search resumes two units past
        // it.
        for (std::size_t end; (end = text.find(L"\r\n", start)) != ucstring::npos; start = end + 2)
            lines.emplace_back(text, start, end - start);
        // Catches a last line with no CR LF; bigText always ends with one, so here nothing is
        // added.
        if (start < text.size()) lines.emplace_back(text, start);
        benchmark::DoNotOptimize(lines.data());
    }
    setBytes(state, bigText().size());
}
BENCHMARK(BM_BareSplitAtCRLF);

// The baseline of joining: the lines appended with CR LF into a text sized beforehand.
void BM_BareJoinWithCRLF(benchmark::State& state) {
    for (auto _ : state) {
        ucstring text;
        // Reserved so no reallocation is timed, which the library join may not get for free.
        text.reserve(bigText().size());
        for (const ucstring& line : bigLines()) {
            text += line;
            text += L"\r\n";
        }
        benchmark::DoNotOptimize(text.data());
    }
    setBytes(state, bigText().size());
}
BENCHMARK(BM_BareJoinWithCRLF);

void BM_ValueForName(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(stringlistValueForName(bigLines(), L"NAME19999", L'=', false));
}
BENCHMARK(BM_ValueForName);

// Every line of the 1 MB text built from five pieces: StrCat against std::wstring appends.
void BM_LinesWithStrCat(benchmark::State& state) {
    // Made once so the timed loop builds only the lines themselves.
    const ucstring separator = L" = ";
    for (auto _ : state)
        for (const LinePieces& line : linePieces()) {
            // The same five pieces as in the other two builders, joined in a chain that starts
            // from StrCatSeed().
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
            // Each + here yields a new temporary string, which is the cost set against the
            // in-place appends.
            ucstring built = line.name + separator + line.value + L'\r' + L'\n';
            benchmark::DoNotOptimize(built.data());
        }
    setBytes(state, bigText().size());
}
BENCHMARK(BM_LinesWithOperatorPlus);

}  // namespace

int main(int argc, char** argv) {
    // Each entry names a benchmark and its baseline by their registered names, arguments included,
    // so renaming a benchmark or changing its arguments must be mirrored here.
    return benchpairs::run(
        argc, argv,
        {{"1 MB from UTF-8 / ICU's u_strFromUTF8", "BM_FromUTF8", "BM_IcuFromUTF8", 0},
         {"1 MB to UTF-8 / ICU's u_strToUTF8", "BM_ToUTF8", "BM_IcuToUTF8", 0},
         {"NFC of 1 MB (already NFC) / ICU's isNormalized", "BM_NormalizeUnicode", "BM_IcuIsNFC", 0},
         {"splitting 1 MB at CR LF / bare find and copy", "BM_SplitByLines/3", "BM_BareSplitAtCRLF", 0},
         {"joining 20,000 lines with CR LF / bare appends", "BM_JoinWithLineEnding", "BM_BareJoinWithCRLF", 0},
         {"20,000 lines by StrCat / by appends", "BM_LinesWithStrCat", "BM_LinesWithAppends", 0},
         {"20,000 lines by operator+ / by appends", "BM_LinesWithOperatorPlus", "BM_LinesWithAppends", 0}});
}
