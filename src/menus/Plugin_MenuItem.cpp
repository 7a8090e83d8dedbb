#include "menus/Plugin_MenuItem.h"

PluginMenuItem::PluginMenuItem() = default;

// Copies take their own copy of the fields kept apart.
PluginMenuItem::PluginMenuItem(const PluginMenuItem& other)
    : show_(other.show_ ? std::make_unique<ShowFields>(*other.show_) : nullptr),
      inserted_(other.inserted_),
      userName_(other.userName_),
      userValue_(other.userValue_),
      groupID_(other.groupID_),
      database_(other.database_),
      script_(other.script_),
      menu_(other.menu_ ? std::make_unique<MenuFields>(*other.menu_) : nullptr),
      enabled_(other.enabled_),
      persistent_(other.persistent_),
      modifiers_(other.modifiers_),
      style_(other.style_),
      mark_(other.mark_),
      scale_(other.scale_),
      bgColor_(other.bgColor_),
      fgColor_(other.fgColor_),
      defaultBGColor_(other.defaultBGColor_),
      defaultFGColor_(other.defaultFGColor_),
      itemIndex_(other.itemIndex_),
      winMenu_(other.winMenu_),
      winMenuItem_(other.winMenuItem_) {}

PluginMenuItem& PluginMenuItem::operator=(const PluginMenuItem& other) {
    if (this != &other) *this = PluginMenuItem(other);
    return *this;
}

const ucstring& PluginMenuItem::emptyText() {
    static const ucstring empty;
    return empty;
}

PluginMenuItem::ShowFields& PluginMenuItem::showFields() {
    if (!show_) show_ = std::make_unique<ShowFields>();
    return *show_;
}

PluginMenuItem::MenuFields& PluginMenuItem::menuFields() {
    if (!menu_) menu_ = std::make_unique<MenuFields>();
    return *menu_;
}

void PluginMenuItem::clear() {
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

PluginMenuRGB PluginMenuItem::defaultBGColor() const {
    return defaultBGColor_ != _menuRGB_Unset ? defaultBGColor_ : PluginMenuItem::inheritedDefaultBGColor();
}

PluginMenuRGB PluginMenuItem::defaultFGColor() const {
    return defaultFGColor_ != _menuRGB_Unset ? defaultFGColor_ : PluginMenuItem::inheritedDefaultFGColor();
}
