#include "core/Plugin_PrefsCrypto.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

#include "files/Qor_FileRef.h"
#include "io/NativePaths.h"

namespace {

constexpr const char* kSealedPrefix = "$$aes256gcm$";
constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;

// Filler characters of the scramble; never read back.
constexpr char kFillerAlphabet[] = "q7W2eR9tY4uI1oP6aS3dF8gH0jK5lZxCvBnM";
constexpr int kFillerCount = 36;

int modulo26(int value) { return ((value % 26) + 26) % 26; }

using Key = std::array<unsigned char, kKeySize>;

bool readAll(int fd, unsigned char* bytes, size_t count) {
    size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd, bytes + done, count - done);
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

bool writeAll(int fd, const unsigned char* bytes, size_t count) {
    size_t done = 0;
    while (done < count) {
        const ssize_t put = ::write(fd, bytes + done, count - done);
        if (put <= 0) return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

ucstring systemMessage(int error) { return ucstringFromUTF8String(std::generic_category().message(error)); }

// Why an opened key file is not used, empty when it is the user's own private key: each cause with
// what the user can do about it.
ucstring unusableKeyFile(const struct stat& info) {
    const ucstring makeNew = L" so that a new key can be made (passwords stored with the old one must then be set again)";
    if (S_ISDIR(info.st_mode)) return L"The password key file is a folder; remove it so that a key can be made";
    if (!S_ISREG(info.st_mode)) return L"The password key file is not a plain file; remove it so that a key can be made";
    if (info.st_uid != geteuid()) return L"The password key file belongs to another user; it is not used. Remove it" + makeNew;
    if ((info.st_mode & 077) != 0)
        return L"The password key file can be read by other users; it is not used. Make it readable by you alone, "
               L"or remove it" + makeNew;
    if (info.st_size != static_cast<off_t>(kKeySize))
        return L"The password key file is damaged (it does not hold a key of " + std::to_wstring(kKeySize) +
               L" bytes); remove it" + makeNew;
    return ucstring();
}

// Reads the user's key, making it when there is none yet. A key file that is not the user's own
// private file of the key's size is refused.
ucstring loadKey(const QorFileRef& folder, bool create, Key* outKey) {
    const ucstring shownPath = folder.childWindowsPath(kPasswordKeyFileName);
    std::string path;
    if (!io::linuxPathOf(shownPath, &path)) return L"The preference folder has no place on disk.";
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            struct stat info {};
            ucstring refusal = fstat(fd, &info) == 0 ? unusableKeyFile(info) : L"The password key file could not be examined";
            if (refusal.empty() && !readAll(fd, outKey->data(), kKeySize))
                refusal = L"The password key file could not be read";
            ::close(fd);
            return refusal.empty() ? refusal : refusal + L": " + shownPath;
        }
        const int error = errno;
        if (error == ELOOP)
            return L"The password key file is a link, which is not followed; put the key file itself there or "
                   L"remove the link so that a key can be made: " + shownPath;
        if (error != ENOENT)
            return L"The password key file could not be opened (" + systemMessage(error) + L"): " + shownPath;
        if (!create) return L"There is no password key.";
        Key fresh{};
        if (RAND_bytes(fresh.data(), static_cast<int>(fresh.size())) != 1) return L"No random key could be made.";
        const int made = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (made < 0) {
            if (errno == EEXIST) continue;  // made by another process meanwhile: read that one
            return L"The password key file could not be created (" + systemMessage(errno) + L"): " + shownPath;
        }
        const bool written = writeAll(made, fresh.data(), fresh.size()) && ::fsync(made) == 0;
        const bool closed = ::close(made) == 0;
        if (!written || !closed) {
            ::unlink(path.c_str());
            return L"The password key file could not be written: " + shownPath;
        }
        *outKey = fresh;
        return ucstring();
    }
    return L"The password key file could not be read: " + shownPath;
}

std::string associatedData(const ucstring& name) { return ucstringToUTF8String(stringNormalize(name)); }

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

std::string base64(const std::vector<unsigned char>& bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                       static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}

bool unbase64(const std::string& text, std::vector<unsigned char>* outBytes) {
    if (text.empty() || text.size() % 4 != 0) return false;
    outBytes->assign(3 * text.size() / 4 + 1, 0);
    const int length = EVP_DecodeBlock(outBytes->data(), reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    if (length < 0) return false;
    size_t padding = 0;
    if (text.back() == '=') ++padding;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
    outBytes->resize(static_cast<size_t>(length) - padding);
    return true;
}

}  // namespace

std::string encryptPassword(const std::string& plain) {
    const int n = static_cast<int>(plain.size());
    if (n == 0) return std::string();
    const char* found = std::strchr(kFillerAlphabet, plain.back());
    int position = found != nullptr && plain.back() != 0 ? static_cast<int>(found - kFillerAlphabet) : 0;
    const int step = n % (kFillerCount - 1) + 1;
    auto filler = [&] {
        position = (position + step) % kFillerCount;
        return kFillerAlphabet[position];
    };
    std::string out;
    out.reserve(2 * plain.size() + 1);
    if (n % 2 != 0) out += filler();
    for (const char byte : plain) {
        char c = byte;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>('a' + modulo26(('Z' - c) - n));
        else if (c >= 'a' && c <= 'z') c = static_cast<char>('A' + modulo26(('z' - c) + n));
        out += c;
        out += filler();
    }
    return out;
}

std::string decryptPassword(const std::string& scrambled) {
    const size_t m = scrambled.size();
    if (m == 0) return std::string();
    const int n = static_cast<int>(m / 2);
    std::string out;
    for (size_t i = m % 2 != 0 ? 1 : 0; i < m; i += 2) {
        char x = scrambled[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>('z' - modulo26(x - 'A' - n));
        else if (x >= 'a' && x <= 'z') x = static_cast<char>('Z' - modulo26(x - 'a' + n));
        out += x;
    }
    return out;
}

bool isSealedPassword(const ucstring& stored) {
    return stored.rfind(ucstringFromUTF8CStr(kSealedPrefix), 0) == 0;
}

ucstring sealPassword(const QorFileRef& folder, const ucstring& name, const std::string& plainUTF8,
                      ucstring* outSealed) {
    Key key{};
    ucstring error = loadKey(folder, true, &key);
    if (!error.empty()) return error;
    std::vector<unsigned char> sealed(kNonceSize + plainUTF8.size() + kTagSize);
    if (RAND_bytes(sealed.data(), static_cast<int>(kNonceSize)) != 1) return L"No nonce could be made.";
    const std::string aad = associatedData(name);
    Cipher cipher(EVP_CIPHER_CTX_new());
    int length = 0;
    const bool ok =
        cipher != nullptr && EVP_EncryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) == 1 &&
        EVP_EncryptInit_ex(cipher.get(), nullptr, nullptr, key.data(), sealed.data()) == 1 &&
        EVP_EncryptUpdate(cipher.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(aad.data()),
                          static_cast<int>(aad.size())) == 1 &&
        EVP_EncryptUpdate(cipher.get(), sealed.data() + kNonceSize, &length,
                          reinterpret_cast<const unsigned char*>(plainUTF8.data()),
                          static_cast<int>(plainUTF8.size())) == 1 &&
        EVP_EncryptFinal_ex(cipher.get(), sealed.data() + kNonceSize + length, &length) == 1 &&
        EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                            sealed.data() + kNonceSize + plainUTF8.size()) == 1;
    OPENSSL_cleanse(key.data(), key.size());
    if (!ok) return L"The password could not be encrypted.";
    *outSealed = ucstringFromUTF8CStr(kSealedPrefix) + ucstringFromUTF8String(base64(sealed));
    return ucstring();
}

