// The menu store: one process-wide tree whose top-level nodes are the menus (newest first), with
// their submenus, items, separators and inserted-menu references below them.
//
// Paths join escaped names with "/": inside a name a slash is written "//" (or "\/") and a backslash
// "\\"; a single "/" or "\" separates two names.
//
// Reading a menu definition is all or nothing: a menu element that fails leaves the store as it was
// (an existing menu of the same name stays), and a menu replaced with action update keeps its place
// until its successor has been read whole.
#pragma once

#include "dialogs/DW_Events.h"
#include "dialogs/STLTree.h"
#include "files/Qor_FileRef.h"
#include "menus/Plugin_MenuItem.h"
#include "menus/Plugin_MenuNameTable.h"
#include "text/StringList.h"
#include "values/QorXML.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

class QorJSONDocument;
class QorJSONValue;
class QorXML;

// The chain of inserted menus that led to the menu being built in one show: the names of the menus
// being built, in order, counted by name so that the circular test does not scan the chain. The
// names are the menus' own, which stay in place while the chain serves (the store does not change
// during a build or a release), so the chain holds views of them rather than copies, each with its
// hash, so that taking a name off finds it without hashing it again.
class PluginMenuInsertions {
public:
    bool empty() const { return names_.empty(); }
    bool contains(const ucstring& name) const { return !empty() && counts_.find(name) != nullptr; }
    void push(const ucstring& name) {
        names_.push_back(Named{name, PluginMenuNameTable<Count>::hashOf(name)});
        ++counts_.insert(Count{name, 0}, names_.back().hash).count;
    }
    void pop() {
        const Named named = names_.back();
        if (--counts_.find(named.name, named.hash)->count == 0) counts_.erase(named.name, named.hash);
        names_.pop_back();
    }
    void clear() {
        names_.clear();
        counts_.clear();
    }

private:
    struct Named {
        std::wstring_view name;
        std::uint32_t hash;
    };
    struct Count {
        std::wstring_view name;
        std::uint32_t count = 0;  // a chain as deep as that could not be held
        std::uint32_t hash = 0;   // the table's
        std::wstring_view key() const { return name; }
        bool used() const { return name.data() != nullptr; }
    };
    std::vector<Named> names_;
    PluginMenuNameTable<Count> counts_;
};
class QorVariableArray;
class QorStream;
class PluginMenuWinEvents;
class PluginMenuHostRecord;
class DynamicWindow;
struct ItemOrderList;

typedef tree<PluginMenuItem> PluginMenuTree;

// What the user chose in the editor's context menu, for the configuration dialog to perform.
enum MenuEditAction : std::int32_t {
    MenuEditActionNone = -1,
    MenuEditActionEdit = 0,
    MenuEditActionAddMenuItem = 1,
    MenuEditActionAddSubmenu = 2,
    MenuEditActionAddInsertedMenu = 3,
    MenuEditActionAddSeparator = 4,
    MenuEditActionItemOrder = 5,
};
typedef PluginMenuTree::pre_order_iterator PluginMenuIterator;

// The nodes behind the entries of the editor's context menu while it is open, and the entry last
// clicked. The three editor entries of a menu or submenu carry its node and the action they stand
// for; every other entry carries its own node and MenuEditActionEdit.
struct PluginMenuEditEntries {
    struct Entry {
        const forms::ToolStripItem* entry;
        PluginMenuIterator node;
        std::int32_t marker;  // -1 for the node's own entry, else 0 edit, 1 add, 2 order
    };
    std::vector<Entry> entries;
    const forms::ToolStripItem* clicked = nullptr;

    // The entry's record; null for an entry the build did not make.
    const Entry* find(const forms::ToolStripItem* entry) const;
    // Notes in `clicked` every entry clicked in the strip.
    void recordClicksOn(forms::ContextMenuStrip& strip);
};

