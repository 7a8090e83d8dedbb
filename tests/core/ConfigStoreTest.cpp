// The two configuration stores: lock outcomes with real threads, their texts, the entries and look-ups.
#include "core/Plugin_Config.h"
#include "core/Qor_Config.h"
#include "values/QorVariableArray.h"
#include "win/WinAPI.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// Lets every lock test run against both stores through function pointers. label is spliced into
// the expected texts, and lockName is the name of the mutex the store creates.
struct StoreCase {
    const char* label;
    void (*init)();
    void (*shutdown)();
    ucstring (*lock)(std::int32_t);
    void (*unlock)();
    const wchar_t* lockName;
};

// pluginConfigInit needs host values, so this wrapper gives it the no-argument shape that
// StoreCase::init requires.
void initPluginStore() { pluginConfigInit(57, 0, L"Pro 16.0.1"); }

const StoreCase kStores[] = {
    {"Qor", qorConfigInit, qorConfigShutdown, lockQorConfigLock, unlockQorConfigLock,
     L"org.mirvel.Mir-Vel.qorconfiglock"},
    {"Plugin", initPluginStore, pluginConfigShutdown, lockPluginConfigLock, unlockPluginConfigLock,
     L"org.mirvel.Mir-Vel.pluginconfiglock"},
};

ucstring text(const std::string& narrow) { return ucstringFromUTF8String(narrow); }

// The store's lock as another thread sees it: the answer of a short wait, released again when taken.
ucstring lockFromOtherThread(const StoreCase& store, std::int32_t msec = 20) {
    ucstring answer;
    std::thread other([&] {
        answer = store.lock(msec);
        if (answer.empty()) store.unlock();
    });
    other.join();
    return answer;
}

class ConfigLockTest : public ::testing::TestWithParam<StoreCase> {
protected:
    // Locking is turned on before the store is made, because with it off a lock call answers at
    // once without taking anything (see LockingOffAnswersAtOnceWithNothingHeld). TearDown undoes
    // the steps in reverse order.
    void SetUp() override {
        win::resetDesktop();
        setQorMultiThreaded(true);
        GetParam().init();
    }
    void TearDown() override {
        GetParam().shutdown();
        setQorMultiThreaded(false);
    }

    ucstring lockText(const char* before, const char* after) {
        return text(std::string(before) + GetParam().label + after);
    }
};

// Two locks from this thread give a count of 2. After one unlock another thread still times out,
// and only after the second unlock can it take the lock.
TEST_P(ConfigLockTest, HolderReentersAndOthersTimeOutUntilItUnlocksAsOftenAsItLocked) {
    const StoreCase& store = GetParam();
    ASSERT_EQ(store.lock(10000), L"");
    ASSERT_EQ(store.lock(10000), L"");
    EXPECT_EQ(lockFromOtherThread(store), lockText("Timed out trying to get ", " Config Lock."));
    store.unlock();
    EXPECT_EQ(lockFromOtherThread(store), lockText("Timed out trying to get ", " Config Lock."));
    store.unlock();
    EXPECT_EQ(lockFromOtherThread(store), L"");
}

TEST_P(ConfigLockTest, AbandonedLockTurnsOffUntilTheStoreIsMadeAgain) {
    const StoreCase& store = GetParam();
    // The thread ends while still holding the lock, which leaves the named mutex abandoned.
    std::thread holder([&] { ASSERT_EQ(store.lock(10000), L""); });  // ends holding it
    holder.join();

    // The first wait after the abandonment reports it. From then on the store answers "not
    // created" to every thread, until shutdown and init make the store again.
    EXPECT_EQ(store.lock(10000), lockText("Couldn't get ", " Config Lock; Lock Abandoned."));
    EXPECT_EQ(store.lock(10000), lockText("", " Config Lock not created."));
    EXPECT_EQ(lockFromOtherThread(store), lockText("", " Config Lock not created."));

    // A new store gets a fresh mutex, not the one this thread was left owning by the abandoned wait.
    store.shutdown();
    store.init();
    EXPECT_EQ(lockFromOtherThread(store), L"");
}

TEST_P(ConfigLockTest, LockingOffAnswersAtOnceWithNothingHeld) {
    const StoreCase& store = GetParam();
    // With locking off, the other thread's 10-second wait answers at once even though this thread
    // holds the lock. Once locking is back on, the count taken here still stands, so the other
    // thread times out until the unlock at 262.
    ASSERT_EQ(store.lock(10000), L"");
    setQorMultiThreaded(false);
    EXPECT_EQ(lockFromOtherThread(store, 10000), L"");
    store.unlock();  // does nothing while locking is off
    setQorMultiThreaded(true);
    EXPECT_EQ(lockFromOtherThread(store), lockText("Timed out trying to get ", " Config Lock."));
    store.unlock();
}

TEST_P(ConfigLockTest, LockIsTheNamedMutexOfThisProcess) {
    const StoreCase& store = GetParam();
    // Creating a mutex of the same name reports ERROR_ALREADY_EXISTS, and a zero wait on it from
    // another thread times out while the store holds its lock. Together these show the store's
    // lock is this same kernel object.
    win::HANDLE sameName = win::CreateMutexW(nullptr, win::FALSE, store.lockName);
    EXPECT_EQ(win::GetLastError(), win::ERROR_ALREADY_EXISTS);
    ASSERT_EQ(store.lock(10000), L"");
    win::DWORD outcome = 0;
    std::thread other([&] { outcome = win::WaitForSingleObject(sameName, 0); });
    other.join();
    EXPECT_EQ(outcome, win::WAIT_TIMEOUT);
    store.unlock();
    win::CloseHandle(sameName);
}

