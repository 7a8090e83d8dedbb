// A desktop whose drives D: and E: lie on fresh temporary folders, with helpers to lay out files.
#pragma once

#include "FileRefFixture.h"
#include "files/Qor_FileRef.h"
#include "files/Qor_FileRefServices.h"
#include "io/Drives.h"
#include "io/FileSystem.h"
#include "win/Desktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// Each test gets fresh temporary folders mapped as the fixed drives D: and E:. The desktop is
// reset and the file services are cleared on both sides of the test, and TearDown deletes both
// folder trees.
class FileDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::resetDesktop();
        clearQorFileRefServices();
        for (std::string* root : {&dRoot, &eRoot}) {
            // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array made
            // fresh for each drive.
            char pattern[] = "/tmp/mirvel-fileops-XXXXXX";
            ASSERT_NE(mkdtemp(pattern), nullptr);
            *root = pattern;
        }
        io::mapDrive(io::DriveMapping{L'D', dRoot, io::DriveType::Fixed, true, L"", L""});
        io::mapDrive(io::DriveMapping{L'E', eRoot, io::DriveType::Fixed, true, L"", L""});
    }
    void TearDown() override {
        win::resetDesktop();
        std::filesystem::remove_all(dRoot);
        std::filesystem::remove_all(eRoot);
    }

    // Paths relative to D:'s root, '/' separated, as UTF-8 bytes.
    std::string onD(const std::string& relative) const { return dRoot + "/" + relative; }
    std::string onE(const std::string& relative) const { return eRoot + "/" + relative; }
    // Creates any missing parent folders first. Binary mode writes the bytes exactly.
    static void write(const std::string& path, const std::string& content) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // symlink_status does not follow links, so a link counts as existing even when its target is
    // gone.
    static bool exists(const std::string& path) { return std::filesystem::exists(std::filesystem::symlink_status(path)); }
    static void makeDir(const std::string& path) { std::filesystem::create_directories(path); }

    std::string dRoot;
    std::string eRoot;
};

// Returns the address of its argument. Passed a temporary, such as a string literal converted to
// ucstring, the pointer stays valid only until the end of the full expression that holds the call.
inline const ucstring* name(const ucstring& text) { return &text; }
