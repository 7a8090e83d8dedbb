/*
 * Serializes one FileNameReference into a byte stream and parses the first reference back out.
 * Writing emits a four-byte count of one, then the protocol, path and file name, each through
 * writeString. writeString writes a one- or two-byte length and XORs every content byte with
 * kMask. Reading checks for a nonzero count and then reads the three strings in order with a
 * single ScsuReader. That reader's position carries from string to string, while its windows and
 * mode reset at the start of each string. Finally, U+E000 in the path is turned back into '/'.
 */
#include "HostFileNameStream.h"

#include <array>

namespace host {

namespace {

constexpr uint8_t kMask = 0x5A;
constexpr uint8_t kSQU = 0x0E;

void writeString(std::vector<uint8_t>& out, const std::u16string& text, bool pathDelimiters) {
    // Lengths above 0x7FFF are cut, because the two-byte form holds 15 bits. For example, 300
    // units is written as 0x81 0x2C (0x80 + 1, then 44). The length bytes are not masked.
    const size_t n = text.size() > 0x7FFF ? 0x7FFF : text.size();
    if (n < 0x80) {
        out.push_back(static_cast<uint8_t>(n));
    } else {
        out.push_back(static_cast<uint8_t>(0x80 + (n >> 8)));
        out.push_back(static_cast<uint8_t>(n & 0xFF));
    }
    for (size_t i = 0; i < n; ++i) {
        char16_t u = text[i];
        // readFileNameStream maps U+E000 back to '/', so a path round-trips; a U+E000 already
        // present in the path also comes back as '/'.
        if (pathDelimiters && u == u'/') u = 0xE000;
        // These units are the ones singleByteStep passes through literally in SCSU's initial mode.
        // Every other unit goes out as SQU plus its high and low bytes, so U+00E9 becomes 0x0E
        // 0x00 0xE9 before masking.
        if (u == 0 || u == 0x09 || u == 0x0A || u == 0x0D || (u >= 0x20 && u <= 0x7F)) {
            out.push_back(static_cast<uint8_t>(u) ^ kMask);
        } else {
            out.push_back(kSQU ^ kMask);
            out.push_back(static_cast<uint8_t>(u >> 8) ^ kMask);
            out.push_back(static_cast<uint8_t>(u & 0xFF) ^ kMask);
        }
    }
}

// A reader of masked SCSU strings that never reads past the end of its bytes.
class ScsuReader {
public:
    // Only a reference to the bytes is kept, so the vector must outlive the reader. Reading starts
    // at offset 4, after the count.
    explicit ScsuReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    std::optional<std::u16string> readString() {
        auto first = raw();
        if (!first) return std::nullopt;
        size_t n = *first;
        // Two-byte length: 0x81 then 0x2C gives (0x81 - 0x80) * 256 + 0x2C = 300.
        if (n >= 0x80) {
            auto second = raw();
            if (!second) return std::nullopt;
            n = (n - 0x80) * 256 + *second;
        }
        // Each string starts in the initial SCSU state, so a window defined in one string does not
        // carry into the next.
        resetWindows();
        std::u16string text;
        while (text.size() < n) {
            if (!step(text)) return std::nullopt;
        }
        return text;
    }

private:
    // raw returns the byte as stored and is used for the unmasked lengths; next unmasks the byte
    // and is used for content.
    std::optional<uint8_t> raw() {
        if (pos_ >= bytes_.size()) return std::nullopt;
        return bytes_[pos_++];
    }
    std::optional<uint8_t> next() {
        auto b = raw();
        if (b) *b ^= kMask;
        return b;
    }

    void resetWindows() {
        dynamic_ = {0x0080, 0x00C0, 0x0400, 0x0600, 0x0900, 0x3040, 0x30A0, 0xFF00};
        active_ = 0;
        unicodeMode_ = false;
    }

    // Code points from 0x10000 up become a surrogate pair. For example, 0x1F600 gives 0xD83D then
    // 0xDE00.
    static void append(std::u16string& text, uint32_t cp) {
        if (cp >= 0x10000) {
            text += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            text += static_cast<char16_t>(cp);
        }
    }

    // Maps a window byte to its offset. 0x01 to 0x67 is multiplied by 0x80 (0x08 gives 0x0400);
    // 0x68 to 0xA7 is multiplied by 0x80 and 0xAC00 added; 0xF9 and up come from the fixed table.
    // Any other byte gives nothing.
    static std::optional<uint32_t> windowOffset(uint8_t x) {
        static constexpr std::array<uint32_t, 7> fixed = {0x00C0, 0x0250, 0x0370, 0x0530, 0x3040, 0x30A0, 0xFF60};
        if (x >= 0x01 && x <= 0x67) return x * 0x80u;
        if (x >= 0x68 && x <= 0xA7) return x * 0x80u + 0xAC00u;
        if (x >= 0xF9) return fixed[x - 0xF9];
        return std::nullopt;
    }

