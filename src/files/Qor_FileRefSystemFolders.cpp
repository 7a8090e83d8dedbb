// Pointing a reference at a system folder, and the user's home folder.
#include "files/Qor_FileRef.h"

#include "files/Qor_FileRefServices.h"
#include "io/IoException.h"
#include "io/KnownFolders.h"

namespace {

using SpecialFolder = io::Environment::SpecialFolder;

// The folder's Windows path; a failure leaves its text in *outFailure.
ucstring systemFolderPath(QorFileRefSystemFolder which, ucstring* outFailure) {
    // Preferences and LocalAppData give the same folder, as do Temporary and Chewable.
    // SystemDesktop and RecycleBin ask the shell by CSIDL, and any result other than S_OK is a
    // failure. A value outside the cases reaches the last return with an empty path and no failure
    // text.
    try {
        switch (which) {
            case QorFileRefSystemFolderSystem: return io::Environment::GetFolderPath(SpecialFolder::System);
            case QorFileRefSystemFolderDesktop: return io::Environment::GetFolderPath(SpecialFolder::Desktop);
            case QorFileRefSystemFolderStartup: return io::Environment::GetFolderPath(SpecialFolder::Startup);
            case QorFileRefSystemFolderPreferences:
            case QorFileRefSystemFolderLocalAppData:
                return io::Environment::GetFolderPath(SpecialFolder::LocalApplicationData);
            case QorFileRefSystemFolderApplications: return io::Environment::GetFolderPath(SpecialFolder::Programs);
            case QorFileRefSystemFolderDocuments: return io::Environment::GetFolderPath(SpecialFolder::MyDocuments);
            case QorFileRefSystemFolderTemporary:
            case QorFileRefSystemFolderChewable: return io::Path::GetTempPath();
            case QorFileRefSystemFolderSystemDesktop:
            case QorFileRefSystemFolderRecycleBin: {
                wchar_t buffer[win::MAX_PATH] = {0};
                const int csidl = which == QorFileRefSystemFolderRecycleBin ? win::CSIDL_BITBUCKET
                                                                            : win::CSIDL_COMMON_DESKTOPDIRECTORY;
                if (win::SHGetFolderPathW(nullptr, csidl, nullptr, win::SHGFP_TYPE_CURRENT, buffer) != win::S_OK) {
                    *outFailure = L"SHGetFolderPath didn't succeed.";
                    return ucstring();
                }
                return ucstring(buffer);
            }
        }
    } catch (const io::IOException& failure) {
        *outFailure = failure.Message();
    } catch (...) {
        *outFailure = L"Unknown Exception.";
    }
    return ucstring();
}

}  // namespace

// A path with no failure text is parsed as a Windows path. An empty one, from a value outside the
// cases, fails in parsePath with kNoPath. A failure to get the folder returns before parsePath, so
// defined_ is left as it was.
bool QorFileRef::setToSystemFolder(QorFileRefSystemFolder which) {
    errorString_.clear();
    ucstring failure;
    const ucstring path = systemFolderPath(which, &failure);
    if (!failure.empty()) {
        errorString_ = L"Error getting System Folder; WinError: " + failure;
        QOR_FILEREF_DEBUG(L"QorFileRef::setToSystemFolder: " + errorString_);
        return false;
    }
    const bool ok = parsePath(path);
    QOR_FILEREF_DEBUG(L"QorFileRef::setToSystemFolder: " +
                      (ok ? pathAsString(QorFileRefPathStyleInternal, true) : errorString_));
    return ok;
}

// The user's folder is taken as the parent of the Desktop folder. outResult is cleared first and
// stays empty when the Desktop cannot be found.
void QorFileRef::getUserPath(std::vector<ucstring>* outResult) {
    if (outResult == nullptr) return;
    outResult->clear();
    QorFileRef desktop;
    if (!desktop.setToSystemFolder(QorFileRefSystemFolderDesktop)) return;
    desktop.removeLastItem();
    *outResult = desktop.pathList();
}
