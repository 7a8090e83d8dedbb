/*
 * Gives each control its scripted-user behaviour and keeps selections consistent as entries
 * change. Clicks focus the control, change its state, then raise Click; typing sends each
 * character through KeyPress before it replaces the text box selection. Combo and list boxes share
 * ListItems, whose add returns the new entry's index so each box can shift its own selection.
 */
#include "forms/Controls.h"

#include <algorithm>
#include <cwctype>

#include "forms/Form.h"
#include "forms/FormsObjects.h"

namespace forms {

namespace {

wchar_t asciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c; }

// Only A to Z are folded, so "banana" and "Banana" compare equal and neither sorts before the
// other; every other character compares by its code.
bool sortsBefore(const std::wstring& a, const std::wstring& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](wchar_t x, wchar_t y) { return asciiLower(x) < asciiLower(y); });
}

}  // namespace

Button::Button() : dialogResult_(DialogResult::None) {}

void Button::PerformClick() {
    if (!reachable()) return;
    Form* form = FindForm();
    // The form's result is set before Click is raised, so handlers already see it; a None result
    // leaves the form's result unchanged.
    if (form != nullptr && dialogResult_ != DialogResult::None) form->setDialogResult(dialogResult_);
    EventArgs args;
    Click.raise(*this, args);
}

void Button::performUserClick() {
    Focus();
    PerformClick();
}

void TextBox::Select(int start, int length) {
    const int size = static_cast<int>(text_.size());
    // With 5 characters, Select(7, 3) gives start 5 length 0, Select(2, 10) gives start 2 length
    // 3, and a negative start or length becomes 0.
    selectionStart_ = std::clamp(start, 0, size);
    selectionLength_ = std::clamp(length, 0, size - selectionStart_);
}

void TextBox::setText(const std::wstring& text) {
    Control::setText(text);
    Select(0, 0);
}

void TextBox::typeText(const std::wstring& text) {
    std::wstring typed;
    for (wchar_t c : text) {
        // Line breaks are dropped unless the box is both Multiline and AcceptsReturn; a LF is also
        // dropped when the last kept character was a LF.
        if (c == L'\r' || c == L'\n') {
            if (!(Multiline && AcceptsReturn)) continue;
            if (c == L'\n' && !typed.empty() && typed.back() == L'\n') continue;
        }
        KeyPressEventArgs press;
        press.KeyChar = c == L'\n' ? L'\r' : c;
        Form* form = FindForm();
        // The form sees the key first when KeyPreview is on; once either the form or the box marks
        // it handled, the character is not inserted.
        if (form != nullptr && form->KeyPreview) form->KeyPress.raise(*form, press);
        if (!press.Handled) KeyPress.raise(*this, press);
        if (press.Handled) continue;
        std::wstring current = text_;
        // A CR goes in as the pair CR LF, moving the caret two places: "ab" with the caret at 1
        // becomes "a\r\nb" with the caret at 3.
        const std::wstring insert = press.KeyChar == L'\r' ? std::wstring(L"\r\n") : std::wstring(1, press.KeyChar);
        current.replace(static_cast<std::size_t>(selectionStart_), static_cast<std::size_t>(selectionLength_), insert);
        const int caret = selectionStart_ + static_cast<int>(insert.size());
        // Bypasses TextBox::setText and its reset of the selection; the Select below places the
        // caret right after the inserted text instead.
        Control::setText(current);
        Select(caret, 0);
        typed += c;
    }
}

void CheckBox::setChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    EventArgs args;
    CheckedChanged.raise(*this, args);
}

void CheckBox::performUserClick() {
    Focus();
    setChecked(!checked_);
    EventArgs args;
    Click.raise(*this, args);
}

void RadioButton::setChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    EventArgs args;
    CheckedChanged.raise(*this, args);
    // Only a newly checked button walks its siblings; each sibling's setChecked(false) raises
    // CheckedChanged only where it was checked, and returns before walking further, so the
    // recursion ends there.
    if (!checked || Parent() == nullptr) return;
    for (const auto& sibling : Parent()->Controls()) {
        auto* radio = dynamic_cast<RadioButton*>(sibling.get());
        if (radio != nullptr && radio != this) radio->setChecked(false);
    }
}

void RadioButton::performUserClick() {
    Focus();
    setChecked(true);
    EventArgs args;
    Click.raise(*this, args);
}

int ListItems::add(const std::wstring& item) {
    if (!sorted_) {
        items_.push_back(item);
        return Count() - 1;
    }
    // upper_bound puts the entry after every equal one, keeping the order added: ["apple",
    // "Banana"] plus "banana" returns 2.
    const auto at = std::upper_bound(items_.begin(), items_.end(), item, sortsBefore);
    const auto index = at - items_.begin();
    items_.insert(at, item);
    return static_cast<int>(index);
}

