#include "menus/Plugin_MenuNameTable.h"

#include <gtest/gtest.h>

#include <cstdint>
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

// An entry that holds the table's hash in its own padding, as the store's index does.
struct SelfHashed {
    std::wstring_view name;
    std::uint32_t count = 0;
    std::uint32_t hash = 0;
    std::wstring_view key() const { return name; }
    bool used() const { return name.data() != nullptr; }
};

// Names that all start at the last place of the table's first 16 places, so that their run wraps
// around to the front; erasing the first must shift the others back across the wrap, reading the
// hash from the entries themselves.
TEST(MenuNameTable, EntryHeldHashesSurviveErasureAcrossTheWrap) {
    std::vector<std::wstring> last;
    std::wstring first;  // starts at place 0
    for (int i = 0; last.size() < 3 || first.empty(); ++i) {
        std::wstring name = L"Menu " + std::to_wstring(i);
        const std::uint32_t place = PluginMenuNameTable<SelfHashed>::hashOf(name) & 15;
        if (place == 15 && last.size() < 3) last.push_back(std::move(name));
        else if (place == 0 && first.empty()) first = std::move(name);
    }
    PluginMenuNameTable<SelfHashed> table;
    for (const std::wstring& name : last) table.insert(SelfHashed{name}).count = 1;
    table.insert(SelfHashed{first}).count = 2;
    const SelfHashed* wrapped = table.find(last[2]);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->hash, PluginMenuNameTable<SelfHashed>::hashOf(last[2]));
    table.erase(last[0]);
    EXPECT_EQ(table.find(last[0]), nullptr);
    for (const std::wstring* name : {&last[1], &last[2], &first}) {
        const SelfHashed* entry = table.find(*name);
        ASSERT_NE(entry, nullptr) << *name;
        EXPECT_EQ(entry->count, *name == first ? 2u : 1u) << *name;
    }
    table.erase(last[1]);
    table.erase(last[2]);
    ASSERT_NE(table.find(first), nullptr);
    EXPECT_EQ(table.size(), 1u);
}

TEST(MenuNameTable, EntryHeldHashesSurviveGrowth) {
    std::vector<std::wstring> names;
    for (int i = 0; i < 5000; ++i) names.push_back(L"Menu " + std::to_wstring(i));
    PluginMenuNameTable<SelfHashed> table;
    for (std::size_t i = 0; i < names.size(); ++i) table.insert(SelfHashed{names[i]}).count = static_cast<std::uint32_t>(i);
    for (std::size_t i = 0; i < names.size(); i += 2) table.erase(names[i]);
    ASSERT_EQ(table.size(), names.size() / 2);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const SelfHashed* entry = table.find(names[i]);
        if (i % 2 == 0) {
            EXPECT_EQ(entry, nullptr) << names[i];
        } else {
            ASSERT_NE(entry, nullptr) << names[i];
            EXPECT_EQ(entry->count, i) << names[i];
        }
    }
}

}  // namespace
