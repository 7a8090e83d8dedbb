// The controls of the Forms stand-in: push button, label, text box, check box, radio button, group
// box, combo box, list box, tab control and page, picture box, and the tooltip provider.
//
// Choices of this stand-in:
// - A sorted combo or list box keeps its entries in order, comparing ASCII letters without case and
//   keeping equal entries in the order added; Add answers the index where the entry went.
// - Selecting an entry of a combo box sets its text to the entry. Typing into an editable combo box
//   changes its text only, never its chosen entry.
// - A tab control places its pages in its display rectangle: 4 pixels in from the left, right and
//   bottom, 24 from the top.
// - A radio button that becomes checked unchecks the other radio buttons of its container; each
//   raises CheckedChanged.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "forms/Control.h"

namespace forms {

class MVDESKTOP_API Button : public Control {
public:
    Button();
    std::wstring kindName() const override { return L"Button"; }
    bool focusable() const override { return true; }
    // The result a click hands to the form (None: the click does not close it).
    DialogResult dialogResult() const { return dialogResult_; }
    void setDialogResult(DialogResult result) { dialogResult_ = result; }
    // Sets the form's result from the button's, then raises Click; nothing when unreachable.
    void PerformClick();
    void performUserClick() override;

private:
    DialogResult dialogResult_;
};

enum class ContentAlignment { TopLeft, TopCenter, TopRight };

class MVDESKTOP_API Label : public Control {
public:
    std::wstring kindName() const override { return L"Label"; }
    bool AutoSize = false;
    bool AutoEllipsis = false;
    bool UseMnemonic = true;
    ContentAlignment TextAlign = ContentAlignment::TopLeft;
};

enum class ScrollBars { None, Horizontal, Vertical, Both };

class MVDESKTOP_API TextBox : public Control {
public:
    std::wstring kindName() const override { return L"TextBox"; }
    bool focusable() const override { return true; }

    bool Multiline = false;
    bool ReadOnly = false;
    bool AcceptsTab = false;
    bool AcceptsReturn = false;
    bool WordWrap = true;
    bool UseSystemPasswordChar = false;
    ScrollBars scrollBars = ScrollBars::None;

    int SelectionStart() const { return selectionStart_; }
    int SelectionLength() const { return selectionLength_; }
    void Select(int start, int length);
    void SelectAll() { Select(0, static_cast<int>(text_.size())); }
    void setText(const std::wstring& text) override;
    // The scripted user typing: the selection is replaced character by character, each character
    // raising KeyPress first, on the form too when it previews keys (a handled one is dropped). A line break is CR LF in a box that takes
    // Enter, and is dropped in any other.
    void typeText(const std::wstring& text);

private:
    int selectionStart_ = 0;
    int selectionLength_ = 0;
};

class MVDESKTOP_API CheckBox : public Control {
public:
    std::wstring kindName() const override { return L"CheckBox"; }
    bool focusable() const override { return true; }
    bool Checked() const { return checked_; }
    void setChecked(bool checked);
    void performUserClick() override;
    ControlEvent<EventArgs> CheckedChanged;

private:
    bool checked_ = false;
};

class MVDESKTOP_API RadioButton : public Control {
public:
    std::wstring kindName() const override { return L"RadioButton"; }
    bool focusable() const override { return true; }
    bool Checked() const { return checked_; }
    void setChecked(bool checked);
    void performUserClick() override;
    ControlEvent<EventArgs> CheckedChanged;

private:
    bool checked_ = false;
};

class MVDESKTOP_API GroupBox : public Control {
public:
    std::wstring kindName() const override { return L"GroupBox"; }
};

// The entries of a combo or list box; sorted when the box is.
class MVDESKTOP_API ListItems {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    const std::wstring& operator[](int index) const { return items_[static_cast<std::size_t>(index)]; }
    const std::vector<std::wstring>& all() const { return items_; }
    bool sorted() const { return sorted_; }

protected:
    int add(const std::wstring& item);
    void setSorted(bool sorted);
    std::vector<std::wstring> items_;
    bool sorted_ = false;
};

enum class ComboBoxStyle { Simple, DropDown, DropDownList };
enum class AutoCompleteMode { None, Suggest, Append, SuggestAppend };
enum class AutoCompleteSource { None, CustomSource, ListItems };

class MVDESKTOP_API ComboBox : public Control, public ListItems {
public:
    std::wstring kindName() const override { return L"ComboBox"; }
    bool focusable() const override { return true; }

