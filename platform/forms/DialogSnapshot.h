// What a shown dialog looked like: the form's title, place and size and its controls with their
// bounds, texts and states, kept after the form is gone, and its text form (the indented tree that
// fmhost's @show prints).
//
// Text form: a first line
//   dialog "TITLE" at X,Y size WxH
// with the client size, then " sizable" and " min WxH", " max WxH" when set; then one line per
// control, indented two blanks per level below its container:
//   KIND ID "TEXT" at X,Y WxH
// (the place within its container) followed by, after two blanks and joined by ", ": the state words
// "checked", "chosen N" (combo box, tab control), "selected N M ..." (list box), "entries A | B",
// "multi-line", "password", "read-only", "default", "cancel", "image NAME", "tip TEXT", "disabled",
// "hidden", "focused". A password text box shows one "*" per character, never its text. Line
// breaks inside a text show as "¶".
#pragma once

#include <string>
#include <vector>

#include "forms/FormsTypes.h"

namespace forms {

class Form;
class Control;

struct ControlSnapshot {
    std::wstring kind;
    int tag = 0;
    std::wstring text;  // masked for a password
    Rectangle bounds;   // within its container
    bool enabled = true;
    bool visible = true;
    bool focused = false;
    bool checked = false;
    bool isDefault = false;
    bool isCancel = false;
    bool multiLine = false;
    bool password = false;
    bool readOnly = false;
    bool hyperlink = false;
    int alignment = 0;  // labels: 0 left, 1 centre, 2 right
    int chosen = -1;    // combo box entry, tab page
    std::vector<int> selected;
    std::vector<std::wstring> entries;
    std::wstring image;
    std::wstring tip;
    std::vector<ControlSnapshot> children;
};

struct MVDESKTOP_API DialogSnapshot {
    std::wstring title;
    Point location;
    Size clientSize;
    bool sizable = false;
    Size minimumSize;
    Size maximumSize;
    std::vector<ControlSnapshot> controls;

    static DialogSnapshot of(const Form& form);
    std::wstring text() const;
    // The control with that tag, depth first, or null.
    const ControlSnapshot* control(int tag) const;
};

}  // namespace forms
