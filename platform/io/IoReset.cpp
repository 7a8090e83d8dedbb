// The System.IO stand-in joins the desktop reset: drives back to one C: at '/', no shares, special
// folders from the environment again.
#include "io/Drives.h"
#include "io/Shares.h"
#include "io/KnownFolders.h"
#include "win/Desktop.h"

namespace io {
namespace {

const bool joinedDesktopReset = [] {
    win::addDesktopResetHook([] {
        resetDrives();
        resetShares();
        resetSpecialFolders();
    });
    return true;
}();

}  // namespace
}  // namespace io
