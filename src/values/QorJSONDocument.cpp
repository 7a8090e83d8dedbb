/*
 * Reads a JSON text into a flat node table and gives out handles that read its values back as
 * readJSON would make them. QorJSONBuilder turns each parser callback into a Node in blocks_ and
 * copies names and string bytes into the single texts_ buffer. It links kept children from their
 * container through first and next indices, starting at node 0, the top-level object. A
 * QorJSONValue is a document pointer plus a node index: member, firstChild and nextSibling follow
 * those links, and variable() builds a QorVariable tree only when asked.
 */
#include "values/QorJSONDocument.h"

#include "text/StringAscii.h"
#include "values/MiniJSON.h"

#include <cstring>
#include <limits>

namespace {

// A text's bytes up to its first NUL, as a decoded \u0000 ends it.
std::string_view beforeNul(const std::string& text) {
    // memchr searches only within the string's size, so the view stops at the first NUL or at the
    // end: "ab\0c" gives "ab", while "abc" gives all three bytes.
    const void* nul = std::memchr(text.data(), '\0', text.size());
    return std::string_view(text.data(), nul != nullptr ? static_cast<const char*>(nul) - text.data() : text.size());
}

ucstring wide(std::string_view utf8) {
    ucstring text;
    ucstringAppendFromUTF8(utf8.data(), utf8.size(), &text);
    return text;
}

// An empty name counts as plain. Bytes from 0x80 up fail whether char is signed (they are
// negative, so at most ' ') or unsigned (above '~'), so any non-ASCII UTF-8 name takes nameIs's
// slow path.
bool isPlain(std::string_view name) {
    for (const char c : name)
        if (c <= ' ' || c > '~') return false;
    return true;
}

QorJSONKind kindOf(minijson::value_type type) {
    switch (type) {
    case minijson::String: return QorJSONKind::Text;
    case minijson::Number: return QorJSONKind::Number;
    case minijson::Boolean: return QorJSONKind::Boolean;
    case minijson::Object: return QorJSONKind::Object;
    case minijson::Array: return QorJSONKind::Array;
    case minijson::Null: break;
    }
    return QorJSONKind::Null;
}

}  // namespace

void setJSONScalar(QorVariable& variable, QorJSONKind kind, std::string_view utf8, std::int32_t whole, double number) {
    switch (kind) {
    case QorJSONKind::Text:
        // Kept whole: a text that begins and ends with one quote character keeps both.
        variable.setStringValue(wide(utf8));
        break;
    case QorJSONKind::Number:
        // A number becomes an Integer only when its whole value is nonzero: 7 gives Integer 7,
        // while 0 and 2.5 (whole value 0) give the Floats 0.0 and 2.5.
        if (whole != 0)
            variable.setIntegerValue(whole);
        else
            variable.setFloatValue(number);
        break;
    case QorJSONKind::Boolean: variable.setIntegerValue(whole != 0 ? 1 : 0); break;
    // Null and containers change nothing here: the variable keeps the kind and value it had, which
    // is None for a fresh one.
    case QorJSONKind::Null:
    case QorJSONKind::Object:
    case QorJSONKind::Array: break;
    }
}

// Fills a document from the parser's handlers: each value becomes a node, linked behind its kept
// older siblings; an object or array is read before its handler returns, as the parser requires.
class QorJSONBuilder {
public:
    QorJSONBuilder(QorJSONDocument& document, minijson::const_buffer_context& context)
        : document_(document), context_(context) {}

    // `last` is the most recent kept child. The first kept one goes into the container's first
    // link and each later one into the previous kept child's next link, so children read back in
    // input order.
    void readContainer(std::uint32_t container, bool object) {
        std::uint32_t last = QorJSONDocument::none;
        auto take = [&](const std::string* key, const minijson::value& value) {
            // The node and its bytes are stored before the name check, so a refused member still
            // takes a slot in the table, only unlinked.
            const std::uint32_t at = add(key, value);
            // The refused characters are ASCII, which trimming and decoding leave as they are.
            if (key == nullptr || !holdsForbiddenNameCharacter(document_.bytes(document_.node(at).nameAt, document_.node(at).nameSize))) {
                (last == QorJSONDocument::none ? document_.node(container).first : document_.node(last).next) = at;
                last = at;
            }
            // Values nested under a refused member are still read, because the parser needs a
            // container consumed before its handler returns; they hang under a node no walk
            // reaches.
            if (value.type() == minijson::Object || value.type() == minijson::Array)
                readContainer(at, value.type() == minijson::Object);
        };
        if (object)
            minijson::parse_object(context_, [&](const std::string& key, const minijson::value& value) { take(&key, value); });
        else
            minijson::parse_array(context_, [&](const minijson::value& value) { take(nullptr, value); });
    }

private:
    std::uint32_t append(std::string_view bytes) {
        const auto at = static_cast<std::uint32_t>(document_.texts_.size());
        document_.texts_.append(bytes);
        return at;
    }

