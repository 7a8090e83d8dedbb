// The host's text object as the streams need it to write the character sets 2 to 24: a text that
// takes UTF-16 units and gives back slices of them in a host encoding. This library cannot link the
// core, so the core registers a maker at start-up (qorConfigInit). Until one is registered, and in a
// build without the host, the sets are encoded with ICU into the same host encodings, '?' standing
// for what a set cannot hold.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class QorStreamHostText {
public:
    virtual ~QorStreamHostText() = default;
    virtual std::uint32_t size() const = 0;  // UTF-16 units
    virtual void assign(const std::u16string& units) = 0;  // a new text in the same object
    // Up to `count` units from `position` into `block` (at most `offered` bytes) in `encoding`;
    // answers the byte count. May throw for a host exception.
    virtual std::uint32_t getBytes(char* block, std::uint32_t offered, std::uint32_t position,
                                   std::uint32_t count, std::int32_t encoding) = 0;
};

using QorStreamHostTextMaker = std::unique_ptr<QorStreamHostText> (*)(const std::u16string& units);

void setQorStreamHostTextMaker(QorStreamHostTextMaker maker);  // null: back to ICU
QorStreamHostTextMaker qorStreamHostTextMaker();                // the maker now; null for ICU
std::unique_ptr<QorStreamHostText> makeQorStreamHostText(const std::u16string& units);

// ICU's name for a host encoding; null for one it has no converter for.
const char* qorStreamIcuNameOfHostEncoding(std::int32_t encoding);
