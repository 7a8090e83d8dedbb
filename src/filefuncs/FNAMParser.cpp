/*
 * Encodes and decodes the texts of a File Name Stream. Each text is its length in UTF-16 units, as
 * one byte below 0x80 or else two bytes, followed by SCSU-compressed bytes each XORed with kMask.
 * The stream opens with a four-byte big-endian reference count; parse reads the protocol, path and
 * file name of the first reference, and compile writes a stream holding exactly one. The encoder
 * emits only plain bytes, quoted 16-bit units and one window tag that lets each '/' in a path take
 * a single byte, while ScsuDecoder reads the fuller SCSU command set. Results are new[] blocks
 * that the caller frees with delete[], and running out of memory yields null rather than an
 * exception.
 */
#include "filefuncs/FNAMParser.h"

#include "core/Plugin_FMXText.h"

#include <array>
#include <cstring>
#include <new>
#include <vector>

namespace {

// XORed into every byte after a text's length prefix, in both directions; the prefix itself is
// stored plain.
constexpr std::uint8_t kMask = 0x5A;
// Most units a text may carry: the two-byte prefix tops out at 0x80 + 0x7F, giving the bytes 0xFF,
// 0xFF.
constexpr std::uint32_t kLongestText = 0x7FFF;
// Only the starting capacity of the output buffers; they grow past it.
constexpr std::uint32_t kStreamBlock = 256;

// SCSU tags (before masking).
constexpr std::uint8_t SQ0 = 0x01, SDX = 0x0B, SQU = 0x0E, SCU = 0x0F, SC0 = 0x10, SD0 = 0x18, SD3 = 0x1B;
// Unicode-mode tags; each base covers eight windows, so UC0 + 3 selects window 3.
constexpr std::uint8_t UC0 = 0xE0, UD0 = 0xE8, UQU = 0xF0, UDX = 0xF1, URESERVED = 0xF2, SRESERVED = 0x0C;
// Window byte of SD3 that places dynamic window 3 at U+E000, where the path delimiters go.
constexpr std::uint8_t kPathWindowByte = 0x68;
// In single-byte mode 0x80 is offset 0 of the active window, so after the tag it stands for
// U+E000: 0x68 * 0x80 + 0xAC00 = 0xE000.
constexpr std::uint8_t kPathDelimiterByte = 0x80;

// SCSU's static windows; SQn followed by a byte below 0x80 reads from these.
constexpr std::array<std::uint32_t, 8> kStaticWindows = {0x0000, 0x0080, 0x0100, 0x0300,
                                                         0x2000, 0x2080, 0x2100, 0x3000};
// Starting positions of the eight dynamic windows; each decoder copies them and may redefine its
// copy.
constexpr std::array<std::uint32_t, 8> kInitialDynamicWindows = {0x0080, 0x00C0, 0x0400, 0x0600,
                                                                 0x0900, 0x3040, 0x30A0, 0xFF00};
// Positions chosen by window bytes 0xF9 to 0xFF in defineWindow, indexed by the byte minus 0xF9.
constexpr std::array<std::uint32_t, 7> kFixedWindowOffsets = {0x00C0, 0x0250, 0x0370, 0x0530,
                                                              0x3040, 0x30A0, 0xFF60};

// NUL, tab, LF, CR and 0x20 to 0x7F stand for themselves in single-byte mode; the encoder quotes
// every other unit.
bool passesUnquoted(char16_t unit) {
    return unit == 0x00 || unit == 0x09 || unit == 0x0A || unit == 0x0D || (unit >= 0x20 && unit <= 0x7F);
}

template <typename T>
T* copyToBlock(const std::vector<T>& bytes) {
    // Allocates at least one element, so an empty input still gives a non-null block; nothrow new
    // answers null on failure instead of throwing.
    T* block = new (std::nothrow) T[bytes.empty() ? 1 : bytes.size()];
    if (block != nullptr && !bytes.empty()) std::memcpy(block, bytes.data(), bytes.size() * sizeof(T));
    return block;
}

// SCSU over the unmasked bytes of one string, never past `end`.
class ScsuDecoder {
public:
    ScsuDecoder(const std::uint8_t* next, const std::uint8_t* end) : next_(next), end_(end) {}

