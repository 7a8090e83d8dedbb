// The message dialog's button sets with their default and cancel buttons, the check box, the
// wrapping width, and the input dialog, answered by the scripted user.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "DialogTestSupport.h"
#include "dialogs/DW_MessageDialog.h"
#include "forms/FormsObjects.h"
#include "forms/TextMeasurer.h"

namespace {

using MessageDialogTest = DialogTest;

// The buttons of the last dialog in their row, left to right, each with its default and cancel
// marks: "OK*" is the accept button, "Cancel!" the cancel button.
std::wstring buttonRow() {
    const auto dialog = forms::lastShownDialog();
    std::vector<const forms::ControlSnapshot*> buttons;
    for (const forms::ControlSnapshot& control : dialog->controls) {
        if (control.kind == L"Button") buttons.push_back(&control);
    }
    std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->bounds.X < b->bounds.X; });
    std::wstring text;
    for (const forms::ControlSnapshot* button : buttons) {
        text += (text.empty() ? L"" : L" ") + button->text + (button->isDefault ? L"*" : L"") +
                (button->isCancel ? L"!" : L"");
    }
    return text;
}

TEST_F(MessageDialogTest, ButtonSetsAnswerByEnterEscapeAndCloseBox) {
    struct Case {
        DWMessageDialogType type;
        const wchar_t* row;
        DWModalResult enter, escape;
    };
    const Case cases[] = {
        {OKOnly, L"OK*", OKResult, NoResult},
        {CancelOnly, L"Cancel*!", CancelResult, CancelResult},
        {OKCancel, L"OK* Cancel!", OKResult, CancelResult},
        {OKCancelDefaultCancel, L"OK Cancel*!", CancelResult, CancelResult},
        {YesNo, L"Yes* No!", YesResult, NoButtonResult},
        {YesNoDefaultNo, L"Yes No*!", NoButtonResult, NoButtonResult},
        {YesNoCancel, L"Yes* No Cancel!", YesResult, CancelResult},
        {YesNoCancelDefaultNo, L"Yes No* Cancel!", NoButtonResult, CancelResult},
    };
    for (const Case& c : cases) {
        win::resetDesktop();
        key(L"enter");
        EXPECT_EQ(messageDialog(L"Sure?", c.type), c.enter) << "type " << c.type;
        EXPECT_EQ(buttonRow(), c.row) << "type " << c.type;
        key(L"escape");
        // Escape without a cancel button does nothing; the close box then ends the dialog.
        closeBox();
        EXPECT_EQ(messageDialog(L"Sure?", c.type), c.escape) << "type " << c.type;
        closeBox();
        EXPECT_EQ(messageDialog(L"Sure?", c.type), NoResult) << "type " << c.type;
        EXPECT_TRUE(forms::userMisses().empty()) << "type " << c.type;
    }
}

TEST_F(MessageDialogTest, ClickedButtonIsTheAnswer) {
    click(YesResult);
    EXPECT_EQ(messageDialog(L"Delete?", YesNoDefaultNo), YesResult);
    click(NoButtonResult);
    EXPECT_EQ(simpleMessageDialog(L"Delete?", 0, YesNoDefaultNo), NoButtonResult);
}

TEST_F(MessageDialogTest, LoneButtonIsCentredBetweenTwoFills) {
    click(OKResult);
    messageDialog(L"A message long enough to be wider than the button row", OKOnly, L"Note");
    const auto dialog = forms::lastShownDialog();
    EXPECT_EQ(dialog->title, L"Note");
    const forms::ControlSnapshot* ok = dialog->control(OKResult);
    const forms::ControlSnapshot* label = dialog->control(DWMessageLabelID);
    const int leftRoom = ok->bounds.X - label->bounds.X;
    const int rightRoom = label->bounds.X + label->bounds.Width - (ok->bounds.X + ok->bounds.Width);
    EXPECT_LE(std::abs(leftRoom - rightRoom), 1) << shownText();
}

TEST_F(MessageDialogTest, CheckBoxReportsItsStateHoweverTheDialogCloses) {
    bool checked = false;
    check(DWMessageCheckBoxID);
    closeBox();
    EXPECT_EQ(messageDialog(L"Hello", OKOnly, L"", &checked), NoResult);
    EXPECT_TRUE(checked);
    const auto dialog = forms::lastShownDialog();
    EXPECT_EQ(dialog->control(DWMessageCheckBoxID)->text, L"Do not show this dialog again.");
    // Left of the buttons on their row: the same top as OK.
    EXPECT_EQ(dialog->control(DWMessageCheckBoxID)->bounds.Y, dialog->control(OKResult)->bounds.Y);

    const ucstring label = L"  Skip next time  ";
    click(YesResult);
    EXPECT_EQ(messageDialog(L"Hello", YesNoCancel, L"", &checked, &label), YesResult);
    EXPECT_FALSE(checked);
    const auto own = forms::lastShownDialog();
    EXPECT_EQ(own->control(DWMessageCheckBoxID)->text, L"Skip next time");
    // On a row of its own above the buttons.
    EXPECT_LT(own->control(DWMessageCheckBoxID)->bounds.Y, own->control(YesResult)->bounds.Y);
}

