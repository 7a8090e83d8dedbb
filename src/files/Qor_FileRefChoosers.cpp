// The open-file, save-file and folder choosers: what goes in (title, filter list, selected filter,
// start folder, proposed name) and what comes back (the chosen paths, the chosen filter, cancel).
#include "files/Qor_FileRef.h"

#include "files/Qor_FileRefServices.h"
#include "forms/FileDialogs.h"

#include <algorithm>

namespace {

struct FilterList {
    ucstring text;
    int typeIndex = 0;  // counted from 0 in the final list
};

FilterList buildFilters(const std::vector<ucstring>* types, const std::int16_t* ioChosenType, const ucstring& startExtension,
                        bool openChooser) {
    const int count = types != nullptr ? static_cast<int>(types->size()) : 0;
    int typeIndex = ioChosenType != nullptr ? std::clamp<int>(*ioChosenType, -1, count - 1) : -1;
    ucstring entries;
    ucstring allPatterns;
    for (int i = 0; i < count; ++i) {
        const ucstring& type = (*types)[static_cast<std::size_t>(i)];
        const std::size_t first = type.find(L'|');
        const ucstring description = first == ucstring::npos ? ucstring(L"Unknown Type") : type.substr(0, first);
        const std::size_t second = first == ucstring::npos ? ucstring::npos : type.find(L'|', first + 1);
        const ucstring extensions = second == ucstring::npos ? ucstring(L".*") : type.substr(first + 1, second - first - 1);
        if (typeIndex == -1 && !startExtension.empty() &&
            (L"/" + extensions + L"/").find(L"/" + startExtension + L"/") != ucstring::npos) {
            typeIndex = i;
        }
        ucstring pattern = L"*" + extensions;
        stringReplaceAllInPlace(pattern, ucstring(L"/"), ucstring(L";*"));
        if (i > 0) {
            entries += L"|";
            allPatterns += L";";
        }
        entries += description + L" (" + pattern + L")|" + pattern;
        allPatterns += pattern;
    }
    FilterList list;
    list.typeIndex = std::max(typeIndex, 0);
    if (count == 0) {
        list.text = L"All Files (*.*)|*.*";
    } else if (openChooser) {
        list.text = L"All Readable Files|" + allPatterns + L"|-||" + entries;
        list.typeIndex += 2;
    } else {
        list.text = entries;
    }
    return list;
}

}  // namespace

