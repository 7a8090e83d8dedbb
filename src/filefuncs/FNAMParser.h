// The host's container file-name stream ("FNAM"): a big-endian 32-bit reference count, then for the
// first reference its protocol, folder path and file name, each an encoded string: a length in UTF-16
// units (one byte below 0x80, else two bytes 0x80 + high, low) followed by SCSU bytes each XORed with
// 0x5A. In the path every '/' is stored as U+E000.
//
// The readers are bounded by the bytes they are given: a string or stream that ends before its
// announced text is refused (null, or parse's error), never read past.
#pragma once

#include <cstdint>
#include <string>

// A new[] block holding the encoded string and its length, null (length 0) when memory cannot be had.
// An empty text is its length byte alone.
// A text of 0x8000 UTF-16 units or more keeps its first 0x7FFF units, the most the length can say.
std::uint8_t* encodeFMUnicode(const std::wstring& text, std::uint32_t* resultLength, bool convertPathDelimiters);
// The NUL-terminated UTF-16 text (a new[] block) of the encoded string at rawUnicode, which holds
// rawLength bytes; bytesRead gets the bytes consumed, length prefix included. Null when the string
// ends early or memory cannot be had.
char16_t* decodeFMUnicode(const std::uint8_t* rawUnicode, std::uint32_t rawLength, std::uint32_t* bytesRead);

class FNAMParser {
public:
    FNAMParser() = default;
    FNAMParser(const FNAMParser&) = delete;
    FNAMParser& operator=(const FNAMParser&) = delete;

    virtual std::wstring& mutableProtocol() { return protocol_; }
    virtual const std::wstring& protocol() const { return protocol_; }
    virtual std::wstring& mutablePath() { return path_; }
    virtual const std::wstring& path() const { return path_; }
    virtual std::wstring& mutableFileName() { return fileName_; }
    virtual const std::wstring& fileName() const { return fileName_; }
    virtual std::wstring& mutableError() { return error_; }
    virtual const std::wstring& error() const { return error_; }
    virtual ~FNAMParser() = default;

    // Reads the first reference of a stream of streamLength bytes, each text whole (a zero unit
    // in it included); false with error set on failure.
    bool parse(const std::uint8_t* fnamStream, std::uint32_t streamLength);
    // The three fields as a stream of one reference (a new[] block); null, length 0 and error set on
    // failure.
    std::uint8_t* compile(std::uint32_t* resultLength);

private:
    std::wstring protocol_;
    std::wstring path_;
    std::wstring fileName_;
    std::wstring error_;
};
