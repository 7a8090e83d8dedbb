/*
 * Keeps the desktop's drives in one process-wide model behind a mutex: a letter-ordered map of
 * mappings, per-letter query counts, a listing failure message and a listing count. The free
 * functions read or edit that map under the lock. DriveInfo holds only an upper-case letter and
 * looks its drive up again on every query, so it sees mappings made after it was built.
 */
#include "io/Drives.h"

#include "io/IoException.h"
#include "io/IoText.h"

#include <map>
#include <mutex>

namespace io {
namespace {

struct DriveModel {
    std::mutex lock;
    std::map<wchar_t, DriveMapping> drives;
    std::map<wchar_t, int> queries;
    std::wstring listingFailure;
    int listings = 0;
};

DriveModel& model() {
    // Built once with drive C: at DriveMapping's defaults (folder '/', fixed, ready, no label) and
    // never freed.
    static auto* made = [] {
        auto* fresh = new DriveModel;
        fresh->drives[L'C'] = DriveMapping{};
        return fresh;
    }();
    return *made;
}

// Maps a to z onto A to Z and any other character onto 0, which no mapped drive can have.
wchar_t upperLetter(wchar_t letter) {
    if (letter >= L'a' && letter <= L'z') return static_cast<wchar_t>(letter - L'a' + L'A');
    return (letter >= L'A' && letter <= L'Z') ? letter : 0;
}

// The drive as the model holds it now; counts the query.
bool queryDrive(wchar_t letter, DriveMapping* out) {
    DriveModel& m = model();
    std::lock_guard guard(m.lock);
    // The count is bumped before the lookup, so queries of unmapped letters count too, including
    // letter 0 from a DriveInfo that names no drive.
    ++m.queries[letter];
    const auto found = m.drives.find(letter);
    if (found == m.drives.end()) return false;
    *out = found->second;
    return true;
}

std::wstring rootName(wchar_t letter) { return std::wstring(1, letter) + L":\\"; }

// Hands the drive of that letter to `take` under the model's lock; false when there is none.
template <class Take>
bool withDrive(wchar_t letter, Take take) {
    DriveModel& m = model();
    std::lock_guard guard(m.lock);
    // The letter is upper-cased here, so findDrive(L'd', ...) finds drive D.
    const auto found = m.drives.find(upperLetter(letter));
    if (found == m.drives.end()) return false;
    take(found->second);
    return true;
}

}  // namespace

bool mapDrive(DriveMapping drive) {
    drive.letter = upperLetter(drive.letter);
    // Letters outside A to Z are refused before the lock is taken. A mapped letter has its whole
    // mapping replaced.
    if (drive.letter == 0) return false;
    DriveModel& m = model();
    std::lock_guard guard(m.lock);
    m.drives[drive.letter] = std::move(drive);
    return true;
}

void unmapDrive(wchar_t letter) {
    DriveModel& m = model();
    std::lock_guard guard(m.lock);
    m.drives.erase(upperLetter(letter));
}

void clearDrives() {
    DriveModel& m = model();
    std::lock_guard guard(m.lock);
    m.drives.clear();
}

std::vector<DriveMapping> mappedDrives() {
    DriveModel& m = model();
    std::lock_guard guard(m.lock);
    std::vector<DriveMapping> out;
    for (const auto& [letter, drive] : m.drives) out.push_back(drive);
    return out;
}

bool findDrive(wchar_t letter, DriveMapping* outDrive) {
    return withDrive(letter, [outDrive](const DriveMapping& drive) {
        if (outDrive != nullptr) *outDrive = drive;
    });
}

bool findDriveFolder(wchar_t letter, std::string* outFolder) {
    return withDrive(letter, [outFolder](const DriveMapping& drive) {
        if (outFolder != nullptr) *outFolder = drive.folder;
    });
}

void failDriveListing(std::wstring message) {
    DriveModel& m = model();
    std::lock_guard guard(m.lock);
    m.listingFailure = std::move(message);
}

int driveQueries(wchar_t letter) {
    DriveModel& m = model();
    std::lock_guard guard(m.lock);
    const auto found = m.queries.find(upperLetter(letter));
    return found == m.queries.end() ? 0 : found->second;
}

int driveListings() {
    DriveModel& m = model();
    std::lock_guard guard(m.lock);
    return m.listings;
}

void resetDrives() {
    DriveModel& m = model();
    std::lock_guard guard(m.lock);
    m.drives.clear();
    // Restores the same single C: drive that the model starts with.
    m.drives[L'C'] = DriveMapping{};
    m.queries.clear();
    m.listingFailure.clear();
    m.listings = 0;
}

DriveInfo::DriveInfo(const std::wstring& driveName) {
    // A well-shaped name with a non-letter first character, such as "1:", still leaves letter_ at
    // 0 through upperLetter.
    const bool shaped = (driveName.size() == 1) || (driveName.size() == 2 && driveName[1] == L':') ||
                        (driveName.size() == 3 && driveName[1] == L':' && driveName[2] == L'\\');
    if (shaped) letter_ = upperLetter(driveName[0]);
}

std::vector<DriveInfo> DriveInfo::GetDrives() {
    std::vector<wchar_t> letters;
    {
        DriveModel& m = model();
        std::lock_guard guard(m.lock);
        // The listing is counted even when it then throws.
        ++m.listings;
        if (!m.listingFailure.empty()) throw IOException(m.listingFailure);
        for (const auto& entry : m.drives) letters.push_back(entry.first);
    }
    std::vector<DriveInfo> drives;
    // DriveInfos are built after the lock is released, from the letters copied under it.
    for (wchar_t letter : letters) drives.emplace_back(std::wstring(1, letter));
    return drives;
}

std::wstring DriveInfo::Name() const { return letter_ == 0 ? std::wstring() : rootName(letter_); }

std::wstring DriveInfo::RootDirectory() const { return Name(); }

io::DriveType DriveInfo::DriveType() const {
    DriveMapping drive;
    // An unmapped letter, or 0, answers NoRootDirectory.
    return queryDrive(letter_, &drive) ? drive.kind : io::DriveType::NoRootDirectory;
}

bool DriveInfo::IsReady() const {
    DriveMapping drive;
    return queryDrive(letter_, &drive) && drive.ready;
}

std::wstring DriveInfo::VolumeLabel() const {
    DriveMapping drive;
    // The checks run in order: a missing drive, then one that is not ready, then a set label
    // failure. So an unready drive with a labelFailure throws "not ready".
    if (!queryDrive(letter_, &drive)) {
        throw IOException(L"Could not find the drive '" + Name() +
                          L"'. The drive might not be ready or might not be mapped.");
    }
    if (!drive.ready) throw IOException(L"The device is not ready.");
    if (!drive.labelFailure.empty()) throw IOException(drive.labelFailure);
    return drive.label;
}

}  // namespace io
