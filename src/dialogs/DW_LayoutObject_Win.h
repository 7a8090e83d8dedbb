// The platform services the layout engine needs: text measured in the dialog font, and the size
// of an image of the plug-in's resource set. Failures are written to the debug log.
#pragma once

#include <cstdint>

#include "text/StringFunctions.h"

// The size of a text set in the default dialog font in a box boxWidth wide (0 or less: no
// wrapping) and 400 high. False when no measuring surface could be had.
bool DWMeasureDialogText(const ucstring& text, int32_t boxWidth, double& outWidth, double& outHeight);
// The size of the named resource image. False when the image cannot be loaded.
bool DWResourceImageSize(const ucstring& name, int32_t& outWidth, int32_t& outHeight);