    // Appends units until `count` are produced; false when the bytes run out first.
    bool decode(std::uint32_t count, std::vector<char16_t>& out) {
        // Counts units, not code points: a code point above U+FFFF adds two.
        while (out.size() < count) {
            std::uint8_t byte = 0;
            if (!take(byte)) return false;
            if (!(unicodeMode_ ? unicodeByte(byte, out) : singleByte(byte, out))) return false;
        }
        return true;
    }

    const std::uint8_t* position() const { return next_; }

private:
    bool take(std::uint8_t& byte) {
        // Refusing at end_ is what makes a truncated string fail instead of reading past its
        // bytes.
        if (next_ >= end_) return false;
        byte = *next_++ ^ kMask;
        return true;
    }

    static void put(std::uint32_t codePoint, std::vector<char16_t>& out) {
        // A code point above U+FFFF becomes a surrogate pair: 0x1F600 minus 0x10000 is 0xF600,
        // giving high 0xD800 + 0x3D = 0xD83D and low 0xDC00 + 0x200 = 0xDE00.
        if (codePoint >= 0x10000) {
            codePoint -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(codePoint));
        }
    }

    bool defineWindow(std::size_t window) {
        std::uint8_t x = 0;
        if (!take(x)) return false;
        active_ = window;
        // The window byte moves the window: 0x01 to 0x67 to byte * 0x80, 0x68 to 0xA7 to byte *
        // 0x80 + 0xAC00, and 0xF9 and up to a fixed position. Any other byte leaves the window
        // where it was, but it is still made active.
        if (x >= 0x01 && x <= 0x67) {
            dynamic_[window] = x * 0x80u;
        } else if (x >= 0x68 && x <= 0xA7) {
            dynamic_[window] = x * 0x80u + 0xAC00u;
        } else if (x >= 0xF9) {
            dynamic_[window] = kFixedWindowOffsets[x - 0xF9];
        }
        return true;
    }

    bool defineExtendedWindow() {
        std::uint8_t high = 0, low = 0;
        if (!take(high) || !take(low)) return false;
        // The top three bits of the first byte pick the window; the other five bits and the second
        // byte give its position above U+10000 in steps of 0x80, so 0x20 0x01 puts window 1 at
        // 0x10080.
        active_ = high >> 5;
        dynamic_[active_] = 0x10000 + 0x80u * ((high & 0x1Fu) * 256 + low);
        return true;
    }

    bool quotedUnit(std::vector<char16_t>& out) {
        std::uint8_t high = 0, low = 0;
        if (!take(high) || !take(low)) return false;
        // The unit is written high byte first and is taken as is, with no window.
        out.push_back(static_cast<char16_t>((high << 8) | low));
        return true;
    }

    bool singleByte(std::uint8_t byte, std::vector<char16_t>& out) {
        // Bytes 0x80 and up are offsets into the active window. SQn quotes one character from
        // window n without changing the active one; SCn only switches; SDn and SDX define a window
        // and switch to it; SCU enters Unicode mode. Of 0x00 to 0x1F only 0x0C matches no branch,
        // and it is dropped.
        if (passesUnquoted(byte)) {
            out.push_back(byte);
        } else if (byte >= 0x80) {
            put(dynamic_[active_] + (byte - 0x80u), out);
        } else if (byte >= SQ0 && byte < SQ0 + 8) {
            std::uint8_t quoted = 0;
            if (!take(quoted)) return false;
            const std::size_t window = byte - SQ0;
            put(quoted < 0x80 ? kStaticWindows[window] + quoted : dynamic_[window] + (quoted - 0x80u), out);
        } else if (byte == SDX) {
            return defineExtendedWindow();
        } else if (byte == SQU) {
            return quotedUnit(out);
        } else if (byte == SCU) {
            unicodeMode_ = true;
        } else if (byte >= SC0 && byte < SC0 + 8) {
            active_ = byte - SC0;
        } else if (byte >= SD0 && byte < SD0 + 8) {
            return defineWindow(byte - SD0);
        }
        // SRESERVED: skipped.
        static_assert(SRESERVED == 0x0C);
        return true;
    }

