/*
 * Implements a context menu strip and its drop-down strips, driven by a scripted user through
 * posted window messages. Show lays out and paints every strip in one walk, records a numbered
 * snapshot, registers a window procedure under the strip's handle and posts one message.
 * Dispatching that message runs performPendingAction, which clicks an entry, runs host code or
 * closes the menu; any step that keeps the menu open posts the next action. Entry numbers come
 * from a depth-first walk, each entry before its drop-down's, and both collectEntries and the
 * snapshot number in that order, so a click by number lands on the entry the snapshot showed.
 * Close closes drop-downs before their owner and raises Closed once per opening.
 */
#include "forms/ContextMenuStrip.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "forms/FormsObjects.h"
#include "forms/MenuSnapshot.h"
#include "win/WinMessages.h"

namespace forms {

namespace {

constexpr Rectangle kCheckImageRectangle{5, 3, 16, 16};

// Window handles of strips: unique for the life of the process, in a range of their own.
win::HWND newStripHandle() {
    static std::atomic<std::uintptr_t> counter{0};
    // The high bits hold a fixed tag and the low bits a counter that starts at 1, so two strips
    // never share a handle and no handle is zero.
    const std::uintptr_t value = (std::uintptr_t{0x4D56} << 32) | ++counter;
    return reinterpret_cast<win::HWND>(value);
}

std::wstring pointText(Point point) { return std::to_wstring(point.X) + L"," + std::to_wstring(point.Y); }

// An entry can be clicked when it and every submenu entry above it are enabled.
bool reachable(const ToolStripItem& item) {
    if (!item.Enabled()) return false;
    const ContextMenuStrip* strip = item.Owner();
    if (strip == nullptr) return false;
    // Recurses up through owner items, so an enabled entry under a disabled submenu entry is
    // unreachable. An entry with no owner strip is never reachable.
    return strip->OwnerItem() == nullptr || reachable(*strip->OwnerItem());
}

// The entries in display order (each submenu entry followed by its drop-down's entries).
void collectEntries(const ContextMenuStrip& strip, std::vector<ToolStripItem*>& out) {
    for (const auto& item : strip.Items()) {
        out.push_back(item.get());
        auto* menuItem = item->asMenuItem();
        // Preorder: a top strip [A, B(C, D), E] yields A, B, C, D, E, so numbers 1 to 5 match the
        // snapshot's numbering.
        if (menuItem != nullptr && menuItem->DropDown()) collectEntries(*menuItem->DropDown(), out);
    }
}

}  // namespace

ContextMenuStrip::ContextMenuStrip() : items_(*this), handle_(newStripHandle()) {
    detail::noteCreation(FormsObjectKind::ContextMenuStrip);
}

ContextMenuStrip::~ContextMenuStrip() {
    // The registered window procedure captures this, so it must be removed before the strip is
    // gone.
    unregisterWindow();
    detail::noteDestruction();
}

void ContextMenuStrip::throwIfDisposed() const {
    if (disposed_) throw Exception(L"Cannot access a disposed object.\r\nObject name: 'ContextMenuStrip'.");
}

ContextMenuStrip& ContextMenuStrip::topStrip() {
    ContextMenuStrip* strip = this;
    while (strip->ownerItem_ != nullptr && strip->ownerItem_->Owner() != nullptr) strip = strip->ownerItem_->Owner();
    return *strip;
}

const ContextMenuStrip& ContextMenuStrip::topStrip() const { return const_cast<ContextMenuStrip*>(this)->topStrip(); }

std::shared_ptr<ToolStripRenderer> ContextMenuStrip::effectiveRenderer() const {
    if (renderer_) return renderer_;
    if (ownerItem_ != nullptr && ownerItem_->Owner() != nullptr) return ownerItem_->Owner()->effectiveRenderer();
    // Built once and shared by every strip that has no renderer anywhere up its chain.
    static const auto professional = std::make_shared<ToolStripProfessionalRenderer>();
    return professional;
}

int ContextMenuStrip::measureItems() {
    // Each item is measured once: its bounds hold its own size until the strip's width is known.
    int width = minimumSize_.Width;
    int height = 0;
    for (const auto& item : items_) {
        const forms::Size itemSize = item->Size();
        item->bounds_ = {0, 0, itemSize.Width, itemSize.Height};
        width = std::max(width, itemSize.Width);
        height += itemSize.Height;
    }
    // With items 80×20 and 120×4 and a minimum of 100×0, width is 120 and size is 120×24.
    size_ = {width, std::max(height, minimumSize_.Height)};
    return width;
}

void ContextMenuStrip::PerformLayout() {
    const int width = measureItems();
    int top = 0;
    for (const auto& item : items_) {
        const int itemHeight = item->bounds_.Height;
        item->bounds_ = {0, top, width, itemHeight};
        top += itemHeight;
        auto* menuItem = item->asMenuItem();
        // Items are stacked from the top and each spans the full width: in the example,
        // (0,0,120,20) and then (0,20,120,4). Each drop-down is laid out to its own width.
        if (menuItem != nullptr && menuItem->DropDown()) menuItem->DropDown()->PerformLayout();
    }
}

// The check of a checked entry is drawn anew; any other entry's check area is left empty.
void ContextMenuStrip::paintItem(ToolStripItem& item, ToolStripRenderer& renderer) {
    // Cleared first, so an entry that was checked at an earlier show and is now unchecked shows no
    // check.
    item.checkCanvas_.clear();
    auto* menuItem = item.asMenuItem();
    if (menuItem == nullptr || !menuItem->Checked()) return;
    const Bitmap checkImage(kCheckImageRectangle.Width, kCheckImageRectangle.Height);
    Graphics graphics(item.checkCanvas_);
    ToolStripItemImageRenderEventArgs args(graphics, item, checkImage, kCheckImageRectangle);
    try {
        renderer.DrawItemCheck(args);
    } catch (const Exception&) {
        // A failing renderer leaves the check as far as it got.
    }
}

// What PerformLayout, then painting every entry, then MenuSnapshot::of do, in one walk over the
// entries, so that a long menu is read once rather than three times. Each entry is placed and painted,
// its drop-down is done likewise, and then its snapshot is written, numbered before its drop-down's.
void ContextMenuStrip::layOutPaintAndSnapshot(std::vector<MenuEntrySnapshot>& entries, int& number) {
    const int width = measureItems();
    const std::shared_ptr<ToolStripRenderer> renderer = effectiveRenderer();
    // resize keeps the elements of a reused snapshot, which is why children are cleared below when
    // an entry has no drop-down.
    entries.resize(static_cast<std::size_t>(items_.Count()));
    auto entry = entries.begin();
    int top = 0;
    for (const auto& item : items_) {
        const int itemHeight = item->bounds_.Height;
        item->bounds_ = {0, top, width, itemHeight};
        top += itemHeight;
        paintItem(*item, *renderer);
        MenuEntrySnapshot& snapshot = *entry++;
        // number is shared by reference across the recursion, so numbering runs across the whole
        // menu rather than restarting in each drop-down.
        snapshot.number = ++number;
        auto* menuItem = item->asMenuItem();
        if (menuItem != nullptr && menuItem->DropDown())
            menuItem->DropDown()->layOutPaintAndSnapshot(snapshot.children, number);
        else
            snapshot.children.clear();
        snapshotEntryFields(*item, snapshot);
    }
}

void ContextMenuStrip::Show(int x, int y) {
    throwIfDisposed();
    // Reopening a visible strip closes it first, so the earlier opening still gets its Closed
    // event.
    if (visible_) Close(ToolStripDropDownCloseReason::CloseCalled);
    location_ = {x, y};
    MenuSnapshot shown = takeSpareMenuSnapshot();
    int number = 0;
    layOutPaintAndSnapshot(shown.entries, number);
    shown.location = location_;
    shown.size = size_;
    recordShownMenu(std::move(shown));
    registerWindow();
    // Must be set before the message is dispatched, since performPendingAction ignores a strip
    // that is not visible.
    visible_ = true;
    if (items_.Count() == 0) {
        reportUserMiss(L"menu at " + pointText(location_) + L" has no entries: closed with nothing chosen");
        // With no pending action, the dispatch closes the menu with CloseCalled.
        pendingAction_.reset();
        win::PostMessageW(handle_, kFormsUserActionMessage, 0, 0);
        return;
    }
    postNextUserAction();
}

bool ContextMenuStrip::Focus() {
    // Only a visible strip takes the focus. Otherwise focus is cleared and false is answered.
    focused_ = visible_;
    return focused_;
}

void ContextMenuStrip::postNextUserAction() {
    // The snapshot is taken from the top strip, so an action chosen while a drop-down is open
    // still sees the whole menu.
    pendingAction_ = takeMenuUserAction([this] { return MenuSnapshot::of(topStrip()); });
    win::PostMessageW(handle_, kFormsUserActionMessage, 0, 0);
}

void ContextMenuStrip::registerWindow() {
    // A second registration first drops the first one, so only one procedure is ever held for the
    // handle.
    if (windowRegistered_) unregisterWindow();
    win::registerWindowProcedure(handle_, [this](win::HWND, win::UINT message, win::WPARAM, win::LPARAM) -> win::LRESULT {
        if (message == kFormsUserActionMessage) performPendingAction();
        return 0;
    });
    windowRegistered_ = true;
}

void ContextMenuStrip::unregisterWindow() {
    if (!windowRegistered_) return;
    win::unregisterWindowProcedure(handle_);
    windowRegistered_ = false;
}

ToolStripItem* ContextMenuStrip::findEntry(const UserAction& action) {
    std::vector<ToolStripItem*> entries;
    collectEntries(*this, entries);
    if (action.kind == UserActionKind::MenuClickEntry) {
        // Numbers are 1-based in display order. A number out of range answers null.
        if (action.number < 1 || action.number > static_cast<int>(entries.size())) return nullptr;
        return entries[static_cast<std::size_t>(action.number - 1)];
    }
    int skip = action.number > 1 ? action.number - 1 : 0;
    auto found = std::find_if(entries.begin(), entries.end(), [&](ToolStripItem* entry) {
        // skip is decremented only for matching, non-separator entries. With number 3, skip runs
        // 2, 1, 0, and the third match is chosen. A number of 1 or less takes the first match.
        return !entry->isSeparator() && entry->Name() == action.target && skip-- == 0;
    });
    return found == entries.end() ? nullptr : *found;
}

void ContextMenuStrip::performPendingAction() {
    if (!visible_) return;
    // Moving leaves the optional engaged, so it is reset. This lets a handler or host code that
    // posts a new action store it without it being overwritten.
    const std::optional<UserAction> action = std::move(pendingAction_);
    pendingAction_.reset();
    if (!action) {
        Close(ToolStripDropDownCloseReason::CloseCalled);
        return;
    }
    if (action->kind == UserActionKind::MenuOutside) {
        Close(ToolStripDropDownCloseReason::AppClicked);
        return;
    }
    if (action->kind == UserActionKind::MenuRun) {
        runHostCode(*action);
        return;
    }
    ToolStripItem* entry = findEntry(*action);
    if (entry == nullptr || entry->isSeparator() || !reachable(*entry)) {
        // A number that points at a separator counts as no such entry.
        const std::wstring why = entry == nullptr || entry->isSeparator() ? L"no such entry" : L"entry is disabled";
        reportUserMiss(action->describe() + L": " + why + L"; menu closed with nothing chosen");
        Close(ToolStripDropDownCloseReason::AppClicked);
        return;
    }
    clickEntry(entry);
}

// The host code runs inside the message loop that waits for this menu; the menu stays open and
// takes the next action afterwards.
void ContextMenuStrip::runHostCode(const UserAction& action) {
    const MenuHostCodeRunner runner = menuHostCodeRunner();
    if (!runner) {
        reportUserMiss(action.describe() + L": nothing runs host code; menu closed with nothing chosen");
        Close(ToolStripDropDownCloseReason::AppClicked);
        return;
    }
    runner(action.text, action.number);
    // The host code may have closed the menu; the next action is posted only if it is still open.
    if (visible_) postNextUserAction();
}

void ContextMenuStrip::clickEntry(ToolStripItem* item) {
    ContextMenuStrip* owner = item->Owner();
    ToolStripItemClickedEventArgs clicked(item);
    // Raised on the entry's own strip, so a drop-down's handlers see clicks on its entries and the
    // top strip's do not.
    owner->ItemClicked.raise(owner, clicked);
    // A handler that closed the menu ends the click here.
    if (!visible_) return;
    auto* menuItem = item->asMenuItem();
    if (menuItem != nullptr && menuItem->HasDropDownItems()) {
        // The drop-down was already laid out and painted by Show, so it is only marked visible.
        menuItem->DropDown()->visible_ = true;
        postNextUserAction();
        return;
    }
    Close(ToolStripDropDownCloseReason::ItemClicked);
}

void ContextMenuStrip::Close(ToolStripDropDownCloseReason reason) {
    // A strip that is already closed raises nothing, which keeps Closed to once per opening.
    if (!visible_) return;
    for (const auto& item : items_) {
        auto* menuItem = item->asMenuItem();
        if (menuItem != nullptr && menuItem->DropDown()) menuItem->DropDown()->Close(reason);
    }
    visible_ = false;
    focused_ = false;
    pendingAction_.reset();
    ToolStripDropDownClosedEventArgs closed(reason);
    Closed.raise(this, closed);
}

void ContextMenuStrip::Dispose() {
    if (disposed_) return;
    // Closing first lets Closed handlers still see the items, which are cleared next. Afterwards
    // Show throws.
    Close(ToolStripDropDownCloseReason::CloseCalled);
    items_.Clear();
    unregisterWindow();
    disposed_ = true;
}

}  // namespace forms
