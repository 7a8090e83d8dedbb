// Reading the lines of the volume list ("name=letter") inside the path code.
#pragma once

#include "text/StringFunctions.h"

#include <vector>

struct QorVolumeLine {
    ucstring name;
    ucstring letter;
};

// The name is everything before the last '=' (labels may hold '='), the letter what follows it.
QorVolumeLine qorVolumeLine(const ucstring& line);
// The line whose name equals name with ASCII letters case-blind; null when none.
const ucstring* qorFindVolumeByName(const std::vector<ucstring>& volumes, const ucstring& name);
bool qorAsciiCaseBlindEqual(const ucstring& a, const ucstring& b);
