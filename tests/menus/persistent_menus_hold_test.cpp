// While the persistent-menus file is held (the configuration dialog is open), what is done to the
// menus stays in memory: the file keeps what it held when the hold began, as it would if the host
// ended there.
#include "menus/Plugin_Menus.h"

#include "DialogPerson.h"
#include "MenuFilesFixture.h"
#include "MenuTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using menutest::define;
using menutest::render;
using P = DialogPerson;

const std::wstring kOrder = L"Edit Item Order...";

class PersistentMenusHoldTest : public MenuFilesTest {
protected:
    std::string persistentFile() const { return read("Mir Vel Persistent Menus.xml"); }
};

TEST_F(PersistentMenusHoldTest, NothingReachesTheFileUntilTheLastHoldEnds) {
    PluginMenus menus;
    menus.setPersistentMenusFolder(ref(L""));
    define(menus, L"<menu name='P' persistent='yes'><menuitem name='p'/></menu>"
                  L"<menu name='Q' persistent='yes'><menuitem name='a'/><menuitem name='b'/></menu>");
    const std::string before = persistentFile();
    ASSERT_NE(before.find("name='P'"), std::string::npos);

    menus.holdPersistentMenus();
    menus.holdPersistentMenus();
    menus.deleteMenu(menus.findMenu(L"P"));
    {
        // Moves cancelled in the item-order dialog give the menu back and ask for a rewrite.
        DialogPerson person({P::select(kOrder, 314, 0), P::click(kOrder, 210), P::click(kOrder, 201)});
        menus.showEditItemOrderDialog(menus.findMenu(L"Q"));
        EXPECT_TRUE(person.done());
    }
    EXPECT_EQ(menus.parseQuickMenu(L"R", L"", L"", L"", L"", true, false, L"", L"", {L"r"}), L"");
    EXPECT_EQ(render(menus), L"R(r); Q(a b)");
    EXPECT_EQ(persistentFile(), before);

    menus.releasePersistentMenus();
    EXPECT_EQ(menus.savePersistentMenus(), L"");
    EXPECT_EQ(persistentFile(), before);

    menus.releasePersistentMenus();
    EXPECT_EQ(menus.savePersistentMenus(), L"");
    EXPECT_EQ(persistentFile().find("name='P'"), std::string::npos);
    EXPECT_NE(persistentFile().find("name='R'"), std::string::npos);
}

}  // namespace
