/*
 * PluginMenuItem accessors fall back to inherited values when the item's own field is empty or,
 * for colours, equal to _menuRGB_Unset. clear keeps only the item index.
 */
#include "menus/Plugin_MenuItem.h"

PluginMenuItem::PluginMenuItem() = default;

// A function-local static, so the returned reference stays valid after any call.
const ucstring& PluginMenuItem::emptyText() {
    static const ucstring empty;
    return empty;
}

void PluginMenuItem::clear() {
    // The index is saved first because assigning a default-constructed item wipes it along with
    // every other field.
    const std::int32_t keptIndex = itemIndex_;
    *this = PluginMenuItem();
    itemIndex_ = keptIndex;
}

const ucstring& PluginMenuItem::userValue() const {
    return userValue_.empty() ? PluginMenuItem::inheritedUserValue() : userValue_;
}

const ucstring& PluginMenuItem::database() const {
    return database_.empty() ? PluginMenuItem::inheritedDatabase() : database_;
}

const ucstring& PluginMenuItem::script() const { return script_.empty() ? PluginMenuItem::inheritedScript() : script_; }

PluginMenuRGB PluginMenuItem::bgColor() const {
    return bgColor_ != _menuRGB_Unset ? bgColor_ : PluginMenuItem::inheritedDefaultBGColor();
}

PluginMenuRGB PluginMenuItem::fgColor() const {
    return fgColor_ != _menuRGB_Unset ? fgColor_ : PluginMenuItem::inheritedDefaultFGColor();
}

// Unlike bgColor, which falls straight back to the inherited default, this checks the item's own
// default before the inherited one.
PluginMenuRGB PluginMenuItem::defaultBGColor() const {
    const PluginMenuRGB& own = PluginMenuItem::_defaultBGColor();
    return own != _menuRGB_Unset ? own : PluginMenuItem::inheritedDefaultBGColor();
}

PluginMenuRGB PluginMenuItem::defaultFGColor() const {
    const PluginMenuRGB& own = PluginMenuItem::_defaultFGColor();
    return own != _menuRGB_Unset ? own : PluginMenuItem::inheritedDefaultFGColor();
}