// Each test instance is named by the store's label, for example Stores/ConfigLockTest.X/Qor.
INSTANTIATE_TEST_SUITE_P(Stores, ConfigLockTest, ::testing::ValuesIn(kStores),
                         [](const auto& info) { return std::string(info.param.label); });

class ConfigStoreTest : public ::testing::Test {
protected:
    // Shutting down both stores after every test means each test starts with no stores.
    // LookupsAnswerTheirTexts relies on this for its NULL-store texts.
    void TearDown() override {
        pluginConfigShutdown();
        qorConfigShutdown();
    }
};

std::vector<std::pair<std::wstring, QorVariableType>> entriesOf(const QorVariableArray& store) {
    std::vector<std::pair<std::wstring, QorVariableType>> entries;
    for (const QorVariable& entry : store) entries.emplace_back(entry.name(), entry.type());
    return entries;
}

TEST_F(ConfigStoreTest, PluginStoreHoldsItsEntriesInOrder) {
    pluginConfigInit(56, 2, L"Pro 15.0.1");
    ASSERT_NE(pluginConfig(), nullptr);
    // The plugin store's entries are listed in their insertion order. The loop below checks that
    // every pointer entry is set and that every other entry is empty.
    const std::vector<std::pair<std::wstring, QorVariableType>> expected = {
        {L"PluginVarsCache", QorVariableTypePointer}, {L"PluginPrefs", QorVariableTypePointer},
        {L"FMPScripts", QorVariableTypePointer},      {L"FMPScriptLastUserName", QorVariableTypeString},
        {L"FMPScriptLastUserData", QorVariableTypeString}, {L"SQLQueue", QorVariableTypeArray},
    };
    EXPECT_EQ(entriesOf(*pluginConfig()), expected);
    for (const QorVariable& entry : *pluginConfig()) {
        if (entry.type() == QorVariableTypePointer) {
            EXPECT_NE(entry.pointerValue(), nullptr) << entry.name();
        } else {
            EXPECT_TRUE(entry.empty()) << entry.name();
        }
    }
    // These host values are the arguments given to pluginConfigInit at 296.
    EXPECT_EQ(constFMAPIVersion(), 56);
    EXPECT_EQ(constFMProduct(), 2);
    EXPECT_EQ(constFMVersionStr(), L"Pro 15.0.1");
}

TEST_F(ConfigStoreTest, CoreStoreHoldsTheVolumeCaches) {
    qorConfigInit();
    const QorVariable* entry = nullptr;
    ASSERT_EQ(getQorConfigVar(L"RootVolName", &entry), L"");
    EXPECT_EQ(entry->type(), QorVariableTypeString);
    ASSERT_EQ(getQorConfigVar(L"RootVolNameTimeout", &entry), L"");
    EXPECT_EQ(entry->type(), QorVariableTypeInteger);
    ASSERT_EQ(getQorConfigVar(L"VolNames", &entry), L"");
    EXPECT_EQ(entry->type(), QorVariableTypeList);
    EXPECT_TRUE(entry->listValue().empty());
    QorVariable* mutableEntry = nullptr;
    // The lookup ignores case, so "volnamestimeout" finds VolNamesTimeout. The change made through
    // it is then visible through the const lookup, so both lookups reach the same entry.
    ASSERT_EQ(getMutableQorConfigVar(L"volnamestimeout", &mutableEntry), L"");
    mutableEntry->setIntegerValue(99);
    ASSERT_EQ(getQorConfigVar(L"VolNamesTimeout", &entry), L"");
    EXPECT_EQ(entry->integerValue(), 99);
}

TEST_F(ConfigStoreTest, LookupsAnswerTheirTexts) {
    const QorVariable* entry = nullptr;
    QorVariable* mutableEntry = nullptr;
    // Before any init, each store answers its own "NULL" text.
    EXPECT_EQ(getPluginConfigVar(L"PluginPrefs", &entry), L"Plugin Config Variables are NULL.");
    EXPECT_EQ(getMutableQorConfigVar(L"VolNames", &mutableEntry), L"Qor Config Variables are NULL.");

    pluginConfigInit(57, 0, L"Pro 16.0.1");
    qorConfigInit();
    // The name is trimmed of surrounding white space and compared without case. The entry found
    // keeps its canonical spelling.
    EXPECT_EQ(getPluginConfigVar(L"  pluginprefs \t", &entry), L"");
    EXPECT_EQ(entry->name(), L"PluginPrefs");
    // A null out pointer is reported even though the name would be found.
    EXPECT_EQ(getPluginConfigVar(L"PluginPrefs", nullptr), L"Out Variable is NULL.");
    EXPECT_EQ(getMutablePluginConfigVar(L"NoSuchEntry", &mutableEntry), L"Plugin Config Variable not found.");
    EXPECT_EQ(getQorConfigVar(L"NoSuchEntry", &entry), L"Qor Config Variable not found.");
}

TEST_F(ConfigStoreTest, HostValuesOutliveTheStoreUntilTheNextInit) {
    pluginConfigInit(55, 1, L"Pro 14.0.1");
    // Shutdown frees the store but keeps the host values, which are replaced only by the next
    // init.
    pluginConfigShutdown();
    EXPECT_EQ(pluginConfig(), nullptr);
    EXPECT_EQ(constFMAPIVersion(), 55);
    EXPECT_EQ(constFMVersionStr(), L"Pro 14.0.1");
    pluginConfigInit(57, 0, L"Pro 16.0.1");
    EXPECT_EQ(constFMAPIVersion(), 57);
}

}  // namespace