bool QorFileRef::showFileDialog(QorFileRefDialogType dialogType, std::list<QorFileRef>* selection,
                                const QorFileRef* startDir, const ucstring* prompt,
                                const std::vector<ucstring>* inFileTypes, std::int16_t* ioChosenType,
                                bool dontShowTypes, bool allowMultiple) {
    QorFileRefDebugScope scope(__FILE__, __LINE__, "QorFileRef::showFileDialog");
    QorFileRef start = startDir != nullptr ? *startDir : QorFileRef();
    errorString_.clear();
    if (selection == nullptr) return false;
    selection->clear();
    bool startIsDir = false;
    bool startIsFile = false;
    const bool startValid = startDir != nullptr && start.isValid(&startIsDir, &startIsFile, false);
    const ucstring startExtension =
        startValid && !startIsDir ? extractFileExtension(start.getLastItem(QorFileRefPathStyleWindows)) : ucstring();
    const bool openChooser = dialogType == QorFileRefDialogTypeGetFile;
    if (!openChooser && dialogType != QorFileRefDialogTypeSaveFile) {
        errorString_ = L"Unknown Dialog Type.";
        scope.output(__LINE__, errorString_);
        return false;
    }
    const FilterList filters = buildFilters(inFileTypes, ioChosenType, startExtension, openChooser);
    forms::OpenFileDialog openDialog;
    forms::SaveFileDialog saveDialog;
    forms::FileDialog& dialog = openChooser ? static_cast<forms::FileDialog&>(openDialog) : saveDialog;
    scope.output(__LINE__, openChooser ? L"Creating GetFile Dialog" : L"Creating SaveFileDialog");
    dialog.Title = prompt != nullptr ? *prompt : ucstring();
    dialog.Filter = filters.text;
    dialog.FilterIndex = dontShowTypes ? 1 : filters.typeIndex + 1;
    dialog.CheckPathExists = true;
    if (startValid) {
        dialog.InitialDirectory = start.pathAsString(QorFileRefPathStyleWindows, startIsDir);
        ucstring proposed = start.getLastItem(QorFileRefPathStyleInternal);
        if (!openChooser && inFileTypes != nullptr && !inFileTypes->empty()) {
            proposed.resize(proposed.size() - extractFileExtension(proposed).size());
        }
        if (openChooser ? startIsFile : !startIsDir) dialog.FileName = proposed;
    }
    openDialog.CheckFileExists = true;
    openDialog.ShowReadOnly = false;
    openDialog.Multiselect = allowMultiple;
    saveDialog.OverwritePrompt = true;
    saveDialog.AddExtension = true;
    if (dialog.ShowDialog() != forms::DialogResult::OK) {
        errorString_ = L"Dialog Canceled.";
        scope.output(__LINE__, errorString_);
        return false;
    }
    for (const ucstring& path : dialog.FileNames) {
        QorFileRef chosen;
        if (!chosen.set(path)) {  // a drive off the volume list, say: no reference, no success
            errorString_ = chosen.errorString();
            selection->clear();
            scope.output(__LINE__, errorString_);
            return false;
        }
        selection->push_back(chosen);
    }
    if (ioChosenType != nullptr) {
        *ioChosenType = static_cast<std::int16_t>(dialog.FilterIndex - (openChooser ? 3 : 1));
    }
    scope.output(__LINE__, selection->empty() ? ucstring(L"A File was not Chosen")
                                              : selection->back().pathAsString(QorFileRefPathStyleInternal));
    return true;
}

bool QorFileRef::selectFileNameDialog(QorFileRefDialogType dialogType, const std::vector<ucstring>* fileTypes,
                                      std::int16_t* ioChosenType, bool dontShowTypes, const ucstring* prompt) {
    QorFileRefDebugScope scope(__FILE__, __LINE__, "QorFileRef::selectFileNameDialog");
    ucstring title = prompt != nullptr ? *prompt : ucstring();
    if (title.empty()) title = dialogType == QorFileRefDialogTypeGetFile ? L"Select a File..." : L"Save As...";
    std::list<QorFileRef> selection;
    const QorFileRef start(*this);
    if (!showFileDialog(dialogType, &selection, &start, &title, fileTypes, ioChosenType, dontShowTypes, false) ||
        selection.empty()) {
        scope.output(__LINE__, errorString_);
        return false;
    }
    clear();
    assign(selection.front());
    defined_ = true;
    scope.output(__LINE__, pathAsString(QorFileRefPathStyleInternal));
    return true;
}

bool QorFileRef::selectDirNameDialog(const ucstring* prompt) {
    QorFileRefDebugScope scope(__FILE__, __LINE__, "QorFileRef::selectDirNameDialog");
    forms::FolderBrowserDialog dialog;
    if (dirExists(nullptr)) dialog.SelectedPath = pathAsString(QorFileRefPathStyleWindows);
    errorString_.clear();
    if (prompt != nullptr && !prompt->empty()) dialog.Description = *prompt;
    dialog.ShowNewFolderButton = true;
    if (dialog.ShowDialog() != forms::DialogResult::OK) {
        errorString_ = L"Dialog Canceled.";
        scope.output(__LINE__, errorString_);
        return false;
    }
    QorFileRef chosen;
    if (!chosen.parsePath(dialog.SelectedPath)) {
        errorString_ = chosen.errorString();
        scope.output(__LINE__, errorString_);
        return false;
    }
    clear();
    assign(chosen);
    defined_ = true;
    scope.output(__LINE__, pathAsString(QorFileRefPathStyleInternal));
    return true;
}