// A menu holds at most this many levels of submenus, and every definition refuses more, so that the
// persistent-menus file can hold whatever was defined: there an item inside n submenus stands n + 3
// elements deep (root, menu, submenus, item), and the XML reader reads QorXMLMaxDepth levels.
inline constexpr std::size_t PluginMenuMaxSubmenuDepth = QorXMLMaxDepth - 3;
// How the definitions and the editor refuse more levels of submenus.
inline constexpr const wchar_t* PluginMenuTooDeepMessage = L"Submenus are nested deeper than a menu may hold.";
// Paths with more names (a menu, its submenus, one node) than this are refused.
inline constexpr std::size_t PluginMenuMaxPathDepth = PluginMenuMaxSubmenuDepth + 2;

// A show lays out at most this many of a menu's nodes (items, submenus, separators and inserted-menu
// references, each counted every time it is shown); a menu that would show more is refused whole.
// Menus that insert others several times over could otherwise make a show grow without bound.
inline constexpr std::size_t PluginMenuMaxShownEntries = 100000;

// JSON definitions longer than this (in UTF-8 bytes) are refused before they are parsed.
inline constexpr std::size_t PluginMenuJSONMaxInputBytes = 16u * 1024u * 1024u;

// The formats that `PluginMenus::save` writes; any other value writes nothing.
enum PluginMenuSaveFormat : std::int32_t {
    PluginMenuSaveFormatXML = 0,
    PluginMenuSaveFormatJSON = 1,
};

// What the XML writer writes of each node: the values it shows (its own, else what a show copied
// down onto it), or only its own, so that what it inherits is inherited again when read back.
enum class PluginMenuWrittenValues { Effective, Own };

// Who wrote an XML menu document: a solution, whose text is read as it stands, or the store itself
// (the persistent-menus file, snapshots), whose escapes the reader undoes (Plugin_MenuXMLEscape.h).
enum class PluginMenuXMLSource { Solution, Store };

// The file beside the plug-in that keeps the persistent menus from one load to the next.
inline constexpr const wchar_t* PluginPersistentMenusFileName = L"Mir Vel Persistent Menus.xml";

// The store is also the event handler of the menu editor's dialogs.
class PluginMenus : public DWEvents {
public:
    PluginMenus();
    PluginMenus(const PluginMenus&) = delete;
    PluginMenus& operator=(const PluginMenus&) = delete;
    ~PluginMenus() override;

    // Whoever changes the menus (the top-level nodes) through this tree calls it again after the
    // change, so that the name index is rebuilt from the tree at the next look-up.
    virtual PluginMenuTree& mutableMenuItems() {
        menuIndexStale_ = true;
        return menuItems_;
    }
    virtual const PluginMenuTree& menuItems() const { return menuItems_; }

    virtual void setPopupMenuErrors(bool value) { popupMenuErrors_ = value; }
    virtual bool popupMenuErrors() const { return popupMenuErrors_; }
    virtual ucstring& mutableSelectedMenuItemPath() { return selectedMenuItemPath_; }
    virtual const ucstring& selectedMenuItemPath() const { return selectedMenuItemPath_; }
    virtual void setAllowSubmenuClicks(bool value) { allowSubmenuClicks_ = value; }
    virtual bool allowSubmenuClicks() const { return allowSubmenuClicks_; }
    virtual void setWinMenuOpen(bool value) { winMenuOpen_ = value; }
    virtual bool winMenuOpen() const { return winMenuOpen_; }
    virtual void setWinEventHandler(std::shared_ptr<PluginMenuWinEvents> value) { winEventHandler_ = std::move(value); }
    virtual const std::shared_ptr<PluginMenuWinEvents>& winEventHandler() const { return winEventHandler_; }
    // The entry clicked in the menu now open (with its path, selectedMenuItemPath); null before.
    void setSelectedEntry(const forms::ToolStripItem* entry) { selectedEntry_ = entry; }
    const forms::ToolStripItem* selectedEntry() const { return selectedEntry_; }

    // ---- The menu open now ---------------------------------------------------------------------
    // While a menu is open, shown or in the editor's context menu, or while an editor dialog holds a
    // node of it (host code may run inside their waits), that menu and the menus its show inserts
    // stay whole: what would delete or replace one of them is refused with this text (`change` says
    // what was refused: "deleted", "replaced", "changed"); empty when allowed.
    ucstring shownMenuRefusal(PluginMenuIterator menu, std::wstring_view change) const;
    // While it lives, an editor dialog holds a node of the store: the node's menu counts as open
    // (shownMenuRefusal), so that no host code run in the dialog's wait frees the node. Holds nest.
    class DialogHold {
    public:
        DialogHold(PluginMenus& store, PluginMenuIterator node);
        ~DialogHold();
        DialogHold(const DialogHold&) = delete;
        DialogHold& operator=(const DialogHold&) = delete;

