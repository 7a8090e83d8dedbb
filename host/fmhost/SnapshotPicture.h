// @snapshot FILE.png: a picture of the last menu or dialog shown, drawn with cairo at the desktop's
// text metrics (every character of a font at its fixed width, every line at its fixed height), so
// that texts sit where the layout put them.
#pragma once

#include <string>

namespace fmhost {

struct SnapshotResult {
    bool written = false;
    int width = 0;
    int height = 0;
    std::string error;  // when not written
};

SnapshotResult writeSnapshotPicture(const std::string& path);

}  // namespace fmhost
