/*
 * Keeps queued script events in two queues and answers which one runs next. Events without a user
 * name go to the immediate queue. Named events go to the timed queue, where a name, with an
 * optional menu entry, must be unique and can later remove the event. getNextEvent prefers the
 * first immediate event at or above the minimum priority; otherwise it scans the timed queue, and
 * checking an interval or idle event there also updates that event. Callers use the returned
 * position with eventAt, removeEvent or insertEvent; being an index, it shifts once either queue
 * changes.
 */
#include "core/Plugin_ScriptList.h"

#include <algorithm>

#include "core/Qor_Debug.h"
#include "text/StrCat.h"
#include "values/QorVariable.h"

namespace {

bool sameUserName(const FMPScript& event, const ucstring& upperName) {
    return stringUpperCase(event.userName()) == upperName;
}

// The event of that name that a menu entry's choice replaces: any, when no entry is given.
bool sameEntryEvent(const FMPScript& event, const ucstring& upperName, const ucstring& menuEntry) {
    // Names compare upper-cased. An empty menu entry on either side matches any entry, so removing
    // by name alone takes the first event of that name.
    return sameUserName(event, upperName) &&
           (menuEntry.empty() || event.menuEntry().empty() || event.menuEntry() == menuEntry);
}

}  // namespace

ucstring FMPScriptList::addEvent(const ucstring& userName, const ucstring& dbName, const ucstring& scriptName,
                                 const ucstring& userData, ScriptPriority scriptPriority, uint8_t scriptControl) {
    return addEntryEvent(userName, ucstring(), dbName, scriptName, userData, scriptPriority, scriptControl);
}

ucstring FMPScriptList::addEntryEvent(const ucstring& userName, const ucstring& menuEntry, const ucstring& dbName,
                                      const ucstring& scriptName, const ucstring& userData,
                                      ScriptPriority scriptPriority, uint8_t scriptControl) {
    if (dbName.empty()) return L"You must specify the Database that contains the Script.";
    if (scriptName.empty()) return L"You must specify the Script.";
    // A named event is refused when the timed queue already holds one of that name for the same
    // entry, or where either entry is empty.
    if (!userName.empty() && hasEntryEvent(userName, menuEntry))
        return ucstring(StrCatSeed() + userName + L" is already being used.");

    // The type is immediate whichever queue the event lands in, so a named event is due on any
    // pass of getNextEvent.
    FMPScript event;
    event.setType(ScriptTypeImmediate);
    event.mutableUserName() = userName;
    event.mutableMenuEntry() = menuEntry;
    event.mutableDBName() = dbName;
    event.mutableScriptName() = scriptName;
    event.mutableUserData() = userData;
    event.setScriptPriority(scriptPriority);
    event.setScriptControl(scriptControl);
    (userName.empty() ? _immediateQueue : _timedQueue).push_back(event);
    return ucstring();
}

bool FMPScriptList::hasEntryEvent(const ucstring& userName, const ucstring& menuEntry) const {
    const ucstring upperName = stringUpperCase(userName);
    return std::any_of(_timedQueue.begin(), _timedQueue.end(),
                       [&](const FMPScript& event) { return sameEntryEvent(event, upperName, menuEntry); });
}

bool FMPScriptList::isUniqueUserName(const ucstring& userName) const {
    const ucstring upperName = stringUpperCase(userName);
    return std::none_of(_timedQueue.begin(), _timedQueue.end(),
                        [&](const FMPScript& event) { return sameUserName(event, upperName); });
}

ucstring FMPScriptList::removeEvent(const ucstring& userName) { return removeEntryEvent(userName, ucstring()); }

ucstring FMPScriptList::removeEntryEvent(const ucstring& userName, const ucstring& menuEntry) {
    const ucstring upperName = stringUpperCase(userName);
    // The immediate queue is searched first, and only the first match is removed.
    for (Queue* queue : {&_immediateQueue, &_timedQueue}) {
        const auto found = std::find_if(queue->begin(), queue->end(), [&](const FMPScript& event) {
            return sameEntryEvent(event, upperName, menuEntry);
        });
        if (found != queue->end()) {
            queue->erase(found);
            return ucstring();
        }
    }
    return ucstring(StrCatSeed() + userName + L" does not exist.");
}

