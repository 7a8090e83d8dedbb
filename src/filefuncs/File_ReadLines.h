// Lines mode's reading: the lines from a stream's position, as readLine gives them one by one, joined
// by CR into UTF-8 bytes, a block of the stream at a time.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

class QorFileStream;

// The longest text one read hands the host, in UTF-8 bytes (so in UTF-16 units too); readLine's
// longest line is as long.
inline constexpr std::size_t kLongestReadText = INT32_MAX;

// Reads lines as readLine does (any ending, at most `longestLine` bytes a line: readLine's limit, a
// shorter one only for tests) from the stream's position into `out`: the lines joined by CR, and a
// CR after the last one when its ending was the last thing in the file. At least one line is read;
// a negative amount reads one, 0 all. Stops early once `out` is longer than kLongestReadText. False
// when the stream failed.
bool gatherLines(QorFileStream& stream, std::int64_t amount, std::string& out,
                 std::int64_t longestLine = static_cast<std::int64_t>(kLongestReadText));
