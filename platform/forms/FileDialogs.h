// The Windows Forms choosers: OpenFileDialog, SaveFileDialog and FolderBrowserDialog, headless and
// modal. ShowDialog takes the next queued chooser action of the scripted user (forms/ScriptedUser.h):
// "choose PATH..." confirms with those Windows paths, "choose-cancel" cancels; with none queued the
// chooser closes as cancelled and the miss is reported. What the chooser showed is recorded as text
// (lastShownModalText).
//
// Choices of this stand-in:
// - A choice the real chooser would not accept closes it as cancelled and reports the miss: several
//   paths without Multiselect, a missing file with CheckFileExists, a path whose folder is missing
//   with CheckPathExists, a folder chooser given anything but one existing folder.
// - The chosen filter is the one preselected (FilterIndex); a scripted choice does not change it.
// - With AddExtension, a saved name without an extension takes the selected filter's first
//   extension, unless that pattern is *.* or *.
// - OverwritePrompt is recorded; a scripted choice of an existing file counts as confirmed.
#pragma once

#include "forms/FormsTypes.h"
#include "win/WinTypes.h"

#include <string>
#include <vector>

namespace forms {

class MVDESKTOP_API FileDialog {
public:
    virtual ~FileDialog() = default;
    std::wstring Title;
    std::wstring Filter;  // "Text (*.txt)|*.txt|All Files (*.*)|*.*"
    int FilterIndex = 1;  // counted from 1
    std::wstring InitialDirectory;
    std::wstring FileName;
    std::vector<std::wstring> FileNames;
    bool CheckPathExists = true;
    bool CheckFileExists = false;
    bool AddExtension = true;

    DialogResult ShowDialog();

protected:
    virtual const wchar_t* kindName() const = 0;
    virtual bool multiselect() const { return false; }
    virtual bool extendName() const { return false; }
};

class MVDESKTOP_API OpenFileDialog : public FileDialog {
public:
    OpenFileDialog() { CheckFileExists = true; }
    bool Multiselect = false;
    bool ShowReadOnly = false;

protected:
    const wchar_t* kindName() const override { return L"OpenFileDialog"; }
    bool multiselect() const override { return Multiselect; }
};

class MVDESKTOP_API SaveFileDialog : public FileDialog {
public:
    bool OverwritePrompt = true;

protected:
    const wchar_t* kindName() const override { return L"SaveFileDialog"; }
    bool extendName() const override { return AddExtension; }
};

class MVDESKTOP_API FolderBrowserDialog {
public:
    std::wstring Description;
    std::wstring SelectedPath;
    bool ShowNewFolderButton = true;

    DialogResult ShowDialog();
};

// The filter list's entries as (description, pattern) pairs.
MVDESKTOP_API std::vector<std::pair<std::wstring, std::wstring>> filterEntries(const std::wstring& filter);

}  // namespace forms
