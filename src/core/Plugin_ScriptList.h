// The host-script queue: unnamed events in the immediate queue, named events (names unique without
// regard to ASCII case) in the timed queue, each in queue order. Callers hold the plug-in
// configuration lock while they use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Plugin_ScriptEvent.h"

class QorVariable;

// Where an event sits: which queue, and its index there.
struct FMPScriptPosition {
    bool timed = false;
    std::size_t index = 0;
};

class FMPScriptList {
public:
    using Queue = std::vector<FMPScript>;

    FMPScriptList() = default;
    virtual Queue& mutableImmediateQueue() { return _immediateQueue; }
    virtual const Queue& immediateQueue() const { return _immediateQueue; }
    virtual Queue& mutableTimedQueue() { return _timedQueue; }
    virtual const Queue& timedQueue() const { return _timedQueue; }
    virtual ~FMPScriptList() = default;

    // Queues an immediate event; answers an error text, empty on success.
    ucstring addEvent(const ucstring& userName, const ucstring& dbName, const ucstring& scriptName,
                      const ucstring& userData, ScriptPriority scriptPriority, uint8_t scriptControl);
    // Removes the first event of that name (immediate queue first); an empty name removes the first
    // unnamed event. Answers "NAME does not exist." when none matches.
    ucstring removeEvent(const ucstring& userName);
    void removeEvent(const FMPScriptPosition& position);
    // The same for a menu choice's event, named with the chosen entry's path and told apart by where
    // the entry stands (`menuEntry`): an event of that name from another entry is another event and
    // stays; one from the same entry, or from none, is the same event. An empty `menuEntry` works
    // as the plain forms do.
    ucstring addEntryEvent(const ucstring& userName, const ucstring& menuEntry, const ucstring& dbName,
                           const ucstring& scriptName, const ucstring& userData, ScriptPriority scriptPriority,
                           uint8_t scriptControl);
    ucstring removeEntryEvent(const ucstring& userName, const ucstring& menuEntry);
    // Whether the timed queue holds an event that an entry's event of that name counts as (see
    // addEntryEvent, which refuses a second one).
    bool hasEntryEvent(const ucstring& userName, const ucstring& menuEntry) const;
    bool isUniqueUserName(const ucstring& userName) const;
    bool getEventByID(const std::string& scriptID, FMPScriptPosition& outPosition) const;
    // The next due event of at least the given priority: the first of the immediate queue, else the
    // last due one of the timed queue. Interval events found due are re-timed to now.
    bool getNextEvent(FMPScriptPosition& outPosition, ScriptPriority minimum, uint32_t idleTime);

    FMPScript& eventAt(const FMPScriptPosition& position);
    const FMPScript& eventAt(const FMPScriptPosition& position) const;
    // Puts an event back at a position (clamped to its queue's end).
    void insertEvent(const FMPScriptPosition& position, const FMPScript& event);

private:
    bool timedEventIsDue(FMPScript& event, uint32_t nowSeconds, uint32_t idleTime) const;

    Queue _immediateQueue;
    Queue _timedQueue;
};

// The queue a "FMPScripts" store entry points to; null when it holds none.
FMPScriptList* fmpScriptListFromConfigVar(const QorVariable& configVar);
