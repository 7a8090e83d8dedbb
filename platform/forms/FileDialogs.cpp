/*
 * Turns the file choosers into text records and scripted choices. FileDialog::ShowDialog lists the
 * title, filters (the selected one marked "Filter*"), start folder and file name through
 * recordShownModal, then takes the next chooser action. A choose action's paths are checked and
 * extended one by one before FileNames and FileName are set. FolderBrowserDialog follows the same
 * record-then-take order for a single folder. Any refusal goes through cancelled, which reports a
 * non-empty miss and returns Cancel.
 */
#include "forms/FileDialogs.h"

#include "forms/ScriptedUser.h"
#include "io/FileSystem.h"

namespace forms {
namespace {

// A drive root keeps its separator: "C:\a.txt" cuts at 2, giving "C:\"; "C:\dir\a.txt" gives
// "C:\dir"; a bare name gives empty text.
std::wstring parentOf(const std::wstring& path) {
    const std::size_t cut = path.find_last_of(L"\\/");
    if (cut == std::wstring::npos) return std::wstring();
    return cut == 2 && path[1] == L':' ? path.substr(0, 3) : path.substr(0, cut);
}

std::wstring lastComponent(const std::wstring& path) {
    const std::size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

// The first extension of a pattern list such as "*.jpg;*.jpeg": ".jpg"; none for "*.*" or "*".
std::wstring firstExtension(const std::wstring& patterns) {
    const std::wstring first = patterns.substr(0, patterns.find(L';'));
    // "*" fails the "*." prefix test and "*." is shorter than 3, so neither yields an extension.
    if (first.rfind(L"*.", 0) != 0 || first == L"*.*" || first.size() < 3) return std::wstring();
    return first.substr(1);
}

std::wstring textOf(const std::wstring& kind, const std::vector<std::pair<std::wstring, std::wstring>>& lines) {
    std::wstring text = kind + L"\n";
    for (const auto& [key, value] : lines) text += L"  " + key + L": " + value + L"\n";
    return text;
}

// Empty text cancels without reporting, as for a scripted choose-cancel or no queued action.
DialogResult cancelled(const std::wstring& miss) {
    if (!miss.empty()) reportUserMiss(miss);
    return DialogResult::Cancel;
}

}  // namespace

std::vector<std::pair<std::wstring, std::wstring>> filterEntries(const std::wstring& filter) {
    std::vector<std::wstring> parts;
    std::wstring part;
    // The appended '|' flushes the last part; an odd trailing part has no pattern and is dropped,
    // so "Text|*.txt|All" yields one entry.
    for (wchar_t c : filter + L"|") {
        if (c == L'|') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    std::vector<std::pair<std::wstring, std::wstring>> entries;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) entries.emplace_back(parts[i], parts[i + 1]);
    return entries;
}

DialogResult FileDialog::ShowDialog() {
    const auto filters = filterEntries(Filter);
    std::vector<std::pair<std::wstring, std::wstring>> lines{{L"Title", Title}};
    for (std::size_t i = 0; i < filters.size(); ++i) {
        // FilterIndex counts from 1; an index outside the list marks no filter as selected.
        const bool selected = static_cast<int>(i) + 1 == FilterIndex;
        lines.emplace_back(selected ? L"Filter*" : L"Filter", filters[i].first + L" | " + filters[i].second);
    }
    lines.emplace_back(L"InitialDirectory", InitialDirectory);
    lines.emplace_back(L"FileName", FileName);
    recordShownModal(textOf(kindName(), lines));

    const std::optional<UserAction> action = takeChooserUserAction();
    if (!action || action->kind != UserActionKind::Choose) return cancelled(L"");
    const std::vector<std::wstring>& paths = action->paths;
    // An empty path list is refused as well, since FileName is taken from the first chosen path.
    if (paths.empty() || (paths.size() > 1 && !multiselect())) {
        return cancelled(std::wstring(kindName()) + L" takes one path: closed as cancelled");
    }
    std::vector<std::wstring> chosen;
    for (std::wstring path : paths) {
        // Only the last component is searched for a dot, so "C:\my.dir\notes" still gets the
        // extension; an out-of-range FilterIndex adds none.
        if (extendName() && lastComponent(path).find(L'.') == std::wstring::npos && FilterIndex >= 1 &&
            FilterIndex <= static_cast<int>(filters.size())) {
            path += firstExtension(filters[FilterIndex - 1].second);
        }
        // Paths are checked in order; the first failing one cancels the whole choice, leaving
        // FileName and FileNames as they were.
        if (CheckFileExists && !io::File::Exists(path)) {
            return cancelled(L"the chosen file does not exist: " + path + L": closed as cancelled");
        }
        if (CheckPathExists && !io::Directory::Exists(parentOf(path))) {
            return cancelled(L"the chosen file's folder does not exist: " + path + L": closed as cancelled");
        }
        chosen.push_back(path);
    }
    // Both are set only after every path passed.
    FileNames = chosen;
    FileName = chosen.front();
    return DialogResult::OK;
}

DialogResult FolderBrowserDialog::ShowDialog() {
    recordShownModal(textOf(L"FolderBrowserDialog", {{L"Description", Description},
                                                     {L"SelectedPath", SelectedPath},
                                                     {L"ShowNewFolderButton", ShowNewFolderButton ? L"yes" : L"no"}}));
    const std::optional<UserAction> action = takeChooserUserAction();
    if (!action || action->kind != UserActionKind::Choose) return cancelled(L"");
    if (action->paths.size() != 1 || !io::Directory::Exists(action->paths.front())) {
        return cancelled(L"FolderBrowserDialog takes one existing folder: closed as cancelled");
    }
    SelectedPath = action->paths.front();
    return DialogResult::OK;
}

}  // namespace forms
