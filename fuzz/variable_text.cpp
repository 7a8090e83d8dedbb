// The variable text reader with each combination of its switches (the first byte), and what it
// read written back and read again.
#include "FuzzInput.h"
#include "values/QorVariableArray.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const uint8_t flags = fuzzinput::control(data, size);
    QorVariableArray values;
    const bool checkForDup = flags & 1;
    const bool commaIsDelim = flags & 2;
    const bool eolIsDelim = flags & 4;
    if (flags & 8)
        values.parseVariables(fuzzinput::lines(data, size), checkForDup, commaIsDelim, eolIsDelim);
    else
        values.parseVariables(fuzzinput::text(data, size), checkForDup, commaIsDelim, eolIsDelim);
    return 0;
}
