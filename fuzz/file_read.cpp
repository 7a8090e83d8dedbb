// Reading a file as bytes or as lines: the input after seventeen control bytes is the file; the
// control bytes pick the start (eight bytes, any 64-bit value; negative counts from the end), the
// amount (eight bytes, any 64-bit value) and the mode.
#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "filefuncs/Plugin_FileDataWorkers.h"
#include "values/QorVariableArray.h"

#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const int64_t start = fuzzinput::control64(data, size);
    const int64_t amount = fuzzinput::control64(data, size);
    const uint8_t mode = fuzzinput::control(data, size);
    const fuzzinput::Scratch& scratch = fuzzinput::scratch();
    {
        std::ofstream out(scratch.linuxFolder + "/read.txt", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    QorVariableArray params;
    params.setStringVariable(L"File", L"C:\\read.txt");
    params.setIntegerVariable(L"Start", ucstringFromUTF8String(std::to_string(start)));
    params.setIntegerVariable(L"Amount", ucstringFromUTF8String(std::to_string(amount)));
    params.setStringVariable(L"ReadLines", (mode & 1) ? L"1" : L"0");
    fmx::Data result;
    File_ReadImp(params, result);
    return 0;
}
