// fmhost's command line:
//   fmhost [--plugin PATH] [--api N] [--app-kind K] [--version-text T] [--withhold all|NAME[,NAME...]]
//          [--fault FAULT]... [SCRIPT]
// --plugin defaults to Mir_Vel_WIN.fmx64 beside the fmhost binary; --api to 57; --app-kind to 0; the
// version text to the host model's default for the API version. --withhold hides the named newer host
// functions (or all twelve) from the plug-in's lookup by name. --fault sets a file fault as @fault does,
// before the plug-in is loaded (so that it meets what the plug-in reads when loaded). Without SCRIPT,
// lines are read from standard input, with a prompt on a terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fmhost {

struct Options {
    std::string plugin;
    int16_t apiVersion = 57;
    uint8_t appKind = 0;
    std::optional<std::string> versionText;
    bool withholdAll = false;
    std::vector<std::string> withheld;
    std::vector<std::string> faults;
    std::optional<std::string> script;
    bool help = false;
};

extern const char* const kUsage;

// Nothing, with the reason in `error`, when the command line is wrong.
std::optional<Options> parseOptions(const std::vector<std::string>& arguments, std::string& error);

// Mir_Vel_WIN.fmx64 in the folder of the running fmhost.
std::string defaultPluginPath();

}  // namespace fmhost
