// The host-script queue: adding and removing events, which event is due next, and the idle run that
// starts one script per idle message through the host's call structure.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <regex>
#include <set>
#include <thread>

#include "HostDriver.h"
#include "HostFixture.h"
#include "HostModel.h"
#include "core/Plugin_Config.h"
#include "core/Plugin_Glue.h"
#include "core/Plugin_Scripts.h"
#include "core/Qor_Config.h"
#include "values/QorVariable.h"

namespace {

// ---- The queue on its own -----------------------------------------------------------------------

TEST(ScriptListTest, AddRefusesMissingNamesAndNamesInUse) {
    FMPScriptList scripts;
    // The database is checked before the script, so an event missing both reports the database.
    EXPECT_EQ(scripts.addEvent(L"", L"", L"Go", L"", 3, 3), L"You must specify the Database that contains the Script.");
    EXPECT_EQ(scripts.addEvent(L"", L"Sales", L"", L"", 3, 3), L"You must specify the Script.");
    // A named event goes into the timed queue; a second name that differs only in case is refused.
    EXPECT_EQ(scripts.addEvent(L"Tools/Print", L"Sales", L"Go", L"", 3, 3), L"");
    EXPECT_EQ(scripts.addEvent(L"tools/PRINT", L"Sales", L"Go", L"", 3, 3), L"tools/PRINT is already being used.");
    // Unnamed events may repeat and go into the immediate queue, which gives one timed and two
    // immediate.
    EXPECT_EQ(scripts.addEvent(L"", L"Sales", L"Go", L"", 3, 3), L"");
    EXPECT_EQ(scripts.addEvent(L"", L"Sales", L"Go", L"", 3, 3), L"");
    EXPECT_EQ(scripts.timedQueue().size(), 1u);
    EXPECT_EQ(scripts.immediateQueue().size(), 2u);

    const FMPScript& event = scripts.timedQueue().front();
    // A named event keeps the immediate type even though it sits in the timed queue, and starts
    // with no tries.
    EXPECT_EQ(event.type(), ScriptTypeImmediate);
    EXPECT_EQ(event.tryCount(), 0);
    EXPECT_EQ(event.scriptPriority(), 3);
    EXPECT_EQ(event.scriptControl(), 3);
}

TEST(ScriptListTest, RemoveByNameIgnoresCaseAndEmptyNameTakesFirstUnnamed) {
    FMPScriptList scripts;
    scripts.addEvent(L"", L"Sales", L"First", L"", 3, 3);
    scripts.addEvent(L"", L"Sales", L"Second", L"", 3, 3);
    scripts.addEvent(L"Menu/Item", L"Sales", L"Named", L"", 3, 3);

    EXPECT_EQ(scripts.removeEvent(L"Other"), L"Other does not exist.");
    // Removal by name ignores case and finds the event in the timed queue.
    EXPECT_EQ(scripts.removeEvent(L"MENU/ITEM"), L"");
    EXPECT_TRUE(scripts.timedQueue().empty());
    // An empty name removes the first unnamed event in queue order, so "Second" is left.
    EXPECT_EQ(scripts.removeEvent(L""), L"");
    ASSERT_EQ(scripts.immediateQueue().size(), 1u);
    EXPECT_EQ(scripts.immediateQueue().front().scriptName(), L"Second");
}

// A menu choice's event is named with the entry's path but told apart by where the entry stands:
// another entry of that path queues beside it, the same entry (or a plain event of that name) is
// replaced.
TEST(ScriptListTest, EntryEventsOfOnePathAreOnePerEntry) {
    FMPScriptList scripts;
    EXPECT_EQ(scripts.addEntryEvent(L"Common/Copy", L"A", L"Sales", L"Customers", L"c", 3, 3), L"");
    EXPECT_EQ(scripts.addEntryEvent(L"Common/Copy", L"B", L"Sales", L"Invoices", L"i", 3, 3), L"");
    // Adding the same entry again is refused, whatever the case of the path.
    EXPECT_EQ(scripts.addEntryEvent(L"COMMON/copy", L"A", L"Sales", L"Customers", L"c", 3, 3),
              L"COMMON/copy is already being used.");
    // A plain event cannot take a path that entry events already use.
    EXPECT_EQ(scripts.addEvent(L"Common/Copy", L"Sales", L"Plain", L"", 3, 3), L"Common/Copy is already being used.");
    ASSERT_EQ(scripts.timedQueue().size(), 2u);
    // Entry events are appended in the order they are added, so B comes second.
    EXPECT_EQ(scripts.timedQueue()[1].menuEntry(), L"B");

    EXPECT_EQ(scripts.removeEntryEvent(L"Common/Copy", L"C"), L"Common/Copy does not exist.");
    // Only B's event goes; A's event for the same path stays.
    EXPECT_EQ(scripts.removeEntryEvent(L"Common/Copy", L"B"), L"");
    ASSERT_EQ(scripts.timedQueue().size(), 1u);
    EXPECT_EQ(scripts.timedQueue()[0].scriptName(), L"Customers");

    // A plain event of the path counts as every entry's.
    FMPScriptList plain;
    plain.addEvent(L"Common/Copy", L"Sales", L"Plain", L"", 3, 3);
    EXPECT_EQ(plain.addEntryEvent(L"Common/Copy", L"A", L"Sales", L"Customers", L"c", 3, 3),
              L"Common/Copy is already being used.");
    // Any entry of the path removes the plain event.
    EXPECT_EQ(plain.removeEntryEvent(L"Common/Copy", L"A"), L"");
    EXPECT_TRUE(plain.timedQueue().empty());
}

TEST(ScriptListTest, EventIdsFollowTheirPatternAndNeverRepeat) {
    std::set<std::string> ids;
    // The ID is "Script-", then groups of four, two and two digits, then three groups of two
    // digits, then six or more digits.
    const std::regex pattern("Script-[0-9]{4}_[0-9]{2}_[0-9]{2}-[0-9]{2}_[0-9]{2}_[0-9]{2}-[0-9]{6,}");
    // 2000 IDs made in a tight loop must all match and all differ.
    for (int i = 0; i < 2000; ++i) {
        const FMPScript event;
        EXPECT_TRUE(std::regex_match(event.scriptID(), pattern)) << event.scriptID();
        ids.insert(event.scriptID());
    }
    EXPECT_EQ(ids.size(), 2000u);

    const FMPScript original;
    const FMPScript copy(original);
    // A copy keeps the ID of the event it was copied from, so an ID alone does not tell copies
    // apart.
    EXPECT_EQ(copy.scriptID(), original.scriptID());
    FMPScriptList scripts;
    scripts.addEvent(L"A", L"Sales", L"Go", L"", 3, 3);
    FMPScriptPosition position;
    ASSERT_TRUE(scripts.getEventByID(scripts.timedQueue().front().scriptID(), position));
    EXPECT_TRUE(position.timed);
    // An event that was never added is not found, and it has an ID of its own.
    EXPECT_FALSE(scripts.getEventByID(original.scriptID(), position));
}

struct NextEventCase {
    const char* what;
    // Events whose priority is below this are passed over.
    ScriptPriority minimum;
    const wchar_t* expectedScript;  // nullptr: none due
};

TEST(ScriptListTest, NextEventPrefersUnnamedThenLastDueNamedAtTheMinimumPriority) {
    FMPScriptList scripts;
    scripts.addEvent(L"Early", L"Sales", L"Named early", L"", 3, 3);
    scripts.addEvent(L"Late", L"Sales", L"Named late", L"", 3, 3);
    scripts.addEvent(L"", L"Sales", L"Unnamed low", L"", 1, 3);
    scripts.addEvent(L"", L"Sales", L"Unnamed high", L"", 5, 3);

    // Unnamed events are at 1 and 5 and named ones at 3: a minimum of 0 takes "Unnamed low" first
    // in the queue, 2 passes over it for "Unnamed high", and 6 leaves nothing.
    const NextEventCase cases[] = {
        {"first unnamed in queue order", 0, L"Unnamed low"},
        {"unnamed below the minimum passed over", 2, L"Unnamed high"},
        {"nothing reaches the minimum", 6, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FMPScriptPosition position;
        const bool found = scripts.getNextEvent(position, c.minimum, 0);
        ASSERT_EQ(found, c.expectedScript != nullptr);
        if (found) {
            EXPECT_EQ(scripts.eventAt(position).scriptName(), c.expectedScript);
        }
    }
    // With no unnamed events left, the choice falls to the named ones, and of two due, the later
    // one is returned.
    scripts.mutableImmediateQueue().clear();
    FMPScriptPosition position;
    ASSERT_TRUE(scripts.getNextEvent(position, 3, 0));
    EXPECT_EQ(scripts.eventAt(position).scriptName(), L"Named late");
}

TEST(ScriptListTest, TimedKindsAreDueByTheirOwnRules) {
    FMPScriptList scripts;
    FMPScript future;
    future.setType(ScriptTypeDateTime);
    future.mutableUserName() = L"Future";
    // One hour ahead, so this date-time event is not yet due.
    future.mutableDateTime().setDateTime(QorDateTime().dateTime() + boost::posix_time::hours(1));
    FMPScript interval;
    interval.setType(ScriptTypeInterval);
    interval.mutableUserName() = L"Interval";
    // The interval event's own time is never set here, and with the idle event this leaves nothing
    // due on the first call.
    interval.setInterval(3600);
    FMPScript idle;
    idle.setType(ScriptTypeIdle);
    idle.mutableUserName() = L"Idle";
    scripts.mutableTimedQueue() = {future, interval, idle};

    FMPScriptPosition position;
    EXPECT_FALSE(scripts.getNextEvent(position, 0, 0));

    // Moving the interval event's time two hours back makes it due.
    scripts.mutableTimedQueue()[1].mutableDateTime().setDateTime(QorDateTime().dateTime() - boost::posix_time::hours(2));
    ASSERT_TRUE(scripts.getNextEvent(position, 0, 0));
    EXPECT_EQ(scripts.eventAt(position).userName(), L"Interval");
    // Found due, the interval starts again from now.
    EXPECT_FALSE(scripts.getNextEvent(position, 0, 0));
}

// ---- The idle run -----------------------------------------------------------------------------

class ScriptQueueTest : public HostFixture {
protected:
    void SetUp() override {
        startHostWithCalls(57);
        // The host must be running before the model can open "Sales" with its two scripts.
        host::HostModel::instance().openDatabase("Sales", {"Print", "Mail"});
    }
    void TearDown() override {
        gFMX_ExternCallPtr = nullptr;
        HostFixture::TearDown();
    }

    // The queue is the list held in the plugin config's "FMPScripts" entry, so the events added
    // here are the ones processFMPScripts runs.
    FMPScriptList& scripts() {
        QorVariable* entry = nullptr;
        EXPECT_EQ(getMutablePluginConfigVar(L"FMPScripts", &entry), L"");
        return *fmpScriptListFromConfigVar(*entry);
    }

    ucstring entryText(const wchar_t* name) {
        const QorVariable* entry = nullptr;
        // An empty answer means the entry exists, so the entry can be read.
        EXPECT_EQ(getPluginConfigVar(name, &entry), L"");
        return entry->stringValue();
    }

    // Takes the starts out of the model, so each call sees only those since the last one.
    std::vector<host::StartedScript> started() { return host::HostModel::instance().takeStartedScripts(); }

};

TEST_F(ScriptQueueTest, OneScriptPerIdleWithItsParameterAndLastChoice) {
    scripts().addEvent(L"Reports/Print", L"Sales", L"Print", L"page 2", 3, 3);
    // An unnamed event with control 0 and no user data.
    scripts().addEvent(L"", L"Sales", L"Mail", L"", 3, 0);

    // The unnamed event runs first even though it was added second; its control is passed on
    // unchanged, and empty user data sends no parameter.
    processFMPScripts(true, 0, 0);
    auto first = started();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].script, "Mail");
    EXPECT_EQ(first[0].control, 0);
    EXPECT_FALSE(first[0].hasParameter);

