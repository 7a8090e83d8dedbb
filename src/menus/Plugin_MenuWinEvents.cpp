/*
 * Joins the platform's context menu strips to the menu store. Handlers attached to a strip forward
 * clicks and closing to a shared event sink. The sink records the chosen entry and its name in its
 * owner, and clears the owner's open flag when the menu closes. The renderer finds the node behind
 * an entry through the owner's shown entries and draws a bullet or diamond glyph for it. Every
 * other checked entry is left to the base renderer.
 */
#include "menus/Plugin_MenuWinEvents.h"

#include "core/Qor_Debug.h"
#include "menus/Plugin_MenuDisplay.h"
#include "menus/Plugin_Menus.h"

// Components run from 0 to 1 and are scaled to 0 to 255 and rounded: 0.2 gives 51 and 1.0 gives
// 255.
forms::Color pluginMenuRGBToColor(const PluginMenuRGB& rgb) {
    return forms::Color::FromArgb(intRound(rgb.red() * 255.0), intRound(rgb.green() * 255.0),
                                  intRound(rgb.blue() * 255.0));
}

void PluginMenuWinEvents::attachItemClick(forms::ContextMenuStrip& strip,
                                          const std::shared_ptr<PluginMenuWinEvents>& sink) {
    // The lambda holds its own copy of the shared pointer, so the sink lives as long as this
    // handler stays on the strip.
    strip.ItemClicked += [sink](forms::ContextMenuStrip* sender, forms::ToolStripItemClickedEventArgs& e) {
        sink->menuItemClick(sender, e);
    };
}

void PluginMenuWinEvents::attachClosed(forms::ContextMenuStrip& strip, const std::shared_ptr<PluginMenuWinEvents>& sink) {
    strip.Closed += [sink](forms::ContextMenuStrip* sender, forms::ToolStripDropDownClosedEventArgs& e) {
        sink->menuClosed(sender, e);
    };
}

void PluginMenuWinEvents::menuItemClick(forms::ContextMenuStrip*, forms::ToolStripItemClickedEventArgs& e) {
    if (owner_ == nullptr || e.ClickedItem() == nullptr) return;
    const auto* entry = dynamic_cast<const forms::ToolStripMenuItem*>(e.ClickedItem());
    // An item that is not a menu item, or a menu item without drop-down entries, is chosen
    // directly.
    if (entry == nullptr || !entry->HasDropDownItems()) {
        owner_->mutableSelectedMenuItemPath() = e.ClickedItem()->Name();
        owner_->setSelectedEntry(e.ClickedItem());
        return;
    }
    // A submenu's entry: without permission nothing is recorded and the platform's own handling
    // goes on.
    if (!owner_->allowSubmenuClicks()) return;
    owner_->mutableSelectedMenuItemPath() = entry->Name();
    owner_->setSelectedEntry(entry);
    // The choice is already recorded here; a missing node only means the menu is not closed by
    // this handler.
    PluginMenuTree::tree_node* node = owner_->openEntryNode(entry);
    if (node == nullptr) return;
    const PluginMenuIterator menu = owner_->topLevelMenu(PluginMenuIterator(node));
    // A top-level menu without its platform menu has nothing to close.
    if (menu == owner_->menuItems().end() || menu->winMenu() == nullptr) return;
    // The menu's strip may be a drop-down of the menu it is inserted into: close the whole menu.
    menu->winMenu()->topStrip().Close();
}

void PluginMenuWinEvents::menuClosed(forms::ContextMenuStrip*, forms::ToolStripDropDownClosedEventArgs&) {
    if (owner_ != nullptr) owner_->setWinMenuOpen(false);
}

void pmCustomRenderer::OnRenderItemCheck(forms::ToolStripItemImageRenderEventArgs& e) {
    // The mark of the node behind the entry, whatever other node shares its path.
    const PluginMenus::ShownEntry* shown = owner_ != nullptr ? owner_->shownEntry(e.Item()) : nullptr;
    if (shown != nullptr) {
        // The mark comes from the node recorded for this exact entry, not from the entry's text or
        // path.
        const std::int16_t mark = shown->node->data.mark();
        const wchar_t* glyph = nullptr;
        if (mark == PluginMenuMarkBullet) glyph = L"\u2022";
        if (mark == PluginMenuMarkDiamond) glyph = L"\u25CA";
        if (glyph != nullptr) {
            try {
                // The bitmap has the size of the image slot, and the glyph is drawn 4 right and 2
                // up within it.
                forms::Bitmap bitmap(e.Image().Width(), e.Image().Height());
                std::unique_ptr<forms::Graphics> graphics = forms::Graphics::FromImage(bitmap);
                graphics->setSmoothingMode(forms::SmoothingMode::AntiAlias);
                graphics->setInterpolationMode(forms::InterpolationMode::HighQualityBicubic);
                graphics->setPixelOffsetMode(forms::PixelOffsetMode::HighQuality);
                graphics->DrawString(glyph, e.Item()->Font(), forms::Brushes::Black(),
                                     forms::RectangleF{4.0f, -2.0f, float(bitmap.Width()), float(bitmap.Height())});
                graphics->Flush();
                e.Graphics().DrawImage(bitmap, e.ImageRectangle());
                return;
            } catch (const forms::Exception& ex) {
                MV_DEBUG(L"Could not draw the menu mark: " + ex.Message());
            }
        }
    }
    forms::ToolStripProfessionalRenderer::OnRenderItemCheck(e);
}
