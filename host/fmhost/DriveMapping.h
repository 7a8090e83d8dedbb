// fmhost's drives: one fixed drive C: at '/' without a label, unless MIRVEL_DRIVES maps others, in
// the form of io::mapDrivesFromText, for example
//   MIRVEL_DRIVES='D=/tmp/data,label=Data;E=/media/usb,removable,notready'
#pragma once

namespace fmhost {

inline constexpr const char* kDrivesVariable = "MIRVEL_DRIVES";

// Maps the drives the environment names; a malformed text is reported on stderr and answers false.
bool mapDrivesFromEnvironment();

}  // namespace fmhost