    processFMPScripts(true, 0, 0);
    auto second = started();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].database, "Sales");
    EXPECT_EQ(second[0].script, "Print");
    EXPECT_TRUE(second[0].hasParameter);
    EXPECT_EQ(second[0].parameter, "page 2");
    // Only a named event's start was seen to record its name and user data in these config
    // entries.
    EXPECT_EQ(entryText(L"FMPScriptLastUserName"), L"Reports/Print");
    EXPECT_EQ(entryText(L"FMPScriptLastUserData"), L"page 2");

    // Each started event has left its queue, so a third idle finds nothing.
    processFMPScripts(true, 0, 0);
    EXPECT_TRUE(started().empty());
    EXPECT_TRUE(scripts().timedQueue().empty());
    EXPECT_TRUE(scripts().immediateQueue().empty());
}

TEST_F(ScriptQueueTest, FailingStartIsTriedTwentyOneTimesThenDropped) {
    // The host fails every start.
    host::HostModel::instance().setStartScriptAnswer(100);
    scripts().addEvent(L"Item", L"Sales", L"Print", L"x", 3, 3);

    for (int attempt = 1; attempt <= 20; ++attempt) {
        processFMPScripts(true, 0, 0);
        ASSERT_EQ(scripts().timedQueue().size(), 1u) << "attempt " << attempt;
        // Each failed start adds one try and leaves the event queued, and nothing is recorded as
        // the last choice.
        EXPECT_EQ(scripts().timedQueue().front().tryCount(), attempt);
        EXPECT_EQ(entryText(L"FMPScriptLastUserName"), L"");
        EXPECT_EQ(entryText(L"FMPScriptLastUserData"), L"");
    }
    // The 21st failure drops the event, so the host saw 21 starts in all.
    processFMPScripts(true, 0, 0);
    EXPECT_TRUE(scripts().timedQueue().empty());
    EXPECT_EQ(started().size(), 21u);
}

