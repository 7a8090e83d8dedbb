// The core store keeps the path code's volume caches once the core has set it up.
#include "core/Qor_Config.h"
#include "files/Qor_FileRef.h"
#include "files/Qor_FileRefServices.h"
#include "io/Drives.h"
#include "values/QorVariableArray.h"
#include "win/Desktop.h"

#include <gtest/gtest.h>

namespace {

class FileRefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::resetDesktop();
        setQorMultiThreaded(true);
        qorConfigInit();
    }
    void TearDown() override {
        qorConfigShutdown();
        setQorMultiThreaded(false);
        clearQorFileRefServices();
        win::resetDesktop();
    }
};

TEST_F(FileRefStoreTest, VolumeListIsKeptInTheCoreStore) {
    std::vector<ucstring> first;
    ASSERT_EQ(QorFileRef::volumeNames(&first), 1);
    QorFileRef ref(L"C:\\a");
    EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleWindows, true), L"C:\\a");
    // Only one drive listing has been made after both the volume query and the path conversion, so
    // the second use read the stored list.
    EXPECT_EQ(io::driveListings(), 1);
    // The core store is read only while its lock is held. An empty answer from either the lock or
    // the get means success.
    ASSERT_TRUE(lockQorConfigLock(1000).empty());
    const QorVariable* cached = nullptr;
    ASSERT_TRUE(getQorConfigVar(L"VolNames", &cached).empty());
    EXPECT_EQ(cached->listValue(), first);
    unlockQorConfigLock();
}

TEST_F(FileRefStoreTest, RootVolumeNameIsKeptInTheCoreStore) {
    EXPECT_EQ(QorFileRef::rootVolumeName(), L"C");
    ASSERT_TRUE(lockQorConfigLock(1000).empty());
    const QorVariable* cached = nullptr;
    ASSERT_TRUE(getQorConfigVar(L"RootVolName", &cached).empty());
    EXPECT_EQ(cached->stringValue(), L"C");
    unlockQorConfigLock();
}

}  // namespace
