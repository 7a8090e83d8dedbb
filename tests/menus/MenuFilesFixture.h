// A desktop whose drive D: lies on a fresh temporary folder, for menu files and the persistent-menus
// file.
#pragma once

#include "files/Qor_FileRef.h"
#include "files/Qor_FileRefServices.h"
#include "io/Drives.h"
#include "win/Desktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

class MenuFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::resetDesktop();
        clearQorFileRefServices();
        char pattern[] = "/tmp/mirvel-menufiles-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        io::mapDrive(io::DriveMapping{L'D', root, io::DriveType::Fixed, true, L"", L""});
    }
    void TearDown() override {
        win::resetDesktop();
        std::filesystem::remove_all(root);
    }

    // The reference of a file (or folder) named relative to D:'s root.
    static QorFileRef ref(const std::wstring& relative) { return QorFileRef(L"D:\\" + relative); }
    std::string onD(const std::string& relative) const { return root + "/" + relative; }
    void write(const std::string& relative, const std::string& content) const {
        std::ofstream(onD(relative), std::ios::binary) << content;
    }
    std::string read(const std::string& relative) const {
        std::ifstream in(onD(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string& relative) const { return std::filesystem::exists(onD(relative)); }

    std::string root;
};