    private:
        PluginMenus& store_;
    };
    // While a menu is open, `what` (say "The menu", followed by the quoted name of `refused` when
    // given) cannot be `done` (say "shown"): one wait and one record of the build serve one open
    // menu. Answers the refusal, empty (and nothing allocated) when no menu is open.
    ucstring openMenuRefusal(std::wstring_view what, std::wstring_view done,
                             const PluginMenuItem* refused = nullptr) const;

    // Every entry the last build made, with the node behind it. The choice, its mark and a submenu
    // click are taken from the entry clicked, never from a node found again by its path: two nodes
    // may share a path (entries shown by modifier keys, a node inserted while the menu is open), and
    // a path whose names begin or end with a slash does not read back as it was written.
    struct ShownEntry {
        const forms::ToolStripItem* entry = nullptr;
        PluginMenuTree::tree_node* node = nullptr;
        std::int32_t place = -1;   // the insertion it was built in (shownPlaces_), -1 outside insertions
        std::int32_t values = -1;  // the values its place hands on (shownValues_), -1 for the node's own
    };
    // What an entry built inside an inserted menu hands on when chosen. A menu inserted in several
    // places is built once per place, each build writing its values onto the same nodes, so each
    // entry keeps the values of its own place.
    struct ShownValues {
        ucstring value;
        ucstring database;
        ucstring script;
    };
    // The record of an entry of the last build; null for an entry it did not make.
    const ShownEntry* shownEntry(const forms::ToolStripItem* entry) const;
    // The node behind an entry of the menu open now: while the editor's context menu is open, from
    // its entries, else from the last build's; null for an entry neither made.
    PluginMenuTree::tree_node* openEntryNode(const forms::ToolStripItem* entry) const;
    // The values kept for the entry; null when its node's own values answer.
    const ShownValues* shownValues(const ShownEntry& shown) const;
    // Where the entry stands in the shown menu, as a text that tells it from every other entry, also
    // from one of the same path, and that names the same entry again at the next show of that menu:
    // the names of its node's ancestors and of the inserted-menu references it was reached through,
    // each with its count of earlier siblings of the same name.
    ucstring shownEntryPlace(const ShownEntry& shown) const;
    // For the build: records the entry just made for `node`, built in `place` (as in ShownEntry), and
    // an inserted-menu reference met in place `outer`, answering its place.
    void recordShownEntry(PluginMenuIterator node, std::int32_t place);
    std::int32_t recordShownPlace(PluginMenuIterator reference, std::int32_t outer);

    // ---- Store operations ----------------------------------------------------------------------
    // The first menu named exactly `name`, else end(). Answered from a name index kept beside the
    // tree; the tree stays the source of truth and keeps the order of the menus.
    PluginMenuIterator findMenu(const ucstring& name, bool* found = nullptr) const;
    // Every menu named exactly `name`, in store order.
    std::vector<PluginMenuIterator> menusNamed(const ucstring& name) const;
    // The first direct child of `parent` named exactly `name`; not to be used when not found.
    PluginMenuIterator findMenuItem(PluginMenuIterator parent, const ucstring& name, bool* found = nullptr) const;
    // Resolves a path; with createItems missing menus and submenus are made on the way, and with
    // forInsert a new blank node is inserted before the last name (or appended for "__LAST__"). The
    // definitions reach a menu's items through it, so the path's menu counts as one they may change.
    PluginMenuIterator findMenuItem(const ucstring& path, bool* found = nullptr, ucstring* error = nullptr,
                                    bool createItems = false, bool forInsert = false);
    PluginMenuIterator addMenu(const ucstring& newMenuName);
    PluginMenuIterator addMenuItem(PluginMenuIterator parent, const ucstring& newItemName);
    // Erases the node with its subtree; answers the node that follows it.
    PluginMenuIterator deleteMenu(PluginMenuIterator menu);
    // While the load could not read the persistent-menus file: notes a name whose menu a definition
    // that succeeded replaced or deleted, as it would have replaced or deleted a menu the load read.
    // The re-read leaves the file's menus of such names out.
    void noteSessionMenuName(const ucstring& name);
    // The names noted, and giving them back (the configuration dialog's Cancel).
    const std::unordered_set<ucstring>& sessionMenuNames() const { return sessionMenuNames_; }
    void setSessionMenuNames(const std::unordered_set<ucstring>& names);
    bool isTopLevelMenu(PluginMenuIterator item) const;
    // The menu (top-level node) that a node belongs to; end() for end() or a null node.
    PluginMenuIterator topLevelMenu(PluginMenuIterator item) const;
    void getMenuList(ucstringlist* menuList) const;
    void clear();

