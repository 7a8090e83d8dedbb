// One node of the menu store's tree. Its kind follows from where it stands and from its fields: a
// top-level node is a menu, a node with children a submenu, a node marked PluginMenuMarkInsertMenu a
// reference to the menu named by its userName, a node named "-" a separator, anything else an item.
#pragma once

#include "menus/Plugin_MenuRGB.h"
#include "text/StringFunctions.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace forms {
class ContextMenuStrip;
class ToolStripItem;
class ToolStripMenuItem;
}  // namespace forms

enum PluginMenuModifier : std::int16_t {
    PluginMenuModifierShift = 1,
    PluginMenuModifierCtrl = 2,
    PluginMenuModifierOpt = 4,
    PluginMenuModifierCmd = 8,
};

enum PluginMenuStyle : std::int16_t {
    PluginMenuStyleBold = 1,
    PluginMenuStyleItalic = 2,
    PluginMenuStyleUnderline = 4,
};

enum PluginMenuMark : std::int16_t {
    PluginMenuMarkNone = 0,
    PluginMenuMarkCheck = 1,
    PluginMenuMarkBullet = 2,
    PluginMenuMarkDiamond = 3,
    PluginMenuMarkInsertMenu = 50,
};

class PluginMenuItem {
public:
    PluginMenuItem();
    PluginMenuItem(const PluginMenuItem&) = default;
    PluginMenuItem(PluginMenuItem&&) noexcept = default;
    PluginMenuItem& operator=(const PluginMenuItem&) = default;
    PluginMenuItem& operator=(PluginMenuItem&&) noexcept = default;

    virtual ucstring& mutableMenuItemPath() { return show_.made().menuItemPath; }
    virtual const ucstring& menuItemPath() const { return show_ ? show_->menuItemPath : emptyText(); }
    virtual ucstring& mutableInheritedUserValue() { return show_.made().inheritedUserValue; }
    virtual const ucstring& inheritedUserValue() const { return show_ ? show_->inheritedUserValue : emptyText(); }
    virtual ucstring& mutableInheritedDatabase() { return show_.made().inheritedDatabase; }
    virtual const ucstring& inheritedDatabase() const { return show_ ? show_->inheritedDatabase : emptyText(); }
    virtual ucstring& mutableInheritedScript() { return show_.made().inheritedScript; }
    virtual const ucstring& inheritedScript() const { return show_ ? show_->inheritedScript : emptyText(); }
    virtual PluginMenuRGB& mutableInheritedDefaultBGColor() { return show_.made().inheritedDefaultBGColor; }
    virtual const PluginMenuRGB& inheritedDefaultBGColor() const {
        return show_ ? show_->inheritedDefaultBGColor : _menuRGB_Unset;
    }
    virtual PluginMenuRGB& mutableInheritedDefaultFGColor() { return show_.made().inheritedDefaultFGColor; }
    virtual const PluginMenuRGB& inheritedDefaultFGColor() const {
        return show_ ? show_->inheritedDefaultFGColor : _menuRGB_Unset;
    }
    virtual void setInserted(bool value) { inserted_ = value; }
    virtual bool inserted() const { return inserted_; }
    // Set while the display builds this menu's entries as an inserted menu: it may not be inserted
    // again inside itself.
    void setBeingInserted(bool value) { beingInserted_ = value; }
    bool beingInserted() const { return beingInserted_; }
    virtual ucstring& mutableUserName() { return userName_; }
    virtual const ucstring& userName() const { return userName_; }
    virtual ucstring& mutableUserValue() { return userValue_; }
    virtual const ucstring& _userValue() const { return userValue_; }
    virtual ucstring& mutableGroupID() { return seldom_.made().groupID; }
    virtual const ucstring& groupID() const { return seldom_ ? seldom_->groupID : emptyText(); }
    virtual ucstring& mutableDatabase() { return database_; }
    virtual const ucstring& _database() const { return database_; }
    virtual ucstring& mutableScript() { return script_; }
    virtual const ucstring& _script() const { return script_; }
    virtual ucstring& mutableFailDatabase() { return menu_.made().failDatabase; }
    virtual const ucstring& failDatabase() const { return menu_ ? menu_->failDatabase : emptyText(); }
    virtual ucstring& mutableFailScript() { return menu_.made().failScript; }
    virtual const ucstring& failScript() const { return menu_ ? menu_->failScript : emptyText(); }
    virtual void setEnabled(bool value) { enabled_ = value; }
    virtual bool enabled() const { return enabled_; }
    virtual void setPersistent(bool value) { persistent_ = value; }
    virtual bool persistent() const { return persistent_; }
    virtual void setModifiers(std::int16_t value) { modifiers_ = value; }
    virtual std::int16_t modifiers() const { return modifiers_; }
    virtual void setStyle(std::int16_t value) { style_ = value; }
    virtual std::int16_t style() const { return style_; }
    virtual void setMark(std::int16_t value) { mark_ = value; }
    virtual std::int16_t mark() const { return mark_; }
    virtual void setScale(float value) { scale_ = value; }
    virtual float scale() const { return scale_; }
    virtual PluginMenuRGB& mutableBGColor() { return bgColor_; }
    virtual const PluginMenuRGB& _bgColor() const { return bgColor_; }
    virtual PluginMenuRGB& mutableFGColor() { return fgColor_; }
    virtual const PluginMenuRGB& _fgColor() const { return fgColor_; }
    virtual PluginMenuRGB& mutableDefaultBGColor() { return seldom_.made().defaultBGColor; }
    virtual const PluginMenuRGB& _defaultBGColor() const { return seldom_ ? seldom_->defaultBGColor : _menuRGB_Unset; }
    virtual PluginMenuRGB& mutableDefaultFGColor() { return seldom_.made().defaultFGColor; }
    virtual const PluginMenuRGB& _defaultFGColor() const { return seldom_ ? seldom_->defaultFGColor : _menuRGB_Unset; }
    virtual void setItemIndex(std::int32_t value) { itemIndex_ = value; }
    virtual std::int32_t itemIndex() const { return itemIndex_; }
    virtual void setWinMenu(forms::ContextMenuStrip* value) { winMenu_ = value; }
    virtual forms::ContextMenuStrip* winMenu() const { return winMenu_; }
    virtual void setWinMenuItem(forms::ToolStripMenuItem* value) { winMenuItem_ = value; }
    virtual forms::ToolStripMenuItem* winMenuItem() const { return winMenuItem_; }
    virtual ~PluginMenuItem() = default;

