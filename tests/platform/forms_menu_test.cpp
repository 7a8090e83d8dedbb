// The Forms menu stand-in: layout with the fixed metrics, the modal show driven by the scripted
// user through the thread's message queue, renderers and marks, and the shown menu's text form.
#include "forms/Forms.h"
#include "win/WinAPI.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace forms;

// What a menu's handlers saw.
struct Seen {
    // Names of the clicked items, in the order the strip's ItemClicked handler received them.
    std::vector<std::wstring> clicks;
    // Close reasons, one per Closed event, in order; a show that closes once adds exactly one.
    std::vector<ToolStripDropDownCloseReason> closes;
};

// Each test starts and ends on a reset desktop, so queued actions, misses, shown-menu records and
// the text measurer never carry over from another test.
class FormsMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::resetDesktop();
        // Taken after the reset, so comparing liveMenuObjectCount() against it counts only the
        // menu objects the test itself made and did not release.
        baseline_ = liveMenuObjectCount();
    }
    void TearDown() override { win::resetDesktop(); }

    // Returns the added item so the test can still change its font, size, checks or drop-down
    // after it is in the strip; the name is what clicks record and what menuClickAction addresses.
    static std::shared_ptr<ToolStripMenuItem> entry(ContextMenuStrip& strip, const std::wstring& text,
                                                    const std::wstring& name) {
        auto item = std::make_shared<ToolStripMenuItem>(text);
        item->setName(name);
        strip.Items().Add(item);
        return item;
    }

    // Attaches handlers that note every click (on this strip) and every close.
    static void watch(ContextMenuStrip& strip, Seen& seen) {
        // The handlers keep a reference to seen, so the Seen must outlive every event the strip
        // can raise; each test declares it before the strip.
        strip.ItemClicked += [&seen](ContextMenuStrip*, ToolStripItemClickedEventArgs& e) {
            seen.clicks.push_back(e.ClickedItem()->Name());
        };
        strip.Closed += [&seen](ContextMenuStrip*, ToolStripDropDownClosedEventArgs& e) {
            seen.closes.push_back(e.CloseReason());
        };
    }

    // Dispatches the calling thread's messages until the strip closes (bounded).
    static void pumpUntilClosed(const ContextMenuStrip& strip) {
        // Each round drains every queued message, and visibility is checked before each round; the
        // 100-round bound ends the loop if the strip never closes, so a test fails instead of
        // hanging.
        for (int round = 0; round < 100 && strip.Visible(); ++round) {
            win::MSG message;
            while (win::PeekMessageW(&message, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessageW(&message);
        }
    }

    // Live menu objects right after SetUp's reset.
    long baseline_ = 0;
};

TEST_F(FormsMenuTest, FixedMetricsLayOutEntriesAndMinimumSize) {
    auto strip = std::make_shared<ContextMenuStrip>();
    entry(*strip, L"Red", L"Colors/Red");
    strip->Items().Add(std::make_shared<ToolStripSeparator>());
    auto big = entry(*strip, L"Purple", L"Colors/Purple");
    big->setFont(Font(big->Font(), FontStyle::Bold));
    strip->PerformLayout();
    // 9 points: 6-pixel characters (7 bold), 15-pixel lines: entries 28 + text + 28 wide, 22 high.
    EXPECT_EQ((*strip->Items()[0]).Size(), (Size{74, 22}));
    EXPECT_EQ((*strip->Items()[1]).Size(), (Size{0, 6}));
    EXPECT_EQ(big->Size(), (Size{98, 22}));
    // The strip is as wide as its widest entry (Purple, 98) and as tall as the sum of its entries:
    // 22 + 6 + 22 = 50.
    EXPECT_EQ(strip->Size(), (Size{98, 50}));
    // Purple's top is 28: Red's 22 plus the separator's 6.
    EXPECT_EQ(big->Bounds(), (Rectangle{0, 28, 98, 22}));

    // At 24 points each character measures 16 pixels and an entry 42 high, so Purple is 28 + 96 +
    // 28 = 152 wide.
    big->setFont(Font(L"Segoe UI", 24.0f));
    strip->setMinimumSize({200, 10});
    strip->PerformLayout();
    EXPECT_EQ(big->Size(), (Size{28 + 16 * 6 + 28, 42}));
    // The minimum width of 200 wins over the widest entry's 152.
    EXPECT_EQ(strip->Size().Width, 200);

    // With auto-size off, the entry keeps the set 200×30, so the strip is 22 + 6 + 30 = 58 high.
    big->setAutoSize(false);
    big->setSize({200, 30});
    strip->PerformLayout();
    EXPECT_EQ(strip->Size(), (Size{200, 58}));

    // Another measurer lays the same entries out differently until the desktop is reset.
    struct Wide : TextMeasurer {
        // Measures 20 pixels a character and 30 high, whatever the font.
        Size MeasureText(const std::wstring& text, const Font&) const override {
            return {20 * static_cast<int>(text.size()), 30};
        }
    };
    setTextMeasurer(std::make_shared<Wide>());
    // Red is now 28 + 3 × 20 + 28 = 116 wide and 30 + 7 = 37 high, the same 7 of padding as 15 →
    // 22; the size is read without another PerformLayout call.
    EXPECT_EQ((*strip->Items()[0]).Size(), (Size{116, 37}));
    // The reset puts the default measurer back, so the fixed metrics apply again.
    win::resetDesktop();
    EXPECT_EQ((*strip->Items()[0]).Size(), (Size{74, 22}));
}

TEST_F(FormsMenuTest, QueuedClickRaisesItemClickedThenClosesTheMenu) {
    Seen seen;
    {
        auto strip = std::make_shared<ContextMenuStrip>();
        watch(*strip, seen);
        entry(*strip, L"Red", L"Colors/Red");
        entry(*strip, L"Green", L"Colors/Green");
        // The click is queued before Show, and Show returns with the strip still open; the click
        // is handled only when messages are dispatched.
        queueUserAction(menuClickAction(L"Colors/Green"));
        strip->Show(120, 80);
        EXPECT_TRUE(strip->Visible());
        EXPECT_TRUE(seen.clicks.empty()) << "the click waits for the message pump";
        pumpUntilClosed(*strip);
        EXPECT_FALSE(strip->Visible());
        // The strip keeps the point it was shown at after it closes.
        EXPECT_EQ(strip->Location(), (Point{120, 80}));
        // Disposed and released inside the block, so by the count check below every object of this
        // test is gone again.
        strip->Dispose();
    }
    EXPECT_EQ(seen.clicks, std::vector<std::wstring>{L"Colors/Green"});
    EXPECT_EQ(seen.closes, std::vector<ToolStripDropDownCloseReason>{ToolStripDropDownCloseReason::ItemClicked});
    // A click on an existing, enabled entry records no miss and uses up the queued action.
    EXPECT_TRUE(userMisses().empty());
    EXPECT_TRUE(pendingUserActions().empty());
    EXPECT_EQ(liveMenuObjectCount(), baseline_);
}

TEST_F(FormsMenuTest, MenuClosesWithNothingChosenAndTheMissIsReported) {
    struct Case {
        const char* what;
        std::vector<UserAction> queued;
        bool withEntries;
        ToolStripDropDownCloseReason reason;
        std::wstring miss;
    };
    // A dialog's action is not for a menu: the menu closes without taking it, so it stays queued.
    UserAction dialogClose;
    dialogClose.kind = UserActionKind::DialogClose;
    const std::vector<Case> cases = {
        {"outside", {menuOutsideAction()}, true, ToolStripDropDownCloseReason::AppClicked, L""},
        {"nothing queued", {}, true, ToolStripDropDownCloseReason::CloseCalled,
         L"no user action queued for the menu: closed with nothing chosen"},
        {"missing entry", {menuClickAction(L"Colors/Blue")}, true, ToolStripDropDownCloseReason::AppClicked,
         L"menu Colors/Blue: no such entry; menu closed with nothing chosen"},
        {"disabled entry", {menuClickAction(L"Colors/Grey")}, true, ToolStripDropDownCloseReason::AppClicked,
         L"menu Colors/Grey: entry is disabled; menu closed with nothing chosen"},
        {"action for a dialog", {dialogClose}, true, ToolStripDropDownCloseReason::CloseCalled,
         L"the next user action (dialog close) is not for a menu: menu closed with nothing chosen"},
        {"no entries", {menuClickAction(L"Colors/Red")}, false, ToolStripDropDownCloseReason::CloseCalled,
         L"menu at 5,6 has no entries: closed with nothing chosen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resetting per case clears the queue, misses and records left by the previous case, so
        // each case sees only its own.
        win::resetDesktop();
        for (const UserAction& action : c.queued) queueUserAction(action);
        Seen seen;
        auto strip = std::make_shared<ContextMenuStrip>();
        watch(*strip, seen);
        if (c.withEntries) {
            entry(*strip, L"Red", L"Colors/Red");
            // Disabled so that the disabled-entry case has an entry to miss on.
            entry(*strip, L"Grey", L"Colors/Grey")->setEnabled(false);
        }
        // The no-entries miss text names this position.
        strip->Show(5, 6);
        pumpUntilClosed(*strip);
        EXPECT_FALSE(strip->Visible());
        EXPECT_TRUE(seen.clicks.empty());
        EXPECT_EQ(seen.closes, std::vector<ToolStripDropDownCloseReason>{c.reason});
        // Clicking outside closes with AppClicked and records no miss; every other case records
        // exactly one.
        EXPECT_EQ(userMisses(), c.miss.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{c.miss});
    }
    // The dialog's action stays queued for a dialog; the empty strip took no action.
    EXPECT_EQ(pendingUserActions().size(), 1u);
}

TEST_F(FormsMenuTest, SubmenuClickOpensTheDropDownAndTakesTheNextAction) {
    Seen top, sub;
    auto strip = std::make_shared<ContextMenuStrip>();
    watch(*strip, top);
    auto more = entry(*strip, L"More", L"M/More");
    auto dropDown = std::make_shared<ContextMenuStrip>();
    watch(*dropDown, sub);
    entry(*dropDown, L"Deep", L"M/More/Deep");
    // Attaching the drop-down makes the outer strip its top strip.
    more->setDropDown(dropDown);
    EXPECT_TRUE(more->HasDropDownItems());
    EXPECT_EQ(&dropDown->topStrip(), strip.get());

    // The first action opens the drop-down; the second is taken by the opened drop-down, not by
    // the outer strip.
    queueUserAction(menuClickAction(L"M/More"));
    queueUserAction(menuClickAction(L"M/More/Deep"));
    strip->Show(0, 0);
    pumpUntilClosed(*strip);
    // Each strip's handlers see only clicks on their own entries, and both strips close with
    // ItemClicked.
    EXPECT_EQ(top.clicks, std::vector<std::wstring>{L"M/More"});
    EXPECT_EQ(sub.clicks, std::vector<std::wstring>{L"M/More/Deep"});
    EXPECT_EQ(top.closes, std::vector<ToolStripDropDownCloseReason>{ToolStripDropDownCloseReason::ItemClicked});
    EXPECT_EQ(sub.closes, std::vector<ToolStripDropDownCloseReason>{ToolStripDropDownCloseReason::ItemClicked});

    // An entry inside a disabled submenu cannot be reached.
    more->setEnabled(false);
    // With More disabled, the click cannot reach Deep: it is a miss and the drop-down's click
    // count stays at 1.
    queueUserAction(menuClickAction(L"M/More/Deep"));
    strip->Show(0, 0);
    pumpUntilClosed(*strip);
    EXPECT_EQ(sub.clicks.size(), 1u);
    ASSERT_EQ(userMisses().size(), 1u);
}

TEST_F(FormsMenuTest, AHandlerThatClosesTheMenuEndsTheShowOnTheSpot) {
    Seen seen;
    auto strip = std::make_shared<ContextMenuStrip>();
    watch(*strip, seen);
    auto more = entry(*strip, L"More", L"M/More");
    auto dropDown = std::make_shared<ContextMenuStrip>();
    entry(*dropDown, L"Deep", L"M/More/Deep");
    more->setDropDown(dropDown);
    // Added after watch's handler; closing from inside ItemClicked ends the show at once, so the
    // only close reason recorded is CloseCalled and the drop-down never takes the queued outside
    // click.
    strip->ItemClicked += [](ContextMenuStrip* sender, ToolStripItemClickedEventArgs&) { sender->Close(); };
    queueUserAction(menuClickAction(L"M/More"));
    queueUserAction(menuOutsideAction());
    strip->Show(0, 0);
    pumpUntilClosed(*strip);
    EXPECT_EQ(seen.closes, std::vector<ToolStripDropDownCloseReason>{ToolStripDropDownCloseReason::CloseCalled});
    EXPECT_EQ(pendingUserActions().size(), 1u) << "the second action is left for the next menu";
}

// Draws a bullet for every check, the way a custom renderer does.
class BulletRenderer : public ToolStripProfessionalRenderer {
protected:
    // Paints the bullet into a bitmap the size of the check image, antialiased and in the item's
    // font, then draws that bitmap into the check's rectangle on the item's graphics.
    void OnRenderItemCheck(ToolStripItemImageRenderEventArgs& e) override {
        Bitmap bitmap(e.Image().Width(), e.Image().Height());
        auto graphics = Graphics::FromImage(bitmap);
        graphics->setSmoothingMode(SmoothingMode::AntiAlias);
        // Offsets the glyph 4 right and 2 up inside the bitmap.
        graphics->DrawString(L"\u2022", e.Item()->Font(), Brushes::Black(), RectangleF{4, -2, 16, 16});
        e.Graphics().DrawImage(bitmap, e.ImageRectangle());
    }
};

TEST_F(FormsMenuTest, TheShownMenuIsRecordedAsATextTreeWithWhatTheRendererDrew) {
    auto strip = std::make_shared<ContextMenuStrip>();
    strip->setRenderer(std::make_shared<BulletRenderer>());
    auto red = entry(*strip, L"Red", L"C/Red");
    red->setChecked(true);
    red->setBackColor(Color::FromArgb(255, 0, 0));
    auto separator = std::make_shared<ToolStripSeparator>();
    separator->setBackColor(Color::FromArgb(0, 0, 255));
    strip->Items().Add(separator);
    auto sub = entry(*strip, L"Sub", L"C/Sub");
    auto dropDown = std::make_shared<ContextMenuStrip>();
    auto deep = entry(*dropDown, L"Deep", L"C/Sub/Deep");
    deep->setChecked(true);
    deep->setFont(Font(deep->Font(), FontStyle::Bold | FontStyle::Italic));
    deep->setForeColor(Color::FromArgb(0x12, 0x34, 0x56));
    deep->setEnabled(false);
    sub->setDropDown(dropDown);
    auto plain = std::make_shared<ContextMenuStrip>();
    // Shown without a custom renderer, so its check gets the default mark.
    entry(*plain, L"Tick", L"")->setChecked(true);

    queueUserAction(menuOutsideAction());
    strip->Show(10, 20);
    pumpUntilClosed(*strip);
    // Red and Sub both measure 74 wide; height 22 + 6 + 22 = 50. Checked entries show the
    // renderer's mark in brackets, a drop-down's entries are indented under their parent, and
    // colours, fonts and disabled state are listed after the name.
    EXPECT_EQ(lastShownModalText(),
              L"menu at 10,20 size 74x50\n"
              L"  [\u2022] Red (C/Red)  back #ff0000\n"
              L"  ----  back #0000ff\n"
              L"  Sub > (C/Sub)\n"
              L"    [\u2022] Deep (C/Sub/Deep)  disabled, font Segoe UI 9pt bold italic, fore #123456\n");
    // The check canvas records what the renderer drew: one image, placed at the check rectangle.
    const Drawing& drawn = red->checkCanvas().at(0);
    EXPECT_EQ(drawn.kind, Drawing::Kind::Image);
    EXPECT_EQ(drawn.bounds, (RectangleF{5, 3, 16, 16}));
    // The drawing inside the bitmap keeps the smoothing mode the renderer set.
    EXPECT_EQ(drawn.nested.at(0).smoothing, SmoothingMode::AntiAlias);

    queueUserAction(menuOutsideAction());
    plain->Show(0, 0);
    pumpUntilClosed(*plain);
    EXPECT_EQ(lastShownMenu()->entries.at(0).mark, L"\u2713");
    // Counts each strip passed to Show: strip and plain. The drop-down was never opened.
    EXPECT_EQ(shownMenuCount(), 2u);
}

// A record is written over the room of the one recorded two shows before; nothing of that menu's
// entries (marks, colours, fonts, drop-downs, sizes) may show through in a menu of another shape.
TEST_F(FormsMenuTest, AMenuRecordedOverAnEarlierMenusRoomShowsOnlyItself) {
    auto rich = std::make_shared<ContextMenuStrip>();
    auto checked = entry(*rich, L"Checked", L"R/Checked");
    checked->setChecked(true);
    checked->setBackColor(Color::FromArgb(255, 0, 0));
    checked->setFont(Font(checked->Font(), FontStyle::Bold));
    auto separator = std::make_shared<ToolStripSeparator>();
    separator->setBackColor(Color::FromArgb(0, 0, 255));
    rich->Items().Add(separator);
    auto sub = entry(*rich, L"Sub", L"R/Sub");
    auto dropDown = std::make_shared<ContextMenuStrip>();
    entry(*dropDown, L"Deep", L"R/Sub/Deep");
    sub->setDropDown(dropDown);
    auto sized = entry(*rich, L"Sized", L"R/Sized");
    sized->setAutoSize(false);
    sized->setSize({40, 30});
    entry(*rich, L"Fifth", L"R/Fifth");
    auto between = std::make_shared<ContextMenuStrip>();
    entry(*between, L"Only", L"B/Only");
    auto plain = std::make_shared<ContextMenuStrip>();
    for (const wchar_t* text : {L"One", L"Two", L"Three", L"Four"}) entry(*plain, text, std::wstring(L"P/") + text);

    // Each is shown and closed by an outside click, in this order, so plain's record lands where
    // rich's was.
    for (ContextMenuStrip* strip : {rich.get(), between.get(), plain.get()}) {
        queueUserAction(menuOutsideAction());
        strip->Show(0, 0);
        pumpUntilClosed(*strip);
    }
    const std::optional<MenuSnapshot> shown = lastShownMenu();
    ASSERT_TRUE(shown.has_value());
    // Three is the widest entry: 5 × 6 + 56 = 86; four entries of 22 give 88.
    EXPECT_EQ(shown->text(),
              L"menu at 0,0 size 86x88\n"
              L"  One (P/One)\n"
              L"  Two (P/Two)\n"
              L"  Three (P/Three)\n"
              L"  Four (P/Four)\n");
    ASSERT_EQ(shown->entries.size(), 4u);
    // Entry numbers start at 1.
    for (int number = 1; number <= 4; ++number) {
        const MenuEntrySnapshot& shownEntry = shown->entries[number - 1];
        EXPECT_EQ(shownEntry.number, number);
        EXPECT_FALSE(shownEntry.separator || shownEntry.checked);
        EXPECT_TRUE(shownEntry.children.empty() && shownEntry.mark.empty() && shownEntry.font.empty());
        EXPECT_EQ(shownEntry.dropDownSize, Size{});
        // Entries stack 22 apart and each takes the full width of 86.
        EXPECT_EQ(shownEntry.bounds, (Rectangle{0, 22 * (number - 1), 86, 22}));
    }
}

TEST_F(FormsMenuTest, ThePersonIsAskedWhenNoMenuActionIsQueued) {
    int asked = 0;
    // Called only when no action is queued for the menu; number 2 picks the second entry, Green.
    setMenuPersonPrompt([&](const MenuSnapshot& menu) -> std::optional<UserAction> {
        ++asked;
        EXPECT_EQ(menu.entryCount(), 2);
        UserAction action;
        action.kind = UserActionKind::MenuClickEntry;
        action.number = 2;
        return action;
    });
    Seen seen;
    auto strip = std::make_shared<ContextMenuStrip>();
    watch(*strip, seen);
    entry(*strip, L"Red", L"C/Red");
    entry(*strip, L"Green", L"C/Green");
    strip->Show(0, 0);
    pumpUntilClosed(*strip);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(seen.clicks, std::vector<std::wstring>{L"C/Green"});

    // A prompt that gives no action closes the menu as if the user clicked outside: AppClicked
    // with no miss, unlike an empty queue with no prompt set.
    setMenuPersonPrompt([](const MenuSnapshot&) { return std::optional<UserAction>{}; });
    strip->Show(0, 0);
    pumpUntilClosed(*strip);
    EXPECT_EQ(seen.closes.back(), ToolStripDropDownCloseReason::AppClicked);
    EXPECT_TRUE(userMisses().empty());
}

TEST_F(FormsMenuTest, PlatformFailuresThrowWithThePlatformsMessage) {
    // Only the second ToolStripMenuItem created from here on fails, with this message; the first
    // and third succeed.
    failCreation(FormsObjectKind::ToolStripMenuItem, 2, L"Out of handles.");
    EXPECT_NO_THROW(ToolStripMenuItem first);
    try {
        ToolStripMenuItem second;
        FAIL() << "the second item should fail";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), L"Out of handles.");
    }
    EXPECT_NO_THROW(ToolStripMenuItem third);
    // Colour components outside 0 to 255 throw.
    EXPECT_THROW(Color::FromArgb(256, 0, 0), Exception);
    EXPECT_THROW(Color::FromArgb(0, -1, 0), Exception);
    EXPECT_THROW(Font(L"Segoe UI", 0.0f), Exception);
    EXPECT_THROW(Bitmap(0, 16), Exception);
    auto strip = std::make_shared<ContextMenuStrip>();
    // A null item and showing a disposed strip both throw.
    EXPECT_THROW(strip->Items().Add(nullptr), Exception);
    strip->Dispose();
    EXPECT_THROW(strip->Show(0, 0), Exception);
    // Exactly one object above baseline_ remains at this point, while strip is still held by its
    // shared pointer.
    EXPECT_EQ(liveMenuObjectCount(), baseline_ + 1);
}

}  // namespace
