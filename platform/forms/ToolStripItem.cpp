/*
 * Defines how menu entries get their font and size, and keeps entries and strips pointing at each
 * other. An item uses the shared menu font until setFont gives it its own copy, and while AutoSize
 * is on its size is the preferred size measured through measureText. The collection sets an item's
 * owner when adding it and clears it on removal, Clear or destruction; a menu item sets and clears
 * its drop-down strip's owner item the same way.
 */
#include "forms/ToolStripItem.h"

#include <algorithm>

#include "forms/ContextMenuStrip.h"
#include "forms/FormsObjects.h"
#include "forms/TextMeasurer.h"

namespace forms {

namespace {

constexpr int kCheckMarginWidth = 28;
constexpr int kArrowMarginWidth = 28;
constexpr int kMinimumEntryHeight = 22;
constexpr int kEntryVerticalPadding = 7;

}  // namespace

ToolStripItem::~ToolStripItem() = default;

const forms::Font& ToolStripItem::Font() const { return ownFont_ ? *ownFont_ : forms::Font::menuFont(); }

void ToolStripItem::setFont(const forms::Font& font) {
    ownFont_ = std::make_unique<forms::Font>(font);
}

forms::Size ToolStripItem::Size() const { return autoSize_ ? GetPreferredSize() : size_; }

ToolStripMenuItem::ToolStripMenuItem() { detail::noteCreation(FormsObjectKind::ToolStripMenuItem); }

ToolStripMenuItem::ToolStripMenuItem(const std::wstring& text) : ToolStripMenuItem() { setText(text); }

ToolStripMenuItem::~ToolStripMenuItem() {
    // Clears the back pointer only while the drop-down still names this item, so a strip already
    // handed to another item keeps that owner.
    if (dropDown_ && dropDown_->ownerItem_ == this) dropDown_->ownerItem_ = nullptr;
    detail::noteDestruction();
}

void ToolStripMenuItem::setDropDown(std::shared_ptr<ContextMenuStrip> dropDown) {
    // Detaches the old drop-down first; setting the same strip again clears and then restores its
    // owner item.
    if (dropDown_ && dropDown_->ownerItem_ == this) dropDown_->ownerItem_ = nullptr;
    dropDown_ = std::move(dropDown);
    if (dropDown_) dropDown_->ownerItem_ = this;
}

bool ToolStripMenuItem::HasDropDownItems() const { return dropDown_ && dropDown_->Items().Count() > 0; }

forms::Size ToolStripMenuItem::GetPreferredSize() const {
    const forms::Size text = measureText(Text(), Font());
    // With the fixed metrics, a 9-point text of 10 characters measures 60 by 15, so the entry is
    // 28 + 60 + 28 = 116 wide and max(22, 15 + 7) = 22 high.
    return {kCheckMarginWidth + text.Width + kArrowMarginWidth,
            std::max(kMinimumEntryHeight, text.Height + kEntryVerticalPadding)};
}

ToolStripSeparator::ToolStripSeparator() { detail::noteCreation(FormsObjectKind::ToolStripSeparator); }

ToolStripSeparator::~ToolStripSeparator() { detail::noteDestruction(); }

ToolStripItemCollection::~ToolStripItemCollection() {
    for (const auto& item : items_) item->owner_ = nullptr;
}

int ToolStripItemCollection::Add(std::shared_ptr<ToolStripItem> item) {
    if (!item) throw Exception(L"Value cannot be null.\r\nParameter name: value");
    // An item already in a strip leaves that strip first, even when it is this one: re-adding the
    // first of three items moves it to the end and answers 2.
    if (item->owner_ != nullptr) item->owner_->Items().remove(item.get());
    item->owner_ = &owner_;
    items_.push_back(std::move(item));
    return Count() - 1;
}

void ToolStripItemCollection::Clear() {
    for (const auto& item : items_) item->owner_ = nullptr;
    items_.clear();
}

void ToolStripItemCollection::remove(ToolStripItem* item) {
    auto found = std::find_if(items_.begin(), items_.end(), [item](const auto& held) { return held.get() == item; });
    if (found == items_.end()) return;
    (*found)->owner_ = nullptr;
    items_.erase(found);
}

}  // namespace forms
