// What the window and dialog tests share: a fresh desktop per test, the scripted user's dialog
// actions, and a handler that records every event it hears.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/DW_DynamicWindow.h"
#include "dialogs/DW_Events.h"
#include "forms/DialogSnapshot.h"
#include "forms/ScriptedUser.h"
#include "win/Desktop.h"

// Base for window and dialog tests: each test starts and ends with win::resetDesktop, and the
// helpers queue scripted user actions that a shown dialog takes in order.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { win::resetDesktop(); }
    void TearDown() override { win::resetDesktop(); }

    static void click(int id) { queue(forms::UserActionKind::DialogClick, id); }
    static void check(int id) { queue(forms::UserActionKind::DialogCheck, id); }
    static void type(int id, const std::wstring& text) { queue(forms::UserActionKind::DialogType, id, text); }
    static void select(int id, const std::wstring& entries) { queue(forms::UserActionKind::DialogSelect, id, entries); }
    // A key action has no target control; its name goes in the text slot.
    static void key(const std::wstring& name) {
        forms::queueUserAction(forms::dialogAction(forms::UserActionKind::DialogKey, {}, name));
    }
    static void closeBox() { forms::queueUserAction(forms::dialogAction(forms::UserActionKind::DialogClose)); }

    // Answers an empty string when no dialog has been shown.
    static std::wstring shownText() {
        const auto dialog = forms::lastShownDialog();
        return dialog ? dialog->text() : std::wstring();
    }
    static const forms::ControlSnapshot* shown(int tag) {
        // The snapshot lives in a static so the returned pointer stays valid after return, until
        // the next call of shown replaces it.
        static std::optional<forms::DialogSnapshot> dialog;
        dialog = forms::lastShownDialog();
        return dialog ? dialog->control(tag) : nullptr;
    }

private:
    // The control id is passed as its decimal text.
    static void queue(forms::UserActionKind kind, int id, const std::wstring& text = {}) {
        forms::queueUserAction(forms::dialogAction(kind, std::to_wstring(id), text));
    }
};

// Records the events as words ("button 3", "edit 5", ...); optional hooks decide what a handler
// does with its in-out arguments.
class RecordingEvents : public DWEvents {
public:
    // Every event's words in the order heard; editKeyPress adds nothing here.
    std::vector<std::wstring> heard;
    // The hooks are optional; when one is unset its in-out arguments keep whatever the window
    // passed in.
    std::function<void(int32_t, bool*)> onButton;
    std::function<void(bool*)> onCloseBox;
    std::function<void(int32_t, char16_t, bool*)> onKey;
    std::function<void()> onShow;

    void windowShow() override {
        heard.push_back(L"show");
        if (onShow) onShow();
    }
    void windowCloseBoxClick(bool* allowClose) override {
        heard.push_back(L"close box");
        if (onCloseBox) onCloseBox(allowClose);
    }
    void buttonClick(int32_t id, bool* closeWindow) override {
        heard.push_back(L"button " + std::to_wstring(id));
        if (onButton) onButton(id, closeWindow);
    }
    void hyperlinkClick(int32_t id, ucstring* url) override {
        heard.push_back(L"link " + std::to_wstring(id));
        // Every link click clears the URL it is handed.
        url->clear();
    }
    void editChange(int32_t id) override { heard.push_back(L"edit " + std::to_wstring(id)); }
    void editKeyPress(int32_t id, char16_t key, int16_t, bool* allow) override {
        if (onKey) onKey(id, key, allow);
    }
    void checkBoxChange(int32_t id) override { heard.push_back(L"check " + std::to_wstring(id)); }
    void radioGroupChange(int32_t id) override { heard.push_back(L"radio " + std::to_wstring(id)); }
    void comboBoxChange(int32_t id) override { heard.push_back(L"combo " + std::to_wstring(id)); }
    void listBoxChange(int32_t id, int32_t selection, bool any) override {
        // " any" is appended only when the window passes any as true.
        heard.push_back(L"list " + std::to_wstring(id) + L" " + std::to_wstring(selection) + (any ? L" any" : L""));
    }
    void listBoxDoubleClick(int32_t id, int32_t selection, bool) override {
        heard.push_back(L"double " + std::to_wstring(id) + L" " + std::to_wstring(selection));
    }
};
