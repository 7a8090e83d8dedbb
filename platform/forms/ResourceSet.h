// The plug-in's own resource set: images found by name. Empty in a fresh process; whoever stands in
// for the resources (the plug-in, a test) puts its images in.
#pragma once

#include <memory>
#include <string>

#include "forms/Drawing.h"

namespace forms {

// Null removes the image.
MVDESKTOP_API void setResourceImage(const std::wstring& name, std::shared_ptr<const Bitmap> image);
// The image of that name, or null when the set holds none (as the platform's resource manager).
MVDESKTOP_API std::shared_ptr<const Bitmap> resourceImage(const std::wstring& name);
MVDESKTOP_API void clearResourceImages();

}  // namespace forms
