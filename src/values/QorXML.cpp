#include "values/QorXML.h"

#include "text/StrCat.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <type_traits>

namespace {

constexpr int kReaderOptions = XML_PARSE_NONET | XML_PARSE_BIG_LINES;

void swallowGenericError(void*, const char*, ...) {}

// libxml2 is set up once; its generic errors are swallowed on every thread that opens a reader.
void prepareLibxml() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
    xmlSetGenericErrorFunc(nullptr, swallowGenericError);
}

ucstring wideFromXmlChars(const xmlChar* chars) { return ucstringFromUTF8CStr(reinterpret_cast<const char*>(chars)); }

// Whether an attribute name is plain ASCII without a prefix and is no namespace declaration: such a
// name is matched directly against the element's own attributes.
bool isPlainAsciiName(std::wstring_view name) {
    if (!name.empty() && name[0] == L'x' && name.substr(0, 5) == L"xmlns") return false;
    std::uint32_t bits = 0;
    bool special = false;
    for (wchar_t c : name) {
        bits |= static_cast<std::uint32_t>(c);
        special |= c == L':' || c == 0;
    }
    return bits < 0x80 && !special;
}

template <class Char>
bool equalsAscii(const xmlChar* own, std::basic_string_view<Char> name) {
    std::size_t at = 0;
    for (; at < name.size(); ++at)
        if (own[at] != static_cast<std::make_unsigned_t<Char>>(name[at])) return false;
    return own[at] == 0;
}

// Hands each attribute of the element that has no namespace and is named in `names` (the first of
// each name) to take(i, attr); the answer has bit i set for each name found.
template <class Take>
std::uint32_t forNamedAttributes(xmlNodePtr node, const std::string_view* names, std::size_t count, Take take) {
    std::uint32_t found = 0;
    for (xmlAttrPtr attr = node->properties; attr != nullptr; attr = attr->next) {
        if (attr->ns != nullptr) continue;
        for (std::size_t i = 0; i < count; ++i) {
            if ((found & (1u << i)) != 0 || !equalsAscii(attr->name, names[i])) continue;
            found |= 1u << i;
            take(i, attr);
            break;
        }
    }
    return found;
}

// Hands an attribute's text to `take` (null for none): its one text node as it stands, else its
// pieces joined.
template <class Take>
auto withAttributeText(xmlNodePtr element, xmlAttrPtr attr, Take take) {
    const xmlNode* text = attr->children;
    if (text == nullptr) return take(nullptr);
    if (text->next == nullptr && text->type == XML_TEXT_NODE) return take(text->content);
    xmlChar* joined = xmlNodeListGetString(element->doc, attr->children, 1);
    auto answer = take(joined);
    xmlFree(joined);
    return answer;
}

ucstring attributeValue(xmlNodePtr element, xmlAttrPtr attr) {
    return withAttributeText(element, attr, [](const xmlChar* chars) { return wideFromXmlChars(chars); });
}

// The same as its UTF-8 bytes.
std::string attributeBytes(xmlNodePtr element, xmlAttrPtr attr) {
    return withAttributeText(element, attr, [](const xmlChar* chars) {
        return chars != nullptr ? std::string(reinterpret_cast<const char*>(chars)) : std::string();
    });
}

std::int32_t countNewlines(const xmlChar* chars) {
    std::int32_t count = 0;
    if (chars == nullptr) return 0;
    for (const xmlChar* c = chars; *c != 0; ++c)
        if (*c == '\n') ++count;
    return count;
}

