/*
 * Keeps password preferences either in an older reversible scramble or sealed with AES-256-GCM
 * under a per-user key file. sealPassword and openPassword each call loadKey. loadKey opens the
 * key file through lookAtKey, with one delayed retry for a wrong size, and creates the file
 * through makeKey only when sealing and none exists. The sealed bytes are nonce, cipher text and
 * tag, joined and base64-encoded after a fixed prefix; the preference name goes in as associated
 * data. The local key copy is wiped with OPENSSL_cleanse after each cipher run.
 */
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
#include "io/FileReplacement.h"
#include "io/NativePaths.h"
#include "win/WinThread.h"

namespace {

// The prefix is ASCII, so strlen of it gives the same number of wide characters that
// isSealedPassword matched.
constexpr const char* kSealedPrefix = "$$aes256gcm$";
// AES-256 takes a 32-byte key; the 12-byte nonce length is set explicitly on each context, and the
// tag is the full 16 bytes GCM can give.
constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
// How long a key that looks damaged is given before it is looked at once more.
constexpr win::DWORD kDamagedKeyPauseMsec = 100;
constexpr const wchar_t* kMakeNewKey =
    L" so that a new key can be made (passwords stored with the old one must then be set again)";

// Filler characters of the scramble; never read back.
constexpr char kFillerAlphabet[] = "q7W2eR9tY4uI1oP6aS3dF8gH0jK5lZxCvBnM";
// Used as the modulus for filler positions, so a position always indexes inside kFillerAlphabet.
constexpr int kFillerCount = 36;

// Gives a remainder in 0..25 even for negative input: modulo26(-2) is ((-2 % 26) + 26) % 26 = 24,
// where -2 % 26 alone is -2 in C++.
int modulo26(int value) { return ((value % 26) + 26) % 26; }

using Key = std::array<unsigned char, kKeySize>;

// read may return fewer bytes than asked, so it loops; end of file (0) or an error (-1) before
// count bytes ends it with false.
bool readAll(int fd, unsigned char* bytes, size_t count) {
    size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd, bytes + done, count - done);
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

ucstring systemMessage(int error) { return ucstringFromUTF8String(std::generic_category().message(error)); }

// Why an opened key file is not used, empty when it is the user's own private file: each cause with
// what the user can do about it. The size is checked apart (damagedKeyFile).
ucstring unusableKeyFile(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return L"The password key file is a folder; remove it so that a key can be made";
    if (!S_ISREG(info.st_mode)) return L"The password key file is not a plain file; remove it so that a key can be made";
    if (info.st_uid != geteuid())
        return L"The password key file belongs to another user; it is not used. Remove it" + std::wstring(kMakeNewKey);
    if ((info.st_mode & 077) != 0)
        return L"The password key file can be read by other users; it is not used. Make it readable by you alone, "
               L"or remove it" + std::wstring(kMakeNewKey);
    return ucstring();
}

ucstring damagedKeyFile() {
    return L"The password key file is damaged (it does not hold a key of " + std::to_wstring(kKeySize) +
           L" bytes); remove it" + std::wstring(kMakeNewKey);
}

// One look at the key file: the key, no file, or why the file is not used.
struct KeyLook {
    // A default-constructed look is Missing with no refusal, which is what `return {}` gives for a
    // file that does not exist.
    enum Outcome { Read, Missing, Refused } outcome = Missing;
    ucstring refusal;
    // Set only for a wrong size, the one cause lookAtKeyPatiently retries.
    bool damaged = false;
};

KeyLook lookAtKey(const std::string& path, const ucstring& shownPath, Key* outKey) {
    // O_NOFOLLOW makes a link in the last path part fail with ELOOP instead of being read;
    // O_NONBLOCK keeps the open from waiting when the path names a FIFO.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) return {};
        if (error == ELOOP)
            return {KeyLook::Refused, L"The password key file is a link, which is not followed; put the key file itself "
                                      L"there or remove the link so that a key can be made: " + shownPath, false};
        return {KeyLook::Refused,
                L"The password key file could not be opened (" + systemMessage(error) + L"): " + shownPath, false};
    }
    struct stat info {};
    // fstat works on the open descriptor, so the checks and the read below concern the same file
    // even if the path is replaced in between.
    ucstring refusal = fstat(fd, &info) == 0 ? unusableKeyFile(info) : L"The password key file could not be examined";
    // The size is judged only for files that passed the other checks, so `damaged` marks the one
    // case worth a second look.
    const bool damaged = refusal.empty() && info.st_size != static_cast<off_t>(kKeySize);
    if (damaged) refusal = damagedKeyFile();
    // A short read here, such as a file shrunk after fstat, still refuses the key.
    if (refusal.empty() && !readAll(fd, outKey->data(), kKeySize)) refusal = L"The password key file could not be read";
    ::close(fd);
    if (refusal.empty()) return {KeyLook::Read, ucstring(), false};
    return {KeyLook::Refused, refusal + L": " + shownPath, damaged};
}

