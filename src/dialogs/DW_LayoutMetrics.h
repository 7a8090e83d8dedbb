// The sizing record of each kind of layout object, the spacing table, and the size of a control
// from its text.
#pragma once

#include <cstdint>

#include "dialogs/DW_LayoutTypes.h"
#include "text/StringFunctions.h"

struct DWLOMetrics {
    bool sizeToText = false;   // the size follows the text
    int32_t height = 0;        // minimum and default height; thickness of a separator or slider
    int32_t itemGap = 0;       // gap between the rows of a radio group
    int32_t minWidth = 0;      // minimum width; length of a separator or slider
    int32_t extraWidth = 0;    // added to the measured text width
    bool expandRight = false;
    bool expandDown = false;
};

enum DWLOSpaceType : int32_t {
    SpaceWindowLeftTop = 0,
    SpaceWindowRightBottom = 1,
    SpaceBoxLeftTop = 2,
    SpaceBoxRightBottom = 3,
    SpaceObjectGap = 4,
    SpaceBoxGap = 5,
    SpaceButtonGap = 6,
    SpaceSmallButtonGap = 7,
    SpaceRadioGap = 8,
    SpaceCheckBoxGap = 9,
    SpaceEditGap = 10,
    SpaceSpare = 11,
    SpaceTabLeftTop = 12,
    SpaceTabRightBottom = 13,
};

// Kinds without a row get all zeros and false. A null output does nothing.
void getLayoutObjectMetrics(DWLOType type, DWLOMetrics* outMetrics);
// Does nothing unless both outputs are given.
void getLayoutObjectSpacing(DWLOSpaceType type, int32_t* outHoriz, int32_t* outVert);
// outWidth, when given and above 0, is also the width limit the text is wrapped within.
void calculateLayoutObjectSize(DWLOType type, const ucstring& label, int32_t* outWidth, int32_t* outHeight);
