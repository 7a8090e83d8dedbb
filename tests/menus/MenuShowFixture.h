// A host with the database Sales (scripts Go, Other and Failed) in front, the plug-in store in
// place, an empty menu store and a fresh desktop, for tests that show menus and act on the choice.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostDriver.h"
#include "HostModel.h"
#include "core/HostFixture.h"
#include "core/Plugin_Config.h"
#include "core/Plugin_Glue.h"
#include "core/Plugin_ScriptList.h"
#include "forms/Forms.h"
#include "menus/Plugin_Menus.h"
#include "values/QorVariable.h"
#include "win/Desktop.h"

// How a test shows a menu.
struct ShowOptions {
    std::int16_t keys = 0;
    std::int16_t alignment = 0;
    std::int32_t minWidth = 0;
    float scale = 1.0f;
    bool viewOnly = false;
    std::int32_t x = 100;
    std::int32_t y = 200;
};


class MenuShowFixture : public HostFixture {
protected:
    void SetUp() override {
        startHostWithCalls(57);
        host::HostModel::instance().openDatabase("Sales", {"Go", "Other", "Failed"});
        win::resetDesktop();
        store().clear();
        store().setPopupMenuErrors(false);
        baseline_ = forms::liveMenuObjectCount();
    }
    void TearDown() override {
        store().clear();
        win::resetDesktop();
        gFMX_ExternCallPtr = nullptr;
        HostFixture::TearDown();
    }

    static PluginMenus& store() { return *mutablePluginMenus(); }

    // Reads menus in the XML menu format (one line).
    static void define(const std::wstring& xml) {
        ucstringlist messages;
        store().parseXMLText({xml}, &messages);
        for (const ucstring& message : messages) ASSERT_EQ(message.find(L"ERROR"), ucstring::npos) << message;
    }

    // Shows the menu after queueing the user's actions; answers the show's answer.
    static ucstring show(const std::wstring& name, const std::vector<forms::UserAction>& actions = {},
                         const ShowOptions& options = {}) {
        bool found = false;
        const PluginMenuIterator menu = store().findMenu(name, &found);
        EXPECT_TRUE(found) << "no menu " << std::string(name.begin(), name.end());
        if (!found) return L"";
        for (const forms::UserAction& action : actions) forms::queueUserAction(action);
        return store().showMenu(menu, options.x, options.y, options.keys, options.alignment, options.minWidth,
                                options.scale, options.viewOnly);
    }

    static forms::UserAction click(const std::wstring& path) { return forms::menuClickAction(path); }

    // The menu of that name when the text holds no slash, else the node at that path.
    static PluginMenuIterator node(const std::wstring& path) {
        bool found = false;
        PluginMenuIterator it = path.find(L'/') == std::wstring::npos ? store().findMenu(path, &found)
                                                                        : store().findMenuItem(path, &found);
        EXPECT_TRUE(found) << std::string(path.begin(), path.end());
        return it;
    }

    // The texts of the entries shown, in display order, separators as "-", submenu entries
    // followed by their entries.
    static std::vector<std::wstring> shownEntries() {
        std::vector<std::wstring> texts;
        const auto menu = forms::lastShownMenu();
        if (menu) addEntries(menu->entries, texts);
        return texts;
    }

    static FMPScriptList& scripts() {
        QorVariable* entry = nullptr;
        EXPECT_EQ(getMutablePluginConfigVar(L"FMPScripts", &entry), L"");
        return *fmpScriptListFromConfigVar(*entry);
    }

    static ucstring entryText(const wchar_t* name) {
        const QorVariable* entry = nullptr;
        EXPECT_EQ(getPluginConfigVar(name, &entry), L"");
        return entry == nullptr ? ucstring() : entry->variableAsString(StringLineEndingTypeCR);
    }

    static void setPref(const wchar_t* name, bool value) {
        QorVariable* prefsVar = nullptr;
        ASSERT_EQ(getMutablePluginConfigVar(L"PluginPrefs", &prefsVar), L"");
        pluginPrefsFromConfigVar(*prefsVar)->setBooleanPref(name, value);
    }

    long baseline_ = 0;

private:
    static void addEntries(const std::vector<forms::MenuEntrySnapshot>& entries, std::vector<std::wstring>& texts) {
        for (const auto& entry : entries) {
            texts.push_back(entry.separator ? L"-" : entry.text);
            addEntries(entry.children, texts);
        }
    }

};
