// The plug-in's worker running at a chosen host API version, with the newer host functions bound, as
// start-up leaves them; shutdown after each test.
#pragma once

#include "HostDriver.h"
#include "HostModel.h"
#include "core/Plugin_Config.h"
#include "core/Plugin_Extensions.h"
#include "core/Plugin_Thread.h"
#include "core/Plugin_Variables.h"
#include "core/Qor_Debug.h"
#include "values/QorVariable.h"
#include "win/Desktop.h"

#include <gtest/gtest.h>

class WorkerFixture : public ::testing::Test {
protected:
    void TearDown() override {
        pluginVariablesReset();
        shutdownPluginThread();
        destroyDebugLock();  // as the end of the host's shutdown message does
        unloadFMXAPIExtensions();
        host::HostModel::instance().reset();
    }

    void startWorker(std::int16_t apiVersion) {
        win::resetDesktop();
        host::HostModel::instance().reset();
        host::HostIdentity identity;
        identity.apiVersion = apiVersion;
        host::HostModel::instance().setIdentity(identity);
        ASSERT_TRUE(startupPluginThread(apiVersion, 0, L"Pro"));
        unloadFMXAPIExtensions();
        loadFMXAPIExtensions();
    }

    // An environment of the given host session, as the host hands one to a callback.
    static void environmentOfSession(std::uint64_t session, fmx::ExprEnv& environment) {
        host::HostModel::instance().setCurrentSession(session);
        host::hostCurrentEnvironment(&environment);
    }

    // The session list; the test holds no lock (nothing else runs meanwhile).
    static PluginVariablesList& sessionList() {
        QorVariable* entry = nullptr;
        EXPECT_EQ(getMutablePluginConfigVar(L"PluginVarsCache", &entry), L"");
        return *static_cast<PluginVariablesList*>(entry->pointerValue());
    }

    static PluginVariables* recordFor(const fmx::ExprEnv* environment, bool cleanupThreads = true) {
        PluginVariables* record = nullptr;
        EXPECT_EQ(pluginVariablesForSession(environment, &record, cleanupThreads, 10000), L"");
        return record;
    }

    static PluginVariables* recordForSession(std::uint64_t session) {
        fmx::ExprEnv environment;
        environmentOfSession(session, environment);
        return recordFor(&environment);
    }
};
