// Showing a menu: which entries are shown for the keys held, separators, inserted menus, fonts,
// colours, marks, size and place, what the choice leads to, and that a show releases what it made.
#include "MenuShowFixture.h"

#include "io/Drives.h"
#include "menus/Plugin_MenuDisplay.h"

#include <filesystem>
#include <fstream>

namespace {

using Entries = std::vector<std::wstring>;

class MenuShowTest : public MenuShowFixture {};

struct KeysCase {
    std::int16_t keys;
    Entries shown;
};

TEST_F(MenuShowTest, KeysHeldAndGroupsChooseTheEntriesShown) {
    define(L"<menu name='K'><menuitem name='A'/><menuitem name='S' modifierkeys='shift'/>"
           L"<menuitem name='SC' modifierkeys='shift+ctrl'/><menuitem name='X' groupid='g'/>"
           L"<menuitem name='Y' groupid='g' modifierkeys='shift'/><menuitem name='Z' groupid='g'/></menu>");
    // With no keys, the entries asking for shift or shift+ctrl are hidden, and X and Z of group g
    // show. With shift held, S shows, and Y takes X's place in the group while Z stays. With
    // shift+ctrl only A and SC remain: S asks for shift alone, and no entry of group g shows.
    const std::vector<KeysCase> cases = {
        {0, {L"A", L"X", L"Z"}},
        {PluginMenuModifierShift, {L"A", L"S", L"Y", L"Z"}},
        {PluginMenuModifierShift | PluginMenuModifierCtrl, {L"A", L"SC"}},
    };
    for (const KeysCase& c : cases) {
        SCOPED_TRACE(c.keys);
        // Each show ends with a click outside the menu, so nothing is chosen and only the entries
        // that were built are compared.
        show(L"K", {forms::menuOutsideAction()}, {.keys = c.keys});
        EXPECT_EQ(shownEntries(), c.shown);
    }
}

// One row of the separator table: a label for the trace, the items spliced into menu M, and the
// entries expected in order.
struct SeparatorCase {
    const char* what;
    std::wstring items;
    Entries shown;
};

TEST_F(MenuShowTest, SeparatorsNeverComeTwiceInARowNorFirst) {
    // N ends in a separator, so the inserted-menu case can check that N's trailing separator and
    // the one right after the insertion collapse into one.
    define(L"<menu name='N'><menuitem name='X'/><menuitem name='-'/></menu>");
    // A separator is dropped when the last entry shown before it is a separator or when nothing
    // was shown before it, but one at the very end stays. With H hidden for lack of shift, the two
    // separators around it meet and one of them goes.
    const std::vector<SeparatorCase> cases = {
        {"two in a row", L"<menuitem name='A'/><menuitem name='-'/><menuitem name='-'/><menuitem name='B'/>",
         {L"A", L"-", L"B"}},
        {"neighbour hidden",
         L"<menuitem name='A'/><menuitem name='-'/><menuitem name='H' modifierkeys='shift'/><menuitem name='-'/>"
         L"<menuitem name='B'/>",
         {L"A", L"-", L"B"}},
        {"first", L"<menuitem name='-'/><menuitem name='A'/>", {L"A"}},
        {"last", L"<menuitem name='A'/><menuitem name='-'/>", {L"A", L"-"}},
        {"end of an inserted menu", L"<menuitem name='A'/><insertmenu name='N'/><menuitem name='-'/><menuitem name='B'/>",
         {L"A", L"X", L"-", L"B"}},
        {"first in a submenu", L"<submenu name='S'><menuitem name='-'/><menuitem name='A'/></submenu>", {L"S", L"A"}},
    };
    for (const SeparatorCase& c : cases) {
        SCOPED_TRACE(c.what);
        // action='update' redefines M on every round, so each case starts from its own items
        // rather than adding to the previous case's items.
        define(L"<menu action='update' name='M'>" + c.items + L"</menu>");
        show(L"M", {forms::menuOutsideAction()});
        EXPECT_EQ(shownEntries(), c.shown);
    }
}

TEST_F(MenuShowTest, InsertedMenusAreShownInPlaceAndCircularInsertionIsRefused) {
    define(L"<menu name='Top'><menuitem name='A'/><insertmenu name='Mid'/><insertmenu name='Nowhere'/>"
           L"<menuitem name='B'/></menu>");
    define(L"<menu name='Mid'><menuitem name='M1'/><insertmenu name='Top'/><insertmenu name='Mid'/>"
           L"<submenu name='Deep'><insertmenu name='Top'/><insertmenu name='Leaf'/></submenu></menu>");
    define(L"<menu name='Leaf'><menuitem name='L1'/></menu>");
    show(L"Top", {forms::menuOutsideAction()});
    // Trace: Top shows A, then Mid in place. Mid gives M1, then refuses its insertions of Top and
    // of itself as circular. Deep keeps the circle check, so it refuses Top but takes Leaf's L1.
    // Back in Top, Nowhere names no menu, and B ends the list. Error entries are drawn disabled.
    EXPECT_EQ(forms::lastShownModalText(),
              L"menu at 100,200 size 272x154\n"
              L"  A (Top/A)\n"
              L"  M1 (Mid/M1)\n"
              L"  Error: Circular insertmenu reference  disabled\n"
              L"  Error: Circular insertmenu reference  disabled\n"
              L"  Deep > (Mid/Deep)\n"
              L"    Error: Circular insertmenu reference  disabled\n"
              L"    L1 (Leaf/L1)\n"
              L"  Error: insertmenu not found  disabled\n"
              L"  B (Top/B)\n");

    // A submenu that inserts the menu it belongs to comes back to it however deep it sits.
    define(L"<menu name='Self'><submenu name='S'><submenu name='T'><insertmenu name='Self'/>"
           L"<menuitem name='t'/></submenu></submenu></menu>");
    show(L"Self", {forms::menuOutsideAction()});
    EXPECT_EQ(shownEntries(), (Entries{L"S", L"T", L"Error: Circular insertmenu reference", L"t"}));

    // A submenu named like the menu it inserts is no circle.
    define(L"<menu name='Outer'><submenu name='Leaf'><insertmenu name='Leaf'/></submenu></menu>");
    show(L"Outer", {forms::menuOutsideAction()});
    EXPECT_EQ(shownEntries(), (Entries{L"Leaf", L"L1"}));
}

// A menu whose building has ended may be inserted again further on; each place's insertions are
// released, and the next show finds no trace of the last one.
TEST_F(MenuShowTest, AMenuIsCircularOnlyWhileItIsBeingInserted) {
    define(L"<menu name='Top'><insertmenu name='C'/><insertmenu name='B'/><menuitem name='t'/></menu>");
    define(L"<menu name='C'><menuitem name='c'/><insertmenu name='B'/></menu>");
    define(L"<menu name='B'><menuitem name='b'/><submenu name='S'><insertmenu name='C'/></submenu></menu>");
    // Trace: Top inserts C (c), and C inserts B (b). B's submenu S tries C while C is still being
    // built, so that insertion is refused. Top then inserts B again after C has ended, so b and S
    // show. S inserts C, and now C's insertion of B is the circular one, before t.
    const Entries expected{L"c", L"b", L"S", L"Error: Circular insertmenu reference",
                           L"b", L"S", L"c", L"Error: Circular insertmenu reference", L"t"};
    // Two rounds show that the first show leaves nothing behind for the second. After each show,
    // the count of live menu objects is back at the fixture's baseline, and neither B, C nor B's
    // submenu keeps a built menu or an insertion flag.
    for (int round = 0; round < 2; ++round) {
        show(L"Top", {forms::menuOutsideAction()});
        EXPECT_EQ(shownEntries(), expected) << "round " << round;
        EXPECT_EQ(forms::liveMenuObjectCount(), baseline_);
        for (const wchar_t* name : {L"B", L"C"}) {
            EXPECT_FALSE(node(name)->inserted()) << name;
            EXPECT_EQ(node(name)->winMenu(), nullptr) << name;
        }
        EXPECT_EQ(node(L"B/S")->winMenu(), nullptr);
    }
}

TEST_F(MenuShowTest, AnEntryOfAnInsertedMenuTakesItsScriptFromThePlaceOfInsertion) {
    define(L"<menu name='Outer' defaultdb='Sales' defaultscript='Go' defaultvalue='v'><insertmenu name='Inner'/></menu>");
    define(L"<menu name='Inner'><menuitem name='I'/></menu>");
    // Inner's item has no db, script or value of its own, so all three come from Outer's defaults.
    // The answer joins with carriage returns the shown line, the item's path (still naming Inner),
    // its name and its value.
    const ucstring answer = show(L"Outer", {click(L"Inner/I")});
    EXPECT_EQ(answer, L"Outer shown. Selection:\rInner/I\rI\rv");
    ASSERT_EQ(scripts().timedQueue().size(), 1u);
    const FMPScript& event = scripts().timedQueue().front();
    EXPECT_EQ(event.userName(), L"Inner/I");
    EXPECT_EQ(event.dbName(), L"Sales");
    EXPECT_EQ(event.scriptName(), L"Go");
    EXPECT_EQ(event.userData(), L"v");
}

TEST_F(MenuShowTest, AChoiceWithAScriptIsQueuedOnceAndOneWithoutIsRecordedAtOnce) {
    define(L"<menu name='Tools'><menuitem name='Run' script='Go' value='7'/><menuitem name='Plain' value='p'/>"
           L"<submenu name='Sub//Menu'><menuitem name='Item'/></submenu></menu>");
    // Two identical choices leave one queued event, the second replacing the first. The item names
    // no db, so the event carries Sales.
    EXPECT_EQ(show(L"Tools", {click(L"Tools/Run")}), L"Tools shown. Selection:\rTools/Run\rRun\r7");
    EXPECT_EQ(show(L"Tools", {click(L"Tools/Run")}), L"Tools shown. Selection:\rTools/Run\rRun\r7");
    ASSERT_EQ(scripts().timedQueue().size(), 1u) << "the second choice replaces the first event";
    EXPECT_EQ(scripts().timedQueue().front().dbName(), L"Sales") << "the front database";
    EXPECT_EQ(entryText(L"FMPScriptLastUserName"), L"") << "recorded when the script starts";

    // A choice without a script is written at once to the FMPScriptLastUserName and
    // FMPScriptLastUserData entries and queues nothing more. Having no value, it takes its own
    // name as its value. The doubled slash of the submenu's name stays as written in the path.
    EXPECT_EQ(show(L"Tools", {click(L"Tools/Sub//Menu/Item")}),
              L"Tools shown. Selection:\rTools/Sub//Menu/Item\rItem\rItem");
    EXPECT_EQ(entryText(L"FMPScriptLastUserName"), L"Tools/Sub//Menu/Item");
    EXPECT_EQ(entryText(L"FMPScriptLastUserData"), L"Item");
    EXPECT_EQ(scripts().timedQueue().size(), 1u);
}

// One row of the AutoSetValue table: the preference's setting and the value the blank entry is
// expected to answer.
struct ValueCase {
    const char* what;
    bool autoSetValue;
    std::wstring expectedValue;
};

TEST_F(MenuShowTest, AnEmptyValueIsTheEntrysNameWhenAutoSetValueIsOn) {
    define(L"<menu name='V'><menuitem name='Blank'/></menu>");
    for (const ValueCase& c : std::vector<ValueCase>{{"on", true, L"Blank"}, {"off", false, L""}}) {
        SCOPED_TRACE(c.what);
        // setPref changes the preference before each show, so the off round also proves the value
        // isn't carried over from the on round.
        setPref(L"AutoSetValue", c.autoSetValue);
        EXPECT_EQ(show(L"V", {click(L"V/Blank")}), L"V shown. Selection:\rV/Blank\rBlank\r" + c.expectedValue);
        EXPECT_EQ(entryText(L"FMPScriptLastUserData"), c.expectedValue);
    }
}

// One row of the choice-error table: a label, the menu definition, and the answer expected for a
// click on E/I.
struct ChoiceErrorCase {
    const char* what;
    std::wstring menu;
    std::wstring answer;
};

TEST_F(MenuShowTest, ChoiceErrorsAreTheAnswerAndQueueNothing) {
    const std::vector<ChoiceErrorCase> cases = {
        {"missing script", L"<menu name='E'><menuitem name='I' db='Sales' script='Nope'/></menu>",
         L"The database and/or script for the selected item does not exist: Script \"Nope\" does not exist in "
         L"Database \"Sales\"."},
        {"missing database", L"<menu name='E'><menuitem name='I' db='Books' script='Go'/></menu>",
         L"The database and/or script for the selected item does not exist: Database \"Books\" does not exist."},
    };
    for (const ChoiceErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        // substr(5) drops the leading "<menu" so that action='update' can be spliced into the same
        // tag: "<menu name='E'..." becomes "<menu action='update' name='E'...".
        define(L"<menu action='update'" + c.menu.substr(5));
        EXPECT_EQ(show(L"E", {click(L"E/I")}), c.answer);
        // When its db or script can't be found, a choice queues nothing and records no user name;
        // the error message alone is the answer.
        EXPECT_TRUE(scripts().timedQueue().empty());
        EXPECT_EQ(entryText(L"FMPScriptLastUserName"), L"");
    }

    // With Sales closed there is no current database. A script item without a db then fails, and
    // so does the fail script when nothing is chosen.
    host::HostModel::instance().closeDatabase("Sales");
    define(L"<menu action='update' name='E'><menuitem name='I' script='Go'/></menu>");
    EXPECT_EQ(show(L"E", {click(L"E/I")}), L"Could not get current database for script call.");
    define(L"<menu action='update' name='E' failscript='Failed'><menuitem name='I'/></menu>");
    EXPECT_EQ(show(L"E", {forms::menuOutsideAction()}), L"Could not get current databas for fail script call.");
}

TEST_F(MenuShowTest, NothingChosenQueuesTheFailScriptWithNoParameter) {
    define(L"<menu name='F' failscript='Failed' defaultdb='Sales'><menuitem name='I' value='x'/></menu>");
    // Two shows with nothing chosen queue the fail script only once. The event is named after the
    // menu plus "_Fail" and carries an empty parameter, even though the item has a value.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(show(L"F", {forms::menuOutsideAction()}), L"F shown. Selection:\rNothing\rNothing\rNothing");
    }
    ASSERT_EQ(scripts().timedQueue().size(), 1u);
    const FMPScript& event = scripts().timedQueue().front();
    EXPECT_EQ(event.userName(), L"F_Fail");
    EXPECT_EQ(event.scriptName(), L"Failed");
    EXPECT_EQ(event.userData(), L"");