// Two entries of one path chosen before the idle: each event's failed starts are its own.
TEST_F(ScriptQueueTest, FailingEventsOfTwoEntriesOfOnePathAreEachTriedTwentyOneTimes) {
    host::HostModel::instance().setStartScriptAnswer(100);
    scripts().addEntryEvent(L"Tools/Print", L"Tools#0/Print#0", L"Sales", L"Print", L"", 3, 3);
    scripts().addEntryEvent(L"Tools/Print", L"Tools#0/Print#1", L"Sales", L"Mail", L"", 3, 3);

    // 42 idles give exactly 21 tries to each event, which shows the counts are kept per event, not
    // per path.
    for (int idle = 0; idle < 42; ++idle) processFMPScripts(true, 0, 0);
    std::map<std::string, int> starts;
    for (const auto& start : started()) ++starts[start.script];
    EXPECT_EQ(starts["Print"], 21);
    EXPECT_EQ(starts["Mail"], 21);
    EXPECT_TRUE(scripts().timedQueue().empty());
}

// A host that fails the start after the user chose the same entry again while it ran.
fmx::errcode chooseAgainAndFail(const fmx::Text*, const fmx::Text*, uint8_t, const fmx::Data*) {
    // Re-adds entry "Tools#0/Print#0" with data "again" while the start is still running, then
    // reports failure.
    QorVariable* entry = nullptr;
    if (getMutablePluginConfigVar(L"FMPScripts", &entry).empty())
        fmpScriptListFromConfigVar(*entry)->addEntryEvent(L"Tools/Print", L"Tools#0/Print#0", L"Sales", L"Print",
                                                          L"again", 3, 3);
    return 100;
}

