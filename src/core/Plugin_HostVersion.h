// Whether the host is at least a given FileMaker version, read from the host values recorded at
// start-up. Before start-up has recorded them no test is true.
#pragma once

#include <cstdint>

#include "text/StringFunctions.h"

bool envIsFM_8_0_Plus();
bool envIsFM_8_5_Plus();
bool envIsFM_10_0_Plus();
bool envIsFM_11_0_Plus();
bool envIsFM_12_0_Plus();
bool envIsFM_13_0_Plus();
bool envIsFM_14_0_Plus();
bool envIsFM_15_0_Plus();
bool envIsFM_16_0_Plus();

// Major, minor and update number of the host's version text, each out-parameter optional; answers
// them joined by '.'. The last word of the text is read: "12.0v3" gives 12.0.3 (a 'v' ends the minor
// number below version 14), "16.0.1.162" gives 16.0.1.
ucstring fmVersion(uint16_t* outMajor, uint16_t* outMinor, uint16_t* outUpdate);
// The same over a given text.
ucstring fmVersionOf(const ucstring& versionText, uint16_t* outMajor, uint16_t* outMinor, uint16_t* outUpdate);