    // No action at all ends the same way; the miss is reported by the desktop.
    EXPECT_EQ(show(L"F"), L"F shown. Selection:\rNothing\rNothing\rNothing");
    EXPECT_EQ(forms::userMisses().size(), 1u);
}

TEST_F(MenuShowTest, AMenuWithNothingToShowClosesWithNothingChosen) {
    define(L"<menu name='Keys'><menuitem name='S' modifierkeys='shift'/></menu>");
    // The only entry wants shift, which isn't held, so no menu is shown and the click stays
    // pending.
    EXPECT_EQ(show(L"Keys", {click(L"Keys/S")}), L"Keys shown. Selection:\rNothing\rNothing\rNothing");
    EXPECT_EQ(forms::pendingUserActions().size(), 1u) << "nobody saw a menu to click";
}

TEST_F(MenuShowTest, ViewOnlyAnswersNothingAndRecordsNothing) {
    define(L"<menu name='W' failscript='Failed'><menuitem name='Run' script='Go'/><menuitem name='P'/></menu>");
    // In view-only mode the answer is empty whatever happens: a scripted item, a plain item or a
    // click outside. Nothing is queued or recorded, not even the fail script.
    EXPECT_EQ(show(L"W", {click(L"W/Run")}, {.viewOnly = true}), L"");
    EXPECT_EQ(show(L"W", {click(L"W/P")}, {.viewOnly = true}), L"");
    EXPECT_EQ(show(L"W", {forms::menuOutsideAction()}, {.viewOnly = true}), L"");
    EXPECT_TRUE(scripts().timedQueue().empty());
    EXPECT_EQ(entryText(L"FMPScriptLastUserName"), L"");
}

