// The container file-name stream: the bytes decoded as one encoded string and as a whole stream;
// a stream that parses is compiled again and the result parsed once more.
#include "FuzzInput.h"
#include "filefuncs/FNAMParser.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::uint32_t bytesRead = 0;
    delete[] decodeFMUnicode(data, static_cast<std::uint32_t>(size), &bytesRead);

    FNAMParser parser;
    if (!parser.parse(data, static_cast<std::uint32_t>(size))) return 0;
    std::uint32_t length = 0;
    const std::unique_ptr<std::uint8_t[]> compiled(parser.compile(&length));
    if (compiled) {
        FNAMParser again;
        again.parse(compiled.get(), length);
    }
    return 0;
}
