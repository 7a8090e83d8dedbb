/*
 * Copies a context menu strip's layout into a tree of values that outlives the strip, and prints
 * that tree as text. of() walks the strip's items depth-first and numbers the entries with one
 * counter shared by all levels. snapshotEntryFields fills in the other fields of each entry.
 * text(), entry() and entryCount() then walk the copied tree recursively.
 */
#include "forms/MenuSnapshot.h"

#include "forms/ContextMenuStrip.h"

namespace forms {

void snapshotEntryFields(const ToolStripItem& item, MenuEntrySnapshot& entry) {
    entry.separator = item.isSeparator();
    entry.text = item.Text();
    entry.name = item.Name();
    entry.enabled = item.Enabled();
    entry.backColor = item.BackColor();
    entry.foreColor = item.ForeColor();
    entry.autoSize = item.AutoSize();
    entry.size = item.Size();
    entry.bounds = item.Bounds();
    // A font equal to the menu font is stored as an empty string, which attributesText reads as
    // having no font attribute.
    if (item.Font() == Font::menuFont())
        entry.font.clear();
    else
        entry.font = item.Font().description();
    const auto* menuItem = item.asMenuItem();
    entry.checked = menuItem != nullptr && menuItem->Checked();
    if (entry.checked)
        entry.mark = canvasGlyphs(item.checkCanvas());
    else
        entry.mark.clear();
    // Items that are not menu items, or that have no drop-down, get the zero size.
    const ContextMenuStrip* dropDown = menuItem != nullptr ? menuItem->DropDown().get() : nullptr;
    entry.dropDownSize = dropDown != nullptr ? dropDown->Size() : Size{};
}

namespace {

void snapshotEntries(const ContextMenuStrip& strip, std::vector<MenuEntrySnapshot>& out, int& number) {
    // Resizing rather than clearing keeps the elements of a reused snapshot, together with their
    // children vectors, so showing a menu again reuses their memory; every field is then written
    // over.
    out.resize(static_cast<std::size_t>(strip.Items().Count()));
    auto entry = out.begin();
    for (const auto& item : strip.Items()) {
        MenuEntrySnapshot& snapshot = *entry++;
        // The number is taken before the recursion, so a parent comes before its drop-down's
        // entries: A, B (holding B1 and B2), C are numbered 1, 2, 3, 4, 5.
        snapshot.number = ++number;
        const auto* menuItem = item->asMenuItem();
        if (menuItem != nullptr && menuItem->DropDown())
            snapshotEntries(*menuItem->DropDown(), snapshot.children, number);
        else
            snapshot.children.clear();
        snapshotEntryFields(*item, snapshot);
    }
}

std::wstring sizeText(Size size) { return std::to_wstring(size.Width) + L"x" + std::to_wstring(size.Height); }

std::wstring attributesText(const MenuEntrySnapshot& entry) {
    std::vector<std::wstring> parts;
    // A separator never shows disabled, font, fore or size; it shows only its back colour.
    if (!entry.separator) {
        if (!entry.enabled) parts.push_back(L"disabled");
        if (!entry.font.empty()) parts.push_back(L"font " + entry.font);
    }
    if (!entry.backColor.IsEmpty()) parts.push_back(L"back " + entry.backColor.hexText());
    if (!entry.separator && !entry.foreColor.IsEmpty()) parts.push_back(L"fore " + entry.foreColor.hexText());
    if (!entry.separator && !entry.autoSize) parts.push_back(L"size " + sizeText(entry.size));
    std::wstring text;
    // Two blanks go before the first part and a comma and blank before each later part: "disabled"
    // and "size 80x20" become "  disabled, size 80x20".
    for (const std::wstring& part : parts) text += (text.empty() ? L"  " : L", ") + part;
    return text;
}

void appendEntries(const std::vector<MenuEntrySnapshot>& entries, const std::wstring& indent, std::wstring& out) {
    for (const MenuEntrySnapshot& entry : entries) {
        out += indent;
        if (entry.separator) {
            out += L"----";
        } else {
            if (entry.checked) out += L"[" + entry.mark + L"] ";
            out += entry.text;
            if (!entry.children.empty()) out += L" >";
            if (!entry.name.empty()) out += L" (" + entry.name + L")";
        }
        out += attributesText(entry) + L"\n";
        // Children follow their parent directly, one level deeper and two more blanks in.
        appendEntries(entry.children, indent + L"  ", out);
    }
}

// Searches depth-first, in the same order as the numbering; returns null when no entry has the
// number, such as 0 or one past the count.
const MenuEntrySnapshot* findNumber(const std::vector<MenuEntrySnapshot>& entries, int number) {
    for (const MenuEntrySnapshot& entry : entries) {
        if (entry.number == number) return &entry;
        if (const MenuEntrySnapshot* found = findNumber(entry.children, number)) return found;
    }
    return nullptr;
}

int countEntries(const std::vector<MenuEntrySnapshot>& entries) {
    int count = 0;
    // Each entry counts itself plus all of its descendants.
    for (const MenuEntrySnapshot& entry : entries) count += 1 + countEntries(entry.children);
    return count;
}

}  // namespace

MenuSnapshot MenuSnapshot::of(const ContextMenuStrip& strip) {
    MenuSnapshot snapshot;
    snapshot.location = strip.Location();
    snapshot.size = strip.Size();
    int number = 0;
    snapshotEntries(strip, snapshot.entries, number);
    return snapshot;
}

std::wstring MenuSnapshot::text() const {
    std::wstring out = L"menu at " + std::to_wstring(location.X) + L"," + std::to_wstring(location.Y) + L" size " +
                       sizeText(size) + L"\n";
    appendEntries(entries, L"  ", out);
    return out;
}

const MenuEntrySnapshot* MenuSnapshot::entry(int number) const { return findNumber(entries, number); }

int MenuSnapshot::entryCount() const { return countEntries(entries); }

}  // namespace forms
