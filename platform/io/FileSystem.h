// System.IO File, Directory, FileInfo and DirectoryInfo over the desktop's drives and shares. Paths are
// Windows paths (X:\a\b, \\server\share\a) resolved by io::linuxPathOf; names cross to Linux as UTF-8.
//
// Choices of this stand-in:
// - Copy and Move never overwrite: an existing target throws IOException. A file moves across
//   drives (copied, then the source removed); a folder does not ("Source and destination path must
//   have identical roots. Move will not work across volumes.").
// - A copy (and a file moved across drives) keeps the source's last-write time and permission bits,
//   as the Windows copy does; its creation time is the time of the copy. The bytes go through the
//   kernel's copy (copy_file_range) where the file system allows it.
// - A path with no Linux place (unmapped drive, unconnected share, relative path) does not exist and
//   throws DirectoryNotFound-style IOException ("Could not find a part of the path 'P'.") when acted on.
// - Listings (DirectoryInfo::GetFileSystemInfos) are sorted by name in UTF-8 byte order, never hold
//   "." or "..", and describe links as themselves (ReparsePoint set; never followed).
// - File::Exists counts a symbolic link whose target is missing as an existing file, as .NET does, so
//   that no caller takes the name for free and writes through the link.
// - Times are local times, from the clock the file system keeps; the creation time is the birth time
//   where the file system records one, else the last-write time.
// - Every operation that throws in .NET can be made to fail (injectFileFault): on its Nth call from
//   now, once or on every call from then on, with the chosen message, before it touches the disk.
#pragma once

#include "win/WinTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace io {

// A local date and time as System.DateTime gives it.
struct MVDESKTOP_API DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
    int Year() const { return year; }
    int Month() const { return month; }
    int Day() const { return day; }
    int Hour() const { return hour; }
    int Minute() const { return minute; }
    int Second() const { return second; }
    int Millisecond() const { return millisecond; }
};

enum FileAttributes : std::uint32_t {
    FileAttributeNormal = 0x80,
    FileAttributeDirectory = 0x10,
    FileAttributeHidden = 0x02,
    FileAttributeReparsePoint = 0x400,
};

class MVDESKTOP_API File {
public:
    static bool Exists(const std::wstring& path);
    // Creates an empty file and closes it; an existing file is truncated, as .NET does.
    static void Create(const std::wstring& path);
    // Creates an empty file where no item is, as opening a FileStream with FileMode.CreateNew and
    // closing it does: an item already there (a link included) throws "The file 'P' already
    // exists.". Answers the identity of the file made (FileInfo::FileIndex). Operation "File.Create".
    static std::uint64_t CreateNew(const std::wstring& path);
    static void Delete(const std::wstring& path);
    static void Copy(const std::wstring& source, const std::wstring& destination);
    static void Move(const std::wstring& source, const std::wstring& destination);
    static DateTime GetCreationTime(const std::wstring& path);
    static DateTime GetLastWriteTime(const std::wstring& path);
    // The item itself (a link is not followed); throws when there is none.
    static std::uint32_t GetAttributes(const std::wstring& path);
    // Leaves the file readable and writable by its owner alone, as File.SetAccessControl with a
    // rule for the current user only does (a link is followed); throws when there is no such file.
    static void SetOwnerOnlyAccess(const std::wstring& path);
    // The same for a file this process holds open (`path` names it in messages), and checked: a file
    // system that does not keep the bits (one without Unix permissions) throws.
    static void SetOwnerOnlyAccess(int fd, const std::wstring& path);
};

class MVDESKTOP_API Directory {
public:
    static bool Exists(const std::wstring& path);
    // Creates the folder and every missing folder above it.
    static void CreateDirectory(const std::wstring& path);
    // Deletes an empty folder (or a link to one, the link only).
    static void Delete(const std::wstring& path);
    static void Move(const std::wstring& source, const std::wstring& destination);
    static DateTime GetCreationTime(const std::wstring& path);
    static DateTime GetLastWriteTime(const std::wstring& path);
};