    bool unicodeByte(std::uint8_t byte, std::vector<char16_t>& out) {
        // In Unicode mode bytes are taken in pairs as big-endian units, except tag bytes: UCn, UDn
        // and UDX go back to single-byte mode, UQU quotes a unit, and URESERVED is skipped.
        if (byte >= UC0 && byte < UC0 + 8) {
            active_ = byte - UC0;
            unicodeMode_ = false;
        } else if (byte >= UD0 && byte < UD0 + 8) {
            unicodeMode_ = false;
            return defineWindow(byte - UD0);
        } else if (byte == UQU) {
            return quotedUnit(out);
        } else if (byte == UDX) {
            unicodeMode_ = false;
            return defineExtendedWindow();
        } else if (byte != URESERVED) {
            std::uint8_t low = 0;
            if (!take(low)) return false;
            out.push_back(static_cast<char16_t>((byte << 8) | low));
        }
        return true;
    }

    const std::uint8_t* next_;
    const std::uint8_t* end_;
    // Per-string state: each text starts in single-byte mode from the initial windows, with window
    // 0 active.
    std::array<std::uint32_t, 8> dynamic_ = kInitialDynamicWindows;
    std::size_t active_ = 0;
    bool unicodeMode_ = false;
};

void appendEncoded(std::vector<std::uint8_t>& out, const std::wstring& text, bool convertPathDelimiters) {
    std::u16string units = ucstringToUTF16(text);
    // Cutting to kLongestText units drops a high surrogate left without its partner at the cut.
    if (units.size() > kLongestText) {
        units.resize(kLongestText);
        if (units.back() >= 0xD800 && units.back() <= 0xDBFF) units.pop_back();
    }
    const auto n = static_cast<std::uint32_t>(units.size());
    // 300 units (0x12C) give the prefix bytes 0x81, 0x2C; 5 units give the single byte 0x05.
    if (n < 0x80) {
        out.push_back(static_cast<std::uint8_t>(n));
    } else {
        out.push_back(static_cast<std::uint8_t>(0x80 + (n >> 8)));
        out.push_back(static_cast<std::uint8_t>(n & 0xFF));
    }
    // An empty text gets no window tag: the reader stops at the length and would take the tag for
    // the next string.
    if (n == 0) return;
    // SD3 with the window byte puts window 3 at U+E000 and makes it active; other characters pass
    // plain or are quoted, so only the delimiter byte uses the window.
    out.push_back(SD3 ^ kMask);
    out.push_back(kPathWindowByte ^ kMask);
    for (char16_t unit : units) {
        // Each '/' in a path becomes the one byte for U+E000, which parse turns back into '/'.
        // Units outside the passing set, surrogate halves included, are written as SQU plus two
        // bytes.
        if (convertPathDelimiters && unit == u'/') {
            out.push_back(kPathDelimiterByte ^ kMask);
        } else if (passesUnquoted(unit)) {
            out.push_back(static_cast<std::uint8_t>(unit) ^ kMask);
        } else {
            out.push_back(SQU ^ kMask);
            out.push_back(static_cast<std::uint8_t>(unit >> 8) ^ kMask);
            out.push_back(static_cast<std::uint8_t>(unit & 0xFF) ^ kMask);
        }
    }
}

// Decodes one string into units (without terminator); false when the bytes end early.
bool decodeUnits(const std::uint8_t* raw, std::uint32_t rawLength, std::vector<char16_t>& units,
                 std::uint32_t* bytesRead) {
    // The prefix is read unmasked: a first byte of 0x80 or more joins the next byte, so 0x81 0x2C
    // gives 300.
    if (raw == nullptr || rawLength == 0) return false;
    std::uint32_t n = raw[0];
    std::uint32_t prefix = 1;
    if (n >= 0x80) {
        if (rawLength < 2) return false;
        n = (n - 0x80) * 256 + raw[1];
        prefix = 2;
    }
    // Reserves a little over n because the last code point may add a second unit.
    units.reserve(n + 8);
    ScsuDecoder decoder(raw + prefix, raw + rawLength);
    if (!decoder.decode(n, units)) return false;
    // The count covers the prefix and every byte the decoder took.
    if (bytesRead) *bytesRead = static_cast<std::uint32_t>(decoder.position() - raw);
    return true;
}

