// A JSON text read into one flat table of values, for readers that walk a large document once.
//
// The same parser as readJSON reads it, with the same reason texts, and each value reads as the
// variable readJSON would make of it (its text, its truth, its name matched trimmed and with ASCII
// letters upper-cased; members whose names the variable name rule refuses are left out). What
// differs is the cost: a node per value in one table and every text in one buffer, instead of a
// variable, a list node and three strings per value.
#pragma once

#include "values/QorVariable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class QorJSONKind : std::uint8_t { Null, Text, Number, Boolean, Object, Array };

// Makes `variable` the scalar readJSON makes of a JSON value: a text (its UTF-8 bytes, ending at a
// NUL), a number or boolean (the parser's 32-bit whole value, 0 when it is none, and its double), or
// null.
void setJSONScalar(QorVariable& variable, QorJSONKind kind, std::string_view utf8, std::int32_t whole, double number);

class QorJSONDocument;

// One value of a document: a small handle, valid while its document lives and is not read again. A
// default handle stands for a missing value: it is false, and nothing else may be asked of it.
class QorJSONValue {
public:
    QorJSONValue() = default;

    explicit operator bool() const { return document_ != nullptr; }
    // An object or an array: what readJSON makes an Array variable.
    bool isArray() const;
    // A JSON string.
    bool isText() const;
    // A string's UTF-8 bytes up to its first NUL; empty for any other value.
    std::string_view utf8() const;

    // The first kept member whose normalized name is `key` with its ASCII letters upper-cased.
    QorJSONValue member(std::wstring_view key) const;
    // Kept members and elements in order: the first, and the one after this one.
    QorJSONValue firstChild() const;
    QorJSONValue nextSibling() const;

    // variableAsString(StringLineEndingTypeCR) and variableAsBoolean of the value's variable.
    ucstring text() const;
    bool flag() const;
    // The variable readJSON makes of the value, with its name.
    QorVariable variable() const;

private:
    friend class QorJSONDocument;
    QorJSONValue(const QorJSONDocument* document, std::uint32_t at) : document_(document), at_(at) {}

    bool nameIs(std::wstring_view key) const;

    const QorJSONDocument* document_ = nullptr;
    std::uint32_t at_ = 0;
};

class QorJSONDocument {
public:
    // Reads `json` (input ends at a NUL byte; text after the top-level object is ignored), replacing
    // what was read before. Answers the parser's reason text or "Unknown JSON parsing error.", empty on
    // success; after a failure the document is empty.
    std::string read(const std::string& json);
    // The top-level object (an empty one before a successful read).
    QorJSONValue root() const { return QorJSONValue(this, 0); }

private:
    friend class QorJSONValue;
    friend class QorJSONBuilder;
    static constexpr std::uint32_t none = 0xFFFFFFFFu;

    struct Node {
        std::uint32_t nameAt = 0;  // the key's bytes in texts_, up to its first NUL
        std::uint32_t nameSize = 0;
        std::uint32_t textAt = 0;  // a string's bytes in texts_, up to its first NUL
        std::uint32_t textSize = 0;
        std::uint32_t first = none;  // first kept child
        std::uint32_t next = none;   // next kept sibling
        double number = 0.0;
        std::int32_t whole = 0;
        QorJSONKind kind = QorJSONKind::Null;
        bool plainName = true;  // the key is printable ASCII without blanks: its normalized form is itself upper-cased
    };

    // Nodes are kept in blocks of a fixed size, allocated as the document grows: a block is never
    // moved, and none is so large that the allocator maps fresh pages for it at every read.
    static constexpr unsigned blockBits = 11;
    static constexpr std::uint32_t blockSize = 1u << blockBits;

    const Node& node(std::uint32_t at) const { return blocks_[at >> blockBits][at & (blockSize - 1)]; }
    Node& node(std::uint32_t at) { return blocks_[at >> blockBits][at & (blockSize - 1)]; }
    std::uint32_t add(const Node& node);
    // Back to the empty top-level object.
    void clear();
    std::string_view bytes(std::uint32_t at, std::uint32_t size) const { return std::string_view(texts_).substr(at, size); }

    std::vector<std::vector<Node>> blocks_{std::vector<Node>{Node{0, 0, 0, 0, none, none, 0.0, 0, QorJSONKind::Object, true}}};
    std::uint32_t count_ = 1;
    std::string texts_;
};
