/*
 * Turns fmhost's argument list into an Options value in a single left-to-right pass. An option
 * that takes a value consumes the next argument whatever it looks like, and any other argument
 * that is not an option becomes the script. The first error stops parsing and leaves its reason in
 * `error`. The plug-in path is filled in from the running binary's folder only after every
 * argument has been read and none set it.
 */
#include "Options.h"

#include <unistd.h>

#include <climits>

#include "HostModel.h"
#include "Words.h"

namespace fmhost {

const char* const kUsage =
    "usage: fmhost [--plugin PATH] [--api N] [--app-kind K] [--version-text T]\n"
    "              [--withhold all|NAME[,NAME...]] [--fault FAULT]... [SCRIPT]\n";

namespace {

// Splits on commas and looks up each trimmed piece. The loop also runs for an empty piece, so a
// trailing comma or "a,,b" passes an empty name to the lookup. "all,X" both sets withholdAll and
// records X. A repeated name is recorded again.
bool setWithheld(Options& options, const std::string& list, std::string& error) {
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string name = trim(list.substr(start, comma - start));
        if (name == "all") {
            options.withholdAll = true;
        } else if (host::newerFunctionByName(name)) {
            options.withheld.push_back(name);
        } else {
            error = "--withhold: no newer host function named \"" + name + "\"";
            return false;
        }
        start = comma + 1;
    }
    return true;
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& arguments, std::string& error) {
    Options options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Advances i past the value so it is not read again as an option. This is why "--api -5"
        // takes -5 as the number.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= arguments.size()) {
                error = argument + " needs a value";
                return std::nullopt;
            }
            return arguments[++i];
        };
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--plugin") {
            auto v = value();
            if (!v) return std::nullopt;
            options.plugin = *v;
        } else if (argument == "--api") {
            auto v = value();
            auto number = v ? parseWhole(*v, INT16_MIN, INT16_MAX) : std::nullopt;
            if (!number) {
                // When the value is missing, the lambda has already written the error, so it is
                // replaced only for a value that is present but out of range.
                if (v) error = "--api needs a whole number from -32768 to 32767";
                return std::nullopt;
            }
            options.apiVersion = static_cast<int16_t>(*number);
        } else if (argument == "--app-kind") {
            auto v = value();
            auto number = v ? parseWhole(*v, 0, 255) : std::nullopt;
            if (!number) {
                if (v) error = "--app-kind needs a whole number from 0 to 255";
                return std::nullopt;
            }
            options.appKind = static_cast<uint8_t>(*number);
        } else if (argument == "--version-text") {
            auto v = value();
            if (!v) return std::nullopt;
            options.versionText = *v;
        } else if (argument == "--withhold") {
            auto v = value();
            if (!v || !setWithheld(options, *v, error)) return std::nullopt;
        } else if (argument == "--fault") {
            auto v = value();
            if (!v) return std::nullopt;
            options.faults.push_back(*v);
        } else if (argument.size() > 1 && argument[0] == '-') {
            error = "unknown option " + argument;
            return std::nullopt;
        } else if (options.script) {
            error = "only one script can be given";
            return std::nullopt;
        } else {
            options.script = argument;
        }
    }
    if (options.plugin.empty()) options.plugin = defaultPluginPath();
    return options;
}

std::string defaultPluginPath() {
    char path[PATH_MAX + 1] = {};
    // readlink does not end the text with a NUL, so only `length` bytes are used. A failure gives
    // the name "fmhost", which has no slash, and so the folder ".".
    const ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
    std::string self = length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string("fmhost");
    const size_t slash = self.rfind('/');
    // For example, "/opt/bin/fmhost" keeps "/opt/bin" and appends the plug-in's file name.
    return (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/Mir_Vel_WIN.fmx64";
}

}  // namespace fmhost