// Whether the bytes begin with an XML declaration, in UTF-8 (with or without a byte order mark) or
// in UTF-16 of either byte order.
bool startsWithDeclaration(const std::string& bytes) {
    static const char kOpen[] = "<?xml";
    const std::size_t n = bytes.size();
    auto unit = [&](std::size_t index, std::size_t width, bool bigEndian, std::size_t offset) -> int {
        const std::size_t at = offset + index * width;
        if (at + width > n) return -1;
        if (width == 1) return static_cast<unsigned char>(bytes[at]);
        const auto hi = static_cast<unsigned char>(bytes[bigEndian ? at : at + 1]);
        const auto lo = static_cast<unsigned char>(bytes[bigEndian ? at + 1 : at]);
        return (hi << 8) | lo;
    };
    auto matches = [&](std::size_t width, bool bigEndian, std::size_t offset) {
        for (std::size_t i = 0; i < 5; ++i)
            if (unit(i, width, bigEndian, offset) != kOpen[i]) return false;
        const int next = unit(5, width, bigEndian, offset);
        return next == ' ' || next == '\t' || next == '\r' || next == '\n';
    };
    if (n >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return matches(1, false, 3);
    if (n >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0) return matches(2, false, 2);
    if (n >= 2 && bytes.compare(0, 2, "\xFE\xFF") == 0) return matches(2, true, 2);
    return matches(1, false, 0) || matches(2, false, 0) || matches(2, true, 0);
}

ucstring depthMessage() {
    return StrCatSeed() + L"XML nesting is deeper than " + ucstringFromString(stringFromInteger(QorXMLMaxDepth)) +
           L" levels.";
}

// The reader's own wording when libxml2 stopped at one of its limits (the size of one attribute value
// or text node, the nesting depth); empty for any other error.
ucstring limitMessage(const xmlError& error) {
    const char* message = error.message != nullptr ? error.message : "";
    if (std::strstr(message, "Huge input lookup") != nullptr || std::strstr(message, "huge text node") != nullptr)
        return StrCatSeed() + L"An XML attribute value or text is larger than " +
               ucstringFromString(stringFromInteger(QorXMLMaxValueBytes)) + L" bytes.";
    if (std::strstr(message, "Excessive depth") != nullptr) return depthMessage();
    return ucstring();
}

// The byte offset at which line `line` (from 1) begins, counting LF bytes; never past the true start,
// since in UTF-16 input other bytes can equal LF too.
std::size_t offsetOfLine(const std::string& bytes, std::int32_t line) {
    std::size_t offset = 0;
    for (std::int32_t seen = 1; seen < line; ++seen) {
        const std::size_t lf = bytes.find('\n', offset);
        if (lf == std::string::npos) break;
        offset = lf + 1;
    }
    return offset;
}

}  // namespace

// Keeps the first error that libxml2 reports for a reader, and feeds the exact re-read: in blocks up
// to the line of the first error, then one byte at a time.
struct QorXML::LibxmlErrorSink {
    static int feedExactly(void* context, char* buffer, int length) {
        auto* self = static_cast<QorXML*>(context);
        if (length <= 0 || self->inputBuffer_ == nullptr || self->feedOffset_ >= self->inputBuffer_->size()) return 0;
        std::size_t count = 1;
        if (self->feedOffset_ < self->blockFeedEnd_)
            count = std::min<std::size_t>(static_cast<std::size_t>(length), self->blockFeedEnd_ - self->feedOffset_);
        std::memcpy(buffer, self->inputBuffer_->data() + self->feedOffset_, count);
        self->feedOffset_ += count;
        return static_cast<int>(count);
    }

    static void structuredError(void* userData, xmlErrorPtr error) {
        auto* self = static_cast<QorXML*>(userData);
        if (error == nullptr || error->level < XML_ERR_ERROR || !self->errorString_.empty()) return;
        ucstring message = ucstringFromUTF8CStr(error->message != nullptr ? error->message : "XML error");
        while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r')) message.pop_back();
        const ucstring limit = limitMessage(*error);
        if (!limit.empty()) {
            message = limit;
            self->refused_ = true;
        }
        self->errorString_ = message;
        self->errorLine_ = error->line;
        self->errorColumn_ = error->int2;
    }
};

QorXML::QorXML() = default;

QorXML::~QorXML() { close(); }

void QorXML::setInputBuffer(std::unique_ptr<std::string> newInputBuffer) { inputBuffer_ = std::move(newInputBuffer); }

const std::string* QorXML::inputBuffer() const { return inputBuffer_.get(); }

void QorXML::setReader(_xmlTextReader* newReader) { reader_ = newReader; }

_xmlTextReader* QorXML::reader() const { return reader_; }

bool QorXML::openStream(const std::string& bytes) { return openStream(bytes.data(), bytes.size()); }

bool QorXML::openStream(const void* bytes, std::size_t length) {
    if (!acceptInputSize(length)) return false;
    try {
        setInputBuffer(std::make_unique<std::string>(static_cast<const char*>(bytes), length));
    } catch (const std::bad_alloc&) {
        setInputBuffer(nullptr);
    }
    return openReader();
}

