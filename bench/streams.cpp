// Reading and writing lines of text files, each beside iconv doing the same conversion of the same
// bytes in this process, interleaved in one run:
// - reading a UTF-8 file as lines with File_Read, as the host calls it (the host's UTF-16 text is the
//   result), against iconv from UTF-8 to UTF-16LE over the file into memory;
// - writing the lines (CR LF after each) in UTF-16 and in Windows-1252, the latter through the host's
//   text slices (as the plug-in runs in a host) and through the ICU stand-in (no host), against iconv
//   converting the same text into that set and writing it out in large pieces.
// 8 MB of text, or 100 MB with MIRVEL_BENCH_FULL=1.
#include <iconv.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchPairs.h"
#include "HostModel.h"
#include "core/Plugin_Config.h"
#include "core/Plugin_Extensions.h"
#include "core/Qor_StreamHostTextCore.h"
#include "files/Qor_FileStream.h"
#include "files/Qor_StreamHostText.h"
#include "filefuncs/Plugin_FileDataWorkers.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"
#include "io/Drives.h"
#include "win/Desktop.h"

namespace {

enum Converter : std::int64_t { kHost = 0, kIcu = 1 };

struct Fixture {
    std::string root;
    std::vector<ucstring> lines;
    std::string utf8Path;
    std::size_t bytes = 0;       // of the UTF-8 file
    std::size_t characters = 0;  // in the lines, endings left out

