// Writing a menu of the store back as XML lines.
#include "menus/Plugin_Menus.h"

#include "core/Qor_Debug.h"
#include "menus/Plugin_MenuTokens.h"
#include "menus/Plugin_MenuXMLEscape.h"
#include "text/StrCat.h"

namespace {

// One element's opening text, built attribute by attribute; names and values are escaped as
// Plugin_MenuXMLEscape.h describes. `dashIsName` for the elements whose name "-" the reader refuses.
class ElementWriter {
public:
    ElementWriter(const ucstring& indent, const wchar_t* opening, const ucstring& name, bool dashIsName = false)
        : line_(StrCatSeed() + indent + opening + menuXMLEscapeName(PluginMenus::encodeSlash(name), dashIsName) +
                L'\'') {}

    void text(const wchar_t* attribute, const ucstring& value) {
        if (!value.empty()) line_ += StrCatSeed() + L' ' + attribute + L"='" + menuXMLEscape(value) + L'\'';
    }
    void color(const wchar_t* attribute, const PluginMenuRGB& value) {
        if (value != _menuRGB_Unset) text(attribute, getRGBHex(value));
    }
    void modifiers(std::int16_t value) {
        if (value != 0) text(L"modifierkeys", menuModifiersToTokens(value));
    }
    void style(std::int16_t value) {
        if (value != 0) text(L"style", menuStyleToTokens(value));
    }
    void enabled(bool value) {
        if (!value) text(L"enabled", L"no");
    }
    ucstring close(const wchar_t* ending) { return line_ + ending; }

private:
    ucstring line_;
};

ucstring menuLine(const ucstring& indent, const PluginMenuItem& menu) {
    ElementWriter element(indent, L"<menu action='update' name='", menu.userName());
    element.text(L"defaultvalue", menu.userValue());
    element.text(L"defaultdb", menu.database());
    element.text(L"defaultscript", menu.script());
    element.text(L"faildb", menu.failDatabase());
    element.text(L"failscript", menu.failScript());
    if (menu.persistent()) element.text(L"persistent", L"yes");
    element.modifiers(menu.modifiers());
    element.color(L"defaultbgcolor", menu.defaultBGColor());
    element.color(L"defaultfgcolor", menu.defaultFGColor());
    return element.close(L">");
}

ucstring submenuLine(const ucstring& indent, const PluginMenuItem& submenu) {
    ElementWriter element(indent, L"<submenu name='", submenu.userName(), true);
    element.text(L"defaultvalue", submenu.userValue());
    element.text(L"groupid", submenu.groupID());
    element.text(L"defaultdb", submenu.database());
    element.text(L"defaultscript", submenu.script());
    element.enabled(submenu.enabled());
    element.modifiers(submenu.modifiers());
    element.style(submenu.style());
    element.text(L"mark", menuMarkToToken(submenu.mark()));
    element.color(L"defaultbgcolor", submenu.defaultBGColor());
    element.color(L"defaultfgcolor", submenu.defaultFGColor());
    element.color(L"bgcolor", submenu.bgColor());
    element.color(L"fgcolor", submenu.fgColor());
    return element.close(L">");
}

ucstring insertMenuLine(const ucstring& indent, const PluginMenuItem& reference) {
    ElementWriter element(indent, L"<insertmenu name='", reference.userName(), true);
    element.text(L"groupid", reference.groupID());
    element.modifiers(reference.modifiers());
    return element.close(L"/>");
}

ucstring menuItemLine(const ucstring& indent, const PluginMenuItem& item) {
    ElementWriter element(indent, L"<menuitem name='", item.userName());
    element.text(L"value", item.userValue());
    element.text(L"groupid", item.groupID());
    element.text(L"db", item.database());
    element.text(L"script", item.script());
    element.enabled(item.enabled());
    element.modifiers(item.modifiers());
    element.style(item.style());
    element.text(L"mark", menuMarkToToken(item.mark()));
    element.color(L"bgcolor", item.bgColor());
    element.color(L"fgcolor", item.fgColor());
    // An emptied submenu's own default colours; an item inherits none worth writing.
    element.color(L"defaultbgcolor", item._defaultBGColor());
    element.color(L"defaultfgcolor", item._defaultFGColor());
    return element.close(L"/>");
}

}  // namespace

void PluginMenus::generateXML(PluginMenuIterator menu, ucstringlist* output, const ucstring& indent,
                              bool subMenu) const {
    if (output == nullptr) {
        MV_DEBUG(std::string("generateXML: Could not generate XML; output is NULL."));
        return;
    }
    output->push_back(subMenu ? submenuLine(indent, *menu) : menuLine(indent, *menu));
    if (menu.number_of_children() == 0) MV_DEBUG(std::string("generateXML: (sub)menu doesn't have any menu items..."));
    const ucstring childIndent = indent + L"  ";
    for (PluginMenuTree::sibling_iterator child = menu.begin(); child != menu.end(); ++child) {
        if (child.node->first_child != nullptr) {
            generateXML(PluginMenuIterator(child.node), output, childIndent, true);
        } else if (child->mark() == PluginMenuMarkInsertMenu) {
            output->push_back(insertMenuLine(childIndent, *child));
        } else {
            output->push_back(menuItemLine(childIndent, *child));
        }
    }
    output->push_back(indent + (subMenu ? L"</submenu>" : L"</menu>"));
}
