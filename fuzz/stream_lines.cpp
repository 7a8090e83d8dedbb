// The stream line reader over a memory stream: narrow lines, UCS-2 in either byte order and UTF-8,
// with every line ending, read to the end and then walked backwards by line.
#include "FuzzInput.h"
#include "files/Qor_MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const uint8_t control = fuzzinput::control(data, size);
    QorMemoryStream stream;
    if (size > 0 && stream.writeBytes(data, static_cast<std::int32_t>(size)) != static_cast<std::int32_t>(size))
        return 0;
    stream.reposition(0, QorStreamDirectionFromStart);
    const auto ending = static_cast<StringLineEndingType>(control & 3);
    const bool trim = control & 4;
    const int form = (control >> 3) & 3;
    for (int guard = 0; !stream.atEnd() && guard <= static_cast<int>(size); ++guard) {
        std::int32_t read = 0;
        if (form == 0) {
            std::string line;
            read = stream.readLine(&line, ending, trim);
        } else {
            ucstring line;
            read = stream.readLine(&line, ending, form == 3 ? 1 : 0, form == 1, trim);
        }
        if (read < 0) break;
    }
    stream.repositionToLine(-1, QorStreamDirectionFromEnd, ending);
    stream.repositionToLine(1, QorStreamDirectionFromStart, ending);
    return 0;
}
