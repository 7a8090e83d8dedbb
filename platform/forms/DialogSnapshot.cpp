/*
 * Copies a form and its control tree into plain snapshot values and renders them as indented text.
 * of() walks the form's children through snapshotOf, which recurses into each control's children;
 * text() walks the same tree through appendControls; control() searches it depth first with
 * findTag. Snapshots hold copies only, so they stay usable after the form is gone.
 */
#include "forms/DialogSnapshot.h"

#include "forms/Form.h"

namespace forms {

namespace {

// A CR LF pair becomes one ¶, as does a lone CR or LF: "a\r\nb\nc" gives "a¶b¶c".
std::wstring shownText(const std::wstring& text) {
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' || text[i] == L'\n') {
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
            out += L"¶";
        } else {
            out += text[i];
        }
    }
    return out;
}

ControlSnapshot snapshotOf(Control& control, const Form& form) {
    ControlSnapshot shot;
    shot.kind = control.kindName();
    shot.tag = control.Tag();
    shot.text = control.Text();
    shot.bounds = control.Bounds();
    shot.enabled = control.Enabled();
    shot.visible = control.Visible();
    shot.focused = form.ActiveControl() == &control;
    shot.tip = control.toolTipText();
    // At most one branch applies per control, filling only the fields its kind shows; the rest
    // keep their defaults.
    if (auto* button = dynamic_cast<Button*>(&control)) {
        shot.isDefault = form.AcceptButton() == button;
        shot.isCancel = form.CancelButton() == button;
    } else if (auto* label = dynamic_cast<Label*>(&control)) {
        shot.hyperlink = control.Font().Underline();
        shot.alignment = label->TextAlign == ContentAlignment::TopCenter ? 1
                         : label->TextAlign == ContentAlignment::TopRight ? 2
                                                                          : 0;
    } else if (auto* box = dynamic_cast<TextBox*>(&control)) {
        // Counted as multi-line only when the box also accepts Enter.
        shot.multiLine = box->Multiline && box->AcceptsReturn;
        shot.readOnly = box->ReadOnly;
        shot.password = box->UseSystemPasswordChar;
        // The text becomes one '*' per character, so only its length is kept.
        if (shot.password) shot.text = std::wstring(box->Text().size(), L'*');
    } else if (auto* check = dynamic_cast<CheckBox*>(&control)) {
        shot.checked = check->Checked();
    } else if (auto* radio = dynamic_cast<RadioButton*>(&control)) {
        shot.checked = radio->Checked();
    } else if (auto* combo = dynamic_cast<ComboBox*>(&control)) {
        shot.entries = combo->all();
        shot.chosen = combo->SelectedIndex();
    } else if (auto* list = dynamic_cast<ListBox*>(&control)) {
        shot.entries = list->all();
        shot.selected.assign(list->SelectedIndices().begin(), list->SelectedIndices().end());
    } else if (auto* tabs = dynamic_cast<TabControl*>(&control)) {
        shot.chosen = tabs->SelectedIndex();
    } else if (auto* picture = dynamic_cast<PictureBox*>(&control)) {
        shot.image = picture->imageName;
    }
    // Children are snapshotted in the order their container holds them.
    for (const auto& child : control.Controls()) shot.children.push_back(snapshotOf(*child, form));
    return shot;
}

std::wstring sizeText(int width, int height) { return std::to_wstring(width) + L"x" + std::to_wstring(height); }

std::wstring joinedEntries(const std::vector<std::wstring>& entries) {
    std::wstring out;
    // Entries are joined with " | ", each showing its line breaks as ¶.
    for (std::size_t i = 0; i < entries.size(); ++i) out += (i == 0 ? L"" : L" | ") + shownText(entries[i]);
    return out;
}