    bool defineWindow(int window) {
        auto x = next();
        if (!x) return false;
        // An offset byte without a mapping leaves the window's old offset in place, but the window
        // still becomes active.
        if (auto offset = windowOffset(*x)) dynamic_[window] = *offset;
        active_ = window;
        return true;
    }

    bool defineExtended() {
        auto hi = next(), lo = next();
        if (!hi || !lo) return false;
        // The top three bits pick the window, and the other 13 bits count 0x80 blocks above
        // 0x10000. For example, hi 0x20 and lo 0x01 put window 1 at 0x10080.
        active_ = *hi >> 5;
        dynamic_[active_] = 0x10000 + 0x80u * ((*hi & 0x1Fu) * 256 + *lo);
        return true;
    }

    bool quotedUnit(std::u16string& text) {
        auto hi = next(), lo = next();
        if (!hi || !lo) return false;
        // A quoted unit is taken high byte first, with no window applied.
        text += static_cast<char16_t>((*hi << 8) | *lo);
        return true;
    }

    bool step(std::u16string& text) {
        auto b = next();
        if (!b) return false;
        return unicodeMode_ ? unicodeStep(*b, text) : singleByteStep(*b, text);
    }

    bool singleByteStep(uint8_t b, std::u16string& text) {
        static constexpr std::array<uint32_t, 8> statics = {0x0000, 0x0080, 0x0100, 0x0300,
                                                             0x2000, 0x2080, 0x2100, 0x3000};
        if (b == 0 || b == 0x09 || b == 0x0A || b == 0x0D || (b >= 0x20 && b <= 0x7F)) {
            text += static_cast<char16_t>(b);
        } else if (b >= 0x80) {
            append(text, dynamic_[active_] + (b - 0x80u));
        } else if (b >= 0x01 && b <= 0x08) {
            auto q = next();
            if (!q) return false;
            // Quotes a single character without changing the active window. A next byte below 0x80
            // comes from static window b-1, so 0x05 0x14 gives U+2014; otherwise the byte comes
            // from dynamic window b-1.
            append(text, *q < 0x80 ? statics[b - 1] + *q : dynamic_[b - 1] + (*q - 0x80u));
        } else if (b == 0x0B) {
            return defineExtended();
        } else if (b == kSQU) {
            return quotedUnit(text);
        } else if (b == 0x0F) {
            unicodeMode_ = true;
        } else if (b >= 0x10 && b <= 0x17) {
            active_ = b - 0x10;
        } else if (b >= 0x18 && b <= 0x1F) {
            return defineWindow(b - 0x18);
        }
        return true;
    }

    bool unicodeStep(uint8_t b, std::u16string& text) {
        // In Unicode mode, bytes pair up as big-endian units. 0xE0 to 0xF1 act as tags, and 0xF2
        // is skipped without output.
        if (b >= 0xE0 && b <= 0xE7) {
            active_ = b - 0xE0;
            unicodeMode_ = false;
        } else if (b >= 0xE8 && b <= 0xEF) {
            unicodeMode_ = false;
            return defineWindow(b - 0xE8);
        } else if (b == 0xF0) {
            return quotedUnit(text);
        } else if (b == 0xF1) {
            unicodeMode_ = false;
            return defineExtended();
        } else if (b != 0xF2) {
            auto lo = next();
            if (!lo) return false;
            text += static_cast<char16_t>((b << 8) | *lo);
        }
        return true;
    }

    const std::vector<uint8_t>& bytes_;
    size_t pos_ = 4;
    std::array<uint32_t, 8> dynamic_{};
    int active_ = 0;
    bool unicodeMode_ = false;
};

}  // namespace

// The count bytes 0, 0, 0, 1 announce exactly one reference, stored big-endian.
std::vector<uint8_t> writeFileNameStream(const FileNameReference& reference) {
    std::vector<uint8_t> out = {0, 0, 0, 1};
    writeString(out, reference.protocol, false);
    writeString(out, reference.path, true);
    writeString(out, reference.fileName, false);
    return out;
}

std::optional<FileNameReference> readFileNameStream(const std::vector<uint8_t>& stream) {
    // Fewer than four bytes, or a count of zero, gives nothing. Only the first reference is read;
    // any later ones are ignored.
    if (stream.size() < 4 || (stream[0] | stream[1] | stream[2] | stream[3]) == 0) return std::nullopt;
    ScsuReader reader(stream);
    FileNameReference reference;
    auto protocol = reader.readString();
    // Each string is read only if the one before it succeeded, so when a name is present, protocol
    // and path are present too.
    auto path = protocol ? reader.readString() : std::nullopt;
    auto name = path ? reader.readString() : std::nullopt;
    if (!name) return std::nullopt;
    for (char16_t& u : *path) {
        if (u == 0xE000) u = u'/';
    }
    return FileNameReference{*protocol, *path, *name};
}

}  // namespace host
