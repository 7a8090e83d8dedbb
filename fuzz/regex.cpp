// Regular expressions: the pattern is the text before the first NUL byte, the subject the text after
// it; the first byte picks the syntax and case folding.
#include "FuzzInput.h"
#include "values/StringRegEx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const uint8_t control = fuzzinput::control(data, size);
    const std::string input = fuzzinput::bytes(data, size);
    const std::size_t cut = input.find('\0');
    const std::string pattern = input.substr(0, cut);
    const std::string subject = cut == std::string::npos ? std::string() : input.substr(cut + 1);
    StringRegEx regex;
    if (regex.setExpression(ucstringFromUTF8String(pattern), static_cast<StringRegExSyntax>(control % 7),
                            control & 0x80))
        regex.match(ucstringFromUTF8String(subject));
    return 0;
}
