/*
 * Answers tests of the host's version. Most of them compare the host API version recorded at
 * start-up, while the 8.5 and 10 tests parse the host's version text through fmVersionOf. The
 * parser reads the major, minor and update numbers in turn with takeNumber. Each call consumes its
 * number and separator from a shared remainder, so the order of the reads matters.
 */
#include "core/Plugin_HostVersion.h"

#include "core/Plugin_Config.h"

namespace {

// The integer before the next `separator`; the text is consumed through the separator, or not at all
// when there is none (the rest is then read again for the next number).
uint16_t takeNumber(ucstring& rest, wchar_t separator) {
    const size_t end = rest.find(separator);
    const auto number = static_cast<uint16_t>(stringToInteger(rest.substr(0, end), 10));
    if (end != ucstring::npos) rest.erase(0, end + 1);
    return number;
}

bool apiVersionAtLeast(int16_t version) { return constFMAPIVersion() >= version; }

}  // namespace

ucstring fmVersionOf(const ucstring& versionText, uint16_t* outMajor, uint16_t* outMinor, uint16_t* outUpdate) {
    ucstring rest = versionText;
    const size_t firstDot = rest.find(L'.');
    const size_t blank = stringFindNth(rest, L' ', false, firstDot, -1);
    // Drops the text up to and including the blank that stringFindNth finds from the first dot,
    // leaving the version word.
    if (blank != ucstring::npos) rest.erase(0, blank + 1);

    const uint16_t major = takeNumber(rest, L'.');
    // Example "13.0", which has no 'v': takeNumber finds no separator, so rest stays "0" and the
    // update reads it again, giving 13.0.0.
    const uint16_t minor = takeNumber(rest, major >= 14 ? L'.' : L'v');
    const auto update = static_cast<uint16_t>(stringToInteger(rest, 10));

    if (outMajor != nullptr) *outMajor = major;
    if (outMinor != nullptr) *outMinor = minor;
    if (outUpdate != nullptr) *outUpdate = update;
    return ucstringFromString(stringFromInteger(major) + "." + stringFromInteger(minor) + "." +
                              stringFromInteger(update));
}

ucstring fmVersion(uint16_t* outMajor, uint16_t* outMinor, uint16_t* outUpdate) {
    return fmVersionOf(constFMVersionStr(), outMajor, outMinor, outUpdate);
}

bool envIsFM_8_0_Plus() { return apiVersionAtLeast(51); }

bool envIsFM_8_5_Plus() {
    uint16_t major = 0;
    uint16_t minor = 0;
    fmVersion(&major, &minor, nullptr);
    return major > 8 || (major == 8 && minor >= 5);
}

bool envIsFM_10_0_Plus() {
    uint16_t major = 0;
    fmVersion(&major, nullptr, nullptr);
    return major >= 10;
}

// From this test on, the required API version rises by one per major version, from 52 for 11 to 57
// for 16.
bool envIsFM_11_0_Plus() { return apiVersionAtLeast(52); }
bool envIsFM_12_0_Plus() { return apiVersionAtLeast(53); }
bool envIsFM_13_0_Plus() { return apiVersionAtLeast(54); }
bool envIsFM_14_0_Plus() { return apiVersionAtLeast(55); }
bool envIsFM_15_0_Plus() { return apiVersionAtLeast(56); }
bool envIsFM_16_0_Plus() { return apiVersionAtLeast(57); }
