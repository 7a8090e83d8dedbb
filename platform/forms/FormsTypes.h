// Plain values of the Forms stand-in: points, sizes, rectangles and the exception every failing
// Forms operation throws.
#pragma once

#include <exception>
#include <string>

#include "win/WinTypes.h"

namespace forms {

struct Point {
    int X = 0;
    int Y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int Width = 0;
    int Height = 0;
    bool operator==(const Size&) const = default;
};

struct Rectangle {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const Rectangle&) const = default;
};

struct RectangleF {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;
    bool operator==(const RectangleF&) const = default;
};

// What closed a modal form or chooser.
enum class DialogResult { None = 0, OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// A failure of a Forms operation; Message() is the platform's own text.
class MVDESKTOP_API Exception : public std::exception {
public:
    explicit Exception(std::wstring message);
    const std::wstring& Message() const { return message_; }
    const char* what() const noexcept override { return narrow_.c_str(); }

private:
    std::wstring message_;
    std::string narrow_;
};

}  // namespace forms
