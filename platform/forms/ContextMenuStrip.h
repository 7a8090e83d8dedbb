// The context menu strip of the Forms stand-in: one strip for a menu and one drop-down strip per
// submenu, with its items, layout, renderer, events, and the modal show driven by the scripted user.
//
// Show(x, y) lays the strip out, paints it (every check drawn by the renderer, drop-downs included),
// records it as the last menu shown, and posts the scripted user's next action to the calling
// thread's message queue. Dispatching that message (winProcessMessages) performs it:
// - clicking an entry raises ItemClicked on the entry's strip; an entry without drop-down entries
//   then closes the menu (reason ItemClicked), an entry with them opens its drop-down and the next
//   action is posted;
// - an entry that is missing, disabled or inside a disabled submenu cannot be clicked: the miss is
//   reported and the menu closes with nothing chosen (reason AppClicked);
// - a click outside closes it (AppClicked); no action closes it (CloseCalled) and reports the miss.
// - a host-code action runs the host code there, inside the wait, and the menu takes the next action;
// - a click by name with an occurrence N clicks the Nth entry of that name in display order.
// A strip with no entries closes the same way at the first dispatch, without taking an action.
// Closed is raised once per opening; closing a strip closes its open drop-downs first.
//
// Choices of this stand-in:
// - The strip's top-left corner is placed at exactly the point given, on or off the screen.
// - The scripted user's clicks on a menu do not move the cursor and do not reach the mouse hooks
//   (what a script shows does not depend on how fast it runs); @user click does both.
// - Layout: the strip is as wide as its widest item (at least MinimumSize.Width) and as high as its
//   items together (at least MinimumSize.Height); every item spans the strip's width.
// - A drop-down without a renderer of its own paints with its owner strip's renderer, and a strip
//   without any with the professional renderer. A check is drawn in a 16×16 image at (5, 3).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "forms/FormsTypes.h"
#include "forms/ScriptedUser.h"
#include "forms/ToolStripItem.h"
#include "forms/ToolStripRenderer.h"
#include "win/WinTypes.h"

namespace forms {

class ContextMenuStrip;
struct MenuEntrySnapshot;

enum class ToolStripDropDownCloseReason { AppFocusChange = 0, AppClicked = 1, ItemClicked = 2, Keyboard = 3,
                                          CloseCalled = 4 };

class ToolStripItemClickedEventArgs {
public:
    explicit ToolStripItemClickedEventArgs(ToolStripItem* clickedItem) : clickedItem_(clickedItem) {}
    ToolStripItem* ClickedItem() const { return clickedItem_; }

private:
    ToolStripItem* clickedItem_;
};

class ToolStripDropDownClosedEventArgs {
public:
    explicit ToolStripDropDownClosedEventArgs(ToolStripDropDownCloseReason reason) : reason_(reason) {}
    ToolStripDropDownCloseReason CloseReason() const { return reason_; }

private:
    ToolStripDropDownCloseReason reason_;
};

// An event: handlers run in the order they were added; the sender is the strip that raises it.
template <class Args>
class Event {
public:
    using Handler = std::function<void(ContextMenuStrip* sender, Args& e)>;

    void operator+=(Handler handler) { handlers_.push_back(std::move(handler)); }
    void raise(ContextMenuStrip* sender, Args& e) const {
        const std::vector<Handler> running = handlers_;
        for (const Handler& handler : running) handler(sender, e);
    }
    std::size_t handlerCount() const { return handlers_.size(); }

private:
    std::vector<Handler> handlers_;
};

// The message that carries the scripted user's action to the strip's window.
inline constexpr win::UINT kFormsUserActionMessage = 0x8000 + 0x4D31;

class MVDESKTOP_API ContextMenuStrip {
public:
    ContextMenuStrip();
    ContextMenuStrip(const ContextMenuStrip&) = delete;
    ContextMenuStrip& operator=(const ContextMenuStrip&) = delete;
    ~ContextMenuStrip();

    ToolStripItemCollection& Items() { return items_; }
    const ToolStripItemCollection& Items() const { return items_; }

    forms::Size MinimumSize() const { return minimumSize_; }
    void setMinimumSize(const forms::Size& size) { minimumSize_ = size; }
    const std::shared_ptr<ToolStripRenderer>& Renderer() const { return renderer_; }
    void setRenderer(std::shared_ptr<ToolStripRenderer> renderer) { renderer_ = std::move(renderer); }

    Event<ToolStripItemClickedEventArgs> ItemClicked;
    Event<ToolStripDropDownClosedEventArgs> Closed;

    void PerformLayout();
    forms::Size Size() const { return size_; }
    Point Location() const { return location_; }

    // Shows the strip with its top-left corner at the screen point; answers at once.
    void Show(int x, int y);
    bool Focus();
    bool Focused() const { return focused_; }
    bool Visible() const { return visible_; }
    void Close() { Close(ToolStripDropDownCloseReason::CloseCalled); }
    void Close(ToolStripDropDownCloseReason reason);
    void Dispose();
    bool IsDisposed() const { return disposed_; }

    // The entry whose drop-down this strip is; null for a strip of its own.
    ToolStripMenuItem* OwnerItem() const { return ownerItem_; }
    // The strip at the top of the chain of drop-downs.
    ContextMenuStrip& topStrip();
    const ContextMenuStrip& topStrip() const;
    // The renderer that paints this strip (its own, its owner's, or the professional one).
    std::shared_ptr<ToolStripRenderer> effectiveRenderer() const;
    win::HWND Handle() const { return handle_; }

private:
    friend class ToolStripMenuItem;

    void throwIfDisposed() const;
    // The items' own sizes, and the strip's; answers the strip's width.
    int measureItems();
    static void paintItem(ToolStripItem& item, ToolStripRenderer& renderer);
    void layOutPaintAndSnapshot(std::vector<MenuEntrySnapshot>& entries, int& number);
    void postNextUserAction();
    void performPendingAction();
    void clickEntry(ToolStripItem* item);
    void runHostCode(const UserAction& action);
    ToolStripItem* findEntry(const UserAction& action);
    void registerWindow();
    void unregisterWindow();

    ToolStripItemCollection items_;
    forms::Size minimumSize_;
    forms::Size size_;
    Point location_;
    std::shared_ptr<ToolStripRenderer> renderer_;
    ToolStripMenuItem* ownerItem_ = nullptr;
    bool visible_ = false;
    bool focused_ = false;
    bool disposed_ = false;
    win::HWND handle_;
    bool windowRegistered_ = false;
    std::optional<UserAction> pendingAction_;
};

}  // namespace forms
