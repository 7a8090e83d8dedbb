// Drives of the desktop model and the System.IO DriveInfo that reads them.
//
// Each drive letter maps onto a Linux folder (its root) with a kind, a readiness and a volume label,
// or a failure to read the label. After resetDesktop() the model holds one fixed drive C: at '/'
// without a label, as fmhost starts. Drives are listed in letter order.
//
// Choices of this stand-in:
// - Reading the label of an unmapped or unready drive throws IOException, as .NET does; so does a
//   drive whose label is made to fail (DriveMapping::labelFailure, the message thrown).
// - GetDrives() can be made to throw (failDriveListing) to play a platform without a drive list.
// - Every readiness or label query of a drive is counted (driveQueries), so that tests see which
//   drives were looked at; GetDrives() calls are counted by driveListings.
#pragma once

#include "win/WinTypes.h"

#include <string>
#include <vector>

namespace io {

enum class DriveType { Unknown = 0, NoRootDirectory = 1, Removable = 2, Fixed = 3, Network = 4, CDRom = 5, Ram = 6 };

struct DriveMapping {
    wchar_t letter = L'C';
    std::string folder = "/";  // Linux folder, UTF-8 bytes
    io::DriveType kind = io::DriveType::Fixed;
    bool ready = true;
    std::wstring label;
    std::wstring labelFailure;  // non-empty: reading the label throws with this message
};

// Adds the drive or replaces the one of its letter (letters are upper-cased; only A to Z).
MVDESKTOP_API bool mapDrive(DriveMapping drive);
MVDESKTOP_API void unmapDrive(wchar_t letter);
MVDESKTOP_API void clearDrives();
MVDESKTOP_API std::vector<DriveMapping> mappedDrives();
MVDESKTOP_API bool findDrive(wchar_t letter, DriveMapping* outDrive);
// The Linux folder of a mapped drive alone (no copy of the rest of its mapping).
MVDESKTOP_API bool findDriveFolder(wchar_t letter, std::string* outFolder);
// Non-empty: GetDrives() throws with this message; empty: it lists again.
MVDESKTOP_API void failDriveListing(std::wstring message);
MVDESKTOP_API int driveQueries(wchar_t letter);
MVDESKTOP_API int driveListings();
// Back to one fixed drive C: at '/' without a label.
MVDESKTOP_API void resetDrives();

// Maps drives from a text such as "D=/tmp/data;E=/media/usb,removable,notready,label=Stick":
// entries separated by ';', each LETTER=FOLDER then optional ',' words: fixed, removable, cdrom,
// network, ram, unknown, notready, label=TEXT, labelfail=TEXT. "C=" with no folder unmaps C:.
// Answers false with a message in *outError for a malformed entry, mapping nothing of the text.
MVDESKTOP_API bool mapDrivesFromText(const std::wstring& text, std::wstring* outError);

class MVDESKTOP_API DriveInfo {
public:
    // "C", "C:" or "C:\" (any letter case); anything else names no drive.
    explicit DriveInfo(const std::wstring& driveName);
    static std::vector<DriveInfo> GetDrives();

    std::wstring Name() const;           // "C:\"
    std::wstring RootDirectory() const;  // "C:\"
    io::DriveType DriveType() const;     // NoRootDirectory when the letter is not mapped
    bool IsReady() const;
    std::wstring VolumeLabel() const;    // throws IOException

private:
    wchar_t letter_ = 0;
};

}  // namespace io
