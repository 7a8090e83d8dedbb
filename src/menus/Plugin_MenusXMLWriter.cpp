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
    // Starts the line as indent, opening text, escaped name and the closing quote, so the opening
    // text must end with "name='" for the quotes to pair.
    ElementWriter(const ucstring& indent, const wchar_t* opening, const ucstring& name, bool dashIsName = false)
        : line_(StrCatSeed() + indent + opening + menuXMLEscapeName(PluginMenus::encodeSlash(name), dashIsName) +
                L'\'') {}

    void text(const wchar_t* attribute, const ucstring& value) {
        // An empty value writes no attribute at all. Otherwise it appends a space, the attribute
        // name and the single-quoted, escaped value.
        if (!value.empty()) line_ += StrCatSeed() + L' ' + attribute + L"='" + menuXMLEscape(value) + L'\'';
    }
    void color(const wchar_t* attribute, const PluginMenuRGB& value) {
        // The unset sentinel writes nothing. Any other colour is written as its hex text through
        // text(), so an empty hex text is skipped as well.
        if (value != _menuRGB_Unset) text(attribute, getRGBHex(value));
    }
    void modifiers(std::int16_t value) {
        // Zero means no modifier keys, so the attribute is left out. Any other value is written as
        // its token list.
        if (value != 0) text(L"modifierkeys", menuModifiersToTokens(value));
    }
    void style(std::int16_t value) {
        if (value != 0) text(L"style", menuStyleToTokens(value));
    }
    void enabled(bool value) {
        // Only a disabled element carries the attribute, always as "no"; an enabled one has none.
        if (!value) text(L"enabled", L"no");
    }
    // Returns a copy with the ending appended and leaves line_ as it was: ">" for elements that
    // get children and a closing tag, "/>" for self-closed ones.
    ucstring close(const wchar_t* ending) { return line_ + ending; }

private:
    ucstring line_;
};

// The values of a node that the writer writes: effective or own (PluginMenuWrittenValues).
class WrittenValues {
public:
    // The choice is fixed once: Own reads the underscore accessors, and every other value reads
    // the effective ones. Only a reference to the node is held, so the node must outlive this
    // object.
    WrittenValues(const PluginMenuItem& node, PluginMenuWrittenValues values)
        : node_(node), own_(values == PluginMenuWrittenValues::Own) {}
    const ucstring& userValue() const { return own_ ? node_._userValue() : node_.userValue(); }
    const ucstring& database() const { return own_ ? node_._database() : node_.database(); }
    const ucstring& script() const { return own_ ? node_._script() : node_.script(); }
    PluginMenuRGB bgColor() const { return own_ ? node_._bgColor() : node_.bgColor(); }
    PluginMenuRGB fgColor() const { return own_ ? node_._fgColor() : node_.fgColor(); }
    PluginMenuRGB defaultBGColor() const { return own_ ? node_._defaultBGColor() : node_.defaultBGColor(); }
    PluginMenuRGB defaultFGColor() const { return own_ ? node_._defaultFGColor() : node_.defaultFGColor(); }

private:
    const PluginMenuItem& node_;
    bool own_;
};

// The top-level element carries action='update'. The fail database, fail script and persistence
// are written only here, and always from the node itself, whatever `values` says.
ucstring menuLine(const ucstring& indent, const PluginMenuItem& menu, PluginMenuWrittenValues values) {
    const WrittenValues written(menu, values);
    ElementWriter element(indent, L"<menu action='update' name='", menu.userName());
    element.text(L"defaultvalue", written.userValue());
    element.text(L"defaultdb", written.database());
    element.text(L"defaultscript", written.script());
    element.text(L"faildb", menu.failDatabase());
    element.text(L"failscript", menu.failScript());
    if (menu.persistent()) element.text(L"persistent", L"yes");
    element.modifiers(menu.modifiers());
    element.color(L"defaultbgcolor", written.defaultBGColor());
    element.color(L"defaultfgcolor", written.defaultFGColor());
    return element.close(L">");
}

