// Reading a path text into a reference.
#include "files/Qor_FileRef.h"

#include "files/Qor_FileRefServices.h"
#include "files/Qor_FileRefVolumeList.h"
#include "text/StringAscii.h"

namespace {

// Tried in order with ASCII case ignored; none is a prefix of another, so the order does not
// change which one matches.
const wchar_t* const kHostPrefixes[] = {L"file:",     L"image:",    L"movie:",    L"filemac:", L"imagemac:",
                                        L"moviemac:", L"filewin:", L"imagewin:", L"moviewin:"};

// Set when the text is empty or is nothing but a host prefix.
const wchar_t* const kNoPath = L"No path or file name was specified.";

// The drive letter a text names, or 0: a text that starts with a letter and a colon ("X:", "X:\...",
// "X:name"), or the host's form "/X:" followed by a delimiter or nothing.
wchar_t namedDriveLetter(const ucstring& text) {
    // A leading '/' is skipped before the letter test. "C:\x" and "C:name" give 'C', and "/C:/x"
    // and "/C:" give 'C', but "/C:x" gives 0 because the host form needs a delimiter after the
    // colon.
    const std::size_t at = (!text.empty() && text[0] == L'/') ? 1 : 0;
    if (text.size() < at + 2 || !asciiLetter(text[at]) || text[at + 1] != L':') return 0;
    if (at == 1 && text.size() > 3 && text[3] != L'/' && text[3] != L'\\') return 0;
    return text[at];
}

// Removes a matching prefix and returns it as written, without its colon: "FileWin:/C:/x" leaves
// "/C:/x" and returns "FileWin". With no match it returns an empty text and leaves the input
// alone.
ucstring stripHostPrefix(ucstring* ioText) {
    for (const wchar_t* prefix : kHostPrefixes) {
        const std::size_t length = std::wcslen(prefix);
        if (ioText->size() >= length && qorAsciiCaseBlindEqual(ioText->substr(0, length), prefix)) {
            ucstring protocol = ioText->substr(0, length - 1);
            ioText->erase(0, length);
            return protocol;
        }
    }
    return ucstring();
}

// Splits at '/', dropping empty and "." components; ".." stays a component.
ucstringlist splitComponents(const ucstring& text) {
    // The loop runs until start passes the size, so the text after the last slash is kept:
    // "a//./b/" gives a and b, and an empty text gives an empty list.
    ucstringlist parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t slash = text.find(L'/', start);
        if (slash == ucstring::npos) slash = text.size();
        const ucstring part = text.substr(start, slash - start);
        if (!part.empty() && part != L".") parts.push_back(part);
        start = slash + 1;
    }
    return parts;
}

// ".." removes itself and the component before it, never one of the first `pinned` components.
ucstringlist resolveDotDots(const ucstringlist& parts, std::size_t pinned) {
    // A ".." that would reach a pinned component is dropped silently: with pinned 1, Vol a .. .. b
    // gives Vol b.
    ucstringlist kept;
    for (const ucstring& part : parts) {
        if (part == L"..") {
            if (kept.size() > pinned) kept.pop_back();
        } else {
            kept.push_back(part);
        }
    }
    return kept;
}

// Removes at most one c at the chosen end; an empty text is left as is.
void dropOne(ucstring* ioText, bool front, wchar_t c) {
    if (ioText->empty()) return;
    if (front && ioText->front() == c) ioText->erase(0, 1);
    if (!front && ioText->back() == c) ioText->pop_back();
}

bool sameVolumeWord(const ucstring& a, const ucstring& b) { return stringNormalizeUnicodeUpperCaseCompare(a, b); }

// The volume name of the line that the component names (by volume name, else by drive letter).
const ucstring* matchVolume(const std::vector<ucstring>& volumes, const ucstring& component, ucstring* outName) {
    // Lines are tried in order, and on each line the name is tested before the letter, so the
    // first line that matches either way wins. outName is written only on a match; null means no
    // line matched.
    for (const ucstring& line : volumes) {
        const QorVolumeLine volume = qorVolumeLine(line);
        if (sameVolumeWord(component, volume.name)) {
            // As written, unless it differs by more than ASCII case: rendering looks names up that way.
            *outName = qorAsciiCaseBlindEqual(component, volume.name) ? component : volume.name;
            return &line;
        }
        if (!volume.letter.empty() && sameVolumeWord(component, volume.letter)) {
            *outName = volume.name;
            return &line;
        }
    }
    return nullptr;
}

