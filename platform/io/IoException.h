// The exception the System.IO stand-in throws where .NET throws (an unmapped or unready drive, a
// special folder made to fail). Its message is the platform's own text, as callers show it.
#pragma once

#include "win/WinTypes.h"

#include <exception>
#include <string>

namespace io {

class MVDESKTOP_API IOException : public std::exception {
public:
    explicit IOException(std::wstring message) : message_(std::move(message)) {}
    const std::wstring& Message() const { return message_; }
    const char* what() const noexcept override { return "io::IOException"; }

private:
    std::wstring message_;
};

// The refusal of an opening that takes a plain file only, for an item at the path that is not one.
inline IOException notPlainFile(const std::wstring& path) {
    return IOException(L"The item at '" + path + L"' is not a plain file.");
}

}  // namespace io
