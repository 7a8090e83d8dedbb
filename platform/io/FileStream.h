// System.IO's FileStream over a Linux file, opened by its Windows path (NativePaths). It buffers
// nothing itself: Read, Write, Seek and SetLength reach the file at once. It keeps its own position,
// as the handle's offset moves only through it, so Position makes no system call. Failures throw IOException
// with the platform's message.
//
// Sharing is kept inside the process: a file open for writing with FileShare::None refuses every
// other opening, and a file open with FileShare::Read refuses writers.
//
// Every operation can be made to fail (the way SQLite's test VFS wraps the file system): the Nth
// call of an operation from now on throws IOException with a chosen message, once or on every call
// from then on. resetDesktop() drops the failures and forgets open files' sharing.
#pragma once

#include "io/IoException.h"
#include "win/WinTypes.h"

#include <cstdint>
#include <string>

namespace io {

enum class FileMode { CreateNew, Open, OpenOrCreate };
enum class FileAccess { Read, Write, ReadWrite };
enum class FileShare { None, Read };
enum class SeekOrigin { Begin, Current, End };
// What an opening accepts at the path. PlainFileOnly never waits on what lies there (a FIFO without
// a reader, a device), follows no link at the last component, refuses anything but a plain file and
// creates the file readable and writable by its owner only.
enum class FileTarget { AnyItem, PlainFileOnly };

// Sync is the flush to disk that closing a replacement file does first (FileReplacement.h).
enum class FileStreamOperation { Open, Read, Write, Seek, SetLength, Flush, Close, RenameOver, Sync };

class MVDESKTOP_API FileStream {
public:
    FileStream(const std::wstring& windowsPath, FileMode mode, FileAccess access, FileShare share,
               FileTarget target = FileTarget::AnyItem);
    ~FileStream();  // closes without reporting
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    std::int32_t Read(std::uint8_t* buffer, std::int32_t count);  // bytes read, 0 at the end
    void Write(const std::uint8_t* buffer, std::int32_t count);   // all of them, or throws
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin);    // the new position
    std::int64_t Position();
    std::int64_t Length();
    void SetLength(std::int64_t length);
    void Flush();
    void Close();  // a second Close does nothing
    // The open file's identity, as FileInfo::FileIndex gives it for its path
    // (GetFileInformationByHandle on the handle).
    std::uint64_t FileIndex();

    // Whether a file (not a folder) lies at the Windows path.
    static bool Exists(const std::wstring& windowsPath);
    static bool FolderExists(const std::wstring& windowsPath);

private:
    friend class FileReplacement;
    // A write stream over a file FileReplacement created; closing it syncs the file to disk first.
    FileStream(int fd, std::string linuxPath);
    static void failIfArmed(FileStreamOperation operation);  // throws the failure set for the call

    int fd_ = -1;
    std::int64_t position_ = 0;
    std::string linuxPath_;
    FileAccess access_;
    bool syncOnClose_ = false;
};

// The `nthCall`-th call (1 = the next one) of `operation` throws IOException(message); with
// `fromThenOn` every later call throws too.
MVDESKTOP_API void failFileStreamOperation(FileStreamOperation operation, std::uint32_t nthCall,
                                           const std::wstring& message, bool fromThenOn = false);
MVDESKTOP_API void clearFileStreamFailures();

}  // namespace io
