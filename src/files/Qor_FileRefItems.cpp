// Existence tests and single-item operations of QorFileRef on the disk.
#include "files/Qor_FileRef.h"

#include "files/Qor_FileRefDisk.h"
#include "files/Qor_FileRefServices.h"
#include "io/FileSystem.h"
#include "values/QorDateTime.h"

namespace {

// Compile-time texts: the menu store tests its persistent file while the library loads.
constexpr const wchar_t* kIsFolder = L"File is not a File (it's a Folder): ";
constexpr const wchar_t* kIsFile = L"Folder is not a Folder (it's a File): ";
constexpr const wchar_t* kParentIsFile = L"Parent Folder is not a Folder (it's a File): ";
constexpr const wchar_t* kParentMissing = L"Parent Folder does not exist: ";
// Sits between a message and the platform's text of the caught exception in every disk-failure
// message below.
constexpr const wchar_t* kWinError = L"; WinError: ";

// The name for messages: the child name, else the reference's item.
const ucstring& shown(const QorDiskTarget& target) { return target.hasName ? target.name : target.item; }

// The message when the target is not reachable: the reference is a file, or it is missing.
bool parentProblem(const QorDiskTarget& target, ucstring* error) {
    // No child name means the reference itself is the target and has no parent to check, and a
    // reference that is a folder is a good parent. Otherwise the message is written and true is
    // returned; each caller leaves its matching branch empty so that this error ends its else-if
    // chain.
    if (!target.hasName || target.refDir) return false;
    *error = (target.refFile ? kParentIsFile : kParentMissing) + target.item;
    return true;
}

// The date handed back when no real date is read: 1 January 1970, built from the date alone.
QorDateTime epoch() {
    QorDateTime time;
    time.setDateTime(QorDateTime::PosixTime(boost::gregorian::date(1970, 1, 1)));
    return time;
}

// Shared by creationDate and modificationDate, where creation picks which timestamp is read. Every
// failure returns the epoch. For an invalid target it returns before the disk is touched and
// before the closing log line. Otherwise the reason is left in the reference's error string.
QorDateTime itemDate(QorFileRef& ref, const ucstring* addItem, bool creation, const char* scopeName) {
    QorFileRefDebugScope scope(__FILE__, __LINE__, scopeName);
    // Reached through mutableErrorString because this helper is not a member; cleared first so a
    // message from an earlier call cannot survive.
    ucstring& error = ref.mutableErrorString();
    error.clear();
    QorDateTime answer = epoch();
    const QorDiskTarget target = qorDiskTarget(ref, addItem);
    if (target.hasName) scope.output(__LINE__, L"Checking " + target.path);
    if (!target.valid) return answer;
    if (parentProblem(target, &error)) {
    } else if (target.isFile || target.isDir) {
        try {
            // A file's times come from the File calls and a folder's from the Directory calls; the
            // branch follows the look already taken, with no second probe.
            const io::DateTime when = target.isFile
                ? (creation ? io::File::GetCreationTime(target.path) : io::File::GetLastWriteTime(target.path))
                : (creation ? io::Directory::GetCreationTime(target.path) : io::Directory::GetLastWriteTime(target.path));
            answer.setDateTime(when);
        } catch (...) {
            error = (target.isFile ? L"Could not get File System Info for file: "
                                   : L"Could not get File System Info for directory: ") +
                    shown(target) + kWinError + qorPlatformText(std::current_exception());
        }
    } else {
        // With a child name the item could have been either kind, so the message names both;
        // without one it speaks of a file only.
        error = (target.hasName ? L"File or Directory does not exist: " : L"File does not exist: ") + shown(target);
    }
    // The log gets either the date text or the error, never both.
    scope.output(__LINE__, error.empty() ? ucstringFromUTF8String(answer.dateTimeString(false)) : error);
    return answer;
}

}  // namespace

// True only when nothing went wrong and the target is a file. A folder at that path is reported as
// an error, not just answered false: asking for "x" where "x" is a folder sets kIsFolder followed
// by "x".
bool QorFileRef::fileExists(const ucstring* addFileName) {
    // Cleared first, since the answer on the last line depends on the string being empty.
    errorString_.clear();
    const QorDiskTarget target = qorDiskTarget(*this, addFileName);
    QOR_FILEREF_DEBUG(L"QorFileRef::fileExists: Checking " + target.path);
    if (!target.valid) return false;
    if (parentProblem(target, &errorString_)) {
    } else if (target.isDir) {
        errorString_ = kIsFolder + shown(target);
    } else if (!target.isFile) {
        errorString_ = L"File does not exist: " + shown(target);
    }
    QOR_FILEREF_DEBUG(L"QorFileRef::fileExists: " + (errorString_.empty() ? qorYesNo(target.isFile) : errorString_));
    return errorString_.empty() && target.isFile;
}

