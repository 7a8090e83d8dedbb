// A copy of a file kept beside it, never written over an earlier copy.
#include "files/QorKeptCopy.h"

#include "io/FileSystem.h"
#include "io/IoException.h"

namespace {
constexpr int kMostCopies = 1000;
}

ucstring keepCopyBeside(const ucstring& path, const ucstring& suffix, ucstring* error) {
    try {
        for (int number = 1; number <= kMostCopies; ++number) {
            const ucstring copy = path + suffix + (number == 1 ? ucstring() : L" " + std::to_wstring(number));
            if (io::File::Exists(copy)) continue;
            io::File::Copy(path, copy);  // never writes over a file that appeared meanwhile
            return copy;
        }
        *error = L"Too many copies are kept already.";
    } catch (const io::IOException& failure) {
        *error = failure.Message();
    }
    return ucstring();
}
