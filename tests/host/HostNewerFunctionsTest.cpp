/*
 * Tests the host library's newer exported functions. It checks that the model can hide each of
 * them from lookups by name, and that session and file ids come from an environment the host
 * filled. It also checks that extended registrations keep their extra texts and that fonts are
 * found by PostScript name. lookUp mirrors the plug-in's own lookup: it finds the already-loaded
 * libFMWrapper.so with RTLD_NOLOAD and asks dlsym for the function's exported name.
 */
#include <dlfcn.h>

#include "HostTestSupport.h"
#include "fmx/FMXExtensions.h"

using namespace hosttest;

namespace {

class HostNewerFunctions : public FreshHost {
protected:
    void* lookUp(host::NewerFunction function) {
        void* library = dlopen("libFMWrapper.so", RTLD_NOW | RTLD_NOLOAD);
        EXPECT_NE(library, nullptr);
        // The answer is null both when the function is withheld and when the library is not
        // loaded; in the second case the EXPECT above also fails.
        void* found = library ? dlsym(library, host::newerFunctionName(function)) : nullptr;
        if (library) dlclose(library);
        return found;
    }
};

fmx::errcode ignore(int16_t, const fmx::ExprEnv&, const fmx::DataVect&, fmx::Data&) { return 0; }

TEST_F(HostNewerFunctions, EachCanBeWithheldFromLookupsByName) {
    for (int i = 0; i < host::kNewerFunctionCount; ++i) {
        const auto function = static_cast<host::NewerFunction>(i);
        EXPECT_NE(lookUp(function), nullptr) << host::newerFunctionName(function);
        // Withholding one function must hide only that one, so every other function is checked
        // while it is hidden, and it is shown again before the next pass.
        model().setWithheld(function, true);
        EXPECT_EQ(lookUp(function), nullptr) << host::newerFunctionName(function);
        for (int j = 0; j < host::kNewerFunctionCount; ++j) {
            if (j != i) {
                EXPECT_NE(lookUp(static_cast<host::NewerFunction>(j)), nullptr);
            }
        }
        model().setWithheld(function, false);
    }
    model().setAllWithheld(true);
    EXPECT_EQ(lookUp(host::NewerFunction::TextGetBytesEx), nullptr);
    // reset also lifts setAllWithheld, so the lookup succeeds again.
    model().reset();
    EXPECT_NE(lookUp(host::NewerFunction::TextGetBytesEx), nullptr);
    EXPECT_EQ(host::newerFunctionByName("FM_ExprEnv_FileID"), host::NewerFunction::ExprEnvFileID);
    // An unknown name gives an empty answer, not a function.
    EXPECT_FALSE(host::newerFunctionByName("FM_Nothing"));
}

TEST_F(HostNewerFunctions, SessionAndFileIdsComeFromTheFilledEnvironment) {
    model().openDatabase("A", {});
    model().openDatabase("B", {});
    model().setFront("B");
    model().setCurrentSession(77);
    fmx::ExprEnv unfilled;
    fmx::ErrorRecord err;
    // An environment the host never filled has no session and answers 0, while the filled one
    // carries session 77 and the id 2 of the front file B, the second one opened.
    EXPECT_EQ(FM_ExprEnv_SessionID(&unfilled, err), 0u);
    fmx::ExprEnv filled;
    host::fillEnvironment(filled);
    EXPECT_EQ(FM_ExprEnv_SessionID(&filled, err), 77u);
    EXPECT_EQ(FM_ExprEnv_FileID(&filled, err), 2u);
    EXPECT_EQ(FM_ExprEnv_SessionID(nullptr, err), 0u);
    // A null environment answers 0 and sets the error record to 960.
    EXPECT_EQ(err.code, 960);
}

TEST_F(HostNewerFunctions, ExtendedRegistrationsKeepDescriptionsAndSteps) {
    fmx::ErrorRecord err;
    ASSERT_EQ(FM_ExprEnv_RegisterExternalFunctionEx(fmx::QuadChar("Qorv"), 100, text("MirVel_Version"),
                                                    text("MirVel_Version"), text("Version|Returns"), 0, -1, 0xFF01,
                                                    ignore, err),
              0);
    ASSERT_EQ(FM_ExprEnv_RegisterScriptStep(fmx::QuadChar("Qorv"), 6050, text("MirVel Version"), text("<PluginStep/>"),
                                            text("Version|Returns"), 0xFF007E, ignore, err),
              0);
    // The lowercase name still finds the function, so function lookup ignores case.
    const auto function = model().findFunction("mirvel_version");
    ASSERT_TRUE(function);
    EXPECT_EQ(function->description, "Version|Returns");
    EXPECT_TRUE(function->extended);
    const auto step = model().findStep("MirVel Version");
    ASSERT_TRUE(step);
    EXPECT_EQ(step->prototype, "<PluginStep/>");
    // Unregistering the step with the same plug-in id and number leaves the function registered.
    EXPECT_EQ(FM_ExprEnv_UnRegisterScriptStep(fmx::QuadChar("Qorv"), 6050, err), 0);
    EXPECT_FALSE(model().findStep("MirVel Version"));
    EXPECT_TRUE(model().findFunction("MirVel_Version"));
}

TEST_F(HostNewerFunctions, FontsAreFoundByPostscriptName) {
    fmx::ErrorRecord err;
    fmx::ExprEnv env;
    // A known PostScript name gives an id above 0 that maps back to the same name. An unknown name
    // gives 0, and an unknown id answers false.
    const uint16_t id = FM_Data_GetPostscriptFontID(nullptr, text("ArialMT"), env, err);
    EXPECT_GT(id, 0);
    fmx::Text name;
    EXPECT_TRUE(FM_Data_GetPostscriptFontInfo(nullptr, id, name, env, err));
    EXPECT_EQ(utf8(name), "ArialMT");
    EXPECT_EQ(FM_Data_GetPostscriptFontID(nullptr, text("NoSuchFont"), env, err), 0);
    EXPECT_FALSE(FM_Data_GetPostscriptFontInfo(nullptr, 999, name, env, err));
}

}  // namespace