TEST_F(MenuShowTest, ASubmenuEntryIsAChoiceOnlyWhenSubmenuClicksAreAllowed) {
    define(L"<menu name='Outer'><insertmenu name='Inner'/></menu>");
    define(L"<menu name='Inner'><submenu name='Sub' defaultvalue='s'><menuitem name='Leaf'/></submenu></menu>");
    define(L"<menu name='P'><submenu name='Sub' defaultvalue='s'><menuitem name='Leaf'/></submenu></menu>");
    // Without AllowSubmenuClicks, a click on a submenu entry only opens it, and the menu closes
    // with nothing chosen. With the preference on, the submenu itself is the choice, and its value
    // is its own defaultvalue.
    EXPECT_EQ(show(L"P", {click(L"P/Sub")}), L"P shown. Selection:\rNothing\rNothing\rNothing");
    setPref(L"AllowSubmenuClicks", true);
    EXPECT_EQ(show(L"P", {click(L"P/Sub")}), L"P shown. Selection:\rP/Sub\rSub\rs");
    EXPECT_TRUE(store().allowSubmenuClicks());
    // Inside an inserted menu the click still closes the whole menu.
    EXPECT_EQ(show(L"Outer", {click(L"Inner/Sub"), click(L"Inner/Sub/Leaf")}),
              L"Outer shown. Selection:\rInner/Sub\rSub\rs");
    // The click on Inner/Sub ends the show, so the second action, on Leaf, is never used and stays
    // pending.
    EXPECT_EQ(forms::pendingUserActions().size(), 1u);
}