// A key that looks damaged may be one a host of an older version is still writing in place: it is
// looked at once more after a pause before it is called damaged.
KeyLook lookAtKeyPatiently(const std::string& path, const ucstring& shownPath, Key* outKey) {
    const KeyLook look = lookAtKey(path, shownPath, outKey);
    // Only the damaged case waits; a missing file, a refused file or a key that was read returns
    // at once. Whatever the second look finds is final.
    if (!look.damaged) return look;
    win::Sleep(kDamagedKeyPauseMsec);
    return lookAtKey(path, shownPath, outKey);
}

// Writes a fresh key into a new file only the user can read and puts it in place unless another
// host put its own there first (*outPlaced false: that one is the key). Error text, empty on success.
ucstring makeKey(const ucstring& shownPath, Key* outKey, bool* outPlaced) {
    Key fresh{};
    // RAND_bytes answers 1 on success; any other value means no key is made.
    if (RAND_bytes(fresh.data(), static_cast<int>(fresh.size())) != 1) return L"No random key could be made.";
    ucstring error;
    try {
        io::FileReplacement file(shownPath, io::NewFileAccess::Private);
        const std::unique_ptr<io::FileStream> stream = file.TakeStream();
        stream->Write(fresh.data(), static_cast<std::int32_t>(fresh.size()));
        stream->Close();
        *outPlaced = file.CommitIfAbsent();
        if (*outPlaced) *outKey = fresh;
    } catch (const io::IOException& failure) {
        error = L"The password key file could not be created (" + failure.Message() + L"): " + shownPath;
    }
    // Reached after both the success path and the caught-exception path, so the local copy of the
    // key is wiped either way.
    OPENSSL_cleanse(fresh.data(), fresh.size());
    return error;
}

// Reads the user's key, making it when there is none yet and `create`. A key file that is not the
// user's own private file of the key's size is refused.
ucstring loadKey(const QorFileRef& folder, bool create, Key* outKey) {
    const ucstring shownPath = folder.childWindowsPath(kPasswordKeyFileName);
    std::string path;
    if (!io::linuxPathOf(shownPath, &path)) return L"The preference folder has no place on disk.";
    KeyLook look = lookAtKeyPatiently(path, shownPath, outKey);
    // Only sealing passes create. Opening a value with no key file ends with "There is no password
    // key." instead of making a key that could not open it.
    if (look.outcome == KeyLook::Missing && create) {
        bool placed = false;
        const ucstring error = makeKey(shownPath, outKey, &placed);
        // An error or a placed key ends here; when another host won the race, its file is read
        // like any other.
        if (!error.empty() || placed) return error;
        look = lookAtKeyPatiently(path, shownPath, outKey);
    }
    switch (look.outcome) {
        case KeyLook::Read: return ucstring();
        case KeyLook::Refused: return look.refusal;
        case KeyLook::Missing: break;
    }
    // Missing after creation was tried means no key file was found at the second look, even though
    // makeKey did not place one.
    return create ? L"The password key file could not be read: " + shownPath : ucstring(L"There is no password key.");
}

// Binds the sealed value to this name: opening under a name that normalises differently fails the
// GCM check.
std::string associatedData(const ucstring& name) { return ucstringToUTF8String(stringNormalize(name)); }

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

