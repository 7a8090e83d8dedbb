/*
 * Keeps the plug-in configuration store behind an atomic pointer, and the host values recorded at
 * start-up behind a mutex. pluginConfigInit records the host values, creates the named lock,
 * builds the store and publishes it last. The store holds three owned pointer entries, two empty
 * strings and an empty array. pluginConfigShutdown takes the pointer back, frees the owned objects
 * and then the store, and closes the lock at the end. Lookups pass the store and the "Plugin"
 * label to findConfigVar.
 */
#include "core/Plugin_Config.h"

#include "core/Plugin_Prefs.h"
#include "core/Plugin_ScriptList.h"
#include "core/Plugin_Variables.h"
#include "core/Qor_Config.h"
#include "core/Qor_ConfigLock.h"
#include "core/Qor_Debug.h"
#include "values/QorVariableArray.h"

#include <atomic>
#include <mutex>
#include <new>

namespace {

// Null before init and after shutdown. It is set only once the store is fully built, so a reader
// never sees a half-filled store.
std::atomic<QorVariableArray*> _pluginConfig{nullptr};
constinit QorConfigLock _pluginConfigLock("Plugin", L".pluginconfiglock");

// Host values recorded at start-up; they outlive the store.
std::mutex _constFMLock;
// These three are written together in pluginConfigInit and read by the getters, all under
// _constFMLock. The getters return copies, so a later write does not change a value already handed
// out.
std::int16_t _constFMAPIVersion = 0;
std::uint8_t _constFMProduct = 0;
ucstring _constFMVersionStr;

// Answers null when no entry has the name or the entry is not a pointer, so shutdown can delete
// the result without checking it.
template <class T>
T* pointerEntry(QorVariableArray& store, const wchar_t* name) {
    QorVariableArray::const_iterator found;
    if (!store.variableWithName(name, found) || found->type() != QorVariableTypePointer) return nullptr;
    return static_cast<T*>(found->pointerValue());
}

// The list owns its records: those the reset did not free go with it.
void destroySessionList(PluginVariablesList* list) {
    if (list == nullptr) return;
    for (PluginVariables* record : *list) delete record;
    delete list;
}

}  // namespace

std::int16_t constFMAPIVersion() {
    std::lock_guard guard(_constFMLock);
    return _constFMAPIVersion;
}

std::uint8_t constFMProduct() {
    std::lock_guard guard(_constFMLock);
    return _constFMProduct;
}

ucstring constFMVersionStr() {
    std::lock_guard guard(_constFMLock);
    return _constFMVersionStr;
}

// A plain atomic load; callers still need the configuration lock before touching entries.
QorVariableArray* pluginConfig() { return _pluginConfig; }

void createPluginConfigLock() { _pluginConfigLock.create(); }

ucstring lockPluginConfigLock(std::int32_t inMsec) { return _pluginConfigLock.lock(inMsec); }

void unlockPluginConfigLock() { _pluginConfigLock.unlock(); }

// The search goes through a non-const local. *outVar is written only when the search answered no
// error, so it keeps its old value on failure.
ucstring getPluginConfigVar(std::wstring_view name, const QorVariable** outVar) {
    QorVariable* found = nullptr;
    const ucstring error = findConfigVar(_pluginConfig, "Plugin", name, outVar == nullptr ? nullptr : &found);
    if (error.empty()) *outVar = found;
    return error;
}

ucstring getMutablePluginConfigVar(std::wstring_view name, QorVariable** outVar) {
    return findConfigVar(_pluginConfig, "Plugin", name, outVar);
}

void pluginConfigInit(std::int16_t fmAPIVersion, std::uint8_t fmProduct, const ucstring& fmVersionStr) {
    {
        std::lock_guard guard(_constFMLock);
        _constFMAPIVersion = fmAPIVersion;
        _constFMProduct = fmProduct;
        _constFMVersionStr = fmVersionStr;
    }
    if (!qorMultiThreaded()) MV_DEBUG("pluginConfigInit called, but qorMultiThreaded is false; this is an error!");
    createPluginConfigLock();
    // Every allocation here is nothrow. If the store cannot be made, _pluginConfig stays null
    // while the lock already exists.
    auto* store = new (std::nothrow) QorVariableArray;
    if (store == nullptr) {
        MV_DEBUG("Couldn't create Plugin Config Array!");
        return;
    }
    // A failed nothrow allocation hands null to the store instead of throwing, and shutdown's
    // delete of that entry then does nothing.
    store->addPointerVariable(L"PluginVarsCache", new (std::nothrow) PluginVariablesList);
    auto* prefs = new (std::nothrow) PluginPrefsEx;
    // The preferences are loaded from disk before the store takes the pointer.
    if (prefs != nullptr) prefs->loadAtStartup();
    store->addPointerVariable(L"PluginPrefs", prefs);
    store->addPointerVariable(L"FMPScripts", new (std::nothrow) FMPScriptList);
    store->addStringVariable(L"FMPScriptLastUserName", L"");
    store->addStringVariable(L"FMPScriptLastUserData", L"");
    store->addArrayVariable(L"SQLQueue", QorVariableArray());
    // Published last, so concurrent readers only ever load a complete store.
    _pluginConfig = store;
}

void pluginConfigShutdown() {
    // exchange lets only one caller get the store. A repeat or concurrent shutdown sees null and
    // returns.
    QorVariableArray* store = _pluginConfig.exchange(nullptr);
    if (store == nullptr) return;
    destroySessionList(pointerEntry<PluginVariablesList>(*store, L"PluginVarsCache"));
    delete pointerEntry<PluginPrefs>(*store, L"PluginPrefs");
    delete pointerEntry<FMPScriptList>(*store, L"FMPScripts");
    delete store;
    // The lock is closed only after every entry and the store are gone.
    _pluginConfigLock.close();
}
