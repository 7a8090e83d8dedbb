#include "io/FileReplacement.h"

#include "io/FileSystem.h"
#include "io/NativePaths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace io {
namespace {

constexpr int kMaxLinks = 40;        // as the kernel's own limit on a chain of links
constexpr std::size_t kMaxStem = 200;  // bytes of the old name kept in the scratch name

std::wstring systemMessage(int error) {
    const char* text = std::strerror(error);
    return std::wstring(text, text + std::strlen(text));
}

std::string folderOf(const std::string& path) {
    const std::size_t cut = path.rfind('/');
    return cut == std::string::npos ? std::string(".") : cut == 0 ? std::string("/") : path.substr(0, cut);
}

std::string nameOf(const std::string& path) {
    const std::size_t cut = path.rfind('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Follows symbolic links at the path itself (its folders are the system's business).
std::string followLinks(const std::string& linuxPath, const std::wstring& windowsPath) {
    std::string path = linuxPath;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0) + 256, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) throw IOException(systemMessage(errno));
        target.resize(static_cast<std::size_t>(length));
        path = !target.empty() && target[0] == '/' ? target : folderOf(path) + "/" + target;
    }
    throw IOException(L"Too many levels of symbolic links: '" + windowsPath + L"'.");
}

// The old name cut to a whole UTF-8 character, so that the scratch name fits the file system.
std::string stemOf(const std::string& name) {
    if (name.size() <= kMaxStem) return name;
    std::size_t cut = kMaxStem;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut);
}

// The change of a name reaches the disk with its folder.
void syncFolderOf(const std::string& path) {
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

std::string randomSuffix() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, 35);
    std::string suffix;
    for (int i = 0; i < 6; ++i) suffix += kLetters[pick(generator)];
    return suffix;
}

}  // namespace

FileReplacement::FileReplacement(const std::wstring& windowsPath, NewFileAccess newFileAccess) {
    FileStream::failIfArmed(FileStreamOperation::Open);
    checkPathCharacters(windowsPath);
    std::string linuxPath;
    if (!linuxPathOf(windowsPath, &linuxPath))
        throw IOException(L"Could not find a part of the path '" + windowsPath + L"'.");
    path_ = linuxPath;
    target_ = followLinks(linuxPath, windowsPath);
    struct stat old {};
    const bool exists = ::stat(target_.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) throw IOException(L"Access to the path '" + windowsPath + L"' is denied.");
    const bool isPrivate = newFileAccess == NewFileAccess::Private;
    const mode_t mode = newFileAccess == NewFileAccess::Shared ? 0644 : 0600;
    const std::string prefix = folderOf(target_) + "/" + stemOf(nameOf(target_)) + ":save-";
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        scratch_ = prefix + randomSuffix();
        // A file that replaces another is created user-only and given the old bits once it is ours.
        fd = ::open(scratch_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : mode);
        if (fd < 0 && (errno != EEXIST || attempt >= 100)) {
            const int error = errno;
            scratch_.clear();
            if (error == ENOENT) throw IOException(L"Could not find a part of the path '" + windowsPath + L"'.");
            throw IOException(systemMessage(error));
        }
    }
    stream_.reset(new FileStream(fd, scratch_));
    if (isPrivate) {
        try {
            File::SetOwnerOnlyAccess(fd, windowsPath);
        } catch (const IOException&) {
            stream_.reset();
            ::unlink(scratch_.c_str());
            throw;
        }
        return;
    }
    if (!exists) return;
    // Owner and group only where the process may (another owner's file becomes ours); the bits after,
    // as a change of owner clears some of them.
    [[maybe_unused]] const int owned = ::fchown(fd, old.st_uid, old.st_gid);
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
        const int error = errno;
        stream_.reset();
        ::unlink(scratch_.c_str());
        throw IOException(systemMessage(error));
    }
}

FileReplacement::~FileReplacement() {
    stream_.reset();
    if (!committed_ && !scratch_.empty()) ::unlink(scratch_.c_str());
}

std::unique_ptr<FileStream> FileReplacement::TakeStream() { return std::move(stream_); }

void FileReplacement::Commit() {
    if (committed_) return;
    if (stream_ != nullptr) stream_->Close();
    FileStream::failIfArmed(FileStreamOperation::RenameOver);
    if (::rename(scratch_.c_str(), target_.c_str()) != 0) throw IOException(systemMessage(errno));
    committed_ = true;
    syncFolderOf(target_);
}

bool FileReplacement::CommitIfAbsent() {
    if (committed_) return true;
    if (stream_ != nullptr) stream_->Close();
    FileStream::failIfArmed(FileStreamOperation::RenameOver);
    // A second name for the scratch file, made only where no name is: the file appears whole or not at all.
    if (::link(scratch_.c_str(), path_.c_str()) != 0) {
        if (errno == EEXIST) return false;
        throw IOException(systemMessage(errno));
    }
    committed_ = true;
    ::unlink(scratch_.c_str());
    syncFolderOf(path_);
    return true;
}

}  // namespace io