// Twenty words make a line of 99 characters, 594 pixels of text. Width 0 wraps it within 380
// pixels (400 less 20); a message with CR line breaks stands as written; LF is not a CR, so such a
// message still wraps, into more lines.
TEST_F(MessageDialogTest, MessageWrapping) {
    std::wstring words = L"word";
    for (int i = 1; i < 20; ++i) words += L" word";
    auto labelSize = [](const std::wstring& message, int32_t width) {
        click(OKResult);
        simpleMessageDialog(message, width);
        const forms::Rectangle bounds = forms::lastShownDialog()->control(DWMessageLabelID)->bounds;
        return forms::Size{bounds.Width, bounds.Height};
    };
    // What a label adds around its text, from a one-word message of 24 pixels.
    const forms::Size oneWord = labelSize(L"word", 0);
    const int extra = oneWord.Width - 24;
    struct Case {
        std::wstring message;
        int32_t width;
        int textWidest;  // the text's width at most
        bool wrapped;
    };
    const Case cases[] = {
        {words, 0, 380, true},
        {words, 200, 180, true},
        {L"short line\r" + words, 0, 594, false},
        {L"short line\n" + words, 0, 380, true},
    };
    for (const Case& c : cases) {
        const forms::Size size = labelSize(c.message, c.width);
        EXPECT_LE(size.Width - extra, c.textWidest) << c.width;
        EXPECT_GE(size.Width - extra, c.textWidest - 30) << c.width;
        if (c.wrapped) {
            EXPECT_GT(size.Height, oneWord.Height) << c.width;
        }
    }
    EXPECT_GT(labelSize(L"short line\n" + words, 0).Height, labelSize(L"short line\r" + words, 0).Height);
}

TEST_F(MessageDialogTest, InputDialogHandsBackTheTextWhicheverButtonClosedIt) {
    ucstring value = L"draft";
    type(DWInputEditID, L"final");
    click(CancelResult);
    EXPECT_EQ(inputDialog(L"Name?", &value), CancelResult);
    EXPECT_EQ(value, L"final");

    key(L"enter");
    EXPECT_EQ(inputDialog(L"Name?", &value, false, L"Ask"), OKResult);
    const auto dialog = forms::lastShownDialog();
    EXPECT_TRUE(dialog->control(DWInputEditID)->focused) << "the edit has the focus when the dialog opens";
    EXPECT_TRUE(dialog->sizable);
    EXPECT_EQ(dialog->maximumSize.Height, dialog->minimumSize.Height) << "it only widens";

    EXPECT_EQ(inputDialog(L"Name?", nullptr), NoResult);
}

TEST_F(MessageDialogTest, PasswordIsNeverShown) {
    ucstring secret;
    type(DWInputEditID, L"hunter2");
    key(L"enter");
    EXPECT_EQ(inputDialog(L"Password?", &secret, true), OKResult);
    EXPECT_EQ(secret, L"hunter2");
    const std::wstring shown = shownText();
    EXPECT_EQ(shown.find(L"hunter2"), std::wstring::npos) << shown;
    EXPECT_NE(shown.find(L"\"*******\""), std::wstring::npos) << shown;
}

// A handler opens a message dialog inside its window's modal loop: the inner dialog takes the next
// action, and the outer one goes on with the one after.
TEST_F(MessageDialogTest, DialogOpenedFromAHandlerNests) {
    DWLayout layout;
    DWLayoutIterator root = layout.setupLayout(1, true);
    layout.addButton(root, 2, L"Ask");
    layout.addButton(root, 3, L"Done")->_setFeatures(ButtonCloses);
    RecordingEvents events;
    DWModalResult inner = NoResult;
    events.onButton = [&](int32_t id, bool*) {
        if (id == 2) inner = messageDialog(L"Really?", YesNo);
    };
    DynamicWindow window;
    window.setType(DWModalDialog);
    window.setEventsHandler(&events);
    ASSERT_TRUE(window.buildWindow(&layout));
    click(2);
    click(NoButtonResult);
    click(3);
    window.dwShow();
    EXPECT_EQ(inner, NoButtonResult);
    EXPECT_EQ(events.heard, (std::vector<std::wstring>{L"show", L"button 2", L"button 3"}));
    EXPECT_TRUE(forms::pendingUserActions().empty());
    EXPECT_NE(forms::lastShownDialog()->control(3), nullptr) << "the outer dialog was shown last";
}

TEST_F(MessageDialogTest, DialogThatCannotBeMadeAnswersNoResult) {
    forms::failCreation(forms::FormsObjectKind::Form, 1, L"no room");
    bool checked = true;
    EXPECT_EQ(messageDialog(L"Lost", OKOnly, L"", &checked), NoResult);
    EXPECT_FALSE(checked);
    forms::failCreation(forms::FormsObjectKind::Form, 1, L"no room");
    ucstring value = L"kept?";
    EXPECT_EQ(inputDialog(L"Lost", &value), NoResult);
    EXPECT_EQ(value, L"");
}

}  // namespace
