// The plug-in's worker thread. It switches locking on and builds both configuration stores when it
// starts, reports that it runs, performs the actions handed to it, and tears the stores down when it
// is told to stop. shutdownPluginThread waits for it to end and frees it.
#pragma once

#include "text/StringFunctions.h"
#include "values/QorThread.h"

#include <cstdint>

enum PluginThreadAction : std::int32_t {
    PluginThreadActionNone = 0,
    PluginThreadActionInit = 1,
    PluginThreadActionShutdown = 2,
};

class PluginThread : public QorThread {
public:
    static constexpr std::uint32_t kRunSliceMsec = 150;

    PluginThread() = default;
    ~PluginThread() override;
    void threadMain() override;

    virtual void setThreadAction(PluginThreadAction newThreadAction);
    virtual PluginThreadAction threadAction() const;
    virtual ucstring& mutableActionError();
    virtual const ucstring& actionError() const;
    virtual void setFMAPIVersion(std::int16_t newFMAPIVersion);
    virtual std::int16_t fmAPIVersion() const;
    virtual void setFMProduct(std::uint8_t newFMProduct);
    virtual std::uint8_t fmProduct() const;
    virtual ucstring& mutableFMVersionStr();
    virtual const ucstring& fmVersionStr() const;

private:
    void performAction();

    PluginThreadAction _threadAction = PluginThreadActionNone;
    ucstring _actionError;
    std::int16_t _fmAPIVersion = 0;
    std::uint8_t _fmProduct = 0;
    ucstring _fmVersionStr;
};

// Host thread, start-up: true when a worker runs (or ran already).
bool startupPluginThread(std::int16_t fmAPIVersion, std::uint8_t fmProduct, const ucstring& fmVersionStr);
// Hands an action to the worker and waits for it; error text, empty on success.
ucstring runPluginThread(PluginThreadAction threadAction);
// Host thread, shutdown: stops the worker, waits for it to end and frees it.
void shutdownPluginThread();
// The running worker; null when there is none.
PluginThread* pluginThread();