// The mirror of fileExists: true only for an existing folder, and a file at that path is an error.
bool QorFileRef::dirExists(const ucstring* addDirName) {
    errorString_.clear();
    const QorDiskTarget target = qorDiskTarget(*this, addDirName);
    QOR_FILEREF_DEBUG(L"QorFileRef::dirExists: Checking " + target.path);
    if (!target.valid) return false;
    if (parentProblem(target, &errorString_)) {
    } else if (target.isFile) {
        errorString_ = kIsFile + shown(target);
    } else if (!target.isDir) {
        errorString_ = L"Folder does not exist: " + shown(target);
    }
    QOR_FILEREF_DEBUG(L"QorFileRef::dirExists: " + (errorString_.empty() ? qorYesNo(target.isDir) : errorString_));
    return errorString_.empty() && target.isDir;
}

// madeFile is zeroed first and receives CreateNew's value only when this call made the file. With
// ignoreAlreadyExists an existing file counts as success without being touched, so true can come
// back with madeFile still 0.
bool QorFileRef::createFile(const ucstring* addFileName, bool ignoreAlreadyExists, std::uint64_t* madeFile) {
    QorFileRefDebugScope scope(__FILE__, __LINE__, "QorFileRef::createFile");
    errorString_.clear();
    if (madeFile != nullptr) *madeFile = 0;
    const QorDiskTarget target = qorDiskTarget(*this, addFileName);
    if (target.hasName) scope.output(__LINE__, L"Checking " + target.path);
    if (!target.valid) return false;
    bool done = false;
    // Starts as the look's answer and may turn true when the create fails because the file
    // appeared meanwhile.
    bool exists = target.isFile;
    if (parentProblem(target, &errorString_)) {
    } else if (target.isDir) {
        errorString_ = L"A Folder with that name already exists: " + shown(target);
    } else if (!exists) {
        try {
            const std::uint64_t made = io::File::CreateNew(target.path);
            if (madeFile != nullptr) *madeFile = made;
            done = true;
        } catch (...) {
            // When the file now exists no create error is written; the exists branch below then
            // decides between success and "already exists".
            exists = io::File::Exists(target.path);  // made by another process since the look
            if (!exists)
                errorString_ = L"Could not create File: " + shown(target) + kWinError + qorPlatformText(std::current_exception());
        }
    }
    // Reached both for a file found by the look and for one found after a failed create.
    if (exists) {
        scope.output(__LINE__, L"File Already Exists");
        if (ignoreAlreadyExists) done = true;
        else errorString_ = L"File already exists: " + shown(target);
    }
    scope.output(__LINE__, errorString_.empty() ? (done ? L"Success" : L"Failure") : errorString_);
    return done;
}

// Unlike the other operations, an invalid target is not a failure here: its path is rebuilt from
// the reference and the create is tried anyway.
bool QorFileRef::createDir(const ucstring* addDirName) {
    QorFileRefDebugScope scope(__FILE__, __LINE__, "QorFileRef::createDir");
    errorString_.clear();
    QorDiskTarget target = qorDiskTarget(*this, addDirName);
    if (!target.valid) {  // treated as missing: the whole chain is created
        // The path comes straight from the reference: childWindowsPath for a child name, else the
        // reference's own Windows path.
        target.path = target.hasName ? childWindowsPath(*addDirName) : pathAsString(QorFileRefPathStyleWindows);
        target.name = target.hasName ? *addDirName : ucstring();
    }
    if (target.hasName) scope.output(__LINE__, L"Checking " + target.path);
    bool done = false;
    // Only a parent that is a file stops the create. parentProblem is not used because a missing
    // parent is not an error here; the create is asked to build it.
    if (target.valid && target.hasName && target.refFile) {
        errorString_ = kParentIsFile + target.item;
    } else if (target.isFile) {
        errorString_ = L"A File with that name already exists: " + shown(target);
    } else if (target.isDir) {
        errorString_ = L"Folder already exists: " + shown(target);
    } else {
        ucstring text;
        try {
            io::Directory::CreateDirectory(target.path);
            // Success is judged by the folder existing afterwards, not by the call returning.
            done = io::Directory::Exists(target.path);
        } catch (...) {
            text = qorPlatformText(std::current_exception());
        }
        // After a throw, text holds the platform text; when the call returned but no folder is
        // there, text is empty and the message ends with the bare separator.
        if (!done) errorString_ = L"Could not create Folder: " + shown(target) + kWinError + text;
    }
    scope.output(__LINE__, errorString_.empty() ? (done ? L"Success" : L"Failure") : errorString_);
    return done;
}

