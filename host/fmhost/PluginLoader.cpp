#include "PluginLoader.h"

#include <sys/stat.h>

#include <filesystem>

#include "HostModel.h"

namespace fmhost {

void prepareHost(const Options& options) {
    host::HostModel& model = host::HostModel::instance();
    model.reset();
    model.setIdentity({options.apiVersion, options.appKind, options.versionText.value_or("")});
    model.setAllWithheld(options.withholdAll);
    for (const std::string& name : options.withheld) {
        if (auto function = host::newerFunctionByName(name)) model.setWithheld(*function, true);
    }
}

namespace {

// The plug-in finds its own folder (and the files it keeps there) by the path it was loaded from, so
// it is loaded by an absolute one; a bare name would also send the loader searching library paths.
std::string absolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), error);
    return error ? path : absolute.lexically_normal().string();
}

}  // namespace

bool loadPlugin(host::HostDriver& driver, const std::string& path, std::string& message) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        message = "cannot load the plug-in " + path + ": no such file";
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        message = "cannot load the plug-in " + path + ": it is a folder";
        return false;
    }
    std::string reason;
    if (!driver.load(absolutePath(path), reason)) {
        message = "cannot load the plug-in " + path + ": " + reason;
        return false;
    }
    return true;
}

}  // namespace fmhost
