// The platform side of a shown menu: the event sink whose handlers record the choice and end the
// wait, and the renderer that draws bullet and diamond marks.
#pragma once

#include "forms/ContextMenuStrip.h"
#include "forms/ToolStripRenderer.h"

class PluginMenus;

class PluginMenuWinEvents {
public:
    PluginMenus* owner() const { return owner_; }
    void setOwner(PluginMenus* owner) { owner_ = owner; }

    // A click on an entry without drop-down entries chooses it (the platform then closes the menu);
    // a click on a submenu's entry chooses it only when submenu clicks are allowed, and then closes
    // the menu itself.
    void menuItemClick(forms::ContextMenuStrip* sender, forms::ToolStripItemClickedEventArgs& e);
    // Ends the wait of the show.
    void menuClosed(forms::ContextMenuStrip* sender, forms::ToolStripDropDownClosedEventArgs& e);

    // Attaches the click handler (and, for the menu's own strip, the close handler) to a strip; the
    // strip's handlers keep the sink alive.
    static void attachItemClick(forms::ContextMenuStrip& strip, const std::shared_ptr<PluginMenuWinEvents>& sink);
    static void attachClosed(forms::ContextMenuStrip& strip, const std::shared_ptr<PluginMenuWinEvents>& sink);

private:
    PluginMenus* owner_ = nullptr;
};

class pmCustomRenderer : public forms::ToolStripProfessionalRenderer {
public:
    explicit pmCustomRenderer(PluginMenus* owner) : owner_(owner) {}
    PluginMenus* owner() const { return owner_; }

protected:
    // A bullet (U+2022) or diamond (U+25CA) for nodes with those marks; the platform's check mark
    // for every other checked entry.
    void OnRenderItemCheck(forms::ToolStripItemImageRenderEventArgs& e) override;

private:
    PluginMenus* owner_;
};
