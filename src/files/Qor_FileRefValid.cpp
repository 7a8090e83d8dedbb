// isValid: whether a reference names an existing item, or a missing one inside an existing folder.
#include "files/Qor_FileRef.h"

#include "files/Qor_FileRefServices.h"
#include "io/FileSystem.h"
#include "io/NetworkConnections.h"
#include "win/HostWindows.h"

namespace {

ucstring yesNo(bool value) { return value ? L"Yes" : L"No"; }

// Connects \\server\share of a network reference; false when the platform refuses.
bool connectShare(const ucstringlist& components) {
    // Builds the share root from components 1 and 2: {"NETWORK", "srv", "docs", ...} gives
    // \\srv\docs. The caller has already checked that there are at least three components.
    ucstring remote = L"\\\\" + components[1] + L"\\" + components[2];
    win::NETRESOURCEW resource;
    resource.dwType = win::RESOURCETYPE_ANY;
    resource.lpRemoteName = remote.data();
    // CONNECT_INTERACTIVE with the active window as owner lets the platform ask the user for
    // credentials. No local name, user or password is passed.
    const win::DWORD result = win::WNetUseConnectionW(win::GetActiveWindow(), &resource, nullptr, nullptr,
                                                win::CONNECT_INTERACTIVE, nullptr, nullptr, nullptr);
    if (result == win::NO_ERROR) return true;
    QOR_FILEREF_DEBUG(L"QorFileRef::isValid: WMNetUseConnection returned an error: " + std::to_wstring(result));
    return false;
}

bool isNetworkReference(const ucstringlist& components) {
    // The first component is upper-cased before the comparison, so "network" and "Network" match
    // too.
    return components.size() >= 3 && stringUpperCase(components[0]) == L"NETWORK";
}

}  // namespace

// The name is passed through encodeSlashes and then decodeSlashes in the Windows style before it
// is joined. The trailing delimiter keeps the parent path and the name from running together.
ucstring QorFileRef::childWindowsPath(const ucstring& name) const {
    ucstring child = name;
    encodeSlashes(&child);
    decodeSlashes(&child, QorFileRefPathStyleWindows);
    ucstring path = pathAsString(QorFileRefPathStyleWindows);
    addEndingPathDelimiter(&path, QorFileRefPathStyleWindows);
    return path + child;
}

bool QorFileRef::isValid(bool* outIsDir, bool* outIsFile, bool skipNetCheck) {
    bool isDir = false;
    bool isFile = false;
    bool answer = false;
    // An undefined reference gives an empty path, which skips every check and answers false with
    // both flags false.
    const ucstring path = defined_ ? pathAsString(QorFileRefPathStyleWindows) : ucstring();
    QOR_FILEREF_DEBUG(L"QorFileRef::isValid: Checking Full Path: " + path);
    if (!path.empty()) {
        isDir = io::Directory::Exists(path);
        // The file test runs only when the path is not a folder, so at most one flag is ever set.
        isFile = !isDir && io::File::Exists(path);
        answer = isDir || isFile;
        const bool network = path.rfind(L"\\\\", 0) == 0 && isNetworkReference(pathList_);
        if (!answer && !skipNetCheck && network) {
            // The retry passes skipNetCheck true, so it never reconnects a second time, and it
            // writes the flags itself.
            if (connectShare(pathList_)) answer = isValid(&isDir, &isFile, true);
        } else if (!answer) {
            // This branch is reached by local paths and by network paths during the retry. A
            // missing item still counts as valid when its parent folder exists.
            const std::size_t cut = path.rfind(L'\\');
            if (cut == ucstring::npos) {
                QOR_FILEREF_DEBUG(L"QorFileRef::isValid: Could not find a Back Slash.");
            } else if (cut > 0) {
                const ucstring parent = path.substr(0, cut);
                if (io::Directory::Exists(parent) || io::Directory::Exists(parent + L"\\")) {
                    answer = true;
                } else if (io::File::Exists(parent)) {
                    // A parent that is a file leaves answer false.
                    QOR_FILEREF_DEBUG(L"QorFileRef::isValid: Parent Folder is not a Folder (it's a File): " + parent);
                }
            }
        }
    }
    QOR_FILEREF_DEBUG(L"QorFileRef::isValid: Parent: " + yesNo(answer) + L"; IsDir: " + yesNo(isDir) +
                      L"; IsFile: " + yesNo(isFile));
    if (outIsDir != nullptr) *outIsDir = isDir;
    if (outIsFile != nullptr) *outIsFile = isFile;
    return answer;
}
