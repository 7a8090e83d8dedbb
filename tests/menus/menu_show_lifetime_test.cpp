// What a show keeps to itself: it refuses a menu that would grow past the bound of entries, and
// whatever stops it (the bound, running out of memory), it releases everything it built and leaves
// no node pointing at a strip or entry that is gone.
#include "AllocationFault.h"
#include "MenuShowFixture.h"

#include <string>

namespace {

class MenuShowLifetimeTest : public MenuShowFixture {
protected:
    // No node of any menu keeps anything of a show.
    static void expectNothingOfAShowLeft() {
        const PluginMenuTree& tree = store().menuItems();
        for (PluginMenuIterator node = tree.begin(); node != tree.end(); ++node) {
            EXPECT_EQ(node->winMenu(), nullptr) << std::string(node->userName().begin(), node->userName().end());
            EXPECT_EQ(node->winMenuItem(), nullptr) << std::string(node->userName().begin(), node->userName().end());
            EXPECT_FALSE(node->inserted());
            EXPECT_FALSE(node->beingInserted());
        }
    }

    // M0 ... M(levels-1), each inserting the next one twice; the last holds two items.
    static void defineDoublingMenus(int levels) {
        ucstringlist lines{L"<MirVel>"};
        for (int k = 0; k < levels; ++k) {
            const std::wstring next = L"M" + std::to_wstring(k + 1);
            std::wstring menu = L"<menu name='M" + std::to_wstring(k) + L"' faildb='Sales' failscript='Failed'>";
            menu += k + 1 < levels ? L"<insertmenu name='" + next + L"'/><insertmenu name='" + next + L"'/>"
                                   : std::wstring(L"<menuitem name='A'/><menuitem name='B'/>");
            lines.push_back(menu + L"</menu>");
        }
        lines.push_back(L"</MirVel>");
        ucstringlist messages;
        store().parseXMLText(lines, &messages);
    }
};

TEST_F(MenuShowLifetimeTest, AMenuThatWouldShowMoreThanTheBoundIsRefusedAndNothingOfItStays) {
    // 2^17 items and as many references: past the bound, yet a small fraction of M0 at 30 levels.
    defineDoublingMenus(18);
    EXPECT_EQ(show(L"M0", {click(L"M17/A")}),
              L"The menu \"M0\" would show more than " + std::to_wstring(PluginMenuMaxShownEntries) +
                  L" entries; it is not shown.");
    EXPECT_EQ(forms::shownMenuCount(), 0u) << "nothing was put on the screen";
    EXPECT_TRUE(scripts().timedQueue().empty()) << "no fail script for a menu never shown";
    EXPECT_EQ(forms::liveMenuObjectCount(), baseline_);
    expectNothingOfAShowLeft();
    forms::clearUserActions();

    // Within the bound the same menus show whole, and the next show of a refused one is refused again.
    EXPECT_EQ(show(L"M8", {click(L"M17/B")}), L"M8 shown. Selection:\rM17/B\rB\rB");
    EXPECT_EQ(shownEntries().size(), std::size_t{2} << 9);
    EXPECT_NE(show(L"M0").find(L"it is not shown."), ucstring::npos);
    expectNothingOfAShowLeft();
}

// Out of memory at each allocation of a show in turn: a show never throws, and whether it ends in an
// error or goes on, it leaves nothing behind and the next show works.
TEST_F(MenuShowLifetimeTest, AShowThatRunsOutOfMemoryAnywhereReleasesWhatItBuilt) {
    define(L"<menu name='Main' defaultdb='Sales' defaultscript='Go'><menuitem name='Home'/>"
           L"<submenu name='Customers' defaultvalue='cust'><insertmenu name='Common'/></submenu>"
           L"<menuitem name='-'/><submenu name='Invoices' defaultvalue='inv'><insertmenu name='Common'/></submenu></menu>");
    define(L"<menu name='Common'><menuitem name='Copy'/><submenu name='More'><insertmenu name='Inner'/></submenu></menu>");
    define(L"<menu name='Inner'><menuitem name='Paste'/></menu>");
    const ucstring chosen = L"Main shown. Selection:\rInner/Paste\rPaste\rinv";
    const PluginMenuIterator main = store().findMenu(L"Main");
    bool struckEveryTime = true;
    for (std::size_t nth = 1; struckEveryTime; ++nth) {
        SCOPED_TRACE("allocation " + std::to_string(nth));
        ucstring answer;
        {
            forms::queueUserAction(forms::menuClickAction(L"Inner/Paste", 2));
            AllocationFault fault(nth);
            EXPECT_NO_THROW(answer = store().showMenu(main, 10, 10, 0, 0, 0, 1.0f, false));
            struckEveryTime = fault.struck();
        }
        forms::clearUserActions();
        scripts().mutableTimedQueue().clear();
        EXPECT_EQ(forms::liveMenuObjectCount(), baseline_);
        expectNothingOfAShowLeft();
        if (::testing::Test::HasFailure()) break;
        EXPECT_EQ(show(L"Main", {forms::menuClickAction(L"Inner/Paste", 2)}), chosen);
        scripts().mutableTimedQueue().clear();
        if (!struckEveryTime) {
            EXPECT_EQ(answer, chosen) << "the show the fault never reached";
        }
    }
}

}  // namespace
