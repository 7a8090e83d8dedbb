// Containers held in $variables: @stream adds a typed stream to one, @container prints one.
//
//   @stream $var TYPE = CALC     TYPE is four characters ("PNG " in quotes); the stream's bytes are
//                                the result's UTF-8 text, or with "hex:" in front the bytes written
//                                in hexadecimal, or with "fnam:" in front "PROTOCOL|PATH|NAME" as a
//                                file-name stream, or "zeros:N" N zero bytes that the host keeps
//                                sparse (N may pass 4 GiB). A variable that holds no container
//                                becomes one.
//   @container $var              a text value as "text: TEXT"; a container as one line per stream:
//                                "TYPE" SIZE bytes: the first 16 bytes (as "text" when printable,
//                                else in hexadecimal, "..." when more follow); the file-name stream
//                                as its protocol, path and name.
//   @bytes PATH                  a file's size and bytes in hexadecimal, 32 to a line (the path in
//                                Windows form on fmhost's drives).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "CalcLine.h"
#include "ContainerDirectives.h"
#include "Directives.h"
#include "HostFileNameStream.h"
#include "HostModel.h"
#include "HostObjects.h"
#include "HostUtf.h"
#include "Interpreter.h"
#include "Output.h"
#include "Words.h"
#include "io/IoText.h"
#include "io/NativePaths.h"

