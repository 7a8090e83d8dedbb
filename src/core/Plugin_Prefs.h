// The preference object kept in the plug-in store under "PluginPrefs". Callers hold the plug-in
// configuration lock while they use it.
#pragma once

#include "text/StringFunctions.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

class PluginPrefs {
public:
    PluginPrefs() = default;
    virtual ~PluginPrefs() = default;

    // Reads the preference file when it changed (or always with forceLoad); answers success.
    virtual bool load(bool forceLoad);
    virtual bool save();

    const QorVariableArray& systemPrefs() const { return systemPrefs_; }
    QorVariableArray& mutableSystemPrefs() { return systemPrefs_; }

    bool prefExists(const ucstring& name) const;
    bool booleanPref(const ucstring& name, bool defaultValue) const;
    QorVariable pref(const ucstring& name, const QorVariable& defaultValue) const;
    void setStringPref(const ucstring& name, const ucstring& newValue);
    void setBooleanPref(const ucstring& name, bool newValue);

private:
    QorVariableArray systemPrefs_;
};

// The preference object a "PluginPrefs" store entry points to; null when it holds none.
PluginPrefs* pluginPrefsFromConfigVar(const QorVariable& configVar);
