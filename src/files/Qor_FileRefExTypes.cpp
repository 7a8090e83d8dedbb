// File-type requests turned into the entries the choosers build their filter lists from.
#include "files/Qor_FileRefEx.h"

#include "files/Qor_FileRefServices.h"
#include "files/Qor_FileRefTypeTable.h"

namespace {

// Upper-cases only the ASCII letters of the UTF-8 form, so table words must be stored upper-case
// to match.
std::string requestKey(const ucstring& request) {
    std::string key = ucstringToUTF8String(request);
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

// Searches every row and word in order; the first row with an equal word wins, and no match gives
// null.
const wchar_t* lookUp(const ucstring& request) {
    const std::string key = requestKey(request);
    for (const QorFileTypeRow& row : qorFileTypeTable()) {
        for (const std::string& word : row.words) {
            if (word == key) return row.entry;
        }
    }
    return nullptr;
}

// The first three '|' split the text; the last field keeps the rest.
std::vector<ucstring> splitFields(const ucstring& text) {
    std::vector<ucstring> fields;
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t bar = text.find(L'|', start);
        if (bar == ucstring::npos) break;
        fields.push_back(stringTrim(text.substr(start, bar - start)));
        start = bar + 1;
    }
    fields.push_back(stringTrim(text.substr(start)));
    // The result always has four fields, and missing ones are empty. Example: "Text|.txt" gives
    // "Text", ".txt", "" and "".
    fields.resize(4);
    return fields;
}

// Drops blanks, turns ',' ';' and '\' into '/', and strips the '*' of "*.". Example: "*.jpg;
// *.jpeg" becomes ".jpg/.jpeg".
ucstring cleanExtensions(ucstring extensions) {
    ucstring out;
    for (wchar_t c : extensions) {
        if (c == L' ' || c == L'\t') continue;
        out += (c == L',' || c == L';' || c == L'\\') ? L'/' : c;
    }
    stringReplaceAllInPlace(out, ucstring(L"*."), ucstring(L"."));
    return out;
}

ucstring macType(ucstring type) {
    if (type.empty()) return L"????";
    type.resize(4, L' ');
    return type;
}

}  // namespace

// Rebuilds the list in order. Empty entries are dropped, and unknown ones are dropped too unless
// includeUnknown is set.
void QorFileRefEx::generateFileTypeList(std::vector<ucstring>* ioTypes, bool includeUnknown) {
    if (ioTypes == nullptr || ioTypes->empty()) return;
    QorFileRefDebugScope scope(__FILE__, __LINE__, "QorFileRefEx::generateFileTypeList");
    std::vector<ucstring> result;
    for (const ucstring& original : *ioTypes) {
        ucstring element = stringTrim(original);
        if (element.empty()) {
            scope.output(__LINE__, L"Removing Empty Type");
            continue;
        }
        if (element.find(L'|') != ucstring::npos) {
            const std::vector<ucstring> fields = splitFields(element);
            // A piped entry with neither extensions nor a type falls back to a table lookup by its
            // description.
            if (!fields[1].empty() || !fields[2].empty()) {
                result.push_back(fields[0] + L"|" + cleanExtensions(fields[1]) + L"|" + macType(fields[2]) + L"|" + fields[3]);
                continue;
            }
            element = fields[0];
        }
        if (const wchar_t* entry = lookUp(element)) {
            result.push_back(entry);
        } else if (includeUnknown) {
            // Example: an unknown "abc" becomes "abc Files|.abc||".
            result.push_back(element + L" Files|." + element + L"||");
        } else {
            scope.output(__LINE__, L"Unknown File Type: " + element + L"; discarding");
        }
    }
    *ioTypes = std::move(result);
}
