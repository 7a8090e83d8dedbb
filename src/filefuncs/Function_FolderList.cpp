// MirVel_Folder_List: a folder's entries as rows of name, type, size and modification time, filtered
// by a wildcard that is turned into a regular expression.
#include "filefuncs/Plugin_FileFunctions.h"
#include "filefuncs/Plugin_FileWorkers.h"

#include "core/Plugin_NamedParameters.h"
#include "files/Qor_FileRefEx.h"
#include "values/QorDateTime.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"
#include "values/StringRegEx.h"

#include <vector>

namespace {

// A present, non-empty separator replaces the default.
ucstring separator(const QorVariableArray& params, const wchar_t* name, const wchar_t* fallback) {
    QorVariableArray::const_iterator found;
    if (!params.variableWithName(name, found) || found->empty()) return fallback;
    return found->variableAsString(StringLineEndingTypeCR);
}

ucstring modificationText(const io::DateTime& when) {
    QorDateTime date;
    date.setDateTime(when);
    return ucstringFromUTF8String(date.dateTimeString(false));
}

}  // namespace

ucstring Folder_ListImp(const QorVariableArray& params, QorVariable& result) {
    const ucstring path = namedTextParameter(params, L"Path");
    if (path.empty()) return L"You must specify the path to list ('Path' parameter).";

    StringRegEx wildcard;
    const ucstring pattern = stringNormalize(namedTextParameter(params, L"Wildcard"));
    if (!pattern.empty()) {
        ucstring expression = stringReplaceAll(pattern, ucstring(L"."), ucstring(L"\\."));
        stringReplaceAllInPlace(expression, ucstring(L"*"), ucstring(L".*"));
        stringReplaceAllInPlace(expression, ucstring(L"?"), ucstring(L"."));
        expression = L"^" + expression + L"$";
        if (!wildcard.setExpression(expression, StringRegExSyntaxPerl, false)) {
            return L"Could not compile wildcard regular expression: " + expression + L"; Error: " +
                   ucstringFromUTF8String(wildcard.errorString());
        }
    }
    const ucstring fieldSeparator = separator(params, L"FieldSeperator", L"||");
    const ucstring rowSeparator = separator(params, L"RowSeperator", L"\r");

    if (const ucstring refusal = pathCharactersError(path); !refusal.empty()) return refusal;
    QorFileRefEx folder;
    folder.parsePath(path);
    if (!folder.dirExists(nullptr)) return L"Path is not valid: " + folder.errorString();
    std::vector<QorFileRefEntry> entries;
    if (!folder.listItemsFlat(&entries, QorFileRefPathStyleInternal)) {
        return L"Could not list files: " + folder.errorString();
    }

    // Entries are named as a variable is: trimmed, and matched upper-cased. The entries the wildcard
    // lets through, then room for each of their rows at its longest (type, a 20-digit size, the date),
    // so that the text is laid out once: memory reserved and never written costs nothing.
    std::vector<const QorFileRefEntry*> listed;
    listed.reserve(entries.size());
    for (QorFileRefEntry& entry : entries) {
        entry.name = stringTrim(std::move(entry.name));
        if (!pattern.empty() && !wildcard.match(stringUpperCase(entry.name))) {
            // A wildcard that Boost gives up on would cost as much on every entry: the listing stops.
            if (wildcard.matchGaveUp()) return L"Could not match the wildcard: " + ucstringFromUTF8String(wildcard.errorString());
            continue;
        }
        listed.push_back(&entry);
    }
    std::size_t longest = 0;
    for (const QorFileRefEntry* entry : listed) {
        longest += entry->name.size() + 3 * fieldSeparator.size() + 7 + 20 + 19 + rowSeparator.size();
    }
    ucstring rows;
    rows.reserve(longest);
    for (const QorFileRefEntry* entry : listed) {
        rows += entry->name;
        rows += fieldSeparator;
        rows += entry->isDir ? L"dir" : L"file";
        rows += fieldSeparator;
        rows += std::to_wstring(entry->size);
        rows += fieldSeparator;
        rows += modificationText(entry->modified);
        rows += rowSeparator;
    }
    result.setStringValue(std::move(rows));
    return ucstring();
}

// The worker looks the separators up under these spellings.
MIRVEL_FILE_CALLBACK_PAIR(Folder_List, "Folder_List", "Folder List", L"Path", L"Wildcard", L"FieldSeperator",
                          L"RowSeperator")