bool QorXML::openStream(std::string&& bytes) {
    if (!acceptInputSize(bytes.size())) return false;
    try {
        setInputBuffer(std::make_unique<std::string>(std::move(bytes)));
    } catch (const std::bad_alloc&) {
        setInputBuffer(nullptr);
    }
    return openReader();
}

bool QorXML::acceptInputSize(std::size_t length) {
    close();
    errorString_.clear();
    errorLine_ = 0;
    refused_ = false;
    if (length <= QorXMLMaxInputBytes) return true;
    refused_ = true;
    errorString_ = StrCatSeed() + L"XML input is larger than " +
                   ucstringFromString(stringFromInteger(static_cast<std::int64_t>(QorXMLMaxInputBytes))) + L" bytes.";
    return false;
}

// Opens the reader over the input buffer.
bool QorXML::openReader() {
    if (inputBuffer_ == nullptr) return false;
    prepareLibxml();
    xmlTextReaderPtr created = xmlReaderForMemory(inputBuffer_->data(), static_cast<int>(inputBuffer_->size()),
                                                  nullptr, nullptr, kReaderOptions);
    if (created != nullptr) xmlTextReaderSetStructuredErrorHandler(created, &LibxmlErrorSink::structuredError, this);
    setReader(created);
    started_ = false;
    failed_ = false;
    exactPass_ = false;
    nodesRead_ = 0;
    return reader_ != nullptr;
}

// libxml2 parses ahead of the node it reports, so an error can surface while complete nodes before it
// are still unreported. The input is then read again from the start, one byte at a time, so that the
// parser never runs ahead; the nodes already reported are passed over.
bool QorXML::rereadExactly() {
    xmlFreeTextReader(reader_);
    setReader(nullptr);
    // Everything before the place of the error parsed cleanly, so it is fed in blocks. libxml2 counts
    // columns in characters, so the offset never passes the error's true place.
    blockFeedEnd_ = errorLine_ > 0 ? offsetOfLine(*inputBuffer_, errorLine_) + (errorColumn_ > 1 ? errorColumn_ - 2 : 0) : 0;
    errorString_.clear();
    errorLine_ = 0;
    refused_ = false;
    exactPass_ = true;
    feedOffset_ = 0;
    xmlTextReaderPtr created =
        xmlReaderForIO(&LibxmlErrorSink::feedExactly, nullptr, this, nullptr, nullptr, kReaderOptions);
    if (created == nullptr) return false;
    xmlTextReaderSetStructuredErrorHandler(created, &LibxmlErrorSink::structuredError, this);
    setReader(created);
    for (std::int64_t skipped = 0; skipped < nodesRead_; ++skipped)
        if (xmlTextReaderRead(reader_) != 1) return false;
    return true;
}

bool QorXML::failReading(const ucstring& message, std::int32_t line) {
    failed_ = true;
    if (errorString_.empty()) errorString_ = message;
    if (errorLine_ <= 0) errorLine_ = line > 0 ? line : lineAfterPrevious_;
    currentLine_ = errorLine_;
    onDeclaration_ = false;
    return false;
}

bool QorXML::refuseReading(const ucstring& message, std::int32_t line) {
    if (errorString_.empty()) refused_ = true;
    return failReading(message, line);
}

// Steps the underlying reader once, refusing document types and excessive nesting.
bool QorXML::readUnderlyingNode() {
    int result = xmlTextReaderRead(reader_);
    if (result < 0 && !exactPass_) {
        if (!rereadExactly())
            return failReading(L"The XML input is not well-formed.", reader_ != nullptr ? xmlTextReaderGetParserLineNumber(reader_) : 0);
        result = xmlTextReaderRead(reader_);
    }
    if (result != 1) {
        if (result == 0 && errorString_.empty()) {
            failed_ = true;
            return false;
        }
        return failReading(L"The XML input is not well-formed.", xmlTextReaderGetParserLineNumber(reader_));
    }
    nodeKind_ = xmlTextReaderNodeType(reader_);
    nodeDepth_ = xmlTextReaderDepth(reader_);
    if (nodeKind_ == XML_READER_TYPE_DOCUMENT_TYPE || nodeKind_ == XML_READER_TYPE_ENTITY_REFERENCE)
        return refuseReading(L"Document type declarations and entities are not accepted.",
                           xmlTextReaderGetParserLineNumber(reader_));
    if (nodeDepth_ >= QorXMLMaxDepth)
        return refuseReading(depthMessage(), xmlTextReaderGetParserLineNumber(reader_));
    ++nodesRead_;
    trackLines();
    return true;
}