void ListItems::setSorted(bool sorted) {
    sorted_ = sorted;
    // Equal entries keep their current order; turning sorting off leaves the entries in sorted
    // order.
    if (sorted_) std::stable_sort(items_.begin(), items_.end(), sortsBefore);
}

int ComboBox::Add(const std::wstring& item) {
    const int index = add(item);
    // Selected 2 with an entry added at 1 becomes 3, without an event; nothing selected (-1) stays
    // -1.
    if (selectedIndex_ >= index) ++selectedIndex_;
    return index;
}

void ComboBox::RemoveAt(int index) {
    if (index < 0 || index >= Count()) throw Exception(L"InvalidArgument=Value of '" + std::to_wstring(index) +
                                                       L"' is not valid for 'index'.");
    items_.erase(items_.begin() + index);
    // Removing the chosen entry clears the choice through setSelectedIndex, which raises the
    // event; a later chosen entry only shifts down, silently.
    if (selectedIndex_ == index) {
        setSelectedIndex(-1);
    } else if (selectedIndex_ > index) {
        --selectedIndex_;
    }
}

void ComboBox::ClearItems() {
    items_.clear();
    if (selectedIndex_ != -1) {
        selectedIndex_ = -1;
        EventArgs args;
        SelectedIndexChanged.raise(*this, args);
    }
    if (DropDownStyle == ComboBoxStyle::DropDownList) setText(L"");
}

void ComboBox::setItem(int index, const std::wstring& item) {
    // An out-of-range index is ignored; the box text follows only when the replaced entry is the
    // chosen one.
    if (index < 0 || index >= Count()) return;
    items_[static_cast<std::size_t>(index)] = item;
    if (index == selectedIndex_) setText(item);
}

void ComboBox::setSelectedIndex(int index) {
    if (index < -1 || index >= Count()) throw Exception(L"InvalidArgument=Value of '" + std::to_wstring(index) +
                                                        L"' is not valid for 'SelectedIndex'.");
    // Valid indices run from -1 to Count() - 1. Choosing the current index raises nothing; -1
    // outside DropDownList style keeps the current text.
    if (index == selectedIndex_) return;
    selectedIndex_ = index;
    if (index >= 0) {
        setText(items_[static_cast<std::size_t>(index)]);
    } else if (DropDownStyle == ComboBoxStyle::DropDownList) {
        setText(L"");
    }
    EventArgs args;
    SelectedIndexChanged.raise(*this, args);
}

void ListBox::setSorted(bool sorted) {
    ListItems::setSorted(sorted);
    // Re-sorting moves entries, so old indices no longer name the same entries; the selection is
    // dropped without an event.
    selected_.clear();
}

int ListBox::Add(const std::wstring& item) {
    const int index = add(item);
    std::set<int> moved;
    // Selections at or past the new entry move up one: {1, 3} with an entry added at 2 gives {1,
    // 4}.
    for (int selected : selected_) moved.insert(selected >= index ? selected + 1 : selected);
    selected_ = moved;
    return index;
}

void ListBox::RemoveAt(int index) {
    if (index < 0 || index >= Count()) throw Exception(L"InvalidArgument=Value of '" + std::to_wstring(index) +
                                                       L"' is not valid for 'index'.");
    items_.erase(items_.begin() + index);
    std::set<int> moved;
    for (int selected : selected_) {
        if (selected != index) moved.insert(selected > index ? selected - 1 : selected);
    }
    // The event is raised only when the removed entry was selected: {1, 3, 5} minus index 3 gives
    // {1, 4}, one fewer.
    const bool changed = moved.size() != selected_.size();
    selected_ = moved;
    if (changed) {
        EventArgs args;
        SelectedIndexChanged.raise(*this, args);
    }
}

void ListBox::setItem(int index, const std::wstring& item) {
    if (index < 0 || index >= Count()) return;
    if (!sorted_) {
        items_[static_cast<std::size_t>(index)] = item;
        return;
    }
    // A sorted entry may need a new place, so it is removed and re-added through Add, which shifts
    // the other selections, then reselected if it was: [a, c, e] with 2 selected, set to b, gives
    // [a, b, c] with 1 selected. No event is raised.
    const bool wasSelected = selected_.count(index) > 0;
    items_.erase(items_.begin() + index);
    std::set<int> moved;
    for (int selected : selected_) {
        if (selected != index) moved.insert(selected > index ? selected - 1 : selected);
    }
    selected_ = moved;
    const int at = Add(item);
    if (wasSelected) selected_.insert(at);
}