// The volume name of the drive with that letter (ASCII case ignored); false when none is listed.
bool volumeOfLetter(const std::vector<ucstring>& volumes, wchar_t letter, ucstring* outName) {
    // The first listed line with that letter gives the name.
    for (const ucstring& line : volumes) {
        const QorVolumeLine volume = qorVolumeLine(line);
        if (!volume.letter.empty() && qorAsciiCaseBlindEqual(volume.letter, ucstring(1, letter))) {
            *outName = volume.name;
            return true;
        }
    }
    return false;
}

// For example, "C" gives a message ending in "C:".
ucstring driveNotListed(const ucstring& letter) { return L"Drive is not on the volume list: " + letter + L":"; }

}  // namespace

// Strips a host prefix, reads the drive letter, rewrites delimiters and makes the text absolute,
// then hands it to parseNormalized; defined_ takes the result. protocol_ and errorString_ are
// reset first so nothing from an earlier parse survives.
bool QorFileRef::parsePath(const ucstring& newPath) {
    QorFileRefDebugScope scope(__FILE__, __LINE__, "QorFileRef::parsePath");
    scope.output(__LINE__, L"Attempting to parse: \"" + newPath + L"\"");
    errorString_.clear();
    protocol_.clear();
    ucstring text = newPath;
    bool ok = !text.empty();
    if (ok) {
        protocol_ = stripHostPrefix(&text);
        if (!protocol_.empty()) scope.output(__LINE__, L"Found FM protocol:" + protocol_);
        ok = !text.empty();
    }
    if (!ok) {
        errorString_ = kNoPath;
    } else {
        // Read before the delimiters are rewritten, because that step removes the drive colon:
        // "/C:/x" becomes "/C/x".
        const wchar_t driveLetter = namedDriveLetter(text);
        // With a host prefix, a colon before a slash is dropped, so "/C:/Data" becomes "/C/Data".
        if (!protocol_.empty()) stringReplaceAllInPlace(text, ucstring(L":/"), ucstring(L"/"));
        normalizePathDelimiters(&text);
        // "~user/x" becomes "/~user/x" and goes down the volume path; "~" and "~/x" stay home
        // forms.
        if (text.size() > 1 && text[0] == L'~' && text[1] != L'/') text.insert(0, 1, L'/');
        // A relative text with a host prefix and no drive letter is joined to the front database's
        // folder, else the application's, else the root. Any other relative text just gets a
        // leading '/': "C:\Data" has already become "C/Data" and turns into "/C/Data".
        if (text.empty() || (text[0] != L'/' && text[0] != L'~')) {
            if (!protocol_.empty() && driveLetter == 0) {
                scope.output(__LINE__, L"Attempting to resolve relative filemaker path");
                QorFileRef base;
                const QorFileRefLocator front = qorFileRefFrontDatabaseLocator();
                const QorFileRefLocator app = qorFileRefAppLocator();
                // A null locator counts as not found.
                bool found = front != nullptr && front(&base);
                if (!found) {
                    scope.output(__LINE__, L"Could not get Front Database Location");
                    found = app != nullptr && app(&base);
                    if (!found) scope.output(__LINE__, L"Could not get FM App Location; using Root.");
                }
                ucstring folder = found ? base.pathAsString(QorFileRefPathStyleInternal, false) : ucstring();
                // The join needs exactly one '/', and an empty folder becomes the root.
                if (folder.empty() || folder.back() != L'/') folder += L'/';
                text = folder + text;
            } else {
                text.insert(0, 1, L'/');
            }
        }
        // "/Network/server/share" has its first eight characters replaced by '/', giving
        // "//server/share" for the UNC branch.
        if (text.size() >= 9 && qorAsciiCaseBlindEqual(text.substr(0, 9), L"/Network/")) text.replace(0, 8, L"/");
        scope.output(__LINE__, L"Transformed path: \"" + text + L"\"");
        ok = parseNormalized(text, driveLetter);
    }
    defined_ = ok;
    scope.output(__LINE__, ok ? L"Final Path: " + pathAsString(QorFileRefPathStyleInternal, true)
                              : L"Error: " + errorString_);
    return ok;
}

