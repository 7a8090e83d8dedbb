// The reference object, its component operations and its rendering.
#include "files/Qor_FileRef.h"

#include "files/Qor_FileRefServices.h"
#include "files/Qor_FileRefVolumeList.h"

namespace {

bool isHomeList(const ucstringlist& list) { return !list.empty() && list.front() == L"~"; }

bool startsWithRoot(const ucstringlist& list, const wchar_t* rootWord) {
    return !list.empty() && qorAsciiCaseBlindEqual(list.front(), rootWord);
}

}  // namespace

QorFileRef::QorFileRef() { clear(); }

QorFileRef::QorFileRef(const ucstring& newPath) {
    clear();
    parsePath(newPath);
}

QorFileRef::QorFileRef(const QorFileRef& copy) = default;

QorFileRef& QorFileRef::operator=(const QorFileRef& copy) = default;

QorFileRef::~QorFileRef() = default;

void QorFileRef::setDefined(bool newValue) { defined_ = newValue; }
bool QorFileRef::defined() const { return defined_; }
ucstringlist& QorFileRef::mutablePathList() { return pathList_; }
const ucstringlist& QorFileRef::pathList() const { return pathList_; }
ucstring& QorFileRef::mutableErrorString() { return errorString_; }
const ucstring& QorFileRef::errorString() const { return errorString_; }
ucstring& QorFileRef::mutableProtocol() { return protocol_; }
const ucstring& QorFileRef::protocol() const { return protocol_; }

void QorFileRef::clear() {
    defined_ = false;
    pathList_.clear();
    errorString_.clear();
    protocol_.clear();
}

void QorFileRef::assign(const QorFileRef& copy) {
    const ucstringlist components = copy.pathList();
    clear();
    defined_ = true;
    pathList_ = components;
}

bool QorFileRef::set(const ucstring& newPath) { return parsePath(newPath); }

void QorFileRef::addItem(const ucstring& newItem) {
    ucstring item = newItem;
    encodeSlashes(&item);
    QOR_FILEREF_DEBUG(L"QorFileRef::addItem: Adding: " + item);
    pathList_.push_back(std::move(item));
    defined_ = true;
}

void QorFileRef::removeLastItem() {
    if (!defined_ || pathList_.empty()) return;
    if (isHomeList(pathList_)) {
        if (pathList_.size() > 1) pathList_.pop_back();
        return;
    }
    if (startsWithRoot(pathList_, L"VOLUMES") || startsWithRoot(pathList_, L"NETWORK")) {
        if (pathList_.size() > 2) pathList_.pop_back();
    }
}

ucstring QorFileRef::getLastItem(QorFileRefPathStyle pathStyle) const {
    ucstring item;
    const bool rootOnly = (isHomeList(pathList_) && pathList_.size() == 1) ||
                          ((startsWithRoot(pathList_, L"VOLUMES") || startsWithRoot(pathList_, L"NETWORK")) &&
                           pathList_.size() <= 2);
    if (defined_ && !pathList_.empty() && !rootOnly) {
        item = pathList_.back();
        decodeSlashes(&item, pathStyle);
    }
    QOR_FILEREF_DEBUG(L"QorFileRef::getLastItem: " + item);
    return item;
}

// A home reference with "~" replaced by the home folder and its ".." resolved; ".." never climbs
// above the home folder's volume. Any other reference as it is.
ucstringlist QorFileRef::expandedComponents() const {
    if (!isHomeList(pathList_)) return pathList_;
    std::vector<ucstring> home;
    getUserPath(&home);
    const std::size_t pinned = startsWithRoot(home, L"VOLUMES") ? std::min<std::size_t>(2, home.size()) : 0;
    ucstringlist expanded;
    home.insert(home.end(), pathList_.begin(), pathList_.end());
    for (const ucstring& component : home) {
        if (component == L"~") continue;
        if (component == L"..") {
            if (expanded.size() > pinned) expanded.pop_back();
            continue;
        }
        expanded.push_back(component);
    }
    return expanded;
}

ucstring QorFileRef::renderInternal(bool includeLastItem) const {
    const bool home = isHomeList(pathList_);
    ucstring text = home ? L"~" : L"";
    const std::size_t start = home ? 1 : 0;
    std::size_t end = pathList_.size();
    if (!includeLastItem && end > start) --end;
    for (std::size_t i = start; i < end; ++i) text += L"/" + pathList_[i];
    return text.empty() ? ucstring(L"/") : text;
}

ucstring QorFileRef::renderWindows(const std::vector<ucstring>& volumes, bool includeLastItem) const {
    const ucstringlist components = expandedComponents();
    ucstring text;
    std::size_t next = 0;
    if (startsWithRoot(components, L"NETWORK")) {
        text = L"\\\\";
        if (components.size() > 1) text += components[1];
        next = 2;
    } else if (!volumes.empty() && startsWithRoot(components, L"VOLUMES")) {
        next = 1;
        if (components.size() > 1) {
            const ucstring* line = qorFindVolumeByName(volumes, components[1]);
            const ucstring letter = line != nullptr ? qorVolumeLine(*line).letter : ucstring();
            text = (letter.empty() ? components[1] : letter) + L":";
            next = 2;
        }
    }
    std::size_t end = components.size();
    if (!includeLastItem && end > next) --end;
    for (std::size_t i = next; i < end; ++i) text += L"\\" + components[i];
    if (text.empty()) text = L"C:\\";
    if (text.back() == L':') text += L'\\';
    decodeSlashes(&text, QorFileRefPathStyleWindows);
    return text;
}

ucstring QorFileRef::renderHost(const std::vector<ucstring>& volumes, bool includeLastItem) const {
    const ucstringlist components = expandedComponents();
    std::size_t end = components.size();
    if (!includeLastItem && end > 0) --end;
    ucstring text;
    std::size_t next = 0;
    if (startsWithRoot(components, L"NETWORK")) {
        text = L"//";
        if (components.size() > 1) text += components[1];
        next = 2;
    } else if (!volumes.empty() && startsWithRoot(components, L"VOLUMES")) {
        next = 1;
        if (components.size() > 1) {
            const ucstring* line = qorFindVolumeByName(volumes, components[1]);
            if (line == nullptr) {
                text = L"/" + components[1];
            } else if (includeLastItem || end > 2) {
                const ucstring letter = qorVolumeLine(*line).letter;
                text = L"/" + (letter.empty() ? components[1] : letter) + L":";
            }
            next = 2;
        }
    }
    for (std::size_t i = next; i < end; ++i) text += L"/" + components[i];
    if (text.empty()) text = L"/";
    if (!protocol_.empty()) text = protocol_ + L":" + text;
    decodeSlashes(&text, QorFileRefPathStyleFileMaker);
    return text;
}

ucstring QorFileRef::pathAsString(QorFileRefPathStyle pathStyle, bool includeLastItem) const {
    if (!defined_) return ucstring();
    ucstring text;
    std::vector<ucstring> volumes;
    switch (pathStyle) {
        case QorFileRefPathStyleInternal: text = renderInternal(includeLastItem); break;
        case QorFileRefPathStyleWindows:
            volumeNames(&volumes);
            text = renderWindows(volumes, includeLastItem);
            break;
        case QorFileRefPathStyleFileMaker:
            volumeNames(&volumes);
            text = renderHost(volumes, includeLastItem);
            break;
        case QorFileRefPathStyleMacOSX:
            QOR_FILEREF_DEBUG(L"QorFileRef::pathAsString: Cannot return Mac OS X style paths on Windows.");
            break;
        default: break;
    }
    QOR_FILEREF_DEBUG(L"path=" + text);
    return text;
}
