// Menu entries of the Forms stand-in: the item base, the menu item (text, check, drop-down), the
// separator, and the item collection of a strip.
//
// Choices of this stand-in:
// - An item's font, when none was set, is its strip's font, which is the menu font.
// - Colours left empty are the platform's own; only colours that were set are shown by @show.
// - Layout (in pixels, with the desktop's text measurer): a menu item is 28 + text width + 28 wide
//   (check margin; room for the drop-down arrow) and max(22, line height + 7) high; a separator is
//   0 wide and 6 high. Size() is that preferred size while AutoSize is on, else the size set.
// - DropDown() answers null until a drop-down was set (no strip is made on first access).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/Drawing.h"
#include "forms/FormsTypes.h"

namespace forms {

class ContextMenuStrip;
class ToolStripMenuItem;

class MVDESKTOP_API ToolStripItem {
public:
    ToolStripItem(const ToolStripItem&) = delete;
    ToolStripItem& operator=(const ToolStripItem&) = delete;
    virtual ~ToolStripItem();

    const std::wstring& Text() const { return text_; }
    void setText(const std::wstring& text) { text_ = text; }
    const std::wstring& Name() const { return name_; }
    void setName(const std::wstring& name) { name_ = name; }
    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    const forms::Font& Font() const;
    void setFont(const forms::Font& font);
    bool hasOwnFont() const { return ownFont_ != nullptr; }

    Color BackColor() const { return backColor_; }
    void setBackColor(const Color& color) { backColor_ = color; }
    Color ForeColor() const { return foreColor_; }
    void setForeColor(const Color& color) { foreColor_ = color; }

    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize) { autoSize_ = autoSize; }
    forms::Size Size() const;
    void setSize(const forms::Size& size) { size_ = size; }
    virtual forms::Size GetPreferredSize() const = 0;

    // Place within the strip after its layout.
    const Rectangle& Bounds() const { return bounds_; }
    ContextMenuStrip* Owner() const { return owner_; }

    virtual bool isSeparator() const { return false; }
    // The item as a menu item, or null (asked of every item at each layout, paint and close).
    virtual ToolStripMenuItem* asMenuItem() { return nullptr; }
    virtual const ToolStripMenuItem* asMenuItem() const { return nullptr; }
    // What the renderer drew into the check area at the last paint.
    const Canvas& checkCanvas() const { return checkCanvas_; }

protected:
    ToolStripItem() = default;

private:
    friend class ToolStripItemCollection;
    friend class ContextMenuStrip;

    // What layout reads of every item comes first, so that laying a long menu out touches little
    // of each item.
    ContextMenuStrip* owner_ = nullptr;
    bool enabled_ = true;
    bool autoSize_ = true;
    forms::Size size_;
    Rectangle bounds_;
    std::wstring text_;
    std::unique_ptr<forms::Font> ownFont_;  // none: the menu font
    std::wstring name_;
    Color backColor_;
    Color foreColor_;
    Canvas checkCanvas_;
};

class MVDESKTOP_API ToolStripMenuItem : public ToolStripItem {
public:
    ToolStripMenuItem();
    explicit ToolStripMenuItem(const std::wstring& text);
    ~ToolStripMenuItem() override;

    bool Checked() const { return checked_; }
    void setChecked(bool checked) { checked_ = checked; }

    const std::shared_ptr<ContextMenuStrip>& DropDown() const { return dropDown_; }
    void setDropDown(std::shared_ptr<ContextMenuStrip> dropDown);
    bool HasDropDownItems() const;

    forms::Size GetPreferredSize() const override;
    ToolStripMenuItem* asMenuItem() override { return this; }
    const ToolStripMenuItem* asMenuItem() const override { return this; }

private:
    bool checked_ = false;
    std::shared_ptr<ContextMenuStrip> dropDown_;
};

class MVDESKTOP_API ToolStripSeparator : public ToolStripItem {
public:
    ToolStripSeparator();
    ~ToolStripSeparator() override;

    bool isSeparator() const override { return true; }
    forms::Size GetPreferredSize() const override { return {0, 6}; }
};

class MVDESKTOP_API ToolStripItemCollection {
public:
    explicit ToolStripItemCollection(ContextMenuStrip& owner) : owner_(owner) {}
    ToolStripItemCollection(const ToolStripItemCollection&) = delete;
    ToolStripItemCollection& operator=(const ToolStripItemCollection&) = delete;
    ~ToolStripItemCollection();

    // Takes the item out of any other strip first; answers its index. A null item throws.
    int Add(std::shared_ptr<ToolStripItem> item);
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    ToolStripItem* operator[](int index) const { return items_.at(static_cast<std::size_t>(index)).get(); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    void remove(ToolStripItem* item);

    ContextMenuStrip& owner_;
    std::vector<std::shared_ptr<ToolStripItem>> items_;
};

}  // namespace forms
