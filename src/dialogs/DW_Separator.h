// The separator control of the dialogs: a 3-D line along one side of its rectangle, or a frame
// around it. Headless here: the shape and style are kept and a snapshot draws them.
#pragma once

#include "forms/Control.h"

enum MySeparatorShape : int { SeparatorLeft = 1, SeparatorTop = 2, SeparatorRight = 4, SeparatorBottom = 8,
                              SeparatorAllSides = 0x80F };
enum class MySeparatorStyle : int { Lowered = 0, Raised = 1, Flat = 2 };

class MySeparator : public forms::Control {
public:
    std::wstring kindName() const override { return L"Separator"; }
    int Shape() const { return shape_; }
    void setShape(int shape) { shape_ = shape; }
    MySeparatorStyle Style() const { return style_; }
    void setStyle(MySeparatorStyle style) { style_ = style; }

private:
    int shape_ = SeparatorBottom;
    MySeparatorStyle style_ = MySeparatorStyle::Lowered;
};
