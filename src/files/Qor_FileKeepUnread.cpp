#include "files/Qor_FileKeepUnread.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "io/FileStream.h"
#include "io/FileSystem.h"
#include "io/IoException.h"

namespace {

// Names after the first are numbered; so many earlier copies means something else is wrong.
constexpr int kMostCopies = 1000;

bool taken(const ucstring& path) { return io::File::Exists(path) || io::Directory::Exists(path); }

// A file itself, not a folder and not a link (whose target a rewrite could replace).
bool plainFile(const ucstring& path) {
    try {
        return (io::File::GetAttributes(path) & (io::FileAttributeDirectory | io::FileAttributeReparsePoint)) == 0;
    } catch (const io::IOException&) {
        return false;
    }
}

// Whether both files can be read and hold the same bytes.
bool sameBytes(const ucstring& one, const ucstring& other) {
    try {
        io::FileStream first(one, io::FileMode::Open, io::FileAccess::Read, io::FileShare::Read);
        io::FileStream second(other, io::FileMode::Open, io::FileAccess::Read, io::FileShare::Read);
        if (first.Length() != second.Length()) return false;
        std::vector<std::uint8_t> a(65536);
        std::vector<std::uint8_t> b(a.size());
        for (;;) {
            const std::int32_t got = first.Read(a.data(), static_cast<std::int32_t>(a.size()));
            if (got == 0) return second.Read(b.data(), 1) == 0;
            std::int32_t matched = 0;
            while (matched < got) {
                const std::int32_t more = second.Read(b.data() + matched, got - matched);
                if (more == 0) return false;
                matched += more;
            }
            if (!std::equal(a.begin(), a.begin() + got, b.begin())) return false;
        }
    } catch (const io::IOException&) {
        return false;
    }
}

}  // namespace

ucstring qorFileKeepUnreadCopy(const ucstring& windowsPath, ucstring* outError) {
    ucstring lastError = L"Every name for the copy is taken.";
    for (int number = 1; number <= kMostCopies; ++number) {
        ucstring copy = windowsPath + QorFileUnreadSuffix;
        if (number > 1) copy += L"." + std::to_wstring(number);
        if (taken(copy)) {
            if (plainFile(copy) && sameBytes(windowsPath, copy)) return copy;
            continue;
        }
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

ucstring qorFileUnreadNotKept(const ucstring& copyError) { return L"The file did not read whole. " + copyError; }

ucstring qorFileKeepUnreadBeforeRewrite(QorFileRef& file, ucstring* unreadPath, ucstring* outKept) {
    const ucstring path = file.pathAsString(QorFileRefPathStyleWindows);
    if (*unreadPath != path) return ucstring();
    if (file.fileExists(nullptr)) {
        ucstring error;
        const ucstring kept = qorFileKeepUnreadCopy(path, &error);
        if (kept.empty()) return qorFileUnreadNotKept(error);
        *outKept = kept;
    }
    unreadPath->clear();
    return ucstring();
}
