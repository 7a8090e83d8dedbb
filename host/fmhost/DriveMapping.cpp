/*
 * Reads MIRVEL_DRIVES and hands its text to io::mapDrivesFromText; an unset or empty variable
 * leaves the drives as they are and succeeds.
 */
#include "DriveMapping.h"

#include "io/Drives.h"
#include "io/IoText.h"

#include <cstdlib>
#include <iostream>

namespace fmhost {

bool mapDrivesFromEnvironment() {
    const char* text = std::getenv(kDrivesVariable);
    if (text == nullptr || *text == 0) return true;
    std::wstring error;
    if (io::mapDrivesFromText(io::wideFromUtf8(text), &error)) return true;
    std::cerr << "fmhost: " << kDrivesVariable << ": " << io::utf8FromWide(error) << '\n';
    return false;
}

}  // namespace fmhost