    ComboBoxStyle DropDownStyle = ComboBoxStyle::DropDown;
    AutoCompleteMode autoCompleteMode = AutoCompleteMode::None;
    AutoCompleteSource autoCompleteSource = AutoCompleteSource::None;
    std::vector<std::wstring> AutoCompleteCustomSource;

    bool Sorted() const { return sorted_; }
    void setSorted(bool sorted) { ListItems::setSorted(sorted); }
    // The chosen entry stays chosen when an entry goes in before it.
    int Add(const std::wstring& item);
    void RemoveAt(int index);
    void ClearItems();
    void setItem(int index, const std::wstring& item);

    int SelectedIndex() const { return selectedIndex_; }
    // Sets the text to the entry (TextChanged), then raises SelectedIndexChanged; -1 chooses nothing.
    void setSelectedIndex(int index);
    ControlEvent<EventArgs> SelectedIndexChanged;

private:
    int selectedIndex_ = -1;
};

enum class SelectionMode { None, One, MultiSimple, MultiExtended };

class MVDESKTOP_API ListBox : public Control, public ListItems {
public:
    std::wstring kindName() const override { return L"ListBox"; }
    bool focusable() const override { return true; }

    SelectionMode selectionMode = SelectionMode::One;
    bool MultiColumn = false;

    bool Sorted() const { return sorted_; }
    void setSorted(bool sorted);
    int Add(const std::wstring& item);
    void RemoveAt(int index);
    void setItem(int index, const std::wstring& item);

    // The first selected index, -1 for none; setting it selects only that entry.
    int SelectedIndex() const { return selected_.empty() ? -1 : *selected_.begin(); }
    void setSelectedIndex(int index);
    const std::set<int>& SelectedIndices() const { return selected_; }
    void SetSelected(int index, bool selected);
    void ClearSelected();
    // The scripted user's choice of entries (one, or several in a multiple-selection box); raises
    // SelectedIndexChanged once.
    void selectEntries(const std::set<int>& indexes);
    ControlEvent<EventArgs> SelectedIndexChanged;

private:
    std::set<int> selected_;
};

class MVDESKTOP_API TabPage : public Control {
public:
    std::wstring kindName() const override { return L"TabPage"; }
    void performUserClick() override;
};

class MVDESKTOP_API TabControl : public Control {
public:
    std::wstring kindName() const override { return L"TabControl"; }
    bool focusable() const override { return true; }
    bool HotTrack = false;
    bool Multiline = false;

    // Pages are the tab control's children.
    TabPage* AddPage(std::unique_ptr<TabPage> page);
    int TabCount() const;
    TabPage* page(int index) const;
    int SelectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int index);
    Rectangle DisplayRectangle() const;
    ControlEvent<EventArgs> SelectedIndexChanged;

protected:
    void layoutChildren(const forms::Size& oldClient, const forms::Size& newClient) override;

private:
    int selectedIndex_ = -1;
};

enum class PictureBoxSizeMode { Normal, StretchImage, AutoSize, CenterImage, Zoom };

class MVDESKTOP_API PictureBox : public Control {
public:
    std::wstring kindName() const override { return L"PictureBox"; }
    std::shared_ptr<const Bitmap> Image;
    std::wstring imageName;  // the resource name it was loaded by, for @show
    PictureBoxSizeMode SizeMode = PictureBoxSizeMode::Normal;
};

// One tooltip provider for a window: the hint text of each control (kept on the control).
class MVDESKTOP_API ToolTip {
public:
    ToolTip();
    ToolTip(const ToolTip&) = delete;
    ToolTip& operator=(const ToolTip&) = delete;
    ~ToolTip();
    void SetToolTip(Control* control, const std::wstring& text);
    std::wstring GetToolTip(const Control* control) const;
};

}  // namespace forms
