// Path texts of every form parsed and rendered in every style, on a desktop with a second drive. The
// input also follows the host's prefix before a Windows path on that drive and on one not listed:
// such a text stays on its drive or is refused.
#include "FuzzInput.h"
#include "files/Qor_FileRef.h"
#include "io/Drives.h"

#include <cstdlib>

namespace {

bool mapDrives() {
    io::mapDrive(io::DriveMapping{L'D', "/tmp/mirvel-fuzz-d", io::DriveType::Fixed, true, L"Data", L""});
    return true;
}

void parseAndRender(const ucstring& text) {
    QorFileRef ref;
    if (!ref.parsePath(text)) return;
    for (const auto style : {QorFileRefPathStyleInternal, QorFileRefPathStyleMacOSX, QorFileRefPathStyleWindows,
                             QorFileRefPathStyleFileMaker}) {
        ref.pathAsString(style, true);
        ref.pathAsString(style, false);
        ref.getLastItem(style);
    }
}

void checkStaysOnItsDrive(const ucstring& rest) {
    QorFileRef onD;
    if (onD.parsePath(L"/D:\\" + rest) && onD.pathAsString(QorFileRefPathStyleWindows, true).rfind(L"D:\\", 0) != 0) {
        std::abort();
    }
    QorFileRef onE;
    if (onE.parsePath(L"filewin:/E:\\" + rest)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool drivesMapped = mapDrives();
    (void)drivesMapped;
    const ucstring text = fuzzinput::text(data, size);
    parseAndRender(text);
    parseAndRender(L"filewin:/D:\\" + text);
    checkStaysOnItsDrive(text);
    return 0;
}