    // Array elements keep nameAt and nameSize at 0, which read back as an empty name, and
    // plainName stays true. whole and number are stored for every kind, but only numbers and
    // booleans use them.
    std::uint32_t add(const std::string* key, const minijson::value& value) {
        QorJSONDocument::Node node;
        if (key != nullptr) {
            const std::string_view name = beforeNul(*key);
            node.nameAt = append(name);
            node.nameSize = static_cast<std::uint32_t>(name.size());
            node.plainName = isPlain(name);
        }
        node.kind = kindOf(value.type());
        if (node.kind == QorJSONKind::Text) {
            const std::string_view text = beforeNul(value.text());
            node.textAt = append(text);
            node.textSize = static_cast<std::uint32_t>(text.size());
        }
        node.whole = value.long_value();
        node.number = value.double_value();
        return document_.add(node);
    }

    QorJSONDocument& document_;
    minijson::const_buffer_context& context_;
};

// A new block starts whenever count_ is a multiple of blockSize. With blockSize 2048, node 2048
// opens the second block at blocks_[1][0], the slot node() computes for index 2048.
std::uint32_t QorJSONDocument::add(const Node& node) {
    if ((count_ & (blockSize - 1)) == 0) {
        blocks_.emplace_back();
        blocks_.back().reserve(blockSize);
    }
    blocks_.back().push_back(node);
    return count_++;
}

// Block 0 keeps only the root, which still has the Object kind and empty name it was built with,
// so only its child link needs resetting. Later blocks are released.
void QorJSONDocument::clear() {
    blocks_.resize(1);
    blocks_[0].resize(1);
    blocks_[0].reserve(blockSize);
    blocks_[0][0].first = none;
    count_ = 1;
    texts_.clear();
}

std::string QorJSONDocument::read(const std::string& json) {
    clear();
    std::string error;
    // Offsets are 32-bit: every text and node comes from at least one byte of the input.
    if (json.size() >= std::numeric_limits<std::uint32_t>::max()) {
        error = "Unknown JSON parsing error.";
    } else {
        try {
            minijson::const_buffer_context context(json.data(), json.size());
            QorJSONBuilder(*this, context).readContainer(0, true);
        } catch (const minijson::parse_error& parseError) {
            error = parseError.what();
        } catch (...) {
            error = "Unknown JSON parsing error.";
        }
    }
    // Unlike readJSON, nodes added before an error are not kept.
    if (!error.empty()) clear();
    return error;
}

bool QorJSONValue::isArray() const {
    const QorJSONKind kind = document_->node(at_).kind;
    return kind == QorJSONKind::Object || kind == QorJSONKind::Array;
}

bool QorJSONValue::isText() const { return document_->node(at_).kind == QorJSONKind::Text; }

std::string_view QorJSONValue::utf8() const {
    const QorJSONDocument::Node& node = document_->node(at_);
    return document_->bytes(node.textAt, node.textSize);
}

// Plain names are compared byte by byte, upper-casing ASCII on both sides without building
// strings: name "id" matches key L"Id". For plain names the byte count equals the character count,
// so the size test is exact. Other names are decoded and normalized in full.
bool QorJSONValue::nameIs(std::wstring_view key) const {
    const QorJSONDocument::Node& node = document_->node(at_);
    const std::string_view name = document_->bytes(node.nameAt, node.nameSize);
    if (!node.plainName) return stringNormalize(wide(name)) == stringUpperCase(ucstring(key));
    if (name.size() != key.size()) return false;
    for (std::size_t at = 0; at < name.size(); ++at)
        if (static_cast<wchar_t>(asciiUpper(name[at])) != asciiUpper(key[at])) return false;
    return true;
}

// Members are scanned in order, so among duplicate names the first kept one wins; no match gives
// the default, false handle.
QorJSONValue QorJSONValue::member(std::wstring_view key) const {
    // Most names are plain and of another length than the key: those are passed over here.
    for (std::uint32_t at = document_->node(at_).first; at != QorJSONDocument::none; at = document_->node(at).next) {
        const QorJSONDocument::Node& node = document_->node(at);
        if (node.plainName && node.nameSize != key.size()) continue;
        const QorJSONValue child(document_, at);
        if (child.nameIs(key)) return child;
    }
    return QorJSONValue();
}

QorJSONValue QorJSONValue::firstChild() const {
    const std::uint32_t first = document_->node(at_).first;
    return first != QorJSONDocument::none ? QorJSONValue(document_, first) : QorJSONValue();
}

QorJSONValue QorJSONValue::nextSibling() const {
    const std::uint32_t next = document_->node(at_).next;
    return next != QorJSONDocument::none ? QorJSONValue(document_, next) : QorJSONValue();
}

ucstring QorJSONValue::text() const {
    if (isText()) return wide(utf8());
    return variable().variableAsString(StringLineEndingTypeCR);
}

bool QorJSONValue::flag() const {
    if (isText()) return stringParseBoolean(wide(utf8()));
    return variable().variableAsBoolean();
}

// Builds the whole subtree on every call: each child's variable() runs recursively into a fresh
// array, so the cost grows with the size of the value.
QorVariable QorJSONValue::variable() const {
    const QorJSONDocument::Node& node = document_->node(at_);
    QorVariable variable;
    variable.setName(wide(document_->bytes(node.nameAt, node.nameSize)));
    if (isArray()) {
        QorVariableArray children;
        for (QorJSONValue child = firstChild(); child; child = child.nextSibling()) children.addVariable(child.variable());
        variable.setArrayValue(std::move(children));
    } else {
        setJSONScalar(variable, node.kind, utf8(), node.whole, node.number);
    }
    return variable;
}
