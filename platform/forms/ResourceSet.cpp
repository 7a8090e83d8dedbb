/*
 * Keeps a name-to-bitmap map behind one mutex. Setting null removes a name, looking up a missing
 * name gives null, and clearing empties the map for a reset.
 */
#include "forms/ResourceSet.h"

#include <map>
#include <mutex>

namespace forms {

namespace {

std::mutex resourceLock;
// A function-local static, so the map exists on first use whatever the order of static
// initialisation.
std::map<std::wstring, std::shared_ptr<const Bitmap>>& images() {
    static std::map<std::wstring, std::shared_ptr<const Bitmap>> set;
    return set;
}

}  // namespace

void setResourceImage(const std::wstring& name, std::shared_ptr<const Bitmap> image) {
    std::lock_guard<std::mutex> hold(resourceLock);
    if (image) {
        images()[name] = std::move(image);
    } else {
        images().erase(name);
    }
}

std::shared_ptr<const Bitmap> resourceImage(const std::wstring& name) {
    std::lock_guard<std::mutex> hold(resourceLock);
    const auto found = images().find(name);
    return found == images().end() ? nullptr : found->second;
}

void clearResourceImages() {
    std::lock_guard<std::mutex> hold(resourceLock);
    images().clear();
}

}  // namespace forms
