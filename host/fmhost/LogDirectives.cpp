/*
 * Adds @debuglog, @os, @touch, @mode and @write. @debuglog reads every file in a folder as a
 * tab-separated log and renames the thread ids found in file names and rows to T1, T2, ..., with
 * the host's thread first. It hides source line numbers and prints the files in order of their
 * renamed names, optionally keeping only rows from named source files. @os sets the modelled OS
 * version, @touch sets a file's times relative to the desktop clock, @mode prints permission bits
 * in octal and @write writes lines ending in CR LF.
 */
#include "LogDirectives.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "Directives.h"
#include "Interpreter.h"
#include "Words.h"
#include "io/IoText.h"
#include "win/DesktopClock.h"
#include "win/WinThread.h"
#include "win/WinVersion.h"

namespace fmhost {

namespace {

namespace fs = std::filesystem;

// A first index at or past the end gives an empty string.
std::string joinFrom(const std::vector<std::string>& words, size_t first) {
    std::string text;
    for (size_t i = first; i < words.size(); ++i) text += (i > first ? " " : "") + words[i];
    return text;
}

// Thread ids as T1, T2, ...: the host's thread (this one) is T1, the others follow in the order of
// their ids, so that the names never depend on which thread wrote first.
using ThreadNames = std::map<std::string, std::string>;

// The host's thread is T1 even when no file mentions it. The empty id that header rows produce is
// dropped.
ThreadNames nameThreads(const std::set<std::string>& ids) {
    const std::string host = std::to_string(win::GetCurrentThreadId());
    std::vector<std::string> others;
    for (const std::string& id : ids)
        if (id != host && !id.empty()) others.push_back(id);
    // Shorter first: whole numbers in their order.
    std::sort(others.begin(), others.end(), [](const std::string& a, const std::string& b) {
        // Sorting by length and then by text puts "9" before "10". For example, with host id 4321
        // and other ids 1200 and 77, 77 becomes T2 and 1200 becomes T3.
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    ThreadNames names{{host, "T1"}};
    // After the host's entry the map holds one name, so the first other id gets T2.
    for (const std::string& id : others) names.emplace(id, "T" + std::to_string(names.size() + 1));
    return names;
}

std::string threadName(const ThreadNames& names, const std::string& id) {
    const auto found = names.find(id);
    // An id that has no name is shown as it is.
    return found == names.end() ? id : found->second;
}

// Source line numbers move with every edit of the code: a non-zero one is shown as "n".
std::string maskLineNumber(const std::string& row) {
    std::vector<std::string> columns;
    std::stringstream in(row);
    // std::getline drops an empty last column, so a trailing tab is added back after joining.
    for (std::string column; std::getline(in, column, '\t');) columns.push_back(column);
    // Rows with fewer than five columns are returned unchanged.
    if (columns.size() < 5) return row;
    std::string& number = columns[columns.size() - 2];
    // The line number is the second-to-last column. For example, "T1\tx\ty\tf.cpp\t120\tdone"
    // becomes "T1\tx\ty\tf.cpp\tn\tdone", while a "0" stays as it is.
    if (number != "0" && !number.empty() && std::all_of(number.begin(), number.end(), ::isdigit)) number = "n";
    std::string joined;
    for (size_t i = 0; i < columns.size(); ++i) joined += (i > 0 ? "\t" : "") + columns[i];
    if (!row.empty() && row.back() == '\t') joined += '\t';
    return joined;
}

struct LogFile {
    std::string name;
    std::string text;
};

// The lines of a log file: each without its CR LF, and whether it had one.
std::vector<std::pair<std::string, bool>> logRows(const std::string& text) {
    std::vector<std::pair<std::string, bool>> rows;
    for (size_t start = 0; start < text.size();) {
        // Only CR LF ends a row, so a bare LF stays inside a row. A text that ends in CR LF gives
        // no empty last row, and only an unterminated last row is flagged false.
        size_t end = text.find("\r\n", start);
        const bool crlf = end != std::string::npos;
        if (!crlf) end = text.size();
        rows.emplace_back(text.substr(start, end - start), crlf);
        start = crlf ? end + 2 : end;
    }
    return rows;
}

// The thread id a data row begins with; empty for the header row and for text that is no row.
std::string rowThreadId(const std::string& row) {
    const size_t tab = row.find('\t');
    // The header row starts with "ThreadID".
    if (tab == std::string::npos || row.compare(0, tab, "ThreadID") == 0) return {};
    return row.substr(0, tab);
}

// The span of the thread id in a log file's name (DATE-TIME-ID.txt), if it has one.
std::optional<std::pair<size_t, size_t>> nameThreadId(const std::string& name) {
    // The last '-' and the last '.' bound the id. For example, "log-77.txt" gives the start 4 and
    // the length 2, which is "77".
    const size_t dash = name.rfind('-'), dot = name.rfind('.');
    if (dash == std::string::npos || dot == std::string::npos || dot <= dash) return std::nullopt;
    return std::make_pair(dash + 1, dot - dash - 1);
}

std::set<std::string> threadIds(const std::vector<LogFile>& files) {
    std::set<std::string> ids;
    for (const LogFile& file : files) {
        if (const auto span = nameThreadId(file.name)) ids.insert(file.name.substr(span->first, span->second));
        // Header rows and rows without a tab add an empty id here; nameThreads leaves it out.
        for (const auto& row : logRows(file.text)) ids.insert(rowThreadId(row.first));
    }
    return ids;
}

bool fromSources(const std::string& row, const std::vector<std::string>& sources) {
    std::vector<std::string> columns;
    std::stringstream cells(row);
    for (std::string cell; std::getline(cells, cell, '\t');) columns.push_back(cell);
    // The source file is the third-from-last column, in the same layout maskLineNumber relies on.
    // A row with fewer than five columns only matches if an empty source name was given.
    const std::string source = columns.size() >= 5 ? columns[columns.size() - 3] : std::string();
    return std::find(sources.begin(), sources.end(), source) != sources.end();
}

// With source names, a file that holds no line from them is left out: a thread that logged only
// elsewhere, whenever it ran, does not show.
void printLogFile(std::ostream& out, const LogFile& file, const ThreadNames& names,
                  const std::vector<std::string>& sources) {
    std::ostringstream shown;
    bool anyRow = false;
    // Rows without a thread id, such as the header, are always printed and do not count as a
    // matching row.
    for (auto [row, crlf] : logRows(file.text)) {
        const std::string id = rowThreadId(row);
        if (!id.empty()) {
            if (!sources.empty() && !fromSources(row, sources)) continue;
            // The leading raw id is replaced by its T name before the line number is masked, so
            // the masked row starts with that name.
            row = maskLineNumber(threadName(names, id) + row.substr(id.size()));
            anyRow = true;
        }
        shown << row << (crlf ? "" : " (no CR LF)") << '\n';
    }
    if (sources.empty() || anyRow) out << "== " << file.name << '\n' << shown.str();
}

void debugLog(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    const auto words = splitWords(arguments);
    // The first word is the folder, and any further words are source file names to filter on.
    if (!words || words->empty()) return in.report(line, "@debuglog takes a folder and source file names");
    const std::vector<std::string> sources(words->begin() + 1, words->end());
    std::error_code error;
    std::vector<LogFile> files;
    // With an error code, a folder that cannot be opened yields an empty loop and the error is
    // reported after it. Files are read in binary so that their CR LF endings survive.
    for (const auto& entry : fs::directory_iterator((*words)[0], error)) {
        std::ifstream input(entry.path(), std::ios::binary);
        std::stringstream content;
        content << input.rdbuf();
        files.push_back({entry.path().filename().string(), content.str()});
    }
    if (error) return in.report(line, "@debuglog cannot read the folder " + (*words)[0]);
    const ThreadNames names = nameThreads(threadIds(files));
    for (LogFile& file : files) {
        if (const auto span = nameThreadId(file.name))
            file.name.replace(span->first, span->second, threadName(names, file.name.substr(span->first, span->second)));
    }
    // Sorting happens after renaming, so the order follows the T names and not the raw ids.
    std::sort(files.begin(), files.end(), [](const LogFile& a, const LogFile& b) { return a.name < b.name; });
    for (const LogFile& file : files) printLogFile(in.out(), file, names, sources);
}

void osVersion(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    const auto words = splitWords(arguments);
    const char* usage = "@os takes nt MAJOR.MINOR BUILD [SERVICE PACK] or other DESCRIPTION";
    if (!words || words->size() < 2) return in.report(line, usage);
    win::OSVersionModel version;
    // "other Some text" records a non-NT platform whose description is the rest of the words
    // joined with single spaces.
    if ((*words)[0] == "other") {
        version.platformId = win::VER_PLATFORM_UNIX;
        version.description = io::wideFromUtf8(joinFrom(*words, 1));
    } else if ((*words)[0] == "nt" && words->size() >= 3) {
        const std::string& number = (*words)[1];
        const size_t dot = number.find('.');
        const auto major = parseWhole(number.substr(0, dot), 0, 100);
        // Without a dot the minor version is 0. For example, "nt 6.1 7601 Service Pack 1" gives 6,
        // 1, 7601, the service pack "Service Pack 1" and the description "Microsoft Windows NT
        // 6.1.7601".
        const auto minor = dot == std::string::npos ? std::optional<long long>(0) : parseWhole(number.substr(dot + 1), 0, 100);
        const auto build = parseWhole((*words)[2], 0, 1000000);
        if (!major || !minor || !build) return in.report(line, usage);
        version.platformId = win::VER_PLATFORM_WIN32_NT;
        version.major = static_cast<win::DWORD>(*major);
        version.minor = static_cast<win::DWORD>(*minor);
        version.build = static_cast<win::DWORD>(*build);
        version.servicePack = io::wideFromUtf8(joinFrom(*words, 3));
        version.description = L"Microsoft Windows NT " + std::to_wstring(*major) + L"." + std::to_wstring(*minor) + L"." +
                              std::to_wstring(*build);
    } else {
        return in.report(line, usage);
    }
    win::setOSVersion(version);
}

// The desktop clock counts local microseconds; file times are real ones.
int64_t localOffsetSeconds(int64_t localSeconds) {
    // This reads the local seconds as a UTC time, then lets mktime read the same calendar fields
    // as local time. For example, in a zone two hours ahead, 12:00 read as local is 10:00 UTC, so
    // the offset is +7200.
    const time_t at = static_cast<time_t>(localSeconds);
    struct tm local {};
    gmtime_r(&at, &local);
    // A value of -1 lets mktime decide whether daylight saving applies on that date.
    local.tm_isdst = -1;
    const time_t asLocal = mktime(&local);
    return static_cast<int64_t>(at - asLocal);
}

void touch(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    const auto words = splitWords(arguments);
    if (!words || words->size() != 2) return in.report(line, "@touch takes a path and SECONDS");
    const auto offset = parseWhole((*words)[1], -100000000LL, 100000000LL);
    if (!offset) return in.report(line, "@touch takes a path and SECONDS");
    const int64_t local = win::desktopNow() / 1000000 + *offset;
    const time_t when = static_cast<time_t>(local - localOffsetSeconds(local));
    // Access and modification times are both set to the same second.
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    if (utimensat(AT_FDCWD, (*words)[0].c_str(), times, 0) != 0) in.report(line, "@touch cannot set the time of " + (*words)[0]);
}

void writeFile(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    const auto words = splitWords(arguments);
    if (!words || words->size() < 2) return in.report(line, "@write takes a path and its lines");
    // The file is truncated and opened in binary. Each word after the path becomes one line ending
    // in CR LF, so a line containing blanks must be quoted.
    std::ofstream output((*words)[0], std::ios::binary | std::ios::trunc);
    for (size_t i = 1; i < words->size(); ++i) output << (*words)[i] << "\r\n";
    if (!output.flush()) in.report(line, "@write cannot write " + (*words)[0]);
}

void mode(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    const auto words = splitWords(arguments);
    struct stat info {};
    if (!words || words->size() != 1 || stat((*words)[0].c_str(), &info) != 0)
        return in.report(line, "@mode takes the path of an existing file");
    std::ostringstream octal;
    // The mask keeps the permission bits together with the setuid, setgid and sticky bits. For
    // example, a file with the permissions rw-r--r-- prints as 644.
    octal << std::oct << (info.st_mode & 07777);
    in.out() << octal.str() << '\n';
}

}  // namespace

void addLogDirectives(DirectiveTable& table) {
    table.add("debuglog", debugLog);
    table.add("os", osVersion);
    table.add("touch", touch);
    table.add("mode", mode);
    table.add("write", writeFile);
}

}  // namespace fmhost
