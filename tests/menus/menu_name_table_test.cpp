#include "menus/Plugin_MenuNameTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Counted {
    std::wstring_view name;
    int count = 0;
    std::wstring_view key() const { return name; }
    bool used() const { return name.data() != nullptr; }
};

// Random inserts and erases, checked against an ordered map after each step: entries behind an
// erased one must stay reachable, through growth as well.
TEST(MenuNameTable, AgreesWithAMapThroughInsertsErasesAndGrowth) {
    std::vector<std::wstring> names;
    for (int i = 0; i < 300; ++i) names.push_back(L"Menu " + std::to_wstring(i));
    PluginMenuNameTable<Counted> table;
    std::map<std::wstring, int> expected;
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
        const std::wstring& name = names[random() % names.size()];
        if (random() % 3 == 0) {
            table.erase(name);
            expected.erase(name);
        } else {
            table.insert(Counted{name}).count += 1;
            expected[name] += 1;
        }
        ASSERT_EQ(table.size(), expected.size());
        if (step % 97 != 0) continue;
        for (const std::wstring& probe : names) {
            const Counted* entry = table.find(probe);
            const auto want = expected.find(probe);
            ASSERT_EQ(entry != nullptr, want != expected.end()) << probe;
            if (entry != nullptr) {
                EXPECT_EQ(entry->count, want->second) << probe;
            }
        }
    }
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.find(names[0]), nullptr);
}

TEST(MenuNameTable, KeysAreComparedByTextNotByPlace) {
    PluginMenuNameTable<Counted> table;
    const std::wstring first = L"Orders";
    const std::wstring second = L"Orders";
    table.insert(Counted{first, 4});
    EXPECT_EQ(table.insert(Counted{second, 9}).count, 4);  // the entry there already
    Counted* entry = table.find(L"Orders");
    ASSERT_NE(entry, nullptr);
    entry->name = second;  // pointed at an equal text elsewhere
    EXPECT_EQ(table.find(first), entry);
    table.erase(L"Orders");
    EXPECT_EQ(table.find(second), nullptr);
}

}  // namespace