// One row of the font table: the show's scale, the style tokens given to the entry, and the font
// text expected.
struct FontCase {
    float scale;
    std::wstring style;
    std::wstring font;  // as shown; empty for the menu font
};

TEST_F(MenuShowTest, FontsFollowStyleAndScaleWithinSixToTwentyFourPoints) {
    // The font is 9pt times the scale, held to 6 through 24. Scale 3 gives 27, cut to 24; scale
    // 0.5 gives 4.5, raised to 6; scale 2 gives 18. At scale 1 with no style the menu font is
    // used, and its text is empty.
    const std::vector<FontCase> cases = {
        {1.0f, L"", L""},
        {1.0f, L"bold+underline", L"Segoe UI 9pt bold underline"},
        {3.0f, L"", L"Segoe UI 24pt"},
        {0.5f, L"italic", L"Segoe UI 6pt italic"},
        {2.0f, L"", L"Segoe UI 18pt"},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.scale);
        define(L"<menu action='update' name='T'><menuitem name='I' style='" + c.style + L"'/></menu>");
        show(L"T", {forms::menuOutsideAction()}, {.scale = c.scale});
        EXPECT_EQ(forms::lastShownMenu()->entries.at(0).font, c.font);
    }
}

TEST_F(MenuShowTest, ColoursMarksAndDisabledEntriesAreDrawn) {
    define(L"<menu name='C' defaultbgcolor='#102030'><menuitem name='Own' bgcolor='#ff0000' fgcolor='#00ff00'/>"
           L"<menuitem name='Inherit' mark='bullet'/><menuitem name='-'/>"
           L"<submenu name='Sub' defaultfgcolor='#0000ff'><menuitem name='D' mark='diamond' enabled='no'/>"
           L"<menuitem name='K' mark='check'/></submenu></menu>");
    define(L"<menu name='OwnOnly'><submenu name='S' bgcolor='#ff0000'><menuitem name='I'/></submenu></menu>");
    show(L"C", {forms::menuOutsideAction()});
    // Own keeps its own colours. Every other entry, the separator included, takes the menu's
    // defaultbgcolor. Sub's defaultfgcolor colours Sub's own entry and its children, and the
    // children also keep the menu's background. Marks show as bracketed symbols, and D is drawn
    // disabled.
    EXPECT_EQ(forms::lastShownModalText(),
              L"menu at 100,200 size 98x72\n"
              L"  Own (C/Own)  back #ff0000, fore #00ff00\n"
              L"  [\u2022] Inherit (C/Inherit)  back #102030\n"
              L"  ----  back #102030\n"
              L"  Sub > (C/Sub)  back #102030, fore #0000ff\n"
              L"    [\u25CA] D (C/Sub/D)  disabled, back #102030, fore #0000ff\n"
              L"    [\u2713] K (C/Sub/K)  back #102030, fore #0000ff\n");
    show(L"OwnOnly", {forms::menuOutsideAction()});
    EXPECT_EQ(forms::lastShownMenu()->entries.at(0).children.at(0).backColor, forms::Color());
}

