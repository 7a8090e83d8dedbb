// Splitting a directive's arguments: words separated by blanks, where "..." keeps blanks inside a
// word (with \" and \\ inside); and splitting at top-level semicolons, outside text constants and
// parentheses, as a step's calculations are separated.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fmhost {

std::string trim(const std::string& text);
// Nothing when a quotation mark is left open.
std::optional<std::vector<std::string>> splitWords(const std::string& text);
std::vector<std::string> splitAtSemicolons(const std::string& text);
// A whole decimal number within [low, high], or nothing.
std::optional<long long> parseWhole(const std::string& text, long long low, long long high);
std::optional<unsigned long long> parseUnsigned(const std::string& text);

// Wide text (UTF-32) as UTF-8 bytes.
std::string wideToUtf8(const std::wstring& text);

}  // namespace fmhost