// The name "-" is treated with `dashIsName` here. Unlike a menu, a submenu writes its own bgcolor
// and fgcolor after its default colours.
ucstring submenuLine(const ucstring& indent, const PluginMenuItem& submenu, PluginMenuWrittenValues values) {
    const WrittenValues written(submenu, values);
    ElementWriter element(indent, L"<submenu name='", submenu.userName(), true);
    element.text(L"defaultvalue", written.userValue());
    element.text(L"groupid", submenu.groupID());
    element.text(L"defaultdb", written.database());
    element.text(L"defaultscript", written.script());
    element.enabled(submenu.enabled());
    element.modifiers(submenu.modifiers());
    element.style(submenu.style());
    element.text(L"mark", menuMarkToToken(submenu.mark()));
    element.color(L"defaultbgcolor", written.defaultBGColor());
    element.color(L"defaultfgcolor", written.defaultFGColor());
    element.color(L"bgcolor", written.bgColor());
    element.color(L"fgcolor", written.fgColor());
    return element.close(L">");
}

// An insertion reference is self-closed and carries only its name, group and modifiers. It ignores
// `values`, because none of these depend on it.
ucstring insertMenuLine(const ucstring& indent, const PluginMenuItem& reference) {
    ElementWriter element(indent, L"<insertmenu name='", reference.userName(), true);
    element.text(L"groupid", reference.groupID());
    element.modifiers(reference.modifiers());
    return element.close(L"/>");
}

// An item is self-closed. Its value, database, script and colours follow `values`.
ucstring menuItemLine(const ucstring& indent, const PluginMenuItem& item, PluginMenuWrittenValues values) {
    const WrittenValues written(item, values);
    ElementWriter element(indent, L"<menuitem name='", item.userName());
    element.text(L"value", written.userValue());
    element.text(L"groupid", item.groupID());
    element.text(L"db", written.database());
    element.text(L"script", written.script());
    element.enabled(item.enabled());
    element.modifiers(item.modifiers());
    element.style(item.style());
    element.text(L"mark", menuMarkToToken(item.mark()));
    element.color(L"bgcolor", written.bgColor());
    element.color(L"fgcolor", written.fgColor());
    // An emptied submenu's own default colours; an item inherits none worth writing.
    element.color(L"defaultbgcolor", item._defaultBGColor());
    element.color(L"defaultfgcolor", item._defaultFGColor());
    return element.close(L"/>");
}

}  // namespace

// Writes the elements in order, each parent before its children: an opening line, one line per
// leaf child, a recursive block for each child that has children, then the closing tag matching
// `subMenu`. The indent grows by two spaces per level, for example "" then "  " then "    ".
void PluginMenus::generateXML(PluginMenuIterator menu, ucstringlist* output, const ucstring& indent, bool subMenu,
                              PluginMenuWrittenValues values) const {
    // With no output nothing is written; the call only logs.
    if (output == nullptr) {
        MV_DEBUG(std::string("generateXML: Could not generate XML; output is NULL."));
        return;
    }
    output->push_back(subMenu ? submenuLine(indent, *menu, values) : menuLine(indent, *menu, values));
    // An empty menu is only logged. It still gets its opening and closing lines.
    if (menu.number_of_children() == 0) MV_DEBUG(std::string("generateXML: (sub)menu doesn't have any menu items..."));
    const ucstring childIndent = indent + L"  ";
    for (PluginMenuTree::sibling_iterator child = menu.begin(); child != menu.end(); ++child) {
        // A child with children is written as a submenu before its mark is looked at, so a node
        // marked as an insertion that has children becomes a submenu.
        if (child.node->first_child != nullptr) {
            generateXML(PluginMenuIterator(child.node), output, childIndent, true, values);
        } else if (child->mark() == PluginMenuMarkInsertMenu) {
            output->push_back(insertMenuLine(childIndent, *child));
        } else {
            output->push_back(menuItemLine(childIndent, *child, values));
        }
    }
    // The closing tag uses the caller's indent, so it lines up with its opening line.
    output->push_back(indent + (subMenu ? L"</submenu>" : L"</menu>"));
}
