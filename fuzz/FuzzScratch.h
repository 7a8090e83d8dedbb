// A scratch folder for the fuzz targets that touch files: drive C: is mapped onto a fresh folder
// "mirvel-fuzz-XXXXXX" under TMPDIR (else /tmp) once per process, so nothing outside it is ever
// written. The folder goes when the process ends: at exit() it is removed here, and a watcher process
// started beside it removes it when this process ends any other way (a crash, a time-out, _Exit).
#pragma once

#include "files/Qor_FileRef.h"
#include "io/Drives.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzzinput {

namespace scratchdetail {

inline std::string temporaryFolder() {
    const char* set = std::getenv("TMPDIR");
    return set != nullptr && *set != '\0' ? set : "/tmp";
}

// Starts `sh` reading a pipe whose writing end only this process holds: a line on it says the
// folder is gone; the pipe's end without one (this process ended otherwise) removes the folder.
// Answers the writing end, or -1 when no watcher could be started.
inline int startWatcher(const std::string& folder) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return -1;
    const char* const argv[] = {"sh", "-c", "IFS= read -r done || rm -rf -- \"$0\"", folder.c_str(), nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        // Only calls that are safe after a fork in a threaded process, up to the exec.
        setsid();
        dup2(ends[0], 0);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        close_range(3, ~0U, 0);
        execv("/bin/sh", const_cast<char* const*>(argv));
        _exit(127);
    }
    close(ends[0]);
    if (pid < 0) {
        close(ends[1]);
        return -1;
    }
    return ends[1];
}

struct Folder {
    std::string path;
    int watcher = -1;

    explicit Folder(std::string made) : path(std::move(made)), watcher(path.empty() ? -1 : startWatcher(path)) {}
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder() {
        if (path.empty()) return;
        std::error_code failed;
        std::filesystem::remove_all(std::filesystem::path(path), failed);
        if (watcher < 0) return;
        // Told nothing (the removal failed), the watcher tries again once this process is gone.
        if (!failed) {
            const ssize_t told = write(watcher, "\n", 1);
            (void)told;
        }
        close(watcher);
    }
};

// The folder made, or an empty text when none could be.
inline std::string makeFolder() {
    std::string pattern = temporaryFolder() + "/mirvel-fuzz-XXXXXX";
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

}  // namespace scratchdetail

struct Scratch {
    std::string linuxFolder;
    QorFileRef root;  // C:\ on that folder
};

inline const Scratch& scratch() {
    static const scratchdetail::Folder folder(scratchdetail::makeFolder());
    static const Scratch made = [] {
        Scratch s{folder.path.empty() ? "/nonexistent" : folder.path, QorFileRef()};
        io::mapDrive(io::DriveMapping{L'C', s.linuxFolder, io::DriveType::Fixed, true, L"", L""});
        s.root.parsePath(L"C:\\");
        return s;
    }();
    return made;
}

}  // namespace fuzzinput