// The volume list is required even for home and UNC paths. rest[0] relies on parsePath passing a
// non-empty text, which it does, since every text there starts with '/' or '~'.
bool QorFileRef::parseNormalized(const ucstring& path, wchar_t driveLetter) {
    std::vector<ucstring> volumes;
    if (volumeNames(&volumes) == 0) {
        errorString_ = L"Could not get Volume Names.";
        return false;
    }
    // Cleared only after the volumes were read, so a failure to read them leaves the old list.
    pathList_.clear();
    ucstring rest = path;
    // Home form: "~/a/b/" gives ~ a b, and ".." is kept as a component here.
    if (rest[0] == L'~') {
        rest.erase(0, 1);
        dropOne(&rest, true, L'/');
        dropOne(&rest, false, L'/');
        pathList_ = splitComponents(rest);
        pathList_.insert(pathList_.begin(), L"~");
        return true;
    }
    // UNC form: server and share are pinned against "..", so "//srv/share/../x" gives Network srv
    // share x. "//" and "///" leave nothing and fail.
    if (rest.size() >= 2 && rest[0] == L'/' && rest[1] == L'/') {
        rest.erase(0, 2);
        dropOne(&rest, false, L'/');
        if (rest.empty()) {
            errorString_ = L"UNC Path does not appear to be complete (missing server name and share name).";
            return false;
        }
        pathList_ = resolveDotDots(splitComponents(rest), 2);
        pathList_.insert(pathList_.begin(), L"Network");
        return true;
    }
    if (rest[0] != L'/') {
        errorString_ = L"Path does not start with / or ~";
        return false;
    }
    return parseVolumePath(rest, driveLetter, volumes);
}

// The first line's volume is the default for paths that name no known volume.
bool QorFileRef::parseVolumePath(ucstring rest, wchar_t driveLetter, const std::vector<ucstring>& volumes) {
    const ucstring firstVolume = volumes.empty() ? ucstring() : qorVolumeLine(volumes.front()).name;
    rest.erase(0, 1);
    dropOne(&rest, false, L'/');
    ucstringlist parts = splitComponents(rest);
    // "/" alone names the first volume; when the first line has no volume name, the error speaks
    // of drive C.
    if (rest.empty()) {
        if (firstVolume.empty()) {
            errorString_ = driveNotListed(L"C");
            return false;
        }
        pathList_ = {L"Volumes", firstVolume};
        return true;
    }
    ucstring name;
    // A letter with a colon names that drive and no other, whatever the other drives' labels.
    if (driveLetter != 0 && !parts.empty() && qorAsciiCaseBlindEqual(parts[0], ucstring(1, driveLetter))) {
        if (!volumeOfLetter(volumes, driveLetter, &name)) {
            errorString_ = driveNotListed(ucstring(1, driveLetter));
            return false;
        }
        parts = resolveDotDots(parts, 1);
        parts[0] = name;
        parts.insert(parts.begin(), L"Volumes");
        pathList_ = std::move(parts);
        return true;
    }
    // Pinning keeps ".." from climbing above the volume. "/Volumes/<known volume>/..." pins two
    // components and "/Volumes/..." otherwise pins one. A known volume first pins one, and
    // anything else pins none.
    std::size_t pinned = 0;
    if (!parts.empty() && qorAsciiCaseBlindEqual(parts[0], L"VOLUMES")) {
        pinned = (parts.size() > 1 && matchVolume(volumes, parts[1], &name) != nullptr) ? 2 : 1;
    } else if (!parts.empty() && matchVolume(volumes, parts[0], &name) != nullptr) {
        pinned = 1;
    }
    parts = resolveDotDots(parts, pinned);
    // A leading Volumes is dropped here and put back last, once the volume is settled.
    if (!parts.empty() && qorAsciiCaseBlindEqual(parts[0], L"VOLUMES")) parts.erase(parts.begin());
    // "/Volumes" alone succeeds with an empty list.
    if (parts.empty()) return true;
    // A known volume gets its listed name. Any other first component is taken as a folder on the
    // first volume: "/Data/x" gives Volumes, the first volume, Data, x.
    if (matchVolume(volumes, parts[0], &name) != nullptr) {
        parts[0] = name;
    } else if (firstVolume.empty()) {
        errorString_ = driveNotListed(L"C");
        return false;
    } else {
        parts.insert(parts.begin(), firstVolume);
    }
    parts.insert(parts.begin(), L"Volumes");
    pathList_ = std::move(parts);
    return true;
}