    static ucstring encodeSlash(const ucstring& text);
    // encodeSlash(text) appended to out.
    static void appendEncodedSlash(ucstring& out, const ucstring& text);
    // before + encodeSlash(name) + after, made in one piece (the messages of the definition readers).
    static ucstring textAroundEncodedName(std::wstring_view before, const ucstring& name, std::wstring_view after);
    static ucstring decodeSlash(const ucstring& text);
    static ucstring decodeSlash(ucstring&& text);  // the text itself when it holds no slashes
    static ucstring encodeSlash2(const ucstring& text);
    static ucstring decodeSlash2(const ucstring& text);
    // The names of a path, read from left to right: "//" and "\/" stand for a slash and "\\" for a
    // backslash inside a name; any other slash or backslash separates two names. A separator at
    // either end, or two in a row, gives an empty name there. Never fewer than one name.
    static ucstringlist splitMenuPath(const ucstring& path);

    // ---- XML menu format -----------------------------------------------------------------------
    // Each appends one message line per element read, then the closing lines.
    void parseXMLText(const ucstringlist& definition, ucstringlist* messages);
    // Reads the stream from its position to its end, then rewrites the persistent-menus file.
    void parseXMLStream(QorStream* input, ucstringlist* messages);
    // Reads an XML file (Plugin_MenusFiles.cpp); a missing or unreadable file gives one message.
    void parseXMLFile(const QorFileRef& fileRef, ucstringlist* messages);
    void parseXML(QorXML* xml, ucstringlist* messages, PluginMenuXMLSource source = PluginMenuXMLSource::Solution);
    ucstring readXMLMenu(QorXML* xml, PluginMenuXMLSource source = PluginMenuXMLSource::Solution);
    ucstring readXMLUpdateMenuItem(QorXML* xml);
    ucstring readXMLInsertMenuItem(QorXML* xml);
    ucstring readXMLDeleteMenuItem(QorXML* xml);
    // Writes a menu (subMenu false) or submenu node as XML lines appended to `output`.
    void generateXML(PluginMenuIterator menu, ucstringlist* output, const ucstring& indent, bool subMenu,
                     PluginMenuWrittenValues values = PluginMenuWrittenValues::Effective) const;

    // ---- JSON menu format (Plugin_MenusJSON.cpp, Plugin_MenusJSONWriter.cpp) ---------------------
    // Each appends one message line per definition object, then "Menu JSON Parsed."; text that does
    // not parse gives the single line "Error parsing json: ..." and leaves the store alone.
    void parseJSONText(const ucstringlist& definition, ucstringlist* messages);
    // Reads a JSON file (Plugin_MenusFiles.cpp), UTF-8 unless a byte order mark says otherwise.
    void parseJSONFile(const QorFileRef& fileRef, ucstringlist* messages);
    // The definition loop over a parsed document.
    void parseJSON(const QorJSONDocument& document, ucstringlist* messages);
    ucstring readJSONMenu(QorJSONValue object);
    ucstring readJSONUpdateMenuItem(QorJSONValue object);
    ucstring readJSONInsertMenuItem(QorJSONValue object);
    ucstring readJSONDeleteMenuItem(QorJSONValue object);
    // Reads the item objects into parent, submenus recursively; answers the first error, else empty.
    ucstring readJSONMenuItems(PluginMenuIterator parent, QorJSONValue items);
    // Writes a menu (subMenu false) or submenu node as JSON lines appended to `output`; moreItems
    // tells whether another object follows it at its level.
    void generateJSON(PluginMenuIterator menu, ucstringlist* output, bool moreItems, const ucstring& indent,
                      bool subMenu) const;

