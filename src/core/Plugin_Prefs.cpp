// Preference values in memory. Reading and writing the preference file joins with the file layer;
// until then load finds no file and save keeps the values in memory only.
#include "core/Plugin_Prefs.h"

bool PluginPrefs::load(bool) { return true; }

bool PluginPrefs::save() { return true; }

bool PluginPrefs::prefExists(const ucstring& name) const {
    QorVariableArray::const_iterator found;
    return systemPrefs_.variableWithName(name, found);
}

bool PluginPrefs::booleanPref(const ucstring& name, bool defaultValue) const {
    QorVariableArray::const_iterator found;
    if (!systemPrefs_.variableWithName(name, found)) return defaultValue;
    return found->variableAsBoolean();
}

QorVariable PluginPrefs::pref(const ucstring& name, const QorVariable& defaultValue) const {
    QorVariableArray::const_iterator found;
    QorVariable copy;
    copy.copyFromVariable(systemPrefs_.variableWithName(name, found) ? *found : defaultValue);
    return copy;
}

void PluginPrefs::setStringPref(const ucstring& name, const ucstring& newValue) {
    QorVariableArray::iterator found;
    if (systemPrefs_.mutableVariableWithName(name, found)) {
        found->clear(false);
        found->setStringValue(newValue);
    } else {
        systemPrefs_.addStringVariable(name, newValue, true);
    }
}

void PluginPrefs::setBooleanPref(const ucstring& name, bool newValue) {
    QorVariableArray::iterator found;
    if (systemPrefs_.mutableVariableWithName(name, found)) {
        found->setIntegerValue(newValue ? 1 : 0);
    } else {
        systemPrefs_.addBooleanVariable(name, newValue, true);
    }
}

PluginPrefs* pluginPrefsFromConfigVar(const QorVariable& configVar) {
    if (configVar.type() != QorVariableTypePointer) return nullptr;
    return static_cast<PluginPrefs*>(configVar.pointerValue());
}
