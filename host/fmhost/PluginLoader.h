// Prepares the host model from the options and loads the plug-in into the host driver.
#pragma once

#include <string>

#include "HostDriver.h"
#include "Options.h"

namespace fmhost {

void prepareHost(const Options& options);
// False, with a message naming the plug-in and the reason, when the plug-in cannot be loaded.
bool loadPlugin(host::HostDriver& driver, const std::string& path, std::string& message);

}  // namespace fmhost
