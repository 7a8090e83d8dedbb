// The text operations of QorFileRef: none of them touches the disk.
#include "files/Qor_FileRef.h"

#include "text/StringAscii.h"

namespace {

// Marks the '%' of a valid escape while a path is rewritten.
constexpr wchar_t kEscapeMark = 0xF000;

// Needs both characters after the '%', in any case: "%2f" at the very end is valid, while "%2" is
// not.
bool isValidEscapeAt(const ucstring& text, std::size_t at) {
    if (at + 2 >= text.size()) return false;
    const ucstring code = stringUpperCase(text.substr(at + 1, 2));
    return code == L"25" || code == L"5C" || code == L"2F";
}

// "%25" has no letter, so only these two escapes need raising.
void upperCaseEscapes(ucstring* ioText) {
    stringReplaceAllInPlace(*ioText, ucstring(L"%5c"), ucstring(L"%5C"));
    stringReplaceAllInPlace(*ioText, ucstring(L"%2f"), ucstring(L"%2F"));
}

void replaceAll(ucstring* ioText, wchar_t find, const wchar_t* replacement) {
    stringReplaceAllInPlace(*ioText, ucstring(1, find), ucstring(replacement));
}

enum class DelimiterStyle { None, ForwardSlash, Backslash, Colon };

// Decides the style from the first separator and marks valid escapes; removes the drive colon.
DelimiterStyle scanDelimiters(ucstring* ioPath) {
    ucstring& path = *ioPath;
    DelimiterStyle style = DelimiterStyle::None;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const wchar_t c = path[i];
        if (c == L'%' && isValidEscapeAt(path, i)) path[i] = kEscapeMark;
        if (style != DelimiterStyle::None) continue;
        if (c == L'/') {
            style = DelimiterStyle::ForwardSlash;
            if (i + 2 < path.size() && path[i + 2] == L':') path.erase(i + 2, 1);
        } else if (c == L'\\') {
            style = DelimiterStyle::Backslash;
        } else if (c == L':') {
            const wchar_t next = i + 1 < path.size() ? path[i + 1] : 0;
            if (next == L'/' || next == L'\\') {
                style = next == L'/' ? DelimiterStyle::ForwardSlash : DelimiterStyle::Backslash;
                path.erase(i, 1);
                // Steps back so the separator now at i is visited next; with the style set, it is
                // only checked for an escape.
                --i;
            } else {
                style = DelimiterStyle::Colon;
            }
        }
    }
    return style;
}

}  // namespace

bool QorFileRef::isHostPrefixedWindowsPath(const ucstring& path) {
    return path.size() > 3 && path[0] == L'/' && asciiLetter(path[1]) && path[2] == L':' && path[3] == L'\\';
}

// Every '%' not starting a valid escape becomes %25. Then the separators of the other styles are
// escaped, so that '/' alone separates components. "C:\a/b" becomes "C/a%2Fb", and "Disk:dir:f"
// becomes "Disk/dir/f". The mark keeps valid escapes from being escaped again.
void QorFileRef::normalizePathDelimiters(ucstring* ioPath) {
    if (ioPath == nullptr) return;
    ucstring& path = *ioPath;
    // A leading '/' before "X:\" is removed for the scan so the colon counts as a drive colon, and
    // it is put back at the end: "/C:\x" becomes "/C/x".
    const bool hostPrefixedWindows = isHostPrefixedWindowsPath(path);
    if (hostPrefixedWindows) path.erase(0, 1);
    const DelimiterStyle style = scanDelimiters(ioPath);
    replaceAll(ioPath, L'%', L"%25");
    switch (style) {
        case DelimiterStyle::None: break;
        case DelimiterStyle::ForwardSlash:
            replaceAll(ioPath, L'\\', L"%5C");
            replaceAll(ioPath, L':', L"%2F");
            break;
        case DelimiterStyle::Backslash:
            replaceAll(ioPath, L'/', L"%2F");
            stringReplaceAllInPlace(path, L'\\', L'/');
            break;
        case DelimiterStyle::Colon:
            replaceAll(ioPath, L'\\', L"%5C");
            replaceAll(ioPath, L'/', L"%2F");
            stringReplaceAllInPlace(path, L':', L'/');
            break;
    }
    stringReplaceAllInPlace(path, kEscapeMark, L'%');
    upperCaseEscapes(ioPath);
    if (hostPrefixedWindows) path.insert(0, 1, L'/');
}

