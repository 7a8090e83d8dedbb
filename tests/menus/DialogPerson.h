// A person in front of the plug-in's dialogs for tests: takes the planned actions in order, each
// meant for a dialog of a given title ("" for a message dialog), and keeps the message of each
// action taken in a message dialog (plan one action for each). A dialog met when the plan is used up, or of another title than planned, fails the
// test and is closed by its close box.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/DialogSnapshot.h"
#include "forms/ScriptedUser.h"

class DialogPerson {
public:
    struct Step {
        std::wstring title;
        forms::UserAction action;
    };

    explicit DialogPerson(std::vector<Step> plan) : plan_(std::move(plan)) {
        forms::setDialogPersonPrompt([this](const forms::DialogSnapshot& dialog) -> std::optional<forms::UserAction> {
            seen_.push_back(dialog);
            if (dialog.title.empty()) {
                const forms::ControlSnapshot* label = dialog.control(101);
                const std::wstring text = label != nullptr ? label->text : L"";
                messages_.push_back(text);
            }
            if (next_ >= plan_.size()) {
                ADD_FAILURE() << "unplanned dialog " << narrow(dialog.title);
                return std::nullopt;
            }
            const Step& step = plan_[next_++];
            EXPECT_EQ(dialog.title, step.title) << "step " << next_;
            return step.action;
        });
    }
    ~DialogPerson() { forms::setDialogPersonPrompt(nullptr); }
    DialogPerson(const DialogPerson&) = delete;
    DialogPerson& operator=(const DialogPerson&) = delete;

    bool done() const { return next_ == plan_.size(); }
    const std::vector<std::wstring>& messages() const { return messages_; }
    // Every dialog as it stood when the person was asked, in order.
    const std::vector<forms::DialogSnapshot>& seen() const { return seen_; }

    static Step click(const std::wstring& title, int id) {
        return {title, forms::dialogAction(forms::UserActionKind::DialogClick, std::to_wstring(id))};
    }
    static Step check(const std::wstring& title, int id) {
        return {title, forms::dialogAction(forms::UserActionKind::DialogCheck, std::to_wstring(id))};
    }
    static Step type(const std::wstring& title, int id, const std::wstring& text) {
        return {title, forms::dialogAction(forms::UserActionKind::DialogType, std::to_wstring(id), text)};
    }
    static Step select(const std::wstring& title, int id, int entry) {
        return {title, forms::dialogAction(forms::UserActionKind::DialogSelect, std::to_wstring(id),
                                           std::to_wstring(entry))};
    }
    static Step close(const std::wstring& title) {
        return {title, forms::dialogAction(forms::UserActionKind::DialogClose)};
    }

private:
    static std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

    std::vector<Step> plan_;
    std::size_t next_ = 0;
    std::vector<std::wstring> messages_;
    std::vector<forms::DialogSnapshot> seen_;
};
