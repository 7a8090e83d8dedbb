#include "menus/Plugin_MenuNameTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Random inserts and erases, checked against an ordered map after each step: entries behind an
// erased one must stay reachable, through growth as well.
TEST(MenuNameTable, AgreesWithAMapThroughInsertsErasesAndGrowth) {
    std::vector<std::wstring> names;
    for (int i = 0; i < 300; ++i) names.push_back(L"Menu " + std::to_wstring(i));
    PluginMenuNameTable<int> table;
    std::map<std::wstring, int> expected;
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
        const std::wstring& name = names[random() % names.size()];
        if (random() % 3 == 0) {
            table.erase(name);
            expected.erase(name);
        } else {
            table.insert(name).value += 1;
            expected[name] += 1;
        }
        ASSERT_EQ(table.size(), expected.size());
        if (step % 97 != 0) continue;
        for (const std::wstring& probe : names) {
            const auto* entry = table.find(probe);
            const auto want = expected.find(probe);
            ASSERT_EQ(entry != nullptr, want != expected.end()) << probe;
            if (entry != nullptr) {
                EXPECT_EQ(entry->value, want->second) << probe;
            }
        }
    }
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.find(names[0]), nullptr);
}

TEST(MenuNameTable, KeysAreComparedByTextNotByPlace) {
    PluginMenuNameTable<int> table;
    const std::wstring first = L"Orders";
    const std::wstring second = L"Orders";
    table.insert(first).value = 4;
    EXPECT_EQ(table.insert(second).value, 4);
    auto* entry = table.find(L"Orders");
    ASSERT_NE(entry, nullptr);
    entry->name = second;  // pointed at an equal text elsewhere
    EXPECT_EQ(table.find(first), entry);
    table.erase(L"Orders");
    EXPECT_EQ(table.find(second), nullptr);
}

}  // namespace