// Escapes each slash, each backslash and each '%' not starting a valid escape, and keeps valid
// escapes: "a/b%2fc%" becomes "a%2Fb%2Fc%25".
void QorFileRef::encodeSlashes(ucstring* ioWorking) {
    if (ioWorking == nullptr) return;
    const ucstring& in = *ioWorking;
    ucstring out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const wchar_t c = in[i];
        if (c == L'%') {
            out += isValidEscapeAt(in, i) ? L"%" : L"%25";
        } else if (c == L'\\') {
            out += L"%5C";
        } else if (c == L'/') {
            out += L"%2F";
        } else {
            out += c;
        }
    }
    upperCaseEscapes(&out);
    *ioWorking = std::move(out);
}

// The Windows style turns escaped separators into '-' and decodes %25 last, so "a%252F" becomes
// "a%2F" rather than "a-". The FileMaker style decodes only %5C, and other styles leave the text
// unchanged.
void QorFileRef::decodeSlashes(ucstring* ioWorking, QorFileRefPathStyle pathStyle) {
    if (ioWorking == nullptr || ioWorking->empty()) return;
    ucstring& text = *ioWorking;
    switch (pathStyle) {
        case QorFileRefPathStyleWindows:
            stringReplaceAllInPlace(text, ucstring(L"%5C"), ucstring(L"-"));
            stringReplaceAllInPlace(text, ucstring(L"%2F"), ucstring(L"-"));
            stringReplaceAllInPlace(text, ucstring(L"%25"), ucstring(L"%"));
            break;
        case QorFileRefPathStyleFileMaker:
            stringReplaceAllInPlace(text, ucstring(L"%5C"), ucstring(L"\\"));
            break;
        case QorFileRefPathStyleMacOSX:
            stringReplaceAllInPlace(text, ucstring(L"%5C"), ucstring(L"\\"));
            stringReplaceAllInPlace(text, ucstring(L"%2F"), ucstring(L":"));
            stringReplaceAllInPlace(text, ucstring(L"%25"), ucstring(L"%"));
            break;
        default: break;
    }
}

// Adds the style's delimiter unless it is already last. An empty text becomes the delimiter alone,
// and any other style leaves the text as is.
void QorFileRef::addEndingPathDelimiter(ucstring* ioPath, QorFileRefPathStyle pathStyle) {
    if (ioPath == nullptr) return;
    wchar_t delimiter = 0;
    switch (pathStyle) {
        case QorFileRefPathStyleWindows: delimiter = L'\\'; break;
        case QorFileRefPathStyleInternal:
        case QorFileRefPathStyleMacOSX:
        case QorFileRefPathStyleFileMaker: delimiter = L'/'; break;
        default: return;
    }
    if (ioPath->empty() || ioPath->back() != delimiter) *ioPath += delimiter;
}

// The name comes back in the escaped form that normalizing produces.
ucstring QorFileRef::extractFileName(const ucstring& filePath) {
    ucstring path = filePath;
    normalizePathDelimiters(&path);
    const std::size_t slash = path.rfind(L'/');
    return slash == ucstring::npos ? path : path.substr(slash + 1);
}

// Takes the text from the last dot, dot included, without regard to separators: "archive.tar.gz"
// gives ".gz", and no dot gives an empty text.
ucstring QorFileRef::extractFileExtension(const ucstring& fileName) {
    const std::size_t dot = fileName.rfind(L'.');
    return dot == ucstring::npos ? ucstring() : fileName.substr(dot);
}

// Characters reserved in Windows names become '-'. '%' is escaped before the slashes so the
// slashes' new escapes are not escaped again.
void QorFileRef::stripSpecialFileNameChars(ucstring* ioFileName) {
    if (ioFileName == nullptr) return;
    ucstring& name = *ioFileName;
    for (wchar_t& c : name) {
        if (ucstring(L":*?\"<>|").find(c) != ucstring::npos) c = L'-';
    }
    replaceAll(ioFileName, L'%', L"%25");
    replaceAll(ioFileName, L'/', L"%2F");
    replaceAll(ioFileName, L'\\', L"%5C");
}