    // ---- Quick text (Plugin_MenusQuick.cpp) ------------------------------------------------------
    // Defines the menu from item lines (replacing a menu of the same name, at the front); answers an
    // error text, empty on success. A persistent menu rewrites the persistent-menus file.
    ucstring parseQuickMenu(const ucstring& newMenuName, const ucstring& newDatabase, const ucstring& newScript,
                            const ucstring& newFailDatabase, const ucstring& newFailScript, bool newPersistent,
                            bool ignoreMeta, const ucstring& newBGColor, const ucstring& newFGColor,
                            const ucstringlist& newMenuItems);

    // ---- Menu files (Plugin_MenusFiles.cpp) -----------------------------------------------------
    // Reads a menu file: XML when its first non-blank line begins with "<", JSON with "{".
    void parseFileMenu(const QorFileRef& fileRef, ucstringlist* messages);

    // ---- Documents and the persistent-menus file (Plugin_MenusSave.cpp) -------------------------
    // One menu, with the "MirVel" wrapper (includeRoot) or without; moreItems tells the JSON writer
    // that another menu object follows. Lines go to the stream as UTF-8, each ended by CR LF.
    void save(PluginMenuIterator menu, QorStream* stream, std::int32_t format, bool includeRoot, bool moreItems,
              const ucstring& indent) const;
    void save(PluginMenuIterator menu, ucstringlist* output, std::int32_t format, bool includeRoot, bool moreItems,
              const ucstring& indent, PluginMenuWrittenValues values = PluginMenuWrittenValues::Effective) const;
    // Every menu (saveAll) or the persistent ones, in store order, as one document.
    void save(QorStream* stream, std::int32_t format, bool saveAll) const;
    // The same into a file, which is replaced whole (written beside it and renamed over it); with no
    // menu to write, nothing is written.
    void save(const QorFileRef& fileRef, std::int32_t format, bool saveAll) const;
    // Rewrites the persistent-menus file with each node's own values; removes it when no menu is
    // persistent. A file that did not read whole at load is neither rewritten nor removed until a copy
    // of it is kept (the copy is tried again each time). Answers the failure, empty when the file was
    // written (or removed with the last persistent menu).
    ucstring savePersistentMenus();
    // Where the persistent-menus file lives: beside the plug-in's own file, or in the folder set
    // below. False when the plug-in's file cannot be found.
    bool persistentMenusFile(QorFileRef* outFile) const;
    // Places the persistent-menus file in that folder from now on (tests, tools).
    void setPersistentMenusFolder(const QorFileRef& folder);
    // The most bytes the persistent-menus file may hold, read and written (QorXMLMaxInputBytes
    // unless a test lowers it).
    void setPersistentMenusMostBytes(std::size_t mostBytes) { persistentMostBytes_ = mostBytes; }
    // What one reading of the persistent-menus file gave.
    struct PersistentFileRead {
        ucstringlist messages;  // the reader's lines
        ucstring unreadable;    // why the file could not be opened or read; empty when it was
        // The lines of the elements before the root and inside menus that the reader did not take,
        // and of the first element after the reader stopped (0 when it read to the end).
        std::vector<std::int32_t> passedOver;
        std::int32_t stoppedAt = 0;
        std::vector<PluginMenuIterator> menus;  // the menus read, in the file's order
    };
    // After the configuration dialog's Cancel: rewrites the persistent-menus file only when it does
    // not hold the persistent menus as they stand (as far as this store last read or wrote it), and
    // never while this store could not read it. Answers a failure only when the next start would not
    // have the menus.
    ucstring savePersistentMenusWhenChanged();
    // Reads the persistent-menus file into the store, keeping the file's order of the menus. The
    // file is not rewritten; one that reads with errors, or of which the reading passed over
    // anything, is also copied aside (kept suffix), once. A file that cannot be read at all (open,
    // read or size) is read again before the next rewrite: the menus it then holds that this
    // session did not replace or delete (noteSessionMenuName) join the store behind the session's,
    // but for those of a name the store holds, for which the file is copied aside first, as it is
    // when it still cannot be read.
    void loadPersistentMenus();
    // Why a document the store wrote would not read back whole (too large, or a reader's error),
    // empty when it reads back.
    static ucstring storeDocumentReadBackFailure(const ucstringlist& document, std::size_t mostBytes);