// Works out the line on which the current node starts and the line on which it ends. Inside the root
// element every piece of the text is a node, so each node starts where the one before it ended.
void QorXML::trackLines() {
    const int kind = nodeKind_;
    const bool inside = nodeDepth_ > 0 && lineAfterPrevious_ > 0;
    xmlNodePtr node = xmlTextReaderCurrentNode(reader_);
    const long rawLine = node != nullptr ? xmlGetLineNo(node) : -1;
    const std::int32_t nodeLine =
        rawLine > 0 ? static_cast<std::int32_t>(rawLine) : xmlTextReaderGetParserLineNumber(reader_);
    std::int32_t start = nodeLine;
    std::int32_t end = nodeLine;
    switch (kind) {
        case XML_READER_TYPE_ELEMENT:
            // libxml2 gives the line of the tag's end; it is exact below 65535 lines.
            start = inside ? lineAfterPrevious_ : nodeLine;
            end = rawLine > 0 && rawLine < 65535 ? std::max(start, nodeLine) : start;
            break;
        case XML_READER_TYPE_END_ELEMENT:
            start = lineAfterPrevious_ > 0 ? lineAfterPrevious_ : nodeLine;
            end = start;
            break;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA:
        case XML_READER_TYPE_WHITESPACE:
        case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
        case XML_READER_TYPE_COMMENT:
        case XML_READER_TYPE_PROCESSING_INSTRUCTION: {
            const std::int32_t spanned = countNewlines(xmlTextReaderConstValue(reader_));
            start = inside ? lineAfterPrevious_ : std::max(1, nodeLine - spanned);
            end = start + spanned;
            break;
        }
        default:
            break;
    }
    currentLine_ = start;
    lineAfterPrevious_ = end;
}

bool QorXML::readNext() {
    if (reader_ == nullptr || failed_) return false;
    if (!started_) {
        started_ = true;
        if (inputBuffer_ != nullptr && startsWithDeclaration(*inputBuffer_)) {
            // Parse the first real node now so that the declaration's values are known.
            nodePending_ = readUnderlyingNode();
            pendingLine_ = currentLine_;
            onDeclaration_ = true;
            failed_ = false;  // the failure, if any, shows at the next step
            currentLine_ = 1;
            return true;
        }
    }
    if (onDeclaration_) {
        onDeclaration_ = false;
        if (nodePending_) {
            nodePending_ = false;
            currentLine_ = pendingLine_;
            return true;
        }
        if (!errorString_.empty()) currentLine_ = errorLine_;
        failed_ = true;
        return false;
    }
    return readUnderlyingNode();
}

QorXMLNodeType QorXML::type() const {
    if (reader_ == nullptr || !started_ || failed_) return QorXMLNodeTypeNone;
    if (onDeclaration_) return QorXMLNodeTypeXmlDeclaration;
    return nodeKind_ < 0 ? QorXMLNodeTypeNone : static_cast<QorXMLNodeType>(nodeKind_);
}

ucstring QorXML::name() const {
    switch (type()) {
        case QorXMLNodeTypeXmlDeclaration: return L"xml";
        case QorXMLNodeTypeElement:
        case QorXMLNodeTypeEndElement:
        case QorXMLNodeTypeProcessingInstruction:
        case QorXMLNodeTypeEntityReference:
        case QorXMLNodeTypeDocumentType: return wideFromXmlChars(xmlTextReaderConstName(reader_));
        default: return ucstring();
    }
}

bool QorXML::nameIs(std::wstring_view compare) const {
    const QorXMLNodeType kind = type();
    if (kind != QorXMLNodeTypeElement && kind != QorXMLNodeTypeEndElement) return name() == compare;
    const xmlChar* own = xmlTextReaderConstName(reader_);
    if (own == nullptr) return compare.empty();
    std::size_t at = 0;
    for (; at < compare.size(); ++at) {
        if (compare[at] >= 0x80) return name() == compare;
        if (own[at] != compare[at]) return false;
    }
    return own[at] == 0;
}

