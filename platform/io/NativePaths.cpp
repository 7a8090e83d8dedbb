#include "io/NativePaths.h"

#include "io/Drives.h"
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

bool linuxPathOf(const std::wstring& windowsPath, std::string* outLinuxPath) {
    std::string root;
    std::wstring rest;
    if (windowsPath.size() >= 2 && windowsPath[1] == L':' && (windowsPath.size() == 2 || isSeparator(windowsPath[2]))) {
        DriveMapping drive;
        if (!findDrive(windowsPath[0], &drive)) return false;
        root = drive.folder;
        rest = windowsPath.substr(2);
    } else if (windowsPath.size() > 2 && isSeparator(windowsPath[0]) && isSeparator(windowsPath[1])) {
        const std::vector<std::wstring> parts = splitComponents(windowsPath.substr(2));
        if (parts.size() < 2 || parts[0].empty() || parts[1].empty()) return false;
        if (!connectedShareFolder(parts[0], parts[1], &root)) return false;
        rest = windowsPath.substr(2 + parts[0].size() + 1 + parts[1].size());
    } else {
        return false;
    }
    if (outLinuxPath != nullptr) *outLinuxPath = joinUnder(root, resolveDots(splitComponents(rest)));
    return true;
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