    // ---- Display (Plugin_Menus_Win.cpp, Plugin_Menus_WinBuild.cpp) ---------------------------------
    // Shows a menu at a screen point until it closes and acts on the choice; answers the selection
    // text, an error text, or empty text in view-only mode (disableItems). Refuses a menu that would
    // show more than PluginMenuMaxShownEntries nodes, and any menu while another is open
    // (openMenuRefusal).
    ucstring showMenu(PluginMenuIterator menu, std::int32_t xPos, std::int32_t yPos, std::int16_t modifiers,
                      std::int16_t alignment, std::int32_t minWidth, float scale, bool disableItems);
    // Adds the platform entries of menu's children to menu's strip, into submenus and inserted menus.
    void buildOSMenu(PluginMenuIterator menu, std::int16_t modifiers, float scale, PluginMenuInsertions* menuInsertions,
                     bool* lastWasSeparator);
    // Releases the platform objects of a show and resets its per-show fields.
    void clearOSMenu(PluginMenuIterator menu, PluginMenuInsertions* menuInsertions);
    // An inserted-menu node for which a build inserted a menu, with that menu. A build keeps them in
    // the order it met them, so that the release follows them instead of looking the names up again.
    struct BuiltInsertion {
        PluginMenuTree::tree_node* reference;
        PluginMenuTree::tree_node* menu;
    };

    // ---- Editor's context menu (Plugin_MenuEditContextMenu.cpp) ----------------------------------
    // Shows every node of a menu with its settings and, under each menu and submenu, the entries
    // "Edit This Menu", "Add Menu Item" and "Edit Item Order"; answers the chosen node (end() when
    // none) and stores the action through outAction when given. The choice is the node behind the
    // entry clicked, never a node found again by its path. While it is open the menu counts as the
    // open menu (shownMenuRefusal); it is refused, answering end(), while another menu is open.
    PluginMenuIterator showMenu_Edit(PluginMenuIterator menu, std::int32_t xPos, std::int32_t yPos,
                                     std::int32_t* outAction);
    // Adds the annotated entries of a menu or submenu to its strip, recursively, and records the
    // node behind each entry in `entries` when given. Sets the nodes' paths and nothing else of them.
    void buildOSMenu_Edit(PluginMenuIterator menu, PluginMenuEditEntries* entries = nullptr);

    // ---- Editor dialogs (Plugin_MenuEditorDialogs.cpp) -------------------------------------------
    // The kind chosen in the add-item dialog (MenuEditAction 1 to 4), -1 when cancelled.
    std::int32_t showAddItemDialog();
    // Edits one node; answers its EditItemResult. Accepted, the fields the person changed in the
    // dialog are written into the node; deleting the node on the answer Deleted is the caller's work.
    // While it is open the dialog holds the node (DialogHold).
    std::int32_t showEditItemDialog(PluginMenuIterator item);
    // Reorders the children of a menu or submenu; the moves act at once and anything but OK undoes
    // them, leaving what host code did meanwhile. While it is open the dialog holds the menu.
    void showEditItemOrderDialog(PluginMenuIterator menu);
    // Shows a menu's XML (format 0) or JSON (1) text; edits made there are dropped.
    void showMenuDialog(PluginMenuIterator menu, std::int32_t format);
    // While held (the configuration dialog is open over the menus), no rewrite reaches the
    // persistent-menus file: it keeps what it held when the hold began until the last hold ends, and
    // a rewrite asked for meanwhile answers no failure. Holds nest.
    void holdPersistentMenus() { ++persistentMenusHolds_; }
    void releasePersistentMenus() {
        if (persistentMenusHolds_ > 0) --persistentMenusHolds_;
    }
    bool persistentMenusHeld() const { return persistentMenusHolds_ > 0; }
    // While the configuration dialog is open, the record of what host code does to the menus
    // (Plugin_MenuHostChanges.h); null otherwise. The store tells it each menu name a change is about
    // to reach and each name noted as the session's.
    void recordHostChanges(PluginMenuHostRecord* record) { hostRecord_ = record; }
    PluginMenuHostRecord* hostRecord() const { return hostRecord_; }

