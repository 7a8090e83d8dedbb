// The volume list, the root volume's name and the system folders, read from the platform's drives
// and special folders, with the volume caches of the core store.
#include "files/Qor_FileRef.h"

#include "files/Qor_FileRefServices.h"
#include "files/Qor_FileRefVolumeList.h"
#include "io/Drives.h"
#include "io/IoException.h"
#include "io/KnownFolders.h"
#include "values/QorDateTime.h"
#include "values/QorVariable.h"


namespace {

// Passed to the store's lock as its wait.
constexpr std::int32_t kStoreWaitMsec = 10000;
// A cached volume list or root name is reused for this many seconds after each refresh.
constexpr std::int64_t kCacheSeconds = 15;

std::int64_t nowSeconds() { return QorDateTime().seconds(); }

// The core store while it is held; releases it on every road out.
class HeldStore {
public:
    // Copies the store's hooks when it is built. held_ starts false, so if the lock never succeeds
    // the destructor calls no unlock.
    HeldStore() : store_(qorFileRefStore()) {}
    ~HeldStore() {
        if (held_ && store_.unlock != nullptr) store_.unlock();
    }
    HeldStore(const HeldStore&) = delete;
    HeldStore& operator=(const HeldStore&) = delete;

    // Locking is on and the store is registered: the caches are in use.
    bool inUse() const {
        // All three hooks must be present before lockingOn is called. Otherwise the caches are
        // bypassed and the drives are read afresh on every call.
        return store_.lockingOn != nullptr && store_.lock != nullptr && store_.getVar != nullptr && store_.lockingOn();
    }
    ucstring lock() {
        const ucstring error = store_.lock(kStoreWaitMsec);
        // The store counts as held only when lock answers an empty error text.
        held_ = error.empty();
        return error;
    }
    ucstring get(const ucstring& name, QorVariable** outVar) const { return store_.getVar(name, outVar); }

private:
    QorFileRefStore store_;
    bool held_ = false;
};

bool listedAlways(io::DriveType kind) {
    return kind == io::DriveType::Fixed || kind == io::DriveType::Network || kind == io::DriveType::Ram;
}

// Any exception while reading the label gives an empty label, and volumeNameFor then uses the
// letter.
ucstring readLabel(const io::DriveInfo& drive) {
    try {
        return drive.VolumeLabel();
    } catch (...) {
        return ucstring();
    }
}

bool nameTaken(const std::vector<ucstring>& lines, const ucstring& name) {
    return qorFindVolumeByName(lines, name) != nullptr;
}

// The label, else the letter; numbered when another drive's line already has that name (a drive
// without a label after one labelled with its letter too), so that each name is one drive's.
ucstring volumeNameFor(const io::DriveInfo& drive, const ucstring& letter, const std::vector<ucstring>& lines) {
    const ucstring label = readLabel(drive);
    if (!label.empty()) QOR_FILEREF_DEBUG(L"QorFileRef::volumeNames: ...Drive has the Name: " + label);
    const ucstring name = label.empty() ? letter : label;
    if (!nameTaken(lines, name)) return name;
    // With "DATA=D" already listed, a drive E labelled "data" becomes "data (2)", because the
    // comparison ignores case. If "data (2)" is taken as well, it becomes "data (3)", and so on.
    for (int number = 2;; ++number) {
        const ucstring candidate = name + L" (" + std::to_wstring(number) + L")";
        if (!nameTaken(lines, candidate)) return candidate;
    }
}

// Whether the drive belongs on the list; A: is listed without a query, B: never.
bool driveIsListed(const io::DriveInfo& drive) {
    // Fixed, network and RAM drives are listed without a readiness check. Removable and CD drives
    // are listed only when ready; every other kind is left out.
    const io::DriveType kind = drive.DriveType();
    if (listedAlways(kind)) {
        QOR_FILEREF_DEBUG(L"QorFileRef::volumeNames: ...Drive is a Fixed, Network, or RamDisk Drive");
        return true;
    }
    if (kind == io::DriveType::Removable || kind == io::DriveType::CDRom) {
        QOR_FILEREF_DEBUG(L"QorFileRef::volumeNames: ...Drive is a Removable or CDRom Drive");
        if (!drive.IsReady()) return false;
        QOR_FILEREF_DEBUG(L"QorFileRef::volumeNames: ...Removable Drive is Ready/Available; adding to list");
        return true;
    }
    return false;
}

// The drives as volume lines, C:'s line copied in front; false when the platform lists no drives.
bool enumerateVolumes(std::vector<ucstring>* outLines, std::uint16_t* outCount) {
    std::vector<io::DriveInfo> drives;
    try {
        drives = io::DriveInfo::GetDrives();
    } catch (...) {
        QOR_FILEREF_DEBUG(L"QorFileRef::volumeNames: Could not get drives.");
        // If the drives cannot be listed, the whole call fails, so no partial list is ever
        // returned or cached.
        return false;
    }
    std::vector<ucstring> lines;
    ucstring cLine;
    std::uint16_t count = 0;
    for (const io::DriveInfo& drive : drives) {
        const ucstring name = drive.Name();
        if (name.empty()) continue;
        const ucstring letter = name.substr(0, 1);
        QOR_FILEREF_DEBUG(L"QorFileRef::volumeNames: Found Drive: " + letter);
        // A and B are decided before any type query: A always as "A=A", B never.
        if (letter == L"A" || letter == L"B") {
            QOR_FILEREF_DEBUG(L"QorFileRef::volumeNames: ...Drive is a Floppy Drive");
            if (letter == L"A") {
                lines.push_back(L"A=A");
                ++count;
            }
            continue;
        }
        if (!driveIsListed(drive)) continue;
        const ucstring line = volumeNameFor(drive, letter, lines) + L"=" + letter;
        lines.push_back(line);
        ++count;
        if (letter == L"C") cLine = line;
    }
    // Index 0 holds a copy of C:'s line, empty when C: was not listed. The list therefore has
    // count + 1 entries, which is why the cached path answers size - 1. Drives A, C labelled
    // "System" and D give {"System=C", "A=A", "System=C", "D=D"} with count 3.
    lines.insert(lines.begin(), cLine);
    *outLines = std::move(lines);
    *outCount = count;
    return true;
}

}  // namespace