// The whole text of one encoded string; false when it ends early or memory cannot be had.
bool decodeWhole(const std::uint8_t* raw, std::uint32_t rawLength, std::wstring* text, std::uint32_t* bytesRead) {
    // A bad_alloc from the vector or from the string conversion becomes false.
    try {
        std::vector<char16_t> units;
        if (!decodeUnits(raw, rawLength, units, bytesRead)) return false;
        *text = ucstringFromUTF16(units.data(), units.size());
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

std::uint8_t* encodeFMUnicode(const std::wstring& text, std::uint32_t* resultLength, bool convertPathDelimiters) {
    // resultLength is zeroed first, so it reads 0 after any failure.
    if (resultLength) *resultLength = 0;
    try {
        std::vector<std::uint8_t> out;
        out.reserve(kStreamBlock);
        // Writes one lone text, the length prefix and masked bytes, without the stream's count.
        appendEncoded(out, text, convertPathDelimiters);
        std::uint8_t* block = copyToBlock(out);
        if (block && resultLength) *resultLength = static_cast<std::uint32_t>(out.size());
        return block;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

char16_t* decodeFMUnicode(const std::uint8_t* rawUnicode, std::uint32_t rawLength, std::uint32_t* bytesRead) {
    // Answers one text's units plus a zero terminator in a new[] block, or null when the input is
    // null, empty or ends early; bytesRead stays 0 on failure.
    if (bytesRead) *bytesRead = 0;
    try {
        std::vector<char16_t> units;
        std::uint32_t consumed = 0;
        if (!decodeUnits(rawUnicode, rawLength, units, &consumed)) return nullptr;
        // The terminator was never in the input, so bytesRead does not count it.
        units.push_back(0);
        char16_t* block = copyToBlock(units);
        if (block && bytesRead) *bytesRead = consumed;
        return block;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool FNAMParser::parse(const std::uint8_t* fnamStream, std::uint32_t streamLength) {
    // All fields and the error are cleared first, so a failed parse leaves nothing from an earlier
    // one.
    protocol_.clear();
    path_.clear();
    fileName_.clear();
    error_.clear();
    if (fnamStream == nullptr || streamLength < 4) {
        error_ = L"The File Name Stream ended before its File References.";
        return false;
    }
    // The count is big-endian, so bytes 00 00 00 02 give 2. Only zero is refused; with more than
    // one reference only the first is read and the rest of the stream is not looked at.
    const std::uint32_t count = (std::uint32_t(fnamStream[0]) << 24) | (std::uint32_t(fnamStream[1]) << 16) |
                                (std::uint32_t(fnamStream[2]) << 8) | fnamStream[3];
    if (count == 0) {
        error_ = L"The File Name Stream did not contain any File References.";
        return false;
    }
    std::uint32_t offset = 4;
    // The three texts follow each other in this order, each starting where the last one ended.
    std::wstring* fields[] = {&protocol_, &path_, &fileName_};
    for (std::wstring* field : fields) {
        // Each text is taken whole, a zero unit in it included, so that a name holding one is seen
        // as it is.
        std::uint32_t consumed = 0;
        if (!decodeWhole(fnamStream + offset, streamLength - offset, field, &consumed)) {
            // On a short stream all three fields are cleared, so no partial reference is left
            // behind.
            protocol_.clear();
            path_.clear();
            fileName_.clear();
            error_ = L"The File Name Stream ended before its File References.";
            return false;
        }
        offset += consumed;
    }
    // Undoes the path encoding: U+E000 units, written for '/', become '/' again.
    for (wchar_t& ch : path_) {
        if (ch == 0xE000) ch = L'/';
    }
    return true;
}

std::uint8_t* FNAMParser::compile(std::uint32_t* resultLength) {
    if (resultLength) *resultLength = 0;
    error_.clear();
    try {
        std::vector<std::uint8_t> out;
        out.reserve(kStreamBlock);
        // The reference count, big-endian, is always one.
        out.insert(out.end(), {0, 0, 0, 1});
        appendEncoded(out, protocol_, false);
        // Only the path turns '/' into the delimiter byte; in the protocol and file name it stays
        // a plain byte.
        appendEncoded(out, path_, true);
        appendEncoded(out, fileName_, false);
        std::uint8_t* block = copyToBlock(out);
        // copyToBlock answers null rather than throwing when nothrow new fails, so that case needs
        // its own error.
        if (block == nullptr) {
            error_ = L"Could not allocate memory for File Name Stream.";
            return nullptr;
        }
        if (resultLength) *resultLength = static_cast<std::uint32_t>(out.size());
        return block;
    } catch (const std::bad_alloc&) {
        error_ = L"Could not allocate memory for File Name Stream.";
        return nullptr;
    }
}
