// A host stand-in at a chosen API version with the plug-in store in place, as start-up leaves them:
// the recorded host values, the store with its preference object, and the newer host functions bound.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "HostDriver.h"
#include "HostModel.h"
#include "core/Plugin_Glue.h"
#include "core/Plugin_Config.h"
#include "core/Plugin_Extensions.h"
#include "core/Plugin_FMXText.h"
#include "core/Plugin_Prefs.h"
#include "values/QorVariable.h"

class HostFixture : public ::testing::Test {
protected:
    void TearDown() override {
        gFMX_ExternCallPtr = nullptr;  // call_ goes with the test
        unloadFMXAPIExtensions();
        pluginConfigShutdown();
        host::HostModel::instance().reset();
    }

    // Records the host values, creates the store and binds what the version offers.
    void startHost(int16_t apiVersion, const std::string& versionText = "") {
        host::HostModel::instance().reset();
        host::HostIdentity identity;
        identity.apiVersion = apiVersion;
        identity.versionText = versionText;
        host::HostModel::instance().setIdentity(identity);
        pluginConfigInit(apiVersion, 0, ucstringFromUTF8String(host::HostModel::instance().versionText()));
        unloadFMXAPIExtensions();
        loadFMXAPIExtensions();
    }

    // As startHost, with a host call structure whose start-script and environment calls reach the
    // host model, as during a host message.
    void startHostWithCalls(int16_t apiVersion) {
        startHost(apiVersion);
        call_.cStartScript = &host::hostStartScript;
        call_.cEnvironment = &host::hostCurrentEnvironment;
        gFMX_ExternCallPtr = &call_;
    }

    PluginPrefs* prefs() {
        QorVariable* prefsVar = nullptr;
        if (!getMutablePluginConfigVar(L"PluginPrefs", &prefsVar).empty()) return nullptr;
        return pluginPrefsFromConfigVar(*prefsVar);
    }

    FMX_ExternCallStruct call_{};
};
