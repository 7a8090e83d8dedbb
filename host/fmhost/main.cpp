// fmhost: loads the plug-in, sends it start-up, runs a script of host lines (or lines typed at a
// terminal) and sends shutdown at the end. Exits 1 when a line failed, 2 for a wrong command line,
// 3 when the plug-in or the script cannot be read.
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <vector>

#include "DesktopDirectives.h"
#include "DriveMapping.h"
#include "HostDriver.h"
#include "Interpreter.h"
#include "Options.h"
#include "PluginLoader.h"
#include "ScriptLine.h"

int main(int argc, char** argv) {
    // Under a file size limit a write past it fails with EFBIG, as on a full disk, rather than ending
    // the host.
    signal(SIGXFSZ, SIG_IGN);
    std::string error;
    const auto options = fmhost::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "fmhost: " << error << '\n' << fmhost::kUsage;
        return 2;
    }
    if (options->help) {
        std::cout << fmhost::kUsage;
        return 0;
    }
    if (!fmhost::mapDrivesFromEnvironment()) return 2;
    std::ifstream file;
    if (options->script) {
        file.open(*options->script, std::ios::binary);
        if (!file) {
            std::cerr << "fmhost: cannot read the script " << *options->script << '\n';
            return 3;
        }
    }
    fmhost::prepareHost(*options);
    for (const std::string& fault : options->faults) {
        if (!fmhost::applyFault(fault, error)) {
            std::cerr << "fmhost: --fault: " << error << '\n';
            return 2;
        }
    }
    host::HostDriver driver;
    if (!fmhost::loadPlugin(driver, options->plugin, error)) {
        std::cerr << "fmhost: " << error << '\n';
        return 3;
    }
    fmhost::Interpreter interpreter(driver, *options, std::cout);
    interpreter.startup(false);
    const bool terminal = !options->script && isatty(STDIN_FILENO);
    fmhost::StreamLineSource source(options->script ? static_cast<std::istream&>(file) : std::cin,
                                    terminal ? &std::cout : nullptr);
    interpreter.run(source);
    if (interpreter.running()) interpreter.shutdown();
    std::cout.flush();
    return interpreter.failed() ? 1 : 0;
}
