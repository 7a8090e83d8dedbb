// The JSON reader into nested value lists.
#include "FuzzInput.h"
#include "values/QorJSON.h"
#include "values/QorVariableArray.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    QorVariableArray output;
    readJSON(fuzzinput::bytes(data, size), output);
    return 0;
}
