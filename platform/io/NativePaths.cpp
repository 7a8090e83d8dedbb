#include "io/NativePaths.h"

#include "io/Drives.h"
#include "io/IoException.h"
#include "io/IoText.h"
#include "io/Shares.h"

#include <vector>

namespace io {
namespace {

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

std::vector<std::wstring> splitComponents(const std::wstring& text) {
    std::vector<std::wstring> parts;
    std::wstring part;
    for (wchar_t c : text) {
        if (isSeparator(c)) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// Drops empty and "." components; ".." removes the one before it and stops at the root.
std::vector<std::wstring> resolveDots(const std::vector<std::wstring>& parts) {
    std::vector<std::wstring> kept;
    for (const std::wstring& part : parts) {
        if (part.empty() || part == L".") continue;
        if (part == L"..") {
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    return kept;
}

std::string joinUnder(const std::string& root, const std::vector<std::wstring>& parts) {
    std::string path = root;
    for (const std::wstring& part : parts) {
        if (path.empty() || path.back() != '/') path += '/';
        path += utf8FromWide(part);
    }
    return path.empty() ? std::string("/") : path;
}

std::vector<std::string> splitLinux(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path + "/") {
        if (c == '/') {
            if (part == "..") {
                if (!parts.empty()) parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            part.clear();
        } else {
            part += c;
        }
    }
    return parts;
}

bool startsWithParts(const std::vector<std::string>& path, const std::vector<std::string>& root) {
    if (root.size() > path.size()) return false;
    for (std::size_t i = 0; i < root.size(); ++i) {
        if (path[i] != root[i]) return false;
    }
    return true;
}

}  // namespace

namespace {

// The root folder of the path's drive or share and its components below it, dots resolved.
bool resolve(const std::wstring& windowsPath, std::string* outRoot, std::vector<std::wstring>* outParts) {
    if (windowsPath.find(L'\0') != std::wstring::npos) return false;
    std::wstring rest;
    if (windowsPath.size() >= 2 && windowsPath[1] == L':' && (windowsPath.size() == 2 || isSeparator(windowsPath[2]))) {
        DriveMapping drive;
        if (!findDrive(windowsPath[0], &drive)) return false;
        *outRoot = drive.folder;
        rest = windowsPath.substr(2);
    } else if (windowsPath.size() > 2 && isSeparator(windowsPath[0]) && isSeparator(windowsPath[1])) {
        const std::vector<std::wstring> parts = splitComponents(windowsPath.substr(2));
        if (parts.size() < 2 || parts[0].empty() || parts[1].empty()) return false;
        if (!connectedShareFolder(parts[0], parts[1], outRoot)) return false;
        rest = windowsPath.substr(2 + parts[0].size() + 1 + parts[1].size());
    } else {
        return false;
    }
    *outParts = resolveDots(splitComponents(rest));
    return true;
}

}  // namespace

bool linuxPathOf(const std::wstring& windowsPath, std::string* outLinuxPath) {
    std::string root;
    std::vector<std::wstring> parts;
    if (!resolve(windowsPath, &root, &parts)) return false;
    if (outLinuxPath != nullptr) *outLinuxPath = joinUnder(root, parts);
    return true;
}

void checkPathCharacters(const std::wstring& windowsPath) {
    if (windowsPath.find(L'\0') != std::wstring::npos) throw IOException(L"Illegal characters in path.");
}

bool isVolumeRoot(const std::wstring& windowsPath) {
    std::string root;
    std::vector<std::wstring> parts;
    if (!resolve(windowsPath, &root, &parts)) return false;
    if (parts.empty()) return true;
    const std::vector<std::string> path = splitLinux(joinUnder(root, parts));
    for (const DriveMapping& drive : mappedDrives()) {
        if (splitLinux(drive.folder) == path) return true;
    }
    return false;
}

bool windowsPathOf(const std::string& linuxPath, std::wstring* outWindowsPath) {
    const std::vector<std::string> path = splitLinux(linuxPath);
    const DriveMapping* best = nullptr;
    std::size_t bestDepth = 0;
    const std::vector<DriveMapping> drives = mappedDrives();
    for (const DriveMapping& drive : drives) {
        const std::vector<std::string> root = splitLinux(drive.folder);
        if (startsWithParts(path, root) && (best == nullptr || root.size() > bestDepth)) {
            best = &drive;
            bestDepth = root.size();
        }
    }
    if (best == nullptr) return false;
    std::wstring text = std::wstring(1, best->letter) + L":";
    for (std::size_t i = bestDepth; i < path.size(); ++i) text += L"\\" + wideFromUtf8(path[i]);
    if (text.size() == 2) text += L"\\";
    if (outWindowsPath != nullptr) *outWindowsPath = text;
    return true;
}

}  // namespace io
