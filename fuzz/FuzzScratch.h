// A scratch folder for the fuzz targets that touch files: drive C: is mapped onto a fresh temporary
// folder once per process, so nothing outside it is ever written.
#pragma once

#include "files/Qor_FileRef.h"
#include "io/Drives.h"

#include <cstdlib>
#include <string>

namespace fuzzinput {

struct Scratch {
    std::string linuxFolder;
    QorFileRef root;  // C:\ on that folder
};

inline const Scratch& scratch() {
    static const Scratch made = [] {
        char pattern[] = "/tmp/mirvel-fuzz-XXXXXX";
        const char* folder = mkdtemp(pattern);
        Scratch s{folder != nullptr ? folder : "/nonexistent", QorFileRef()};
        io::mapDrive(io::DriveMapping{L'C', s.linuxFolder, io::DriveType::Fixed, true, L"", L""});
        s.root.parsePath(L"C:\\");
        return s;
    }();
    return made;
}

}  // namespace fuzzinput