TEST_F(ScriptQueueTest, FailedEventGivesWayToItsEntryChosenAgainMeanwhile) {
    call_.cStartScript = &chooseAgainAndFail;
    scripts().addEntryEvent(L"Tools/Print", L"Tools#0/Print#0", L"Sales", L"Print", L"first", 3, 3);
    // The start fails after the entry has been chosen again.
    processFMPScripts(true, 0, 0);
    ASSERT_EQ(scripts().timedQueue().size(), 1u);
    // Only one event is left, the one added during the run, with a fresh count; the failed one was
    // not put back beside it.
    EXPECT_EQ(scripts().timedQueue().front().userData(), L"again");
    EXPECT_EQ(scripts().timedQueue().front().tryCount(), 0);
}

TEST_F(ScriptQueueTest, DisabledRunDropsTheEventWithoutStartingIt) {
    scripts().addEvent(L"", L"Sales", L"Print", L"", 3, 3);
    // With running disabled, the due event is removed and the host is never asked to start it.
    processFMPScripts(false, 0, 0);
    EXPECT_TRUE(started().empty());
    EXPECT_TRUE(scripts().immediateQueue().empty());
}

TEST_F(ScriptQueueTest, EventsBelowTheMinimumPriorityWait) {
    scripts().addEvent(L"", L"Sales", L"Print", L"", 3, 3);
    // A minimum of 4 is above the event's 3, so it is neither started nor removed.
    processFMPScripts(true, 4, 0);
    EXPECT_TRUE(started().empty());
    EXPECT_EQ(scripts().immediateQueue().size(), 1u);
}

// Counts the starts made through the nesting host; the test sets it to zero before use.
std::atomic<int> nestedStarts{0};

