// What a shown menu looked like: its place, size and entries as the platform laid out and drew
// them, kept after the menu's objects are gone, and its text form (the indented tree that fmhost's
// @show prints).
//
// Text form: a first line "menu at X,Y size WxH", then one line per entry, indented two blanks per
// level (submenu entries are followed by their drop-down's entries one level deeper):
//   - a separator is "----";
//   - an entry is its drawn check mark in brackets ("[✓] ", "[•] ", "[◊] ") when it is checked, its
//     text, " >" when it has a drop-down with entries, then its name in parentheses when it has
//     one, then, after two blanks and joined by ", ": "disabled", "font " and the font when it is
//     not the menu font, "back #rrggbb", "fore #rrggbb", and "size WxH" when it is not sized
//     automatically. A separator shows only its background colour that way.
#pragma once

#include <string>
#include <vector>

#include "forms/Drawing.h"
#include "forms/FormsTypes.h"

namespace forms {

class ContextMenuStrip;

struct MenuEntrySnapshot {
    bool separator = false;
    int number = 0;  // place in display order, counted from 1 over the whole tree
    std::wstring text;
    std::wstring name;
    bool enabled = true;
    bool checked = false;
    std::wstring mark;  // the glyphs the renderer drew for the check, when checked
    std::wstring font;  // the font's description when it is not the menu font
    Color backColor;
    Color foreColor;
    bool autoSize = true;
    Size size;
    Rectangle bounds;    // place within its strip
    Size dropDownSize;   // the drop-down strip's size when it has entries
    std::vector<MenuEntrySnapshot> children;
};

class ToolStripItem;

// Writes every field of the entry's snapshot from the item but its number and its drop-down's
// entries, so that an entry left from an earlier snapshot keeps only its room.
MVDESKTOP_API void snapshotEntryFields(const ToolStripItem& item, MenuEntrySnapshot& entry);

struct MVDESKTOP_API MenuSnapshot {
    Point location;
    Size size;
    std::vector<MenuEntrySnapshot> entries;

    static MenuSnapshot of(const ContextMenuStrip& strip);
    std::wstring text() const;
    // The entry with that number, or null.
    const MenuEntrySnapshot* entry(int number) const;
    int entryCount() const;
};

}  // namespace forms
