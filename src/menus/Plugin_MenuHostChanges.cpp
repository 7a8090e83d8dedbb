/*
 * Tracks which menus host code changes during watched calls. PluginMenuHostChange raises the
 * record's call depth. menusChanging saves each touched name's menus as XML lines before the first
 * change to them. When the outermost call ends, callEnds compares those lines with the store and
 * keeps copies of each name whose lines differ.
 */
#include "menus/Plugin_MenuHostChanges.h"

#include "core/Qor_Debug.h"
#include "menus/Plugin_MenuTreeCopy.h"

#include <new>
#include <vector>

namespace {

// The menus' own values as XML lines, one menu after the other.
ucstringlist linesOf(const PluginMenus& store, const std::vector<PluginMenuIterator>& menus) {
    ucstringlist lines;
    for (const PluginMenuIterator& menu : menus)
        store.save(menu, &lines, PluginMenuSaveFormatXML, false, false, ucstring(), PluginMenuWrittenValues::Own);
    return lines;
}

}  // namespace

PluginMenuHostRecord::PluginMenuHostRecord(PluginMenus& store)
    : store_(store), sessionNames_(store.sessionMenuNames()) {}

void PluginMenuHostRecord::menusChanging(const ucstring& name) {
    // A depth of zero means no watched call is running. A name already in before_ keeps its
    // earliest lines: two changes to one name in a call save only the state before the first.
    if (calls_ == 0 || before_.count(name) != 0) return;
    try {
        ucstringlist lines = linesOf(store_, store_.menusNamed(name));
        before_.emplace(name, std::move(lines));
    } catch (const std::bad_alloc&) {
        // On allocation failure the name goes unrecorded and the call carries on.
        MV_DEBUG(L"Configuration dialog: no memory to tell what host code changed; Cancel gives it back: " + name);
    }
}

void PluginMenuHostRecord::sessionMenuNameNoted(const ucstring& name) {
    if (calls_ == 0) return;
    try {
        sessionNames_.insert(name);
    } catch (const std::bad_alloc&) {
        MV_DEBUG(L"Configuration dialog: no memory to note the session's menu name: " + name);
    }
}

void PluginMenuHostRecord::callEnds() {
    // Nested watched calls only decrement the depth, so the comparison runs once, when the depth
    // returns to zero.
    if (calls_ == 0 || --calls_ > 0) return;
    for (const auto& [name, lines] : before_) {
        try {
            const std::vector<PluginMenuIterator> menus = store_.menusNamed(name);
            if (linesOf(store_, menus) == lines) continue;
            auto copies = std::make_unique<PluginMenuTree>();
            for (const PluginMenuIterator& menu : menus) appendMenuCopy(*copies, menu);
            // operator[] reuses the entry for a name changed before, so only the latest copies are
            // kept, under a fresh and higher change number.
            Left& left = left_[name];
            left.change = ++changes_;
            left.menus = std::move(copies);
        } catch (const std::bad_alloc&) {
            MV_DEBUG(L"Configuration dialog: no memory to keep what host code left; Cancel gives back: " + name);
        }
    }
    before_.clear();
}

PluginMenuHostChange::PluginMenuHostChange(PluginMenus& store) : store_(store), record_(store.hostRecord()) {
    if (record_ != nullptr) record_->callBegins();
}

PluginMenuHostChange::~PluginMenuHostChange() {
    // Skips callEnds when the store's record was replaced or removed while the call ran.
    if (record_ != nullptr && store_.hostRecord() == record_) record_->callEnds();
}
