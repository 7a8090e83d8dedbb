// A baseline for the XML readers: one plain libxml2 reader pass that reads every node's name and
// value and every attribute's, as any reader of the same bytes must.
#pragma once

#include <libxml/xmlreader.h>

#include <cstddef>

namespace benchpairs {

// Reads to the end or the first error; `lastStep` is 0 at the end, -1 after an error.
inline std::size_t readEveryNode(xmlTextReaderPtr reader, int* lastStep) {
    std::size_t seen = 0;
    int step = 0;
    while ((step = xmlTextReaderRead(reader)) == 1) {
        seen += (xmlTextReaderConstName(reader) != nullptr) + (xmlTextReaderConstValue(reader) != nullptr);
        while (xmlTextReaderMoveToNextAttribute(reader) == 1)
            seen += (xmlTextReaderConstName(reader) != nullptr) + (xmlTextReaderConstValue(reader) != nullptr);
    }
    *lastStep = step;
    return seen;
}

// The pass over bytes in memory; errors are kept from stderr.
inline std::size_t readEveryNode(const char* bytes, std::size_t size, int* lastStep) {
    xmlTextReaderPtr reader = xmlReaderForMemory(bytes, static_cast<int>(size), nullptr, nullptr,
                                                 XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    const std::size_t seen = readEveryNode(reader, lastStep);
    xmlFreeTextReader(reader);
    return seen;
}

}  // namespace benchpairs