class MVDESKTOP_API FileInfo {
public:
    explicit FileInfo(std::wstring path) : path_(std::move(path)) {}
    std::int64_t Length() const;
    // As in .NET, the first of these reads the item's state once and the other answers from it:
    // whether it is a file (links followed; never throws), and its last-write time when it is.
    bool Exists() const;
    DateTime LastWriteTime() const;
    // The last-write time as LastWriteTimeUtc.ToFileTimeUtc() gives it: 100-nanosecond steps since
    // 1601-01-01 UTC, 0 when the item is not a file. Comparing it costs no time-zone work.
    std::int64_t LastWriteFileTimeUtc() const;
    // The file's identity on its volume (GetFileInformationByHandle's volume serial and file index:
    // here device and inode mixed), and the time of its last change of content or attributes (the
    // change time of FILE_BASIC_INFO, in the same steps); 0 when the item is not a file.
    std::uint64_t FileIndex() const;
    std::int64_t ChangeFileTimeUtc() const;

private:
    void refresh() const;

    std::wstring path_;
    mutable bool refreshed_ = false;
    mutable bool exists_ = false;
    mutable std::int64_t lastWriteSeconds_ = 0;  // Unix time
    mutable std::int32_t lastWriteNanoseconds_ = 0;
    mutable std::int64_t changeSeconds_ = 0;
    mutable std::int32_t changeNanoseconds_ = 0;
    mutable std::uint64_t fileIndex_ = 0;
};

// An exclusive lock that every process of the user honours, as LockFileEx on a lock file gives it:
// here flock on the file, made (readable by the user only) when missing and left in place; a lock
// file the user may only read is opened for reading and locks the same. The opening never waits on
// what lies at the path; an item there that is not a plain file (a folder, a FIFO, a device) is
// refused. Waits up to `waitMsec` for a holder to let go; throws IOException when the file cannot be
// made or opened or the lock not had in that time. Threads of one process exclude each other too.
// Operation name "FileLock".
class MVDESKTOP_API FileLock {
public:
    FileLock(const std::wstring& path, std::uint32_t waitMsec);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

struct MVDESKTOP_API FileSystemInfo {
    std::wstring Name;
    std::uint32_t Attributes = 0;
    std::int64_t Length = 0;  // 0 for a folder
    DateTime CreationTime;
    DateTime LastWriteTime;
};

class MVDESKTOP_API DirectoryInfo {
public:
    // Throws when the folder does not exist.
    explicit DirectoryInfo(std::wstring path);
    std::vector<FileSystemInfo> GetFileSystemInfos() const;

private:
    std::wstring path_;
};

// Operation names: "File.Create", "File.Delete", "File.Copy", "File.Move", "File.GetCreationTime",
// "File.GetLastWriteTime", "File.GetAttributes", "File.SetOwnerOnlyAccess", "Directory.CreateDirectory", "Directory.Delete",
// "Directory.Move", "Directory.GetCreationTime", "Directory.GetLastWriteTime", "FileInfo.Length",
// "DirectoryInfo", "DirectoryInfo.GetFileSystemInfos", "FileLock".
struct FileFault {
    std::string operation;
    std::wstring message;
    int onCall = 1;           // the Nth call from when the fault is set, counted from 1
    bool persistent = false;  // and every call after it
};

MVDESKTOP_API void injectFileFault(const FileFault& fault);
// A test's stand-in for another process acting on the disk while the plug-in works: called with the
// operation's name as each operation above and each file-stream operation ("FileStream.Open",
// "FileStream.Write", ..., FileStream.h) begins, before its fault is looked at. resetFileSystem()
// removes it.
using FileOperationHook = std::function<void(const std::string& operation)>;
MVDESKTOP_API void setFileOperationHook(FileOperationHook hook);
MVDESKTOP_API void runFileOperationHook(const std::string& operation);
MVDESKTOP_API void clearFileFaults();
// Calls of an operation since the last reset, failed ones included.
MVDESKTOP_API int fileOperationCalls(const std::string& operation);
MVDESKTOP_API void resetFileSystem();

}  // namespace io
