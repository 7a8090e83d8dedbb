// Registration of the file and folder functions and steps: masks, table order, ids, parameter counts,
// flags, descriptions, help, the host's refusal, and unregistration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Plugin_Config.h"
#include "core/HostFixture.h"
#include "core/Plugin_Main.h"
#include "core/Plugin_RegistrationRows.h"
#include "filefuncs/Plugin_FileMain.h"

namespace {

using host::Registration;
using host::RegistrationKind;

// Keeps the host's registration order, which the tests compare against their tables.
std::vector<Registration> registered(RegistrationKind kind) {
    std::vector<Registration> found;
    for (const auto& entry : host::HostModel::instance().registrations()) {
        if (entry.kind == kind) found.push_back(entry);
    }
    return found;
}

std::vector<int> idsOf(const std::vector<Registration>& entries) {
    std::vector<int> ids;
    for (const auto& entry : entries) ids.push_back(entry.id);
    return ids;
}

// The function table: id, name, minimum and maximum parameter counts, in registration order.
struct FunctionRow {
    int id;
    const char* name;
    int minArgs;
    int maxArgs;
};
// Rows are listed in registration order, not id order: 2115 and 2116 come before 2110, so entries
// are matched by position, and functions[17] is File_Timestamp.
const FunctionRow kFunctions[] = {
    {2010, "MirVel_File_Copy", 2, 2},          {2020, "MirVel_Folder_Create", 1, 1},
    {2030, "MirVel_File_Delete", 1, 1},        {2035, "MirVel_Folder_Delete", 0, -1},
    {2040, "MirVel_File_Exists", 1, 1},        {2050, "MirVel_File_Export", 1, -1},
    {2055, "MirVel_Folder_Exists", 1, 1},      {2065, "MirVel_Folder_GetPath", 1, 1},
    {2080, "MirVel_File_Import", 1, -1},       {2085, "MirVel_Folder_List", 0, -1},
    {2090, "MirVel_File_Move", 2, 2},          {2095, "MirVel_File_Read", 0, -1},
    {2100, "MirVel_File_Rename", 2, 2},        {2112, "MirVel_Folder_Rename", 2, 2},
    {2115, "MirVel_File_SelectWithDialog", 0, -1}, {2116, "MirVel_Folder_SelectWithDialog", 0, -1},
    {2110, "MirVel_File_Size", 1, 1},          {2120, "MirVel_File_Timestamp", 0, -1},
    {2130, "MirVel_File_Write", 1, -1},
};

// The 19 step ids in registration order; the last row is 7190.
const std::vector<int> kStepIds = {7010, 7020, 7030, 7040, 7050, 7060, 7070, 7080, 7090, 7100,
                                   7110, 7120, 7130, 7140, 7150, 7160, 7170, 7180, 7190};

const char* const kFolderCreateWithHelp =
    "MirVel_Folder_Create ( Folder )\r\n/* Creates a folder.\r\n"
    "    Folder = The path and folder name of the folder you want to create. */";

class FileRegisterTest : public HostFixture {
protected:
    // Unregistering and choosing empty masks leaves the next test with nothing registered and no
    // rows chosen.
    void TearDown() override {
        fileUnregisterScriptSteps();
        fileUnregisterFunctions();
        fileChooseFunctions(0);
        fileChooseScriptSteps(0);
        HostFixture::TearDown();
    }
};

TEST_F(FileRegisterTest, NothingIsRegisteredUntilAMaskIsChosen) {
    startHost(57);
    fileChooseFunctions(0);
    fileChooseScriptSteps(0);
    EXPECT_EQ(fileRegisterFunctions(true, true), 0);
    EXPECT_EQ(fileRegisterScriptSteps(), 0);
    EXPECT_TRUE(host::HostModel::instance().registrations().empty());

    // Mask bit n selects table row n: 0x5 sets bits 0 and 2, giving 2010 and 2030; 0x40000 is bit
    // 18, the nineteenth and last step row, 7190.
    fileChooseFunctions(0x5);  // rows 0 and 2
    fileChooseScriptSteps(0x40000);  // the last row
    EXPECT_EQ(fileRegisterFunctions(true, true), 0);
    EXPECT_EQ(fileRegisterScriptSteps(), 0);
    EXPECT_EQ(idsOf(registered(RegistrationKind::Function)), (std::vector<int>{2010, 2030}));
    EXPECT_EQ(idsOf(registered(RegistrationKind::ScriptStep)), (std::vector<int>{7190}));
}

TEST_F(FileRegisterTest, FunctionsInTableOrderWithCountsFlagsAndDescriptions) {
    startHost(57);
    fileChooseFunctions(0xFFFFFFFF);
    EXPECT_EQ(fileRegisterFunctions(true, true), 0);
    const auto functions = registered(RegistrationKind::Function);
    ASSERT_EQ(functions.size(), std::size(kFunctions));
    for (size_t i = 0; i < functions.size(); ++i) {
        SCOPED_TRACE(kFunctions[i].name);
        EXPECT_EQ(functions[i].pluginId, "Qorv");
        EXPECT_EQ(functions[i].id, kFunctions[i].id);
        EXPECT_EQ(functions[i].name, kFunctions[i].name);
        EXPECT_EQ(functions[i].minArgs, kFunctions[i].minArgs);
        EXPECT_EQ(functions[i].maxArgs, kFunctions[i].maxArgs);
        // Every function row is expected to carry these same flags when registered with both
        // arguments true.
        EXPECT_EQ(functions[i].flags, 0xFF01u);
        EXPECT_TRUE(functions[i].extended);
        EXPECT_EQ(functions[i].description.back(), '.');
        EXPECT_NE(functions[i].description.find(" MirVel Mir Vel|"), std::string::npos);
    }
    EXPECT_EQ(functions[1].prototype, kFolderCreateWithHelp);
    EXPECT_EQ(functions[1].description, "Folder Create MirVel Mir Vel|Creates a folder.");
    EXPECT_EQ(functions[17].description,
              "File Timestamp Date Creation Modification MirVel Mir Vel|Returns the modification, or optionally the "
              "creation, timestamp of a file.");
}

TEST_F(FileRegisterTest, HelpSettingVisibilityAndOlderHosts) {
    startHost(57);
    fileChooseFunctions(0x2);
    // With both arguments false, the prototype has no help comment and the flags are 0x0001
    // instead of 0xFF01.
    EXPECT_EQ(fileRegisterFunctions(false, false), 0);
    auto functions = registered(RegistrationKind::Function);
    ASSERT_EQ(functions.size(), 1u);
    EXPECT_EQ(functions[0].prototype, "MirVel_Folder_Create ( Folder )");
    EXPECT_EQ(functions[0].flags, 0x0001u);
    fileUnregisterFunctions();

    // FileMaker 14: no description, the same help comment in the prototype.
    pluginConfigShutdown();
    startHost(55);
    fileChooseFunctions(0x2);
    EXPECT_EQ(fileRegisterFunctions(true, true), 0);
    functions = registered(RegistrationKind::Function);
    ASSERT_EQ(functions.size(), 1u);
    EXPECT_FALSE(functions[0].extended);
    EXPECT_EQ(functions[0].description, "");
    EXPECT_EQ(functions[0].prototype, kFolderCreateWithHelp);
}

// Registration stops at the refused row and returns the host's code: the rows before 2035 stay
// registered and none after it are tried, and the steps likewise stop at 7030, keeping 7010 and
// 7020.
TEST_F(FileRegisterTest, HostRefusalStopsTheTable) {
    startHost(57);
    host::HostModel::instance().refuseRegistration(RegistrationKind::Function, 2035, 100);
    host::HostModel::instance().refuseRegistration(RegistrationKind::ScriptStep, 7030, 101);
    fileChooseFunctions(0xFFFFFFFF);
    fileChooseScriptSteps(0xFFFFFFFF);
    EXPECT_EQ(fileRegisterFunctions(true, true), 100);
    EXPECT_EQ(fileRegisterScriptSteps(), 101);
    EXPECT_EQ(idsOf(registered(RegistrationKind::Function)), (std::vector<int>{2010, 2020, 2030}));
    EXPECT_EQ(idsOf(registered(RegistrationKind::ScriptStep)), (std::vector<int>{7010, 7020}));
}

TEST_F(FileRegisterTest, StepsInTableOrderWithTheirFlagsAndDescriptions) {
    startHost(57);
    fileChooseScriptSteps(0xFFFFFFFF);
    EXPECT_EQ(fileRegisterScriptSteps(), 0);
    const auto steps = registered(RegistrationKind::ScriptStep);
    EXPECT_EQ(idsOf(steps), kStepIds);
    for (const auto& step : steps) EXPECT_EQ(step.flags, 0xFF007Eu) << step.name;
    ASSERT_EQ(steps.size(), kStepIds.size());
    // steps[2] is id 7030; its prototype is the XML parameter description the host receives.
    EXPECT_EQ(steps[2].name, "MirVel File Exists");
    EXPECT_EQ(steps[2].prototype,
              "<PluginStep><Parameter Label=\"Target\" Type=\"target\" DataType=\"number\" ShowInline=\"true\"/>"
              "<Parameter ID=\"0\" Label=\"File\" Type=\"calc\" DataType=\"text\" ShowInline=\"true\"/></PluginStep>");
    // steps[14] is id 7150.
    EXPECT_EQ(steps[14].description, "Folder Exists MirVel Mir Vel|Checks for the existence of a folder.");
}

// The core registers the file rows first and removes them at shutdown with its own.
TEST_F(FileRegisterTest, CoreRegistersFileRowsFirstAndLeavesNoneBehind) {
    startHost(57);
    ASSERT_EQ(pluginRegisterFunctions(), 0);
    ASSERT_EQ(pluginRegisterScriptSteps(), 0);
    EXPECT_EQ(registered(RegistrationKind::Function).front().id, 2010);
    EXPECT_EQ(registered(RegistrationKind::ScriptStep).front().id, 7010);
    pluginUnregisterScriptSteps();
    pluginUnregisterFunctions();
    // After the core's unregistration, no id in either file range may remain.
    for (const auto& entry : host::HostModel::instance().registrations()) {
        EXPECT_FALSE(entry.id >= 2010 && entry.id <= 2130) << entry.name;
        EXPECT_FALSE(entry.id >= 7010 && entry.id <= 7190) << entry.name;
    }
}

}  // namespace