TEST_F(MenuShowTest, AlignmentAndMinimumWidthPlaceAndSizeTheMenu) {
    define(L"<menu name='A'><menuitem name='Red'/><menuitem name='-'/><menuitem name='Green'/></menu>");
    struct Case {
        std::int16_t alignment;
        std::int32_t minWidth;
        int expectedX;
        int expectedWidth;
    };
    // "Green" lays the menu out 86 wide; a minimum width of 101 widens it to 101.
    for (const Case& c : std::vector<Case>{{PluginMenuAlignLeft, 0, 100, 86},
                                           {PluginMenuAlignCenter, 101, 50, 101},
                                           {PluginMenuAlignRight, 101, -1, 101},
                                           {PluginMenuAlignCenter, 0, 57, 86},
                                           {7, 0, 100, 86}}) {
        // The menu is placed at x 100. Left alignment keeps 100. Centre subtracts half the width
        // (100 - 101/2 = 50, 100 - 86/2 = 57), right subtracts the whole width (100 - 101 = -1),
        // and the unknown alignment 7 behaves as left.
        SCOPED_TRACE(c.alignment);
        show(L"A", {forms::menuOutsideAction()}, {.alignment = c.alignment, .minWidth = c.minWidth});
        const auto menu = forms::lastShownMenu();
        EXPECT_EQ(menu->location.X, c.expectedX);
        EXPECT_EQ(menu->size.Width, c.expectedWidth);
    }

    // A minimum width above the laid-out 86 turns off autoSize and gives the Red and Green entries
    // that full width at a height of 22.
    show(L"A", {forms::menuOutsideAction()}, {.minWidth = 200});
    auto menu = forms::lastShownMenu();
    EXPECT_EQ(menu->size.Width, 200);
    EXPECT_FALSE(menu->entries.at(0).autoSize);
    EXPECT_EQ(menu->entries.at(0).size, (forms::Size{200, 22}));
    EXPECT_EQ(menu->entries.at(2).size, (forms::Size{200, 22}));

    // A minimum below the laid-out width changes nothing: the width stays 86 and autoSize stays
    // on.
    show(L"A", {forms::menuOutsideAction()}, {.minWidth = 60});
    menu = forms::lastShownMenu();
    EXPECT_EQ(menu->size.Width, 86);
    EXPECT_TRUE(menu->entries.at(0).autoSize);
}