// Each control gives one line, such as Button 3 "OK" at 10,20 75x23  default, focused; the first
// state word follows two blanks, the rest ", ", and children follow indented two more blanks.
void appendControls(const std::vector<ControlSnapshot>& controls, const std::wstring& indent, std::wstring& out) {
    for (const ControlSnapshot& shot : controls) {
        out += indent + shot.kind + L" " + std::to_wstring(shot.tag);
        if (!shot.text.empty()) out += L" \"" + shownText(shot.text) + L"\"";
        out += L" at " + std::to_wstring(shot.bounds.X) + L"," + std::to_wstring(shot.bounds.Y) + L" " +
               sizeText(shot.bounds.Width, shot.bounds.Height);
        std::vector<std::wstring> words;
        if (shot.checked) words.push_back(L"checked");
        // "chosen" is printed for every combo box and tab control, -1 included.
        if (shot.kind == L"ComboBox" || shot.kind == L"TabControl") words.push_back(L"chosen " + std::to_wstring(shot.chosen));
        if (shot.kind == L"ListBox" && !shot.selected.empty()) {
            std::wstring selected = L"selected";
            for (int index : shot.selected) selected += L" " + std::to_wstring(index);
            words.push_back(selected);
        }
        if (!shot.entries.empty()) words.push_back(L"entries " + joinedEntries(shot.entries));
        if (shot.multiLine) words.push_back(L"multi-line");
        if (shot.password) words.push_back(L"password");
        if (shot.readOnly) words.push_back(L"read-only");
        if (shot.hyperlink) words.push_back(L"hyperlink");
        if (shot.isDefault) words.push_back(L"default");
        if (shot.isCancel) words.push_back(L"cancel");
        if (!shot.image.empty()) words.push_back(L"image " + shot.image);
        if (!shot.tip.empty()) words.push_back(L"tip " + shownText(shot.tip));
        if (!shot.enabled) words.push_back(L"disabled");
        if (!shot.visible) words.push_back(L"hidden");
        if (shot.focused) words.push_back(L"focused");
        for (std::size_t i = 0; i < words.size(); ++i) out += (i == 0 ? L"  " : L", ") + words[i];
        out += L"\n";
        appendControls(shot.children, indent + L"  ", out);
    }
}

// Pre-order search: a control is matched before its children, and an earlier sibling's whole
// subtree before later siblings; the pointer points into the snapshot's own vectors.
const ControlSnapshot* findTag(const std::vector<ControlSnapshot>& controls, int tag) {
    for (const ControlSnapshot& shot : controls) {
        if (shot.tag == tag) return &shot;
        if (const ControlSnapshot* found = findTag(shot.children, tag)) return found;
    }
    return nullptr;
}

}  // namespace

DialogSnapshot DialogSnapshot::of(const Form& form) {
    DialogSnapshot snapshot;
    // snapshotOf takes a non-const Control, so the children are reached through a non-const view
    // of the form; they are only read.
    Form& shown = const_cast<Form&>(form);
    snapshot.title = form.Text();
    snapshot.location = form.Location();
    snapshot.clientSize = form.ClientSize();
    snapshot.sizable = form.borderStyle() == FormBorderStyle::Sizable ||
                       form.borderStyle() == FormBorderStyle::SizableToolWindow;
    snapshot.minimumSize = form.MinimumSize();
    snapshot.maximumSize = form.MaximumSize();
    for (const auto& child : shown.Controls()) snapshot.controls.push_back(snapshotOf(*child, form));
    return snapshot;
}

std::wstring DialogSnapshot::text() const {
    std::wstring out = L"dialog \"" + shownText(title) + L"\" at " + std::to_wstring(location.X) + L"," +
                       std::to_wstring(location.Y) + L" size " + sizeText(clientSize.Width, clientSize.Height);
    if (sizable) out += L" sizable";
    // A limit prints when either side is above zero, so a minimum of 300x0 prints " min 300x0".
    if (minimumSize.Width > 0 || minimumSize.Height > 0) out += L" min " + sizeText(minimumSize.Width, minimumSize.Height);
    if (maximumSize.Width > 0 || maximumSize.Height > 0) out += L" max " + sizeText(maximumSize.Width, maximumSize.Height);
    out += L"\n";
    appendControls(controls, L"  ", out);
    return out;
}

const ControlSnapshot* DialogSnapshot::control(int tag) const { return findTag(controls, tag); }

}  // namespace forms
