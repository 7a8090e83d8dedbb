/*
 * Splits volume-list lines at their last '=' and finds a line by name, with names compared
 * upper-cased.
 */
#include "files/Qor_FileRefVolumeList.h"

QorVolumeLine qorVolumeLine(const ucstring& line) {
    const std::size_t equals = line.rfind(L'=');
    if (equals == ucstring::npos) return {line, ucstring()};
    return {line.substr(0, equals), line.substr(equals + 1)};
}

bool qorAsciiCaseBlindEqual(const ucstring& a, const ucstring& b) {
    // Sizes are compared first, so names of different lengths never reach the upper-casing.
    return a.size() == b.size() && stringUpperCase(a) == stringUpperCase(b);
}

const ucstring* qorFindVolumeByName(const std::vector<ucstring>& volumes, const ucstring& name) {
    for (const ucstring& line : volumes) {
        if (qorAsciiCaseBlindEqual(qorVolumeLine(line).name, name)) return &line;
    }
    return nullptr;
}
