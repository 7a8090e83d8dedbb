// One queued host-script event: which script of which database to start, with what parameter, and
// when. The queues hold events by value; a copy keeps the event's id.
#pragma once

#include <cstdint>
#include <string>

#include "text/StringFunctions.h"
#include "values/QorDateTime.h"

enum ScriptType : int32_t {
    ScriptTypeImmediate = 0,
    ScriptTypeDateTime = 1,
    ScriptTypeInterval = 2,
    ScriptTypeIdle = 3,
};

using ScriptPriority = int32_t;
constexpr ScriptPriority ScriptPriorityDefault = 3;

class FMPScript {
public:
    // A new event: a fresh id, type -1, the current time, priority 3 and script control 3.
    FMPScript();
    FMPScript(const FMPScript& other) = default;
    FMPScript& operator=(const FMPScript& other) = default;

    virtual std::string& mutableScriptID() { return _scriptID; }
    virtual const std::string& scriptID() const { return _scriptID; }
    virtual void setType(ScriptType value) { _type = value; }
    virtual ScriptType type() const { return _type; }
    virtual void setTryCount(uint16_t value) { _tryCount = value; }
    virtual uint16_t tryCount() const { return _tryCount; }
    virtual ucstring& mutableUserName() { return _userName; }
    virtual const ucstring& userName() const { return _userName; }
    virtual ucstring& mutableDBName() { return _dbName; }
    virtual const ucstring& dbName() const { return _dbName; }
    virtual ucstring& mutableScriptName() { return _scriptName; }
    virtual const ucstring& scriptName() const { return _scriptName; }
    virtual ucstring& mutableUserData() { return _userData; }
    virtual const ucstring& userData() const { return _userData; }
    virtual QorDateTime& mutableDateTime() { return _dateTime; }
    virtual const QorDateTime& dateTime() const { return _dateTime; }
    virtual void setInterval(uint32_t value) { _interval = value; }
    virtual uint32_t interval() const { return _interval; }
    virtual void setRepeat(bool value) { _repeat = value; }
    virtual bool repeat() const { return _repeat; }
    virtual void setPersistent(bool value) { _persistent = value; }
    virtual bool persistent() const { return _persistent; }
    virtual void setIdleTriggered(bool value) { _idleTriggered = value; }
    virtual bool idleTriggered() const { return _idleTriggered; }
    virtual void setScriptPriority(ScriptPriority value) { _scriptPriority = value; }
    virtual ScriptPriority scriptPriority() const { return _scriptPriority; }
    virtual void setScriptControl(uint8_t value) { _scriptControl = value; }
    virtual uint8_t scriptControl() const { return _scriptControl; }
    // Where in a menu the entry whose choice queued the event stands; empty for other events.
    ucstring& mutableMenuEntry() { return _menuEntry; }
    const ucstring& menuEntry() const { return _menuEntry; }
    virtual ~FMPScript() = default;

private:
    std::string _scriptID;
    ScriptType _type = static_cast<ScriptType>(-1);
    uint16_t _tryCount = 0;
    ucstring _userName;
    ucstring _dbName;
    ucstring _scriptName;
    ucstring _userData;
    QorDateTime _dateTime;
    uint32_t _interval = 0;
    bool _repeat = false;
    bool _persistent = false;
    bool _idleTriggered = false;
    ScriptPriority _scriptPriority = ScriptPriorityDefault;
    uint8_t _scriptControl = 3;
    ucstring _menuEntry;
};

// "Script-" and the local date and time, then a number from a process-wide counter, so that no two
// events of a run share an id: "Script-2024_03_09-14_05_09-000017".
std::string newFMPScriptID();
// The same form behind another prefix; the script and SQL queues share the counter.
std::string newQueueItemID(const char* prefix);