    Fixture() {
        char pattern[] = "/tmp/mirvel-bench-streams-XXXXXX";
        root = ::mkdtemp(pattern);
        io::mapDrive(io::DriveMapping{L'T', root, io::DriveType::Fixed, true, L"", L""});
        host::HostModel::instance().reset();
        pluginConfigInit(57, 0, L"Pro 16.0.1");
        loadFMXAPIExtensions();
        const std::size_t target = benchpairs::sized<std::size_t>(8, 100) * 1000 * 1000;
        utf8Path = root + "/lines.txt";
        std::ofstream out(utf8Path, std::ios::binary);
        std::string encoded;
        for (std::size_t n = 0; bytes < target; ++n) {
            ucstring line = L"line " + std::to_wstring(n) + (n % 5 == 0 ? L" caf\u00E9 na\u00EFve \u00C5ngstr\u00F6m " : L" plain text ");
            while (line.size() < 60) line.push_back(static_cast<wchar_t>(L'a' + (line.size() + n) % 26));
            encoded.clear();
            ucstringToUTF8String(line, &encoded);
            encoded += "\r\n";
            out << encoded;
            bytes += encoded.size();
            characters += line.size();
            lines.push_back(std::move(line));
        }
    }
    ~Fixture() { std::filesystem::remove_all(root); }
};

Fixture& fixture() {
    static Fixture made;  // its files go at exit
    return made;
}

void useConverter(std::int64_t converter) {
    if (converter == kHost)
        registerQorStreamHostText();
    else
        setQorStreamHostTextMaker(nullptr);
}

void BM_ReadLinesUTF8(benchmark::State& state) {
    Fixture& f = fixture();
    QorVariableArray params;
    params.addStringVariable(L"File", L"T:\\lines.txt", true);
    params.addIntegerVariable(L"ReadLines", std::int64_t{1}, true);
    for (auto _ : state) {
        fmx::Data result;
        const ucstring error = File_ReadImp(params, result);
        // Every line's CR LF became one CR.
        if (!error.empty() || result.GetAsText().GetSize() < f.characters + f.lines.size()) {
            state.SkipWithError("File_Read did not read the lines written");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes));
}

// iconv from UTF-8 to UTF-16LE over the file, read in pieces of 1 MiB, into one text in memory as the
// host holds its result.
void BM_IconvReadUTF8(benchmark::State& state) {
    Fixture& f = fixture();
    std::vector<char> in(1 << 20);
    for (auto _ : state) {
        std::u16string text;
        text.reserve(f.bytes);
        std::vector<char16_t> out(1 << 20);
        iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
        FILE* file = std::fopen(f.utf8Path.c_str(), "rb");
        std::size_t carried = 0;
        for (;;) {
            const std::size_t got = std::fread(in.data() + carried, 1, in.size() - carried, file);
            if (got == 0) break;
            char* from = in.data();
            std::size_t left = carried + got;
            char* to = reinterpret_cast<char*>(out.data());
            std::size_t room = out.size() * sizeof(char16_t);
            iconv(cd, &from, &left, &to, &room);
            text.append(out.data(), (out.size() * sizeof(char16_t) - room) / sizeof(char16_t));
            std::memmove(in.data(), from, left);
            carried = left;
        }
        std::fclose(file);
        iconv_close(cd);
        if (text.size() != f.characters + 2 * f.lines.size()) {
            state.SkipWithError("iconv did not convert the whole file");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes));
}

// Arguments: the character set, then for the host encodings kHost or kIcu.
void BM_WriteLines(benchmark::State& state) {
    Fixture& f = fixture();
    const auto charSet = static_cast<std::int16_t>(state.range(0));
    useConverter(state.range(1));
    const std::string path = f.root + "/written.txt";
    std::int64_t written = 0;
    for (auto _ : state) {
        QorFileStream stream;
        if (!stream.attachToFile(QorFileRef(L"T:\\written.txt"), QorFileStreamModeWrite)) {
            state.SkipWithError("cannot create the file");
            break;
        }
        written = 0;
        for (const ucstring& line : f.lines) written += stream.writeLine(line, StringLineEndingTypeCRLF, charSet);
        if (!stream.detachFromFile()) state.SkipWithError("cannot write the file");
        state.PauseTiming();
        std::filesystem::remove(path);
        state.ResumeTiming();
    }
    registerQorStreamHostText();
    state.SetBytesProcessed(state.iterations() * written);
}

// The same lines with their CR LF, converted by iconv in pieces of 256 Ki characters and written out.
void BM_IconvWrite(benchmark::State& state) {
    Fixture& f = fixture();
    const char* encoding = state.range(0) == StringCharSetUCS2 ? "UTF-16LE" : "WINDOWS-1252";
    std::vector<char> out(1 << 22);
    const std::string path = f.root + "/iconv.txt";
    std::int64_t written = 0;
    for (auto _ : state) {
        iconv_t cd = iconv_open(encoding, "WCHAR_T");
        FILE* file = std::fopen(path.c_str(), "wb");
        ucstring piece;
        written = 0;
        auto flush = [&] {
            char* from = reinterpret_cast<char*>(piece.data());
            std::size_t left = piece.size() * sizeof(wchar_t);
            char* to = out.data();
            std::size_t room = out.size();
            iconv(cd, &from, &left, &to, &room);
            written += static_cast<std::int64_t>(std::fwrite(out.data(), 1, out.size() - room, file));
            piece.clear();
        };
        for (const ucstring& line : f.lines) {
            piece += line;
            piece += L"\r\n";
            if (piece.size() >= (1 << 18)) flush();
        }
        flush();
        std::fclose(file);
        iconv_close(cd);
        state.PauseTiming();
        std::filesystem::remove(path);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * written);
}

}  // namespace

BENCHMARK(BM_ReadLinesUTF8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconvReadUTF8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteLines)
    ->Args({StringCharSetUCS2, kHost})
    ->Args({StringCharSetWindows1252, kHost})
    ->Args({StringCharSetWindows1252, kIcu})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconvWrite)->Arg(StringCharSetUCS2)->Arg(StringCharSetWindows1252)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    win::resetDesktop();
    fixture();
    return benchpairs::run(argc, argv,
                           {{"File_Read of UTF-8 lines / iconv to UTF-16LE", "BM_ReadLinesUTF8", "BM_IconvReadUTF8", 1.5},
                            {"writing UTF-16 lines / iconv", "BM_WriteLines/0/0", "BM_IconvWrite/0", 1.5},
                            {"writing Windows-1252 lines (host) / iconv", "BM_WriteLines/15/0", "BM_IconvWrite/15", 1.5},
                            {"writing Windows-1252 lines (ICU) / iconv", "BM_WriteLines/15/1", "BM_IconvWrite/15", 1.5}});
}