namespace fmhost {

namespace {

// Bytes shown per stream by @container; showContainer reads one more than this so shownBytes can
// tell whether to add "...".
constexpr size_t kShownBytes = 16;

host::HostModel& model() { return host::HostModel::instance(); }

std::string typeText(const fmx::QuadChar& type) { return {type[0], type[1], type[2], type[3]}; }

// Reads hexadecimal digits and skips spaces: "0a FF" gives {0x0A, 0xFF}. Any other character, or
// an odd count of digits, gives nothing, while an empty text gives an empty byte list.
std::optional<std::vector<uint8_t>> fromHex(const std::string& hex) {
    std::vector<uint8_t> bytes;
    std::string digits;
    for (char c : hex) {
        if (c == ' ') continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        digits += c;
    }
    if (digits.size() % 2 != 0) return std::nullopt;
    for (size_t i = 0; i < digits.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

// A count of bytes written in decimal digits, nothing else.
std::optional<size_t> byteCount(const std::string& digits) {
    // At most 19 digits keeps the value below the range of unsigned long long, so std::stoull
    // cannot throw; an empty or signed text is refused.
    if (digits.empty() || digits.size() > 19 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return static_cast<size_t>(std::stoull(digits));
}

// The prefixes are tried in the order zeros:, hex:, fnam:. A text with none of them becomes its
// own UTF-8 bytes, so "abc" gives three bytes.
std::optional<host::StreamBytes> streamBytes(const std::string& text) {
    if (text.rfind("zeros:", 0) == 0) {
        const auto count = byteCount(text.substr(6));
        return count ? std::optional(host::StreamBytes::zeros(*count)) : std::nullopt;
    }
    if (text.rfind("hex:", 0) == 0) {
        auto bytes = fromHex(text.substr(4));
        return bytes ? std::optional(host::StreamBytes(std::move(*bytes))) : std::nullopt;
    }
    if (text.rfind("fnam:", 0) == 0) {
        const std::string fields = text.substr(5);
        // Two bars are needed, and the name takes everything after the second: "file|/tmp|a|b"
        // gives protocol file, path /tmp and name a|b. With no first bar the second stays npos
        // too.
        const size_t first = fields.find('|'), second = first == std::string::npos ? first : fields.find('|', first + 1);
        if (second == std::string::npos) return std::nullopt;
        return host::StreamBytes(
            host::writeFileNameStream({host::unitsFromUtf8(fields.substr(0, first)),
                                       host::unitsFromUtf8(fields.substr(first + 1, second - first - 1)),
                                       host::unitsFromUtf8(fields.substr(second + 1))}));
    }
    return host::StreamBytes(std::vector<uint8_t>(text.begin(), text.end()));
}

std::string shownBytes(const std::vector<uint8_t>& bytes) {
    const size_t count = std::min(bytes.size(), kShownBytes);
    // An empty stream counts as not printable, so it shows as an empty hexadecimal list.
    bool printable = count > 0;
    // Only 0x20 to 0x7E pass; a single tab or high byte among the shown bytes switches the whole
    // line to hexadecimal.
    for (size_t i = 0; i < count; ++i) printable = printable && bytes[i] >= 0x20 && bytes[i] < 0x7F;
    std::string shown;
    if (printable) {
        shown.assign(1, '"');
        shown.append(bytes.begin(), bytes.begin() + static_cast<long>(count));
        shown += '"';
    } else {
        for (size_t i = 0; i < count; ++i) {
            char hex[4];
            // Four bytes hold a space, two digits and the terminator. The first byte has no
            // leading space, giving for example "89 50 4E 47".
            std::snprintf(hex, sizeof hex, "%s%02X", i ? " " : "", bytes[i]);
            shown += hex;
        }
    }
    if (bytes.size() > count) shown += " ...";
    return shown;
}

void addStreamDirective(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    const size_t equals = arguments.find('=');
    const auto words = equals == std::string::npos ? std::nullopt : splitWords(arguments.substr(0, equals));
    // The words before '=' must be exactly a $name longer than the dollar sign and a
    // four-character type.
    if (!words || words->size() != 2 || (*words)[0].size() < 2 || (*words)[0][0] != '$' || (*words)[1].size() != 4) {
        in.report(line, "@stream needs $name TYPE = calculation, with a type of four characters");
        return;
    }
    const auto outcome = evaluateCalculation(in, line, trim(arguments.substr(equals + 1)));
    if (!outcome) return;
    // The result is taken as text whatever its type, so a number becomes the bytes of its digits
    // unless a prefix applies.
    auto bytes = streamBytes(host::utf8FromText(outcome->value.GetAsText()));
    if (!bytes) {
        in.report(line, "@stream cannot read the stream's bytes");
        return;
    }
    fmx::Data value;
    model().variable((*words)[0], value);
    fmx::BinaryData binary;
    // A variable that is empty or holds text starts from an empty container, and its old value is
    // dropped.
    if (value.GetNativeType() == fmx::Data::kDTBinary) binary = value.GetBinaryData();
    const std::string& type = (*words)[1];
    // A duplicate type is reported before setVariable runs, so the variable keeps its earlier
    // container.
    if (host::addStream(binary, fmx::QuadChar(type[0], type[1], type[2], type[3]), std::move(*bytes)) != 0) {
        in.report(line, "the container already holds a stream of that type");
        return;
    }
    // The container is written back under the same $name so later lines see the new stream.
    value.SetBinaryData(binary);
    model().setVariable((*words)[0], value);
}

void showContainer(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    const std::string name = trim(arguments);
    // The name must be one word: a '$' followed by at least one more character.
    if (name.size() < 2 || name[0] != '$' || name.find_first_of(" \t") != std::string::npos) {
        in.report(line, "@container needs a $name");
        return;
    }
    fmx::Data value;
    model().variable(name, value);
    if (value.GetNativeType() != fmx::Data::kDTBinary) {
        printLines(in.out(), "text: " + shownText(value));
        return;
    }
    const fmx::BinaryData& binary = value.GetBinaryData();
    // An empty container prints this line, and the loop below then prints nothing more.
    if (binary.GetCount() == 0) printLines(in.out(), "container without streams");
    for (int32_t i = 0; i < binary.GetCount(); ++i) {
        fmx::QuadChar type;
        binary.GetType(i, type);
        // The stream's bytes are read from the container's internal list at the same index as its
        // type.
        const host::StreamBytes& stream = *binary.impl()->streams[static_cast<size_t>(i)].bytes;
        std::string shown(1, '"');
        shown += typeText(type);
        shown += "\" " + std::to_string(stream.size()) + " bytes: ";
        const bool named = typeText(type) == "FNAM";
        // A file-name stream is read whole so it can be decoded. Other streams read only 17 bytes,
        // one past what is shown, which lets shownBytes add "..." without reading large or sparse
        // streams in full.
        const std::vector<uint8_t> bytes = stream.prefix(named ? stream.size() : kShownBytes + 1);
        // If an FNAM stream does not decode, its bytes are shown like those of any other stream.
        const auto reference = named ? host::readFileNameStream(bytes) : std::nullopt;
        if (reference) {
            shown += host::utf8FromUnits(reference->protocol) + " | " + host::utf8FromUnits(reference->path) + " | " +
                     host::utf8FromUnits(reference->fileName);
        } else {
            shown += shownBytes(bytes);
        }
        printLines(in.out(), shown);
    }
}

void showFileBytes(Interpreter& in, const ScriptLine& line, const std::string& arguments, LineSource&) {
    const auto words = splitWords(arguments);
    std::string linuxPath;
    // Exactly one word is taken, and it must map through io::linuxPathOf to a path on a drive;
    // otherwise nothing is read.
    if (!words || words->size() != 1 || !io::linuxPathOf(io::wideFromUtf8((*words)[0]), &linuxPath)) {
        in.report(line, "@bytes needs one file path on a drive");
        return;
    }
    std::ifstream file(linuxPath, std::ios::binary);
    if (!file) {
        in.report(line, "cannot read " + (*words)[0]);
        return;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    printLines(in.out(), std::to_string(bytes.size()) + " bytes");
    // Rows of 32 bytes: a 70-byte file prints "70 bytes" and then rows of 32, 32 and 6. An empty
    // file prints only "0 bytes".
    for (size_t at = 0; at < bytes.size(); at += 32) {
        std::string row;
        for (size_t i = at; i < bytes.size() && i < at + 32; ++i) {
            char hex[4];
            // The unsigned cast keeps a byte such as 0xF0 as two digits rather than a
            // sign-extended value.
            std::snprintf(hex, sizeof hex, "%s%02X", i > at ? " " : "", static_cast<unsigned char>(bytes[i]));
            row += hex;
        }
        printLines(in.out(), row);
    }
}

}  // namespace

// Registers the three directives under the names a script writes after '@'.
void addContainerDirectives(DirectiveTable& table) {
    table.add("bytes", showFileBytes);
    table.add("stream", addStreamDirective);
    table.add("container", showContainer);
}

}  // namespace fmhost