std::string base64(const std::vector<unsigned char>& bytes) {
    // EVP_EncodeBlock writes 4 characters per started 3-byte group plus a NUL: 40 bytes need 4 *
    // 14 = 56 characters and 57 bytes of room. The returned length of 56 drops the NUL.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                       static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}

bool unbase64(const std::string& text, std::vector<unsigned char>* outBytes) {
    // Only whole 4-character groups decode; this check also rejects empty text, so text.back()
    // below exists.
    if (text.empty() || text.size() % 4 != 0) return false;
    outBytes->assign(3 * text.size() / 4 + 1, 0);
    const int length = EVP_DecodeBlock(outBytes->data(), reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    if (length < 0) return false;
    size_t padding = 0;
    if (text.back() == '=') ++padding;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
    // EVP_DecodeBlock counts padded groups as 3 full bytes, so each '=' at the end is taken off. A
    // 28-byte seal (12 + 0 + 16) is 40 characters ending in '==', decodes to 30 bytes and is cut
    // to 28.
    outBytes->resize(static_cast<size_t>(length) - padding);
    return true;
}

}  // namespace

std::string encryptPassword(const std::string& plain) {
    const int n = static_cast<int>(plain.size());
    // Empty text scrambles to empty text, matching decryptPassword, which returns empty for empty
    // input.
    if (n == 0) return std::string();
    const char* found = std::strchr(kFillerAlphabet, plain.back());
    // strchr also finds the terminating NUL when asked for byte 0, so that byte is excluded; a
    // last character outside the alphabet also starts at position 0.
    int position = found != nullptr && plain.back() != 0 ? static_cast<int>(found - kFillerAlphabet) : 0;
    // The step lies in 1..35, never 0 or 36, so each filler moves to a different position; for n =
    // 2 the step is 3.
    const int step = n % (kFillerCount - 1) + 1;
    auto filler = [&] {
        position = (position + step) % kFillerCount;
        return kFillerAlphabet[position];
    };
    std::string out;
    out.reserve(2 * plain.size() + 1);
    // An odd n adds one leading filler, giving 2n + 1 characters against 2n for an even n.
    // decryptPassword recovers n as m / 2 either way and starts at index 1 when m is odd.
    if (n % 2 != 0) out += filler();
    for (const char byte : plain) {
        char c = byte;
        // Letters are mirrored within the alphabet, shifted by n and swapped in case; other bytes
        // pass unchanged. For "Ab" (n = 2), 'A' gives modulo26(25 - 2) = 23, which is 'x', and 'b'
        // gives modulo26(24 + 2) = 0, which is 'A'.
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
    // Every second character, starting from the first non-filler one, is a scrambled byte; the
    // fillers between them are skipped.
    for (size_t i = m % 2 != 0 ? 1 : 0; i < m; i += 2) {
        char x = scrambled[i];
        // Reverses the letter mapping with n = 2: 'x' gives 'Z' - modulo26(23 + 2) = 'Z' - 25 =
        // 'A', and 'A' gives 'z' - modulo26(-2) = 'z' - 24 = 'b'.
        if (x >= 'A' && x <= 'Z') x = static_cast<char>('z' - modulo26(x - 'A' - n));
        else if (x >= 'a' && x <= 'z') x = static_cast<char>('Z' - modulo26(x - 'a' + n));
        out += x;
    }
    return out;
}

bool isSealedPassword(const ucstring& stored) {
    // rfind at position 0 matches only a prefix at the very start.
    return stored.rfind(ucstringFromUTF8CStr(kSealedPrefix), 0) == 0;
}

ucstring sealPassword(const QorFileRef& folder, const ucstring& name, const std::string& plainUTF8,
                      ucstring* outSealed) {
    Key key{};
    // Loads the key with create set, so the first sealed value makes the key file.
    ucstring error = loadKey(folder, true, &key);
    if (!error.empty()) return error;
    // The layout is nonce, then cipher text of the same length as the plain text (GCM adds no
    // padding), then tag: 5 bytes of text make 12 + 5 + 16 = 33 bytes.
    std::vector<unsigned char> sealed(kNonceSize + plainUTF8.size() + kTagSize);
    if (RAND_bytes(sealed.data(), static_cast<int>(kNonceSize)) != 1) return L"No nonce could be made.";
    const std::string aad = associatedData(name);
    Cipher cipher(EVP_CIPHER_CTX_new());
    int length = 0;
    // In this short-circuit chain, the nonce length is set before the key and nonce are given. The
    // associated data goes in first with no output buffer. Final writes no bytes in GCM, and the
    // tag is taken after it into the last 16 bytes.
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
    // The key copy is wiped before ok is checked, so a failure does not skip the wipe.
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
    // The decoded bytes must hold at least a nonce and a tag, so textSize below cannot wrap; the
    // value is checked before the key file is touched.
    if (!unbase64(ucstringToUTF8String(sealed.substr(prefixLength)), &bytes) || bytes.size() < kNonceSize + kTagSize)
        return L"The encrypted password is damaged.";
    Key key{};
    // With create false, opening never makes a key, so a missing key file is reported rather than
    // replaced.
    ucstring error = loadKey(folder, false, &key);
    if (!error.empty()) return error;
    const size_t textSize = bytes.size() - kNonceSize - kTagSize;
    std::string plain(textSize, '\0');
    const std::string aad = associatedData(name);
    Cipher cipher(EVP_CIPHER_CTX_new());
    int length = 0;
    // The expected tag is given before Final, which checks it together with the associated data; a
    // wrong key, a different name or any altered byte makes Final fail.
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
        // Decrypted bytes were written before the tag check failed, so they are wiped rather than
        // handed back.
        OPENSSL_cleanse(plain.data(), plain.size());
        return L"The encrypted password could not be opened.";
    }
    *outPlainUTF8 = std::move(plain);
    return ucstring();
}