    void buttonClick(std::int32_t buttonID, bool* canClose) override;
    void comboBoxChange(std::int32_t comboBoxID) override;

    void freeAddItemDialog();
    void freeEditItemDialog();
    void freeEditItemOrderDialog();
    void freeShowMenuDialog();

protected:
    virtual void setAddItemDialog(DynamicWindow* value);
    virtual DynamicWindow* addItemDialog() const { return addItemDialog_.get(); }
    virtual void setEditItemDialog(DynamicWindow* value);
    virtual DynamicWindow* editItemDialog() const { return editItemDialog_.get(); }
    virtual void setEditItemOrderDialog(DynamicWindow* value);
    virtual DynamicWindow* editItemOrderDialog() const { return editItemOrderDialog_.get(); }
    virtual void setShowMenuDialog(DynamicWindow* value);
    virtual DynamicWindow* showMenuDialog() const { return showMenuDialog_.get(); }
    virtual void setWorkingItem(PluginMenuIterator value) { workingItem_ = value; }
    virtual PluginMenuIterator workingItem() const { return workingItem_; }
    virtual void setEditItemMode(std::int32_t value) { editItemMode_ = value; }
    virtual std::int32_t editItemMode() const { return editItemMode_; }
    virtual void setEditResult(std::int32_t value) { editResult_ = value; }
    virtual std::int32_t editResult() const { return editResult_; }
    virtual void setAddItemResult(std::int32_t value) { addItemResult_ = value; }
    virtual std::int32_t addItemResult() const { return addItemResult_; }

private:
    // The name index: for each name, the first menu (newest first) of that name and how many menus
    // have it. indexNewMenu takes a named menu just put in front of the others; unindexMenu is called
    // before a top-level menu is erased. Other changes of the menus mark the index stale, and the
    // next look-up rebuilds it from the tree.
    // 16 bytes: the table's places are the index's whole memory.
    struct MenuIndexEntry {
        PluginMenuTree::tree_node* first = nullptr;
        std::uint32_t count = 0;  // more menus than that could not be held
        std::uint32_t hash = 0;   // the table's
        std::wstring_view key() const { return first->data.userName(); }
        bool used() const { return first != nullptr; }
    };
    void indexNewMenu(PluginMenuIterator menu);
    void unindexMenu(PluginMenuIterator menu);
    // After a menu moved among the others.
    void menuMoved(PluginMenuIterator menu);
    void rebuildMenuIndex() const;
    // Before the persistent-menus file is rewritten: keeps a copy of the file that did not read whole
    // when none is kept yet; answers why it may not be rewritten, empty when it may.
    ucstring keepUnreadPersistentFile(QorFileRef& file);
    // Reads the file into this store, its menus in front in the file's order; false when it could
    // not be opened or read.
    bool readPersistentFile(const QorFileRef& file, PersistentFileRead* read);
    // Before a rewrite, while the load could not read the file: reads it again, and when it reads,
    // adds the menus it holds that this session did not replace or delete behind the others; when
    // one of them is left out because a menu of its name stands, the file is kept aside first.
    void readUnloadedPersistentFile(QorFileRef& file);
    // Before a change reaches the menus of that name: tells the record of host changes.
    void menusChanging(const ucstring& name);

