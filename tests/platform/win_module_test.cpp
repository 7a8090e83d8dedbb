// Finding loaded modules and their files.
#include "win/WinAPI.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

namespace {

// Asks for at most 4096 units and builds the string from the returned length, so it holds exactly
// what was copied.
std::wstring fileNameOf(win::HMODULE module) {
    wchar_t buffer[4096];
    const win::DWORD length = win::GetModuleFileNameW(module, buffer, 4096);
    return std::wstring(buffer, length);
}

bool endsWith(const std::wstring& text, const std::wstring& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(WinModuleTest, ModuleFoundByAddressAndByNameIsTheSame) {
    win::HMODULE byAddress = nullptr;
    // Looking up by address finds the module that holds GetModuleFileNameW; the unchanged-refcount
    // flag means the handle needs no release.
    ASSERT_TRUE(win::GetModuleHandleExW(
        win::GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | win::GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<win::LPCWSTR>(&win::GetModuleFileNameW), &byAddress));
    const std::wstring path = fileNameOf(byAddress);
    EXPECT_TRUE(endsWith(path, L"/libmvdesktop.so")) << std::string(path.begin(), path.end());
    EXPECT_EQ(path.front(), L'/');
    EXPECT_EQ(win::GetModuleHandleW(L"libmvdesktop.so"), byAddress);
    // Name lookup ignores letter case.
    EXPECT_EQ(win::GetModuleHandleW(L"LIBMVDESKTOP.SO"), byAddress);
}

TEST(WinModuleTest, ProgramModuleIsTheRunningExecutable) {
    char self[4096];
    // readlink adds no terminating NUL, so its return value gives the length.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self);
    ASSERT_GT(length, 0);
    const std::string expected(self, static_cast<std::size_t>(length));
    EXPECT_EQ(fileNameOf(nullptr), std::wstring(expected.begin(), expected.end()));

    win::HMODULE byAddress = nullptr;
    // fileNameOf lives in the test executable itself, so its address yields the same handle as a
    // null name.
    ASSERT_TRUE(win::GetModuleHandleExW(win::GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                        reinterpret_cast<win::LPCWSTR>(&fileNameOf), &byAddress));
    EXPECT_EQ(byAddress, win::GetModuleHandleW(nullptr));
    EXPECT_EQ(fileNameOf(byAddress), fileNameOf(nullptr));
}

TEST(WinModuleTest, UnknownModuleAndShortBuffer) {
    EXPECT_EQ(win::GetModuleHandleW(L"Mir_Vel_WIN.fmx64"), nullptr) << "not loaded in this program";
    EXPECT_EQ(win::GetLastError(), win::ERROR_MOD_NOT_FOUND);

    wchar_t small[5];
    // With room for 5 units the call returns 5, sets ERROR_INSUFFICIENT_BUFFER and stores the
    // first four characters plus a terminating NUL, which is where std::wstring(small) stops.
    EXPECT_EQ(win::GetModuleFileNameW(nullptr, small, 5), 5u);
    EXPECT_EQ(win::GetLastError(), win::ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::wstring(small), fileNameOf(nullptr).substr(0, 4));
}

}  // namespace
