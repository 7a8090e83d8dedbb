// A desktop with drives on made-up Linux folders (the path model never touches the disk), a home
// folder at /home/tester, and no core services registered.
#pragma once

#include "files/Qor_FileRef.h"
#include "files/Qor_FileRefServices.h"
#include "io/Drives.h"
#include "io/KnownFolders.h"
#include "win/Desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

class FileRefTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::resetDesktop();
        clearQorFileRefServices();
        io::setSpecialFolder(io::DesktopFolder::Desktop, "/home/tester/Desktop");
    }
    void TearDown() override {
        clearQorFileRefServices();
        win::resetDesktop();
    }

    static void mapDrive(wchar_t letter, const std::string& folder, const std::wstring& label = L"",
                         io::DriveType kind = io::DriveType::Fixed, bool ready = true) {
        io::mapDrive(io::DriveMapping{letter, folder, kind, ready, label, L""});
    }
};

inline std::string narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}