// A host that delivers another idle message while it runs the started script.
fmx::errcode startAndIdleAgain(const fmx::Text* fileName, const fmx::Text* scriptName, uint8_t control,
                               const fmx::Data* parameter) {
    ++nestedStarts;
    const fmx::errcode answer = host::hostStartScript(fileName, scriptName, control, parameter);
    // The limit of five bounds the nesting if the queue were to start the script again.
    if (nestedStarts < 5) processFMPScripts(true, 0, 0);
    return answer;
}

TEST_F(ScriptQueueTest, IdleWhileTheScriptRunsDoesNotStartItAgain) {
    nestedStarts = 0;
    call_.cStartScript = &startAndIdleAgain;
    scripts().addEvent(L"", L"Sales", L"Print", L"", 3, 3);
    processFMPScripts(true, 0, 0);
    const auto runs = started();
    // The nested idles start nothing: the running event is not picked up a second time, and the
    // queue ends empty.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].script, "Print");
    EXPECT_TRUE(scripts().immediateQueue().empty());
}

TEST_F(ScriptQueueTest, BusyLockSkipsTheIdleMessage) {
    // The config lock only comes into play when running multi-threaded, so it is turned on and the
    // lock created here.
    setQorMultiThreaded(true);
    createPluginConfigLock();
    scripts().addEvent(L"", L"Sales", L"Print", L"", 3, 3);

    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        ASSERT_EQ(lockPluginConfigLock(1000), L"");
        held = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        unlockPluginConfigLock();
    });
    while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // This must give up on the held lock rather than wait for it, because release is set only
    // after it returns.
    processFMPScripts(true, 0, 0);
    release = true;
    holder.join();
    EXPECT_TRUE(started().empty());

    processFMPScripts(true, 0, 0);
    // The skipped idle left the event queued, so the next idle starts it.
    EXPECT_EQ(started().size(), 1u);
    // Back to single-threaded so later tests do not meet the lock.
    setQorMultiThreaded(false);
}

TEST_F(ScriptQueueTest, StartWithoutHostOrNamesFails) {
    // A start needs a database name, a script name, a script the host knows and a call structure;
    // each case fails without one of them.
    EXPECT_FALSE(callFMPScript(L"", L"Print", L"", 3));
    EXPECT_FALSE(callFMPScript(L"Sales", L"", L"", 3));
    EXPECT_TRUE(callFMPScript(L"Sales", L"Print", L"", 3));
    EXPECT_FALSE(callFMPScript(L"Sales", L"Missing", L"", 3));
    gFMX_ExternCallPtr = nullptr;
    EXPECT_FALSE(callFMPScript(L"Sales", L"Print", L"", 3));
}

}  // namespace

namespace {

// Through the host entry: only idle messages of level 0 to 3 run the queue.
TEST(ScriptQueueIdleTest, IdleLevelsAboveThreeStartNothing) {
    host::HostModel::instance().reset();
    host::HostDriver driver;
    // The driver talks to the plugin through its host entry, as a real host would.
    driver.attach(&FMExternCallProc);
    ASSERT_EQ(driver.startup(57, 0, u"Pro 16.0.1"), 57);
    host::HostModel::instance().openDatabase("Sales", {"Print"});

    // The events are added directly while holding the config lock, since the host entry is live.
    ASSERT_EQ(lockPluginConfigLock(10000), L"");
    QorVariable* entry = nullptr;
    ASSERT_EQ(getMutablePluginConfigVar(L"FMPScripts", &entry), L"");
    // Two identical unnamed events, one for each idle that should run.
    fmpScriptListFromConfigVar(*entry)->addEvent(L"", L"Sales", L"Print", L"", 3, 3);
    fmpScriptListFromConfigVar(*entry)->addEvent(L"", L"Sales", L"Print", L"", 3, 3);
    unlockPluginConfigLock();

    // Level 4 is above the limit, so both events stay queued.
    driver.idle(4, 1);
    EXPECT_TRUE(host::HostModel::instance().takeStartedScripts().empty());
    // One start per idle message: level 3 runs one event and level 0 the other.
    driver.idle(3, 1);
    EXPECT_EQ(host::HostModel::instance().takeStartedScripts().size(), 1u);
    driver.idle(0, 1);
    EXPECT_EQ(host::HostModel::instance().takeStartedScripts().size(), 1u);

    driver.shutdown();
    gFMX_ExternCallPtr = nullptr;  // the driver's call structure goes with the test
    host::HostModel::instance().reset();
}

}  // namespace