TEST_F(MenuShowTest, AFailingEntryBecomesADisabledErrorEntryAndTheRestIsShown) {
    define(L"<menu name='M'><menuitem name='A'/><menuitem name='B'/><submenu name='S'><menuitem name='C'/></submenu>"
           L"<menuitem name='-'/><menuitem name='D'/></menu>");
    // The expected entries show the count choosing which creation of a kind fails: the second item
    // (B), the second strip (submenu S, after the menu's own) and the first separator. An empty
    // failure message appears as Unknown Exception, and D is still built after the failures.
    forms::failCreation(forms::FormsObjectKind::ToolStripMenuItem, 2, L"Out of handles.");
    forms::failCreation(forms::FormsObjectKind::ContextMenuStrip, 2, L"");
    forms::failCreation(forms::FormsObjectKind::ToolStripSeparator, 1, L"No room.");
    show(L"M", {forms::menuOutsideAction()});
    EXPECT_EQ(shownEntries(), (Entries{L"A", L"Error: Could not create menu item: Out of handles.",
                                       L"Error: Could not create submenu: Unknown Exception.",
                                       L"Error: Could not create menu separator: No room.", L"D"}));

    // When the menu's own strip can't be made, the whole show fails with that message as the
    // answer, and the count of shown menus stays at the one from the first show.
    forms::failCreation(forms::FormsObjectKind::ContextMenuStrip, 1, L"No desktop heap.");
    EXPECT_EQ(show(L"M"), L"Could not create a new ContextMenuStrip: No desktop heap.");
    EXPECT_EQ(forms::shownMenuCount(), 1u);
}