// With the caches in use, the call locks the store and serves VolNames until VolNamesTimeout
// passes. Otherwise it reads the drives. Any lock, variable or drive-listing failure answers 0.
std::uint16_t QorFileRef::volumeNames(std::vector<ucstring>* outResult) {
    HeldStore store;
    QorVariable* names = nullptr;
    if (store.inUse()) {
        ucstring error = store.lock();
        if (!error.empty()) {
            QOR_FILEREF_DEBUG(L"Could not get Qor Config Lock: " + error);
            return 0;
        }
        QorVariable* timeout = nullptr;
        if (!(error = store.get(L"VolNames", &names)).empty()) {
            QOR_FILEREF_DEBUG(L"Could not get volNames Config Var: " + error);
            return 0;
        }
        if (!(error = store.get(L"VolNamesTimeout", &timeout)).empty()) {
            QOR_FILEREF_DEBUG(L"Could not get volNamesTimeout Config Var: " + error);
            return 0;
        }
        const std::int64_t now = nowSeconds();
        if (now < timeout->integerValue() && !names->listValue().empty()) {
            if (outResult != nullptr) *outResult = names->listValue();
            // HeldStore's destructor releases the lock on this return and on every other.
            return static_cast<std::uint16_t>(names->listValue().size() - 1);
        }
        // The deadline moves before the drives are read. If the read then fails, an older cached
        // list, if there is one, is served until the new deadline.
        timeout->setIntegerValue(now + kCacheSeconds);
    }
    std::vector<ucstring> lines;
    std::uint16_t count = 0;
    if (!enumerateVolumes(&lines, &count)) return 0;
    // names is set only on the cache path, and the store is still held here, so the list is
    // updated under the lock.
    if (names != nullptr) names->setListValue(lines);
    if (outResult != nullptr) *outResult = std::move(lines);
    return count;
}

// Answers C:'s label, or "C" when it has none, cached like the volume list. Any lock or variable
// failure, or a failed drive query, answers an empty string.
ucstring QorFileRef::rootVolumeName() {
    HeldStore store;
    QorVariable* cached = nullptr;
    QorVariable* timeout = nullptr;
    if (store.inUse()) {
        ucstring error = store.lock();
        if (!error.empty()) {
            QOR_FILEREF_DEBUG(L"Could not get Qor Config Lock: " + error);
            return ucstring();
        }
        if (!(error = store.get(L"RootVolName", &cached)).empty()) {
            QOR_FILEREF_DEBUG(L"Could not get RootVolName Config Var: " + error);
            return ucstring();
        }
        if (!(error = store.get(L"RootVolNameTimeout", &timeout)).empty()) {
            QOR_FILEREF_DEBUG(L"Could not get RootVolNameTimeout Config Var: " + error);
            cached->setStringValue(ucstring());
            return ucstring();
        }
        const std::int64_t now = nowSeconds();
        // An empty cached name is never served; it forces a fresh read.
        if (now < timeout->integerValue() && !cached->stringValue().empty()) return cached->stringValue();
        timeout->setIntegerValue(now + kCacheSeconds);
    }
    ucstring name;
    try {
        name = io::DriveInfo(L"C:\\").VolumeLabel();
    } catch (const io::IOException& failure) {
        QOR_FILEREF_DEBUG(L"Could not get Drive Info; WinError: " + failure.Message());
        // A failed query caches nothing. The moved deadline then meets an empty cached name, so
        // the next call queries again.
        return ucstring();
    } catch (...) {
        QOR_FILEREF_DEBUG(L"Could not get Drive Info; WinError: Unknown Exception.");
        return ucstring();
    }
    if (name.empty()) name = L"C";
    // timeout is non-null only on the cache path, where cached is set too.
    if (timeout != nullptr) cached->setStringValue(name);
    return name;
}