bool QorXML::declarationAttribute(const std::string& attrName, ucstring* value) const {
    const xmlChar* text = nullptr;
    if (attrName == "version") {
        text = xmlTextReaderConstXmlVersion(reader_);
    } else if (attrName == "encoding") {
        text = xmlTextReaderConstEncoding(reader_);
    } else if (attrName == "standalone") {
        const int flag = xmlTextReaderStandalone(reader_);
        if (flag < 0) return false;
        if (value != nullptr) *value = flag == 1 ? L"yes" : L"no";
        return true;
    }
    if (text == nullptr) return false;
    if (value != nullptr) *value = wideFromXmlChars(text);
    return true;
}

// The current node when it is an element, else null.
_xmlNode* QorXML::currentElement() const {
    if (type() != QorXMLNodeTypeElement) return nullptr;
    xmlNodePtr node = xmlTextReaderCurrentNode(reader_);
    return node != nullptr && node->type == XML_ELEMENT_NODE ? node : nullptr;
}

// Finds an attribute of the current element by its name as written; `value` may be null.
bool QorXML::findAttribute(std::wstring_view attrName, ucstring* value) const {
    const QorXMLNodeType kind = type();
    if (kind == QorXMLNodeTypeXmlDeclaration) return declarationAttribute(ucstringToUTF8String(ucstring(attrName)), value);
    if (kind != QorXMLNodeTypeElement) return false;
    if (!isPlainAsciiName(attrName)) {
        // Prefixed names and namespace declarations: libxml2's own look-up resolves them.
        const std::string name = ucstringToUTF8String(ucstring(attrName));
        xmlChar* found = xmlTextReaderGetAttribute(reader_, reinterpret_cast<const xmlChar*>(name.c_str()));
        if (found == nullptr) return false;
        if (value != nullptr) *value = wideFromXmlChars(found);
        xmlFree(found);
        return true;
    }
    xmlNodePtr node = currentElement();
    if (node == nullptr) return false;
    for (xmlAttrPtr attr = node->properties; attr != nullptr; attr = attr->next) {
        if (attr->ns != nullptr || !equalsAscii(attr->name, attrName)) continue;
        if (value != nullptr) *value = attributeValue(node, attr);
        return true;
    }
    return false;
}

std::uint32_t QorXML::attributeTexts(std::initializer_list<std::string_view> attrNames, std::string_view* values) const {
    builtTexts_.clear();
    std::uint32_t found = 0;
    const std::size_t count = std::min<std::size_t>(attrNames.size(), 32);
    const std::string_view* names = attrNames.begin();
    xmlNodePtr node = currentElement();
    if (node == nullptr) {
        for (std::size_t i = 0; i < count; ++i) {
            ucstring value;
            if (!findAttribute(ucstring(names[i].begin(), names[i].end()), &value)) continue;
            found |= 1u << i;
            values[i] = builtTexts_.emplace_back(ucstringToUTF8String(value));
        }
        return found;
    }
    return forNamedAttributes(node, names, count, [&](std::size_t i, xmlAttrPtr attr) {
        // A value in one piece is viewed where libxml2 keeps it; one in pieces is joined.
        const xmlNode* text = attr->children;
        if (text == nullptr)
            values[i] = std::string_view();
        else if (text->next == nullptr && text->type == XML_TEXT_NODE)
            values[i] = reinterpret_cast<const char*>(text->content);
        else
            values[i] = builtTexts_.emplace_back(attributeBytes(node, attr));
    });
}

bool QorXML::hasAttribute(std::wstring_view attrName) const { return findAttribute(attrName, nullptr); }

ucstring QorXML::attribute(std::wstring_view attrName) const {
    ucstring value;
    findAttribute(attrName, &value);
    return value;
}

bool QorXML::attribute(std::wstring_view attrName, ucstring* value) const {
    ucstring found;
    if (!findAttribute(attrName, &found)) return false;
    *value = std::move(found);
    return true;
}

std::int32_t QorXML::lineNumber() const {
    if (reader_ == nullptr) return 0;
    return currentLine_;
}

void QorXML::close() {
    if (reader_ != nullptr) {
        xmlFreeTextReader(reader_);
        setReader(nullptr);
    }
    setInputBuffer(nullptr);
    started_ = false;
    failed_ = false;
    onDeclaration_ = false;
    nodePending_ = false;
    lineAfterPrevious_ = 0;
    currentLine_ = 0;
}