// Deletes only an existing file; a folder at that path or a missing item sets the error, and
// nothing is deleted.
bool QorFileRef::removeFile(const ucstring* addFileName) {
    QorFileRefDebugScope scope(__FILE__, __LINE__, "QorFileRef::removeFile");
    errorString_.clear();
    const QorDiskTarget target = qorDiskTarget(*this, addFileName);
    if (target.hasName) scope.output(__LINE__, L"Checking " + target.path);
    if (!target.valid) return false;
    bool done = false;
    if (parentProblem(target, &errorString_)) {
    } else if (target.isDir) {
        errorString_ = kIsFolder + shown(target);
    } else if (!target.isFile) {
        errorString_ = L"File does not exist: " + shown(target);
    } else {
        try {
            io::File::Delete(target.path);
            done = true;
        } catch (...) {
            errorString_ = L"Could not delete File: " + shown(target) + kWinError + qorPlatformText(std::current_exception());
        }
    }
    scope.output(__LINE__, errorString_.empty() ? (done ? L"Success" : L"Failure") : errorString_);
    return done;
}

// Deletes only an existing folder; when the delete throws, the message names a non-empty folder as
// the likely cause.
bool QorFileRef::removeDir(const ucstring* addDirName) {
    QorFileRefDebugScope scope(__FILE__, __LINE__, "QorFileRef::removeDir");
    errorString_.clear();
    const QorDiskTarget target = qorDiskTarget(*this, addDirName);
    if (target.hasName) scope.output(__LINE__, L"Checking " + target.path);
    if (!target.valid) return false;
    bool done = false;
    if (parentProblem(target, &errorString_)) {
    } else if (target.isFile) {
        errorString_ = kIsFile + shown(target);
    } else if (!target.isDir) {
        errorString_ = L"Folder does not exist: " + shown(target);
    } else {
        try {
            io::Directory::Delete(target.path);
            done = true;
        } catch (...) {
            errorString_ = L"Could not delete folder (not empty?): " + shown(target) + kWinError +
                           qorPlatformText(std::current_exception());
        }
    }
    scope.output(__LINE__, errorString_.empty() ? (done ? L"Success" : L"Failure") : errorString_);
    return done;
}

// The epoch comes back on failure, with the reason left by itemDate.
QorDateTime QorFileRef::creationDate(const ucstring* addItem) {
    return itemDate(*this, addItem, true, "QorFileRef::creationDate");
}

QorDateTime QorFileRef::modificationDate(const ucstring* addItem) {
    return itemDate(*this, addItem, false, "QorFileRef::modificationDate");
}

// The name is escaped so it stays one component when added. Both the reference and the child must
// be existing folders, and only then is the escaped name appended. defined_ takes the result, so a
// failed select leaves the path unchanged but the reference undefined.
bool QorFileRef::selectDirName(const ucstring* newDirName) {
    ucstring escaped = newDirName != nullptr ? *newDirName : ucstring();
    encodeSlashes(&escaped);
    QOR_FILEREF_DEBUG(L"QorFileRef::selectDirName: Selecting: " + escaped);
    // The second check runs only when the first passed, and errorString_ keeps the message of the
    // last check run. With a null name, both checks look at the reference itself.
    const bool exists = dirExists(nullptr) && dirExists(newDirName);
    if (exists) addItem(escaped);
    defined_ = exists;
    QOR_FILEREF_DEBUG(L"QorFileRef::selectDirName: " + ucstring(exists ? L"DirName Existed" : L"DirName did not Exist"));
    return exists;
}

// Returns the name as given when nothing is there. Otherwise a number goes before the extension
// until a free name is found: "report.txt" with numDigits 3 tries "report001.txt", then
// "report002.txt", and so on. With numDigits 0 the number has no padding and no limit.
ucstring QorFileRef::findUniqueFileName(const ucstring& newFileName, std::uint16_t numDigits) {
    ucstring escaped = newFileName;
    encodeSlashes(&escaped);
    QOR_FILEREF_DEBUG(L"QorFileRef::findUniqueFileName: Initial FileName: " + escaped);
    // A copy probes the child, so this reference is not changed.
    QorFileRef child(*this);
    child.addItem(escaped);
    bool isDir = false;
    bool isFile = false;
    ucstring answer = newFileName;
    // An invalid child also gives back the name as given.
    if (child.isValid(&isDir, &isFile, false) && (isDir || isFile)) {
        const ucstring extension = extractFileExtension(escaped);
        // The extension keeps its dot; a name with no dot has an empty extension and the whole
        // name is the base. A numbered answer is built from the escaped name.
        const ucstring base = escaped.substr(0, escaped.size() - extension.size());
        answer.clear();
        for (std::uint64_t counter = 1;; ++counter) {
            ucstring number = std::to_wstring(counter);
            // Past the digit count the search stops with an empty answer: with numDigits 3, that
            // happens after 999.
            if (numDigits > 0 && number.size() > numDigits) break;
            if (number.size() < numDigits) number.insert(0, numDigits - number.size(), L'0');
            const ucstring candidate = base + number + extension;
            const ucstring path = childWindowsPath(candidate);
            // A candidate is free only when neither a file nor a folder has its path.
            if (!io::File::Exists(path) && !io::Directory::Exists(path)) {
                answer = candidate;
                break;
            }
        }
    }
    QOR_FILEREF_DEBUG(L"QorFileRef::findUniqueFileName: " + answer);
    return answer;
}
