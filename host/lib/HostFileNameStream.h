// The host's "FNAM" container stream: a reference count (32 bits, big-endian) and, per reference, the
// protocol, the folder path and the file name, each a masked SCSU string (a length in UTF-16 units in
// one or two bytes, then SCSU bytes each XORed with 0x5A); the path holds U+E000 where '/' stands.
// The host writes every character outside printable ASCII as a quoted unit (SQU); it reads any SCSU.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "HostApi.h"

namespace host {

struct FileNameReference {
    std::u16string protocol, path, fileName;
};

MVHOST_API std::vector<uint8_t> writeFileNameStream(const FileNameReference& reference);
// The first reference of a stream; nothing when the stream is cut short or announces none.
MVHOST_API std::optional<FileNameReference> readFileNameStream(const std::vector<uint8_t>& stream);

}  // namespace host