void FMPScriptList::removeEvent(const FMPScriptPosition& position) {
    Queue& queue = position.timed ? _timedQueue : _immediateQueue;
    // An index past the end is ignored.
    if (position.index < queue.size()) queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(position.index));
}

// Searches the immediate queue first and answers the first event with that id.
bool FMPScriptList::getEventByID(const std::string& scriptID, FMPScriptPosition& outPosition) const {
    for (const bool timed : {false, true}) {
        const Queue& queue = timed ? _timedQueue : _immediateQueue;
        for (std::size_t index = 0; index < queue.size(); ++index) {
            if (queue[index].scriptID() == scriptID) {
                outPosition = {timed, index};
                return true;
            }
        }
    }
    return false;
}

bool FMPScriptList::timedEventIsDue(FMPScript& event, uint32_t nowSeconds, uint32_t idleTime) const {
    switch (event.type()) {
        case ScriptTypeImmediate:
            MV_DEBUG("Found an Immediate Event (in Timed Event Queue?)");
            return true;
        case ScriptTypeDateTime:
            if (nowSeconds < event.dateTime().seconds()) return false;
            MV_DEBUG("Found a Date Time Event.");
            return true;
        case ScriptTypeInterval:
            // Due once the interval in seconds has passed since the event's time; the sum is taken
            // in 64 bits, so it cannot wrap. Example: time 100 and interval 30 are due from 130.
            // Firing resets the time to now, which starts the next interval.
            if (uint64_t{nowSeconds} < uint64_t{event.dateTime().seconds()} + event.interval()) return false;
            MV_DEBUG("Found an Interval Event.");
            event.mutableDateTime().setToCurrent();
            return true;
        case ScriptTypeIdle:
            // Fires once the host has idled for the event's interval; a shorter idle re-arms it.
            if (idleTime == 0) return false;
            // Example with interval 60: idle 30 clears the trigger, idle 60 fires and sets it, and
            // idle 90 does nothing until idle drops below 60 again.
            if (idleTime < event.interval()) {
                event.setIdleTriggered(false);
                return false;
            }
            if (event.idleTriggered()) return false;
            event.setIdleTriggered(true);
            return true;
        default: return false;
    }
}

// Immediate events are chosen by queue order and priority alone, with no due check.
bool FMPScriptList::getNextEvent(FMPScriptPosition& outPosition, ScriptPriority minimum, uint32_t idleTime) {
    for (std::size_t index = 0; index < _immediateQueue.size(); ++index) {
        if (_immediateQueue[index].scriptPriority() >= minimum) {
            MV_DEBUG("Found an Immediate Event");
            outPosition = {false, index};
            return true;
        }
    }
    const uint32_t nowSeconds = QorDateTime().seconds();
    bool found = false;
    // The scan does not stop at a due event, so the position answered is the last due one. Every
    // due interval or idle event before it has already had its time reset or its trigger set.
    for (std::size_t index = 0; index < _timedQueue.size(); ++index) {
        FMPScript& event = _timedQueue[index];
        if (event.scriptPriority() < minimum) continue;
        if (timedEventIsDue(event, nowSeconds, idleTime)) {
            outPosition = {true, index};
            found = true;
        }
    }
    return found;
}

FMPScript& FMPScriptList::eventAt(const FMPScriptPosition& position) {
    // Throws std::out_of_range for a position past the end, unlike removeEvent.
    return (position.timed ? _timedQueue : _immediateQueue).at(position.index);
}

const FMPScript& FMPScriptList::eventAt(const FMPScriptPosition& position) const {
    return (position.timed ? _timedQueue : _immediateQueue).at(position.index);
}

void FMPScriptList::insertEvent(const FMPScriptPosition& position, const FMPScript& event) {
    Queue& queue = position.timed ? _timedQueue : _immediateQueue;
    // An index past the end appends the event.
    const std::size_t index = std::min(position.index, queue.size());
    queue.insert(queue.begin() + static_cast<std::ptrdiff_t>(index), event);
}

// The variable must hold a pointer to an FMPScriptList, and nothing here checks that.
FMPScriptList* fmpScriptListFromConfigVar(const QorVariable& configVar) {
    return static_cast<FMPScriptList*>(configVar.pointerValue());
}