    // The inserted-menu nodes for which the last build of builtMenu_ inserted a menu (see
    // BuiltInsertion). Only the release of that same menu uses them.
    PluginMenuTree::tree_node* builtMenu_ = nullptr;
    std::vector<BuiltInsertion> builtInsertions_;
    // The entries of the last build (sorted by entry once it is done), the inserted-menu references
    // it went through (each with the place it was met in, -1 for none), and the kept values.
    struct ShownPlace {
        PluginMenuTree::tree_node* reference;
        std::int32_t outer;
    };
    std::vector<ShownEntry> shownEntries_;
    std::vector<ShownPlace> shownPlaces_;
    std::vector<ShownValues> shownValues_;
    void clearShownEntries();
    // Once a build is done: sorted by entry, for the look-ups.
    void sortShownEntries();
    // The node's names and counts of earlier same-named siblings, from its menu down, appended.
    void appendNodePlace(ucstring& out, const PluginMenuTree::tree_node* node) const;
    // The menu open now (a show, or the editor's context menu), from its build until its release;
    // null when none is.
    PluginMenuTree::tree_node* showRunning_ = nullptr;
    // The entries of the editor's context menu while it is open; null otherwise.
    const PluginMenuEditEntries* editEntries_ = nullptr;
    // The menus whose nodes the editor dialogs open now hold (DialogHold), innermost last.
    std::vector<PluginMenuTree::tree_node*> dialogHeldMenus_;
    const forms::ToolStripItem* selectedEntry_ = nullptr;
    // Releases the subtree of one built menu; with a chain, inserted menus are looked up by name
    // and released too.
    void releaseBuiltTree(PluginMenuIterator menu, PluginMenuInsertions* chain);

    // parseXMLFile without the rewrite of the persistent-menus file; false when the file could not
    // be read (its message is in the list).
    bool readXMLFile(const QorFileRef& fileRef, ucstringlist* messages);
    // parseJSONText and parseJSONFile without the rewrite; false when the text did not parse or the
    // file could not be read.
    bool readJSONText(const ucstringlist& definition, ucstringlist* messages);
    bool readJSONFile(const QorFileRef& fileRef, ucstringlist* messages);
    bool readXMLMenuBody(QorXML* xml, PluginMenuXMLSource source, PluginMenuIterator menu,
                         PluginMenuIterator* current, ucstring* error, bool* endOfInput);

    PluginMenuTree menuItems_;
    // Keyed by the name of each entry's first menu.
    mutable PluginMenuNameTable<MenuIndexEntry> menuIndex_;
    mutable bool menuIndexStale_ = false;
    std::unique_ptr<DynamicWindow> addItemDialog_;
    std::unique_ptr<DynamicWindow> editItemDialog_;
    std::unique_ptr<DynamicWindow> editItemOrderDialog_;
    std::unique_ptr<DynamicWindow> showMenuDialog_;
    PluginMenuIterator workingItem_;
    // The item-order dialog's list while it is open; null otherwise.
    ItemOrderList* itemOrder_ = nullptr;
    std::int32_t editItemMode_ = -1;
    std::int32_t editResult_ = 0;
    std::int32_t addItemResult_ = 1;
    std::int32_t persistentMenusHolds_ = 0;
    bool popupMenuErrors_ = false;
    ucstring selectedMenuItemPath_;
    bool allowSubmenuClicks_ = false;
    bool winMenuOpen_ = false;
    std::shared_ptr<PluginMenuWinEvents> winEventHandler_;
    bool persistentFolderSet_ = false;
    QorFileRef persistentFolder_;
    // The persistent-menus file (Windows path form) that did not read whole and of which no copy
    // could be kept yet; empty otherwise.
    ucstring unkeptPersistentFile_;
    // Set when the load could not open or read the file, until a rewrite read it again or kept a
    // copy of it; meanwhile the names whose menus this session replaced or deleted.
    bool persistentFileUnloaded_ = false;
    std::unordered_set<ucstring> sessionMenuNames_;
    // A digest of the persistent menus the file holds, as this store last read or wrote them;
    // empty when not known (nothing read, or the last rewrite failed).
    std::optional<std::uint64_t> persistentOnDisk_;
    // While the persistent file is read: the lines of the elements before the root or inside a menu
    // that were not taken.
    std::vector<std::int32_t>* passedOverLines_ = nullptr;
    PluginMenuHostRecord* hostRecord_ = nullptr;
    std::size_t persistentMostBytes_ = QorXMLMaxInputBytes;
};

// A separator holds what every format keeps of one: its name, group and modifier keys. Below the
// menu or submenu, every node named "-" without children that inserts no menu (a separator, also one
// that was read as an empty submenu) is left with only those.
void keepOnlySeparatorFields(PluginMenuIterator parent);

// The process-wide store, built when the library is loaded.
PluginMenus* mutablePluginMenus();
