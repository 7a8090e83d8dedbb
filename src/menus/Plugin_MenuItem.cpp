#include "menus/Plugin_MenuItem.h"

PluginMenuItem::PluginMenuItem() = default;

void PluginMenuItem::clear() {
    const std::int32_t keptIndex = itemIndex_;
    *this = PluginMenuItem();
    itemIndex_ = keptIndex;
}

const ucstring& PluginMenuItem::userValue() const {
    return userValue_.empty() ? inheritedUserValue_ : userValue_;
}

const ucstring& PluginMenuItem::database() const { return database_.empty() ? inheritedDatabase_ : database_; }

const ucstring& PluginMenuItem::script() const { return script_.empty() ? inheritedScript_ : script_; }

PluginMenuRGB PluginMenuItem::bgColor() const {
    return bgColor_ != _menuRGB_Unset ? bgColor_ : inheritedDefaultBGColor_;
}

PluginMenuRGB PluginMenuItem::fgColor() const {
    return fgColor_ != _menuRGB_Unset ? fgColor_ : inheritedDefaultFGColor_;
}

PluginMenuRGB PluginMenuItem::defaultBGColor() const {
    return defaultBGColor_ != _menuRGB_Unset ? defaultBGColor_ : inheritedDefaultBGColor_;
}

PluginMenuRGB PluginMenuItem::defaultFGColor() const {
    return defaultFGColor_ != _menuRGB_Unset ? defaultFGColor_ : inheritedDefaultFGColor_;
}
