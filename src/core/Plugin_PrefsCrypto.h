// Protection of password preferences.
//
// Values are stored sealed with AES-256-GCM: "$$aes256gcm$" followed by the base64 of a fresh
// 12-byte nonce, the cipher text and the 16-byte tag; the preference name (trimmed, ASCII letters
// upper-cased) is bound in as associated data, so a value moved to another name does not open. The
// key is 32 random bytes in the file "Mir Vel Key" in the preference folder, made on first use: written
// into a new file readable and writable by the user alone, then put in place only when no key is
// there yet, so that no reader ever sees a key half-written and of two hosts making one at once, the
// second reads the first's. A key file that is not the user's own private file of 32 bytes is not
// used: the error names the cause (a folder, a link, another owner, readable by others, damaged) and
// what to do; one of the wrong size is looked at once more after a short pause before it is called
// damaged.
//
// Values of the older scrambled form (encryptPassword) are still read; no scrambled value can begin
// with the sealed form's prefix (its second character is always a letter or digit).
#pragma once

#include <string>

#include "text/StringFunctions.h"

class QorFileRef;

// The older scramble and its reverse, over narrow text; the empty text stays empty.
std::string encryptPassword(const std::string& plain);
std::string decryptPassword(const std::string& scrambled);

bool isSealedPassword(const ucstring& stored);
// Seals the UTF-8 text with the key kept in `folder` (made when missing); error text, empty on success.
ucstring sealPassword(const QorFileRef& folder, const ucstring& name, const std::string& plainUTF8, ucstring* outSealed);
// Opens a sealed value; error text, empty on success (a wrong key or an altered value fails).
ucstring openPassword(const QorFileRef& folder, const ucstring& name, const ucstring& sealed, std::string* outPlainUTF8);

inline constexpr const wchar_t* kPasswordKeyFileName = L"Mir Vel Key";
