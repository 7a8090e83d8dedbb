// Gives a test program a home of its own: HOME, the XDG folders and TMPDIR point into a fresh
// temporary folder for the whole run (removed at exit), so that the plug-in's preference file, its
// key file and its debug logs never touch the real user's. Include it from one source file of a
// test program that runs the plug-in's core.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace mirvel_test {

inline const std::filesystem::path& sandboxHome() {
    static const std::filesystem::path home = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "mv-home-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        const std::filesystem::path folder = made != nullptr ? std::filesystem::path(made) : std::filesystem::path();
        std::filesystem::create_directories(folder / "tmp");
        setenv("HOME", folder.c_str(), 1);
        setenv("TMPDIR", (folder / "tmp").c_str(), 1);
        for (const char* name : {"XDG_DATA_HOME", "XDG_DESKTOP_DIR", "XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME"})
            unsetenv(name);
        static struct Remover {
            std::filesystem::path folder;
            ~Remover() {
                std::error_code ignored;
                if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
            }
        } remover{folder};
        return folder;
    }();
    return home;
}

// Runs before main, so that nothing in the program reads the real home.
inline const bool sandboxReady = !sandboxHome().empty();

}  // namespace mirvel_test
