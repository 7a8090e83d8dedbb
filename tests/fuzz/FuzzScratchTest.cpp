// The fuzz targets' scratch folder lies under TMPDIR and is gone once the process has ended, by exit()
// or by _Exit as a crash or a time-out ends a fuzz process.
#include "FuzzScratch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

class FuzzScratchTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/mirvel-scratch-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        temporary_ = pattern;
        const char* old = std::getenv("TMPDIR");
        if (old != nullptr) oldTemporary_ = old;
        hadTemporary_ = old != nullptr;
        setenv("TMPDIR", temporary_.c_str(), 1);
    }
    void TearDown() override {
        if (hadTemporary_) setenv("TMPDIR", oldTemporary_.c_str(), 1); else unsetenv("TMPDIR");
        fs::remove_all(temporary_);
    }

    // In a child process: makes the scratch folder, writes a file into it, notes its path beside it.
    void useScratch() const {
        const fuzzinput::Scratch& scratch = fuzzinput::scratch();
        std::ofstream(scratch.linuxFolder + "/file.txt") << "x";
        std::ofstream(temporary_ + "/made") << scratch.linuxFolder;
    }

    std::string madeFolder() const {
        std::string folder;
        std::getline(std::ifstream(temporary_ + "/made"), folder);
        return folder;
    }

    // Whether the folder is gone within a few seconds (a watcher removes it after the process ended).
    static bool goneSoon(const std::string& folder) {
        for (int i = 0; i < 200 && fs::exists(folder); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return !fs::exists(folder);
    }

    std::string temporary_;
    std::string oldTemporary_;
    bool hadTemporary_ = false;
};

using FuzzScratchDeathTest = FuzzScratchTest;

TEST_F(FuzzScratchDeathTest, TheFolderLiesUnderTmpdirAndGoesAtExit) {
    EXPECT_EXIT((useScratch(), std::exit(0)), ::testing::ExitedWithCode(0), "");
    const std::string folder = madeFolder();
    EXPECT_EQ(folder.rfind(temporary_ + "/mirvel-fuzz-", 0), 0u) << folder;
    EXPECT_FALSE(fs::exists(folder)) << "removed before exit() returned to the system";
}

TEST_F(FuzzScratchDeathTest, TheFolderGoesWhenTheProcessEndsWithoutExit) {
    EXPECT_EXIT((useScratch(), std::_Exit(77)), ::testing::ExitedWithCode(77), "");
    const std::string folder = madeFolder();
    EXPECT_EQ(folder.rfind(temporary_ + "/mirvel-fuzz-", 0), 0u) << folder;
    EXPECT_TRUE(goneSoon(folder));
}

}  // namespace
