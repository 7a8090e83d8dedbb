// Path texts of every form parsed and rendered in every style, on a desktop with a second drive.
#include "FuzzInput.h"
#include "files/Qor_FileRef.h"
#include "io/Drives.h"

namespace {

bool mapDrives() {
    io::mapDrive(io::DriveMapping{L'D', "/tmp/mirvel-fuzz-d", io::DriveType::Fixed, true, L"Data", L""});
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool drivesMapped = mapDrives();
    (void)drivesMapped;
    QorFileRef ref;
    if (!ref.parsePath(fuzzinput::text(data, size))) return 0;
    for (const auto style : {QorFileRefPathStyleInternal, QorFileRefPathStyleMacOSX, QorFileRefPathStyleWindows,
                             QorFileRefPathStyleFileMaker}) {
        ref.pathAsString(style, true);
        ref.pathAsString(style, false);
        ref.getLastItem(style);
    }
    return 0;
}