TEST_F(MenuShowTest, AnEmptyInsertedMenuIsReleasedToo) {
    define(L"<menu name='Outer' defaultvalue='o' defaultdb='Sales' defaultscript='Go'><menuitem name='A'/>"
           L"<insertmenu name='Empty'/></menu>");
    define(L"<menu name='Empty'></menu>");
    show(L"Outer", {forms::menuOutsideAction()});
    const PluginMenuIterator empty = store().findMenu(L"Empty");
    // After the show, the empty insertion is undone like any other: its flag, its built menu, and
    // the value, db and script it inherited from Outer are all cleared.
    EXPECT_FALSE(empty->inserted());
    EXPECT_EQ(empty->winMenu(), nullptr);
    EXPECT_EQ(empty->inheritedUserValue(), L"");
    EXPECT_EQ(empty->inheritedDatabase(), L"");
    EXPECT_EQ(empty->inheritedScript(), L"");
    EXPECT_EQ(forms::liveMenuObjectCount(), baseline_);
    // Shown on its own it is nobody's insertion: nothing of Outer's is started.
    EXPECT_EQ(show(L"Empty", {forms::menuOutsideAction()}), L"Empty shown. Selection:\rNothing\rNothing\rNothing");
    EXPECT_TRUE(scripts().timedQueue().empty());
}

// Far deeper than any thread's stack would take by recursion.
TEST_F(MenuShowTest, ALongChainOfInsertedMenusIsShownWholeAndReleased) {
    constexpr int kLength = 40000;
    // Each menu Ck holds Ik and inserts C(k-1), so showing the last menu walks the whole chain.
    // The lines are wrapped in one root element and parsed in one call.
    ucstringlist lines{L"<MirVel>"};
    for (int k = 0; k < kLength; ++k) {
        std::wstring menu = L"<menu name='C" + std::to_wstring(k) + L"'><menuitem name='I" + std::to_wstring(k) + L"'/>";
        if (k > 0) menu += L"<insertmenu name='C" + std::to_wstring(k - 1) + L"'/>";
        lines.push_back(menu + L"</menu>");
    }
    lines.push_back(L"</MirVel>");
    ucstringlist messages;
    store().parseXMLText(lines, &messages);
    show(L"C" + std::to_wstring(kLength - 1), {forms::menuOutsideAction()});
    const Entries shown = shownEntries();
    // Each of the 40000 items shows once, from the newest menu down to I0, and every built object
    // is released afterwards.
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(kLength));
    EXPECT_EQ(shown.front(), L"I" + std::to_wstring(kLength - 1));
    EXPECT_EQ(shown.back(), L"I0");
    EXPECT_EQ(forms::liveMenuObjectCount(), baseline_);
    const PluginMenuIterator first = store().findMenu(L"C0");
    EXPECT_FALSE(first->inserted());
    EXPECT_EQ(first->winMenu(), nullptr);
}

TEST_F(MenuShowTest, AShowReleasesWhatItMadeAndResetsThePerShowValues) {
    define(L"<menu name='Outer' defaultvalue='o'><submenu name='S'><menuitem name='I'/></submenu>"
           L"<insertmenu name='Inner'/></menu>");
    define(L"<menu name='Inner'><menuitem name='J'/></menu>");
    // The click on the submenu item ends the show; the checks that follow run after everything the
    // show built has been released.
    show(L"Outer", {click(L"Outer/S/I")});
    EXPECT_EQ(forms::liveMenuObjectCount(), baseline_);

    const PluginMenuIterator outer = store().findMenu(L"Outer");
    const PluginMenuIterator inner = store().findMenu(L"Inner");
    const PluginMenuIterator submenu(outer.begin());
    const PluginMenuIterator item(submenu.begin());
    EXPECT_EQ(outer->winMenu(), nullptr);
    EXPECT_EQ(submenu->winMenu(), nullptr);
    EXPECT_EQ(submenu->winMenuItem(), nullptr);
    EXPECT_EQ(submenu->menuItemPath(), L"");
    EXPECT_EQ(submenu->inheritedUserValue(), L"");
    EXPECT_FALSE(inner->inserted());
    EXPECT_EQ(inner->winMenu(), nullptr);
    EXPECT_EQ(inner->inheritedUserValue(), L"");
    EXPECT_EQ(item->menuItemPath(), L"Outer/S/I") << "items keep the values of their last show";
    EXPECT_EQ(item->userValue(), L"o");
    // The store keeps its window-event handler after a show; only clear drops it.
    EXPECT_TRUE(store().winEventHandler() != nullptr);
    store().clear();
    EXPECT_TRUE(store().winEventHandler() == nullptr);
}