void ListBox::setSelectedIndex(int index) {
    if (index < -1 || index >= Count()) throw Exception(L"InvalidArgument=Value of '" + std::to_wstring(index) +
                                                        L"' is not valid for 'SelectedIndex'.");
    std::set<int> wanted;
    if (index >= 0) wanted.insert(index);
    // Replaces the whole selection with one entry or none, whatever selectionMode is.
    if (wanted == selected_) return;
    selected_ = wanted;
    EventArgs args;
    SelectedIndexChanged.raise(*this, args);
}

void ListBox::SetSelected(int index, bool selected) {
    if (index < 0 || index >= Count()) throw Exception(L"InvalidArgument=Value of '" + std::to_wstring(index) +
                                                       L"' is not valid for 'index'.");
    // After the range check, SelectionMode::None ignores the call; in One mode selecting clears
    // the others first, while deselecting only removes that index.
    if (selectionMode == SelectionMode::None) return;
    std::set<int> wanted = selected_;
    if (selectionMode == SelectionMode::One && selected) wanted.clear();
    if (selected) {
        wanted.insert(index);
    } else {
        wanted.erase(index);
    }
    if (wanted == selected_) return;
    selected_ = wanted;
    EventArgs args;
    SelectedIndexChanged.raise(*this, args);
}

void ListBox::ClearSelected() {
    if (selected_.empty()) return;
    selected_.clear();
    EventArgs args;
    SelectedIndexChanged.raise(*this, args);
}

void ListBox::selectEntries(const std::set<int>& indexes) {
    // The given set replaces the selection as it is; the event is raised only when it differs.
    if (indexes == selected_) return;
    selected_ = indexes;
    EventArgs args;
    SelectedIndexChanged.raise(*this, args);
}

void TabPage::performUserClick() {
    auto* tabs = dynamic_cast<TabControl*>(Parent());
    if (tabs == nullptr) return;
    // Its position counts only TabPage children, the numbering setSelectedIndex uses; a parent
    // that is not a tab control means nothing happens.
    for (int i = 0; i < tabs->TabCount(); ++i) {
        if (tabs->page(i) == this) tabs->setSelectedIndex(i);
    }
}

TabPage* TabControl::AddPage(std::unique_ptr<TabPage> page) {
    TabPage* added = Controls().Add(std::move(page));
    // The page is sized to the current display rectangle; the first page added becomes selected
    // without raising SelectedIndexChanged.
    added->setBounds(DisplayRectangle());
    if (selectedIndex_ < 0) selectedIndex_ = 0;
    return added;
}

int TabControl::TabCount() const {
    int count = 0;
    for (const auto& child : Controls()) count += dynamic_cast<TabPage*>(child.get()) != nullptr ? 1 : 0;
    return count;
}

TabPage* TabControl::page(int index) const {
    int at = 0;
    for (const auto& child : Controls()) {
        auto* tab = dynamic_cast<TabPage*>(child.get());
        if (tab == nullptr) continue;
        // Children that are not tab pages are skipped; an index past the last page gives null.
        if (at++ == index) return tab;
    }
    return nullptr;
}

void TabControl::setSelectedIndex(int index) {
    // Out-of-range indices are ignored rather than thrown.
    if (index < 0 || index >= TabCount()) return;
    if (index == selectedIndex_) return;
    selectedIndex_ = index;
    EventArgs args;
    SelectedIndexChanged.raise(*this, args);
}

Rectangle TabControl::DisplayRectangle() const {
    const forms::Size size = Size();
    // A 200x100 control gives {4, 24, 192, 72}; a control narrower than 8 or lower than 28 clamps
    // that side to zero.
    return {4, 24, std::max(0, size.Width - 8), std::max(0, size.Height - 28)};
}

void TabControl::layoutChildren(const forms::Size&, const forms::Size&) {
    // Every child, tab page or not, gets the display rectangle; the sizes passed in are not used.
    for (const auto& child : Controls()) child->setBounds(DisplayRectangle());
}

ToolTip::ToolTip() { detail::noteCreation(FormsObjectKind::ToolTip); }

ToolTip::~ToolTip() { detail::noteDialogDestruction(); }

void ToolTip::SetToolTip(Control* control, const std::wstring& text) {
    // The text is kept on the control, so the provider holds none; a null control is ignored, and
    // GetToolTip answers empty for it.
    if (control != nullptr) control->setToolTipText(text);
}

std::wstring ToolTip::GetToolTip(const Control* control) const {
    return control == nullptr ? std::wstring() : control->toolTipText();
}

}  // namespace forms
