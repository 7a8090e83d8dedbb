// A small forward-only XML pull reader over libxml2's xmlTextReader: open it on the bytes of a
// memory stream, then step from node to node and ask each node's kind, name, attributes and line.
// No operation throws; every failure of the underlying reader shows as a missing reader, an early
// end of the input, an empty text or false.
//
// Choices made here:
// - Outside data is read defensively: no network access, no external entities, no DTD loading, no
//   entity substitution. A document type declaration ends the reading as malformed input, so that
//   no entity of the document's own is ever expanded. Input larger than QorXMLMaxInputBytes is not
//   opened, and nesting deeper than QorXMLMaxDepth levels ends the reading.
// - libxml2 never prints: its errors go to a handler of this reader; the first one is kept in
//   errorString() (with its line), and generic errors of the calling thread are swallowed.
// - The XML declaration, when the input has one, is reported first as a node of kind
//   QorXMLNodeTypeXmlDeclaration named "xml", with its "version", "encoding" and "standalone"
//   attributes as libxml2 read them.
// - lineNumber() is the line on which the current node starts (of its '<' for tags). Inside the root
//   element it is counted from the nodes before it; for the root element itself (and for nodes
//   outside it) it is the line on which the node's markup ends. A line break inside an end tag is not
//   counted, nor, beyond line 65535, one inside a start tag. After a reading error it is the line at
//   which the error was found.
// - White space between elements comes as QorXMLNodeTypeSignificantWhitespace, as libxml2 reports it.
// - Opening a file belongs to the path layer, which opens the bytes through openStream.
#pragma once

#include "text/StringFunctions.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

struct _xmlTextReader;
struct _xmlNode;

enum QorXMLNodeType : std::int32_t {
    QorXMLNodeTypeNone = 0,
    QorXMLNodeTypeElement = 1,
    QorXMLNodeTypeAttribute = 2,
    QorXMLNodeTypeText = 3,
    QorXMLNodeTypeCDATA = 4,
    QorXMLNodeTypeEntityReference = 5,
    QorXMLNodeTypeEntity = 6,
    QorXMLNodeTypeProcessingInstruction = 7,
    QorXMLNodeTypeComment = 8,
    QorXMLNodeTypeDocument = 9,
    QorXMLNodeTypeDocumentType = 10,
    QorXMLNodeTypeDocumentFragment = 11,
    QorXMLNodeTypeNotation = 12,
    QorXMLNodeTypeWhitespace = 13,
    QorXMLNodeTypeSignificantWhitespace = 14,
    QorXMLNodeTypeEndElement = 15,
    QorXMLNodeTypeEndEntity = 16,
    QorXMLNodeTypeXmlDeclaration = 17,
};

inline constexpr std::size_t QorXMLMaxInputBytes = 64u * 1024u * 1024u;
inline constexpr int QorXMLMaxDepth = 256;
// libxml2's own limit for one attribute value or text node.
inline constexpr std::int64_t QorXMLMaxValueBytes = 10000000;

class QorXML {
public:
    QorXML();
    QorXML(const QorXML&) = delete;
    QorXML& operator=(const QorXML&) = delete;

    // The private copy of the input bytes; the reader reads it in place.
    virtual void setInputBuffer(std::unique_ptr<std::string> newInputBuffer);
    virtual const std::string* inputBuffer() const;
    virtual void setReader(_xmlTextReader* newReader);
    virtual _xmlTextReader* reader() const;
    virtual ~QorXML();

    // Opens a reader on a copy of the bytes; a reader already open is closed first.
    bool openStream(const std::string& bytes);
    bool openStream(std::string&& bytes);  // takes the bytes over instead of copying them
    bool openStream(const void* bytes, std::size_t length);

    bool readNext();
    QorXMLNodeType type() const;
    ucstring name() const;
    // name() == compare, without building the name.
    bool nameIs(std::wstring_view compare) const;
    bool hasAttribute(std::wstring_view attrName) const;
    ucstring attribute(std::wstring_view attrName) const;
    // Whether the current element has the attribute, with its value; one look-up for both answers.
    bool attribute(std::wstring_view attrName, ucstring* value) const;
    // Many attributes in one pass over the element's own: each attribute named in `attrNames` (plain
    // ASCII names without prefix, not "xmlns"; at most 32) that the element has goes to values[i] as
    // its UTF-8 bytes, a view of the reader's own text that stays valid until the next call or until
    // the reader moves on; the answer has bit i set when attrNames[i] was found. The same answers as
    // attribute() per name.
    std::uint32_t attributeTexts(std::initializer_list<std::string_view> attrNames, std::string_view* values) const;
    std::int32_t lineNumber() const;
    void close();

    // Why the reading stopped early or the input was not opened; empty when it did not.
    const ucstring& errorString() const { return errorString_; }
    // Whether the reading stopped at one of the reader's limits (input size, value size, nesting,
    // document types and entities) rather than at malformed XML; errorString() names the limit.
    bool refused() const { return refused_; }

private:
    struct LibxmlErrorSink;

    bool acceptInputSize(std::size_t length);
    bool openReader();
    bool rereadExactly();
    bool failReading(const ucstring& message, std::int32_t line);
    bool refuseReading(const ucstring& message, std::int32_t line);
    bool readUnderlyingNode();
    void trackLines();
    bool declarationAttribute(const std::string& attrName, ucstring* value) const;
    bool findAttribute(std::wstring_view attrName, ucstring* value) const;
    _xmlNode* currentElement() const;

    std::unique_ptr<std::string> inputBuffer_;
    // Values that attributeTexts had to build (joined from pieces, or of the declaration).
    mutable std::deque<std::string> builtTexts_;
    _xmlTextReader* reader_ = nullptr;

    ucstring errorString_;
    std::int32_t errorLine_ = 0;
    std::int32_t errorColumn_ = 0;
    bool failed_ = false;
    bool refused_ = false;
    bool exactPass_ = false;       // reading again after an error, never parsing ahead of the error
    std::size_t feedOffset_ = 0;   // the next byte that the exact pass hands to libxml2
    std::size_t blockFeedEnd_ = 0; // the exact pass feeds blocks below this offset, single bytes above
    std::int64_t nodesRead_ = 0;   // nodes of the underlying reader reported so far
    bool started_ = false;
    bool onDeclaration_ = false;  // the current node is the declaration
    bool nodePending_ = false;    // the node after the declaration is read but not reported
    std::int32_t pendingLine_ = 0;
    int nodeKind_ = 0;   // libxml2's kind and depth of the current node
    int nodeDepth_ = 0;
    std::int32_t lineAfterPrevious_ = 0;
    std::int32_t currentLine_ = 0;
};
