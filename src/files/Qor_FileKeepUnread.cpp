#include "files/Qor_FileKeepUnread.h"

#include "io/FileSystem.h"
#include "io/IoException.h"

namespace {

// Names after the first are numbered; so many earlier copies means something else is wrong.
constexpr int kMostCopies = 1000;

bool taken(const ucstring& path) { return io::File::Exists(path) || io::Directory::Exists(path); }

}  // namespace

ucstring qorFileKeepUnreadCopy(const ucstring& windowsPath, ucstring* outError) {
    ucstring lastError = L"Every name for the copy is taken.";
    for (int number = 1; number <= kMostCopies; ++number) {
        ucstring copy = windowsPath + QorFileUnreadSuffix;
        if (number > 1) copy += L"." + std::to_wstring(number);
        if (taken(copy)) continue;
        try {
            io::File::Copy(windowsPath, copy);  // never writes over a file made meanwhile
            return copy;
        } catch (const io::IOException& failure) {
            lastError = failure.Message();
            if (!taken(copy)) break;
        }
    }
    if (outError != nullptr) *outError = L"Could not keep a copy of " + windowsPath + L": " + lastError;
    return ucstring();
}