ucstring openPassword(const QorFileRef& folder, const ucstring& name, const ucstring& sealed,
                      std::string* outPlainUTF8) {
    if (!isSealedPassword(sealed)) return L"The value is not an encrypted password.";
    std::vector<unsigned char> bytes;
    const size_t prefixLength = std::strlen(kSealedPrefix);
    if (!unbase64(ucstringToUTF8String(sealed.substr(prefixLength)), &bytes) || bytes.size() < kNonceSize + kTagSize)
        return L"The encrypted password is damaged.";
    Key key{};
    ucstring error = loadKey(folder, false, &key);
    if (!error.empty()) return error;
    const size_t textSize = bytes.size() - kNonceSize - kTagSize;
    std::string plain(textSize, '\0');
    const std::string aad = associatedData(name);
    Cipher cipher(EVP_CIPHER_CTX_new());
    int length = 0;
    const bool ok =
        cipher != nullptr && EVP_DecryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) == 1 &&
        EVP_DecryptInit_ex(cipher.get(), nullptr, nullptr, key.data(), bytes.data()) == 1 &&
        EVP_DecryptUpdate(cipher.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(aad.data()),
                          static_cast<int>(aad.size())) == 1 &&
        EVP_DecryptUpdate(cipher.get(), reinterpret_cast<unsigned char*>(plain.data()), &length,
                          bytes.data() + kNonceSize, static_cast<int>(textSize)) == 1 &&
        EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize),
                            bytes.data() + kNonceSize + textSize) == 1 &&
        EVP_DecryptFinal_ex(cipher.get(), reinterpret_cast<unsigned char*>(plain.data()) + length, &length) == 1;
    OPENSSL_cleanse(key.data(), key.size());
    if (!ok) {
        OPENSSL_cleanse(plain.data(), plain.size());
        return L"The encrypted password could not be opened.";
    }
    *outPlainUTF8 = std::move(plain);
    return ucstring();
}