    // The fields a show writes (path, inherited values and colours) back to empty and unset.
    void clearShowFields() { show_.reset(); }

    // Every field back to its starting value, except itemIndex. The platform objects are not
    // disposed of: they belong to the display.
    void clear();

    // Effective values: the node's own when set, else what the display copied down from the parent.
    const ucstring& userValue() const;
    const ucstring& database() const;
    const ucstring& script() const;
    PluginMenuRGB bgColor() const;
    PluginMenuRGB fgColor() const;
    PluginMenuRGB defaultBGColor() const;
    PluginMenuRGB defaultFGColor() const;

    bool hasModifier(std::int16_t bits) const { return (modifiers_ & bits) > 0; }
    bool hasStyle(std::int16_t bits) const { return (style_ & bits) > 0; }

private:
    // What the display writes on a node for a show, what only a menu carries and what few nodes
    // set are kept apart and made at their first write, so that a node read from a definition
    // stays small. Read before that, they are empty and unset.
    struct ShowFields {
        ucstring menuItemPath;
        ucstring inheritedUserValue;
        ucstring inheritedDatabase;
        ucstring inheritedScript;
        PluginMenuRGB inheritedDefaultBGColor;
        PluginMenuRGB inheritedDefaultFGColor;
    };
    struct MenuFields {
        ucstring failDatabase;
        ucstring failScript;
    };
    struct SeldomFields {
        ucstring groupID;
        PluginMenuRGB defaultBGColor;  // for the entries of a menu or submenu
        PluginMenuRGB defaultFGColor;
    };
    // Fields held on their own, made at their first write; a copy of the node copies them.
    template <class Fields>
    class Apart {
    public:
        Apart() = default;
        Apart(const Apart& other) : held_(copyOf(other)) {}
        Apart(Apart&&) noexcept = default;
        Apart& operator=(const Apart& other) {
            if (this != &other) held_ = copyOf(other);
            return *this;
        }
        Apart& operator=(Apart&&) noexcept = default;

        explicit operator bool() const { return held_ != nullptr; }
        const Fields* operator->() const { return held_.get(); }
        Fields& made() {
            if (!held_) held_ = std::make_unique<Fields>();
            return *held_;
        }
        void reset() { held_.reset(); }

    private:
        static std::unique_ptr<Fields> copyOf(const Apart& other) {
            return other.held_ ? std::make_unique<Fields>(*other.held_) : nullptr;
        }
        std::unique_ptr<Fields> held_;
    };
    static const ucstring& emptyText();

    // What every show and release reads of each node comes first, so that a walk over the tree
    // touches as little of each node as it can.
    forms::ContextMenuStrip* winMenu_ = nullptr;
    forms::ToolStripMenuItem* winMenuItem_ = nullptr;
    Apart<ShowFields> show_;
    Apart<SeldomFields> seldom_;
    std::int16_t modifiers_ = 0;
    std::int16_t style_ = 0;
    std::int16_t mark_ = 0;
    bool enabled_ = true;
    bool inserted_ = false;
    bool beingInserted_ = false;
    ucstring userName_;
    PluginMenuRGB bgColor_;
    PluginMenuRGB fgColor_;
    ucstring userValue_;
    ucstring database_;
    ucstring script_;
    Apart<MenuFields> menu_;
    bool persistent_ = false;
    float scale_ = 1.0f;
    std::int32_t itemIndex_ = 0;
};

// For readers that fill a new node: the value is written only when it is set (a new node holds
// every field unset), so that the fields a node keeps apart are made only on nodes that have them.
inline void writeIfSet(PluginMenuItem& node, ucstring& (PluginMenuItem::*field)(), ucstring&& value) {
    if (!value.empty()) (node.*field)() = std::move(value);
}
inline void writeIfSet(PluginMenuItem& node, PluginMenuRGB& (PluginMenuItem::*field)(), const PluginMenuRGB& value) {
    if (value != _menuRGB_Unset) (node.*field)() = value;
}
