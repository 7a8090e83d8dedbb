/*
 * Parses a drive list text into mappings and touches the drive model only once every entry has
 * parsed, so a malformed entry changes nothing. Entries split at ';' and words at ','. The first
 * word gives the letter and folder, and each later word is applied in turn to a drive that starts
 * fixed, ready and unlabelled.
 */
#include "io/Drives.h"

#include "io/IoText.h"

#include <sstream>

namespace io {
namespace {

std::vector<std::wstring> splitAt(const std::wstring& text, wchar_t delimiter) {
    std::vector<std::wstring> parts;
    std::wstring part;
    std::wistringstream stream(text);
    while (std::getline(stream, part, delimiter)) parts.push_back(part);
    return parts;
}

// Words match exactly and case-sensitively, so "Fixed" is refused. Later words override earlier
// ones: "fixed,cdrom" leaves a CD-ROM drive.
bool applyWord(const std::wstring& word, DriveMapping* drive) {
    static const std::pair<const wchar_t*, io::DriveType> kinds[] = {
        {L"fixed", io::DriveType::Fixed},     {L"removable", io::DriveType::Removable},
        {L"cdrom", io::DriveType::CDRom},     {L"network", io::DriveType::Network},
        {L"ram", io::DriveType::Ram},         {L"unknown", io::DriveType::Unknown}};
    for (const auto& [name, kind] : kinds) {
        if (word == name) {
            drive->kind = kind;
            return true;
        }
    }
    if (word == L"notready") {
        drive->ready = false;
        return true;
    }
    if (word.rfind(L"label=", 0) == 0) {
        drive->label = word.substr(6);
        return true;
    }
    if (word.rfind(L"labelfail=", 0) == 0) {
        drive->labelFailure = word.substr(10);
        return true;
    }
    return false;
}

}  // namespace

bool mapDrivesFromText(const std::wstring& text, std::wstring* outError) {
    std::vector<DriveMapping> mapped;
    std::vector<wchar_t> unmapped;
    for (const std::wstring& entry : splitAt(text, L';')) {
        // Skips empty entries such as the one between ";;". Any non-empty entry yields at least
        // one word, so words.front() below always exists.
        if (entry.empty()) continue;
        const std::vector<std::wstring> words = splitAt(entry, L',');
        const std::wstring& head = words.front();
        const bool letterOK = head.size() >= 2 && head[1] == L'=' && ((head[0] >= L'A' && head[0] <= L'Z') || (head[0] >= L'a' && head[0] <= L'z'));
        if (!letterOK) {
            if (outError != nullptr) *outError = L"a drive is written LETTER=FOLDER: " + entry;
            return false;
        }
        DriveMapping drive;
        drive.letter = head[0];
        drive.folder = utf8FromWide(head.substr(2));
        for (std::size_t i = 1; i < words.size(); ++i) {
            if (!applyWord(words[i], &drive)) {
                if (outError != nullptr) *outError = L"unknown drive word: " + words[i];
                return false;
            }
        }
        // "C=" gives an empty folder, which queues C for unmapping instead of mapping.
        if (drive.folder.empty()) {
            unmapped.push_back(drive.letter);
        } else {
            mapped.push_back(drive);
        }
    }
    // Unmaps run before maps, so a mapping wins over an unmapping of the same letter in one text
    // whatever their order: "D=/x;D=" leaves D at /x.
    for (wchar_t letter : unmapped) unmapDrive(letter);
    for (const DriveMapping& drive : mapped) mapDrive(drive);
    return true;
}

}  // namespace io
