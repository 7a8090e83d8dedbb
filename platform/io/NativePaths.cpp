/*
 * Maps Windows paths onto Linux paths and back, by text alone. findRoot finds the drive or
 * connected share at the head of the path and gets its folder. appendResolved folds the rest of
 * the components onto that folder, and resolve joins the two steps for linuxPathOf and
 * isVolumeRoot. windowsPathOf goes the other way: it splits the Linux path into components and
 * picks the mapped drive whose folder is the longest leading run of them. Drive and share folders
 * come from Drives.h and Shares.h and are asked for on each call.
 */
#include "io/NativePaths.h"

#include "io/Drives.h"
#include "io/IoException.h"
#include "io/IoText.h"
#include "io/Shares.h"

#include <vector>

namespace io {
namespace {

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Splits on either separator and keeps empty parts: "a\\\\b" gives {"a", "", "b"}, "a\\" gives
// {"a", ""}, and "" gives {""}. This lets findRoot see an empty server or share name.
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

// Splits on '/', drops empty and "." parts, and lets ".." remove the part before it (nothing at
// the top). The appended "/" flushes the last part, so "/x/./y/../z" gives {"x", "z"}. Doubled or
// trailing slashes therefore do not change the result.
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

// Whether root is a leading run of path's parts. An empty root holds every path.
bool startsWithParts(const std::vector<std::string>& path, const std::vector<std::string>& root) {
    if (root.size() > path.size()) return false;
    for (std::size_t i = 0; i < root.size(); ++i) {
        if (path[i] != root[i]) return false;
    }
    return true;
}

}  // namespace

namespace {

// The root folder of the path's drive or share, and where the rest of the path begins in it.
bool findRoot(const std::wstring& windowsPath, std::string* outRoot, std::size_t* outRest) {
    // A U+0000 anywhere means no root, so resolve and linuxPathOf fail for such a path.
    if (windowsPath.find(L'\0') != std::wstring::npos) return false;
    // Accepts "C:" or "C:" followed by either separator. "C:foo" is drive-relative and falls
    // through to false. The rest begins at 2, just after the colon.
    if (windowsPath.size() >= 2 && windowsPath[1] == L':' && (windowsPath.size() == 2 || isSeparator(windowsPath[2]))) {
        if (!findDriveFolder(windowsPath[0], outRoot)) return false;
        *outRest = 2;
        return true;
    }
    // For \\srv\share\a, the parts of "srv\share\a" are {"srv", "share", "a"}, and rest = 2 + 3 +
    // 1 + 5 = 11, the separator before "a".
    if (windowsPath.size() > 2 && isSeparator(windowsPath[0]) && isSeparator(windowsPath[1])) {
        const std::vector<std::wstring> parts = splitComponents(windowsPath.substr(2));
        if (parts.size() < 2 || parts[0].empty() || parts[1].empty()) return false;
        if (!connectedShareFolder(parts[0], parts[1], outRoot)) return false;
        *outRest = 2 + parts[0].size() + 1 + parts[1].size();
        return true;
    }
    return false;
}

// Appends the components of text from `from` on to path, which holds the root, in one pass with no
// list of parts: empty and "." components are dropped, ".." removes the one before it and stops at
// the root. Whether any component is left.
bool appendResolved(std::string& path, const std::wstring& text, std::size_t from) {
    // rootLength is the floor that ".." may never cut below.
    const std::size_t rootLength = path.size();
    std::size_t at = from;
    // The loop runs while at <= size, so a last component with no separator after it is still
    // handled. A trailing separator yields a final empty component, which is dropped.
    while (at <= text.size()) {
        std::size_t end = at;
        while (end < text.size() && !isSeparator(text[end])) ++end;
        const std::size_t length = end - at;
        if (length == 0 || (length == 1 && text[at] == L'.')) {
            // dropped
        } else if (length == 2 && text[at] == L'.' && text[at + 1] == L'.') {
            // A component never holds '/', so the one before ends at the last '/' past the root.
            if (path.size() > rootLength) {
                // With root "/m" and path "/m/a/b", rfind gives 4 and the path becomes "/m/a".
                // With path "/m/a", rfind gives 2, which equals rootLength, so the path becomes
                // "/m". With root "/" and path "/a", rfind gives 0 < 1, so the path is cut back to
                // "/".
                const std::size_t slash = path.rfind('/');
                path.resize(slash == std::string::npos || slash < rootLength ? rootLength : slash);
            }
        } else {
            // No separator is added when the root already ends in '/', so root "/" plus "a" gives
            // "/a", not "//a".
            if (path.empty() || path.back() != '/') path += '/';
            appendUtf8FromWide(path, text.data() + at, text.data() + end);
        }
        at = end + 1;
    }
    return path.size() > rootLength;
}

// The root folder of the path's drive or share and its components below it, dots resolved.
bool resolve(const std::wstring& windowsPath, std::string* outPath, bool* outHasParts) {
    std::size_t rest = 0;
    if (!findRoot(windowsPath, outPath, &rest)) return false;
    // Reserves room for the rest and one separator. The UTF-8 form can still grow past this, since
    // the reserve is only a hint.
    outPath->reserve(outPath->size() + windowsPath.size() - rest + 1);
    *outHasParts = appendResolved(*outPath, windowsPath, rest);
    // A root folder that is empty, with nothing appended, still yields "/".
    if (outPath->empty()) outPath->push_back('/');
    return true;
}

}  // namespace

bool linuxPathOf(const std::wstring& windowsPath, std::string* outLinuxPath) {
    std::string path;
    bool hasParts = false;
    if (!resolve(windowsPath, &path, &hasParts)) return false;
    // A null output lets a caller only test whether the path resolves.
    if (outLinuxPath != nullptr) *outLinuxPath = std::move(path);
    return true;
}

void checkPathCharacters(const std::wstring& windowsPath) {
    if (windowsPath.find(L'\0') != std::wstring::npos) throw IOException(L"Illegal characters in path.");
}

bool isVolumeRoot(const std::wstring& windowsPath) {
    std::string joined;
    bool hasParts = false;
    if (!resolve(windowsPath, &joined, &hasParts)) return false;
    // Root by text: nothing is left after the dots, so "E:\\a\\.." counts as a root.
    if (!hasParts) return true;
    const std::vector<std::string> path = splitLinux(joined);
    for (const DriveMapping& drive : mappedDrives()) {
        // Compares whole component lists, so a share or subfolder whose folder is a drive's folder
        // counts as a root even when written with extra slashes.
        if (splitLinux(drive.folder) == path) return true;
    }
    return false;
}

// The deepest matching drive wins. With drives at "/m" and "/m/x", "/m/x/y" maps onto the second
// drive plus "\\y". On equal depth the first drive listed stays, because the comparison is strict.
bool windowsPathOf(const std::string& linuxPath, std::wstring* outWindowsPath) {
    const std::vector<std::string> path = splitLinux(linuxPath);
    const DriveMapping* best = nullptr;
    std::size_t bestDepth = 0;
    // The drive list is kept in a local so that best keeps pointing into it until the end.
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
    // A path at the drive's folder itself gives "X:\\". This is the only case with a trailing
    // separator.
    if (text.size() == 2) text += L"\\";
    if (outWindowsPath != nullptr) *outWindowsPath = text;
    return true;
}

}  // namespace io
