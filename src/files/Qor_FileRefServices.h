// What the path code needs from layers above it, which this library cannot link: the core
// configuration store (the volume-name caches), the debug log, and the host's locations of the front
// database and of the application. The core registers them at start-up; until then the path code
// runs without a cache, writes no debug line and has no base folder for relative host paths.
#pragma once

#include "text/StringFunctions.h"

#include <cstdint>

class QorFileRef;
class QorVariable;

// The core configuration store. Each member may be null, which counts as "not available".
struct QorFileRefStore {
    bool (*lockingOn)() = nullptr;
    ucstring (*lock)(std::int32_t inMsec) = nullptr;  // error text, empty when held
    void (*unlock)() = nullptr;
    ucstring (*getVar)(std::wstring_view name, QorVariable** outVar) = nullptr;  // error text
};

// The debug log: whether it is on, a line, and a function scope (enter answers its token).
struct QorFileRefDebugLog {
    bool (*on)() = nullptr;
    void (*line)(const char* file, std::uint32_t lineNumber, const ucstring& text) = nullptr;
    void* (*enterScope)(const char* file, std::uint32_t lineNumber, const char* name) = nullptr;
    void (*scopeLine)(void* scope, std::uint32_t lineNumber, const ucstring& text) = nullptr;
    void (*leaveScope)(void* scope) = nullptr;
};

using QorFileRefLocator = bool (*)(QorFileRef* outRef);

void setQorFileRefStore(const QorFileRefStore& store);
void setQorFileRefDebugLog(const QorFileRefDebugLog& log);
void setQorFileRefLocators(QorFileRefLocator frontDatabase, QorFileRefLocator fmApp);
// Back to nothing registered.
void clearQorFileRefServices();

QorFileRefStore qorFileRefStore();
QorFileRefLocator qorFileRefFrontDatabaseLocator();
QorFileRefLocator qorFileRefAppLocator();

// Debug output of the path code: nothing is built while the log is off.
bool qorFileRefDebugOn();
void qorFileRefDebugLine(const char* file, std::uint32_t lineNumber, const ucstring& text);

class QorFileRefDebugScope {
public:
    QorFileRefDebugScope(const char* file, std::uint32_t lineNumber, const char* name);
    ~QorFileRefDebugScope();
    QorFileRefDebugScope(const QorFileRefDebugScope&) = delete;
    QorFileRefDebugScope& operator=(const QorFileRefDebugScope&) = delete;
    // Whether the log was on when the scope began: a caller checks it once before building lines.
    bool on() const { return scope_ != nullptr; }
    void output(std::uint32_t lineNumber, const ucstring& text) const;

private:
    void* scope_ = nullptr;
};

#define QOR_FILEREF_DEBUG(text)                                                      \
    do {                                                                            \
        if (qorFileRefDebugOn()) qorFileRefDebugLine(__FILE__, __LINE__, (text));   \
    } while (0)