// What a show copies down onto the nodes is not theirs: the persistent-menus file written after a
// show is the file written before it, and a menu read back from it inherits the menu's defaults.
TEST_F(MenuShowTest, APersistentMenuIsWrittenTheSameAfterAShow) {
    char folder[] = "/tmp/mirvel-shown-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    io::mapDrive(io::DriveMapping{L'D', folder, io::DriveType::Fixed, true, L"", L""});
    // Reads the whole persistent-menus file as bytes, giving an empty string if the file isn't
    // there.
    const auto persistentFile = [&folder] {
        std::ifstream in(std::string(folder) + "/Mir Vel Persistent Menus.xml", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    PluginMenus menus;
    menus.setPersistentMenusFolder(QorFileRef(L"D:\\"));
    const auto showAll = [&menus] {
        for (const wchar_t* name : {L"P", L"Q"}) menus.showMenu(menus.findMenu(name), 10, 10, 0, 0, 0, 1.0f, true);
    };
    ucstringlist messages;
    menus.parseXMLText({L"<menu name='Q' persistent='yes' defaultscript='Other'><menuitem name='q'/></menu>"
                        L"<menu name='P' persistent='yes' defaultvalue='v' defaultdb='Sales' defaultscript='Go' "
                        L"defaultbgcolor='#112233' defaultfgcolor='#445566'><menuitem name='b'/>"
                        L"<submenu name='S' defaultvalue='sv'><menuitem name='x'/><menuitem name='y' bgcolor='#789'/>"
                        L"</submenu><menuitem name='c' value='own'/><insertmenu name='Q'/></menu>"},
                       &messages);
    // The file already exists after parsing, and b appears in it with no value, so the menu's
    // defaults are not written onto its items.
    const std::string before = persistentFile();
    ASSERT_NE(before.find("<menuitem name='b'/>"), std::string::npos) << before;
    // Showing copies P's defaults down onto its nodes, as the two asserts check, yet saving again
    // reports no error and writes exactly the earlier bytes.
    showAll();
    ASSERT_EQ(menus.findMenuItem(L"P/b")->userValue(), L"v") << "the show copies the default down";
    ASSERT_EQ(menus.findMenuItem(L"P/S/x")->fgColor(), parseRGBHex(L"#445566"));
    EXPECT_EQ(menus.savePersistentMenus(), L"");
    EXPECT_EQ(persistentFile(), before);

    PluginMenus loaded;
    loaded.setPersistentMenusFolder(QorFileRef(L"D:\\"));
    loaded.loadPersistentMenus();
    // After reading back, a new value set on P reaches b at the next show, x takes its submenu's
    // defaultvalue, and c keeps its own value; what was inherited at the earlier show was never
    // stored.
    loaded.findMenu(L"P")->mutableUserValue() = L"w";
    loaded.showMenu(loaded.findMenu(L"P"), 10, 10, 0, 0, 0, 1.0f, true);
    EXPECT_EQ(loaded.findMenuItem(L"P/b")->userValue(), L"w");
    EXPECT_EQ(loaded.findMenuItem(L"P/S/x")->userValue(), L"sv");
    EXPECT_EQ(loaded.findMenuItem(L"P/c")->userValue(), L"own");
    // The temporary folder and the file in it are removed at the end.
    std::filesystem::remove_all(folder);
}

}  // namespace
