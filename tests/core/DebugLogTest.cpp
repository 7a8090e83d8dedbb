// The debug log: the line cleaning and indentation, the files each thread writes with their header
// lines, the header block of a switch-on, the folder choice and the lines that are dropped, also for
// an item at a log file's path that is not a plain file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>
#include <vector>

#include "HostFixture.h"
#include "core/Qor_Config.h"
#include "core/Qor_Debug.h"
#include "io/Drives.h"
#include "io/FileStream.h"
#include "io/KnownFolders.h"
#include "support/UserSandbox.h"
#include "win/Desktop.h"
#include "win/DesktopClock.h"
#include "win/WinThread.h"
#include "win/WinVersion.h"

namespace fs = std::filesystem;

namespace {

TEST(DebugLineTest, CleaningAndIndentation) {
    // The string is built with an explicit length of 9 so that its embedded NUL survives. Tab
    // becomes a backtick, newline a space, CR a tilde and NUL a dot.
    EXPECT_EQ(debugCleanMessage(std::string("a\tb\nc\rd\0e", 9)), "a`b c~d.e");
    struct Case {
        std::string message;
        int depth;
        std::string expected;
    };
    // A message without a marker is prefixed by depth spaces. Each <<INDENT>> is instead replaced
    // by depth spaces, with no prefix: for example "f:<<INDENT>>==>>" at depth 3 gives "f:" plus
    // three spaces plus "==>>". Depth is capped at 50, and a negative depth adds nothing.
    const Case cases[] = {
        {"plain", 2, "  plain"},
        {"f:<<INDENT>>==>>", 3, "f:   ==>>"},
        {"a<<INDENT>>b<<INDENT>>c", 1, "a b c"},
        {"x", 0, "x"},
        {"x", 60, std::string(50, ' ') + "x"},
        {"x", -4, "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(debugIndentMessage(c.message, c.depth), c.expected) << c.message;
}

// Lines are split on CR LF only. Text after the last CR LF is not returned, and the EXPECT flags
// it as an unterminated line.
std::vector<std::string> readLines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    std::vector<std::string> lines;
    std::string text = content.str();
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
    return lines;
}

// std::getline drops a trailing empty field, so a line that ends in a tab yields one column fewer.
std::vector<std::string> columns(const std::string& line) {
    std::vector<std::string> parts;
    std::stringstream in(line);
    for (std::string part; std::getline(in, part, '\t');) parts.push_back(part);
    return parts;
}

class DebugLogTest : public HostFixture {
protected:
    // Each test gets its own root through counter_, so files left by earlier tests never meet a
    // new one. The clock and the OS version are fixed, which makes the timestamps, the file names
    // and the OS header line predictable. The cached folder name is cleared so that the first line
    // chooses its folder afresh.
    void SetUp() override {
        win::resetDesktop();
        root_ = mirvel_test::sandboxHome() / ("debug-" + std::to_string(++counter_));
        fs::create_directories(root_ / "Desktop");
        io::setSpecialFolder(io::DesktopFolder::Desktop, (root_ / "Desktop").string());
        // 2030-06-15 10:20:30 local time.
        win::setDesktopClock(1907749230LL * 1000000);
        win::OSVersionModel seven;
        seven.major = 6;
        seven.minor = 1;
        seven.build = 7601;
        seven.platformId = win::VER_PLATFORM_WIN32_NT;
        seven.servicePack = L"Service Pack 1";
        win::setOSVersion(seven);
        mutableDebugLogFolderName().clear();
    }
    // Debug mode, extra info and the per-thread records are all cleared before the host goes down,
    // so no state carries into the next test.
    void TearDown() override {
        setDebugMode(DebugModeOff, L"", L"", L"");
        setExtraDebugInfo(false);
        cleanupDebugVarsCache();
        mutableDebugLogFolderName().clear();
        HostFixture::TearDown();
        win::resetDesktop();
    }
    // The name and the two versions passed here reappear as the first two header messages.
    void switchOn() { setDebugMode(DebugModeOn, L"Mir Vel", L"2.0.0", L"5.5.2.6"); }
    fs::path logFolder() const { return root_ / "Desktop" / "Mir Vel Debug Logs"; }
    std::vector<fs::path> logFiles() const {
        std::vector<fs::path> files;
        if (fs::exists(logFolder()))
            for (const auto& entry : fs::directory_iterator(logFolder())) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }
    // The file name holds the time the file was started and this thread's id. A file started after
    // the clock advances 5 seconds ends in 10_20_35 instead.
    std::string ownFileName() const {
        return "2030_06_15-10_20_30-" + std::to_string(win::GetCurrentThreadId()) + ".txt";
    }

    fs::path root_;
    static inline int counter_ = 0;
};

TEST_F(DebugLogTest, SwitchOnWritesHeaderBlockAndScopesIndentTheirLines) {
    startHost(56, "Pro 15.0.3");
    switchOn();
    {
        // The scope writes an entry line "example: ==>>" and, when it ends, an exit line "example:
        // <<==". Output made while it is open, including a plain debugOutput, is indented one
        // space. The output at 482 is not.
        FunctionDebug scope("/src/core/Example.cpp", 12, "example");
        scope.output(14, std::string("inside\tit"));
        debugOutput("/src/core/Other.cpp", 20, std::wstring(L"na\u00efve"));
    }
    debugOutput("/src/core/Other.cpp", 30, std::string("after"));

    ASSERT_EQ(logFiles(), std::vector<fs::path>{logFolder() / ownFileName()});
    // The expected folder name is the path with C: in front and backslashes for slashes.
    std::wstring expectedFolder = L"C:" + std::wstring(logFolder().wstring());
    std::replace(expectedFolder.begin(), expectedFolder.end(), L'/', L'\\');
    EXPECT_EQ(debugLogFolderName(), expectedFolder);
    const auto lines = readLines(logFolder() / ownFileName());
    // The 14 lines are the column line, the 8 header messages and the 5 logged lines.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0], "ThreadID\tFMSessionID\tTimestamp\tFile\tLineNumber\tMessage");
    const std::vector<std::string> messages = {
        "Mir Vel v.2.0.0",
        "Qor Core v.5.5.2.6",
        "File DateTime Stamp: 06/15/2030 10:20:30",
        "Windows 7 (Build 7601) Service Pack 1",
        "FileMaker API Version: 56",
        "FileMaker Product: 0",
        "FileMaker Version Str: Pro 15.0.3",
        "Architecture: 64-bit",
        "example: ==>>",
        "example:  inside`it",
        " na\xc3\xafve",
        "example: <<==",
        "after",
    };
    for (size_t i = 0; i < messages.size(); ++i) {
        const auto parts = columns(lines[i + 1]);
        ASSERT_EQ(parts.size(), 6u) << lines[i + 1];
        EXPECT_EQ(parts[0], std::to_string(win::GetCurrentThreadId()));
        // No host call is running, so the session column reads "Undefined".
        EXPECT_EQ(parts[1], "Undefined") << "no host call in progress";
        EXPECT_EQ(parts[2], "06/15/2030 10:20:30");
        EXPECT_EQ(parts[5], messages[i]);
    }
    EXPECT_EQ(columns(lines[1])[3], "Qor_Debug.cpp");
    EXPECT_EQ(columns(lines[1])[4], "0");
    EXPECT_EQ(columns(lines[10])[3], "Example.cpp");
    EXPECT_EQ(columns(lines[10])[4], "14");
    EXPECT_EQ(columns(lines[12])[4], "0") << "the exit line has no line number";

    struct stat info {};
    ASSERT_EQ(stat((logFolder() / ownFileName()).c_str(), &info), 0);
    // The log file is created readable and writable by its owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(DebugLogTest, OlderHostHasFiveColumnsAndExtraInfoAddsMilliseconds) {
    // API version 55 drops the FMSessionID column, leaving five. Extra info logs a notice line,
    // and the 250000-microsecond advance shows as ".250" in the timestamp.
    startHost(55);
    switchOn();
    setExtraDebugInfo(true);
    win::advanceDesktopClock(250000);
    debugOutput(__FILE__, 1, std::string("late"));
    const auto lines = readLines(logFolder() / ownFileName());
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "ThreadID\tTimestamp\tFile\tLineNumber\tMessage");
    EXPECT_EQ(columns(lines[lines.size() - 2])[4], "Extra Debug Info enabled.");
    const auto last = columns(lines.back());
    ASSERT_EQ(last.size(), 5u);
    EXPECT_EQ(last[1], "06/15/2030 10:20:30.250");
    EXPECT_EQ(last[4], "late");
}

TEST_F(DebugLogTest, DeletedFileStartsAgainWithItsHeaderAndThreadsWriteFilesOfTheirOwn) {
    startHost(57);
    switchOn();
    // With the file removed, the next line starts a new file named after the advanced clock. It
    // holds only the column line and "again"; the header block is not written again.
    fs::remove(logFolder() / ownFileName());
    win::advanceDesktopClock(5000000);
    debugOutput(__FILE__, 1, std::string("again"));
    auto lines = readLines(logFolder() / ("2030_06_15-10_20_35-" + std::to_string(win::GetCurrentThreadId()) + ".txt"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(columns(lines[0]).size(), 6u);

    // Other threads write only while the plug-in runs multi-threaded, under the debug lock.
    setQorMultiThreaded(true);
    createDebugLock();
    std::vector<std::thread> writers;
    for (int i = 0; i < 2; ++i)
        writers.emplace_back([] { debugOutput(__FILE__, 2, std::string("from a thread")); });
    for (auto& writer : writers) writer.join();
    setQorMultiThreaded(false);
    destroyDebugLock();
    const auto files = logFiles();
    ASSERT_EQ(files.size(), 3u);
    for (const auto& file : files) {
        lines = readLines(file);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].substr(0, 9), "ThreadID\t") << file;
    }
}

// A thread keeps its file's place between lines, yet sees the folder go, or another folder chosen.
TEST_F(DebugLogTest, RemovedOrNewlyChosenFolderIsSeenByTheNextLine) {
    startHost(57);
    switchOn();
    debugOutput(__FILE__, 1, std::string("first"));
    // Removing the folder makes the next line make the folder and a new file. Once the Desktop
    // moves and the cached name is cleared, the next line goes to a file of the same name in the
    // new folder, and the old file keeps its two lines.
    fs::remove_all(logFolder());
    win::advanceDesktopClock(5000000);
    debugOutput(__FILE__, 2, std::string("after removal"));
    const fs::path second = logFolder() / ("2030_06_15-10_20_35-" + std::to_string(win::GetCurrentThreadId()) + ".txt");
    auto lines = readLines(second);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 9), "ThreadID\t");

    fs::create_directories(root_ / "Other");
    io::setSpecialFolder(io::DesktopFolder::Desktop, (root_ / "Other").string());
    mutableDebugLogFolderName().clear();  // chosen again, as after a folder that went away
    debugOutput(__FILE__, 3, std::string("elsewhere"));
    EXPECT_EQ(readLines(second).size(), 2u);
    lines = readLines(root_ / "Other" / "Mir Vel Debug Logs" / second.filename());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("elsewhere"), std::string::npos);
}

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Going on in a log file that exists (the folder chosen again finds the thread's file) moves to its
// end first; when that move fails the line is dropped, and the file keeps every byte it had.
TEST_F(DebugLogTest, AFailedMoveToTheEndOfAnExistingFileDropsTheLine) {
    startHost(57);
    switchOn();
    debugOutput(__FILE__, 1, std::string("first"));
    const fs::path file = logFolder() / ownFileName();
    const std::string before = fileText(file);
    ASSERT_FALSE(before.empty());
    // Clearing the name makes the next line reopen this thread's existing file and seek to its
    // end. The single failed seek drops that line, and the bytes already written stay as they
    // were.
    mutableDebugLogFolderName().clear();
    io::failFileStreamOperation(io::FileStreamOperation::Seek, 1, L"The device is not ready.");
    debugOutput(__FILE__, 2, std::string("dropped"));
    io::clearFileStreamFailures();
    EXPECT_EQ(fileText(file), before);

    mutableDebugLogFolderName().clear();
    debugOutput(__FILE__, 3, std::string("kept"));
    const auto lines = readLines(file);
    ASSERT_FALSE(lines.empty());
    // The next line is appended after the old content, which is kept unchanged as a prefix.
    EXPECT_EQ(fileText(file).substr(0, before.size()), before);
    EXPECT_EQ(columns(lines.back())[5], "kept");
}

// A FIFO, with or without a reader, or a link to a file elsewhere, at the path of a thread's log file:
// the one it wrote last or the one its first line makes. The line is dropped without waiting, and
// the item and what a link points to are left as they were. Each case writes from a thread of its
// own; one that waits on the FIFO is let go after a bounded time by opening the FIFO for reading.
TEST_F(DebugLogTest, ItemThatIsNotAPlainFileAtTheLogPathDropsTheLineWithoutWaiting) {
    enum class Item { Fifo, FifoWithReader, Link };
    struct Case {
        Item item;
        bool keptPath;
        const char* label;
    };
    const Case cases[] = {
        {Item::Fifo, true, "FIFO at the file written last"},
        {Item::Fifo, false, "FIFO at a new file"},
        {Item::FifoWithReader, true, "FIFO with a reader at the file written last"},
        {Item::FifoWithReader, false, "FIFO with a reader at a new file"},
        {Item::Link, true, "link at the file written last"},
        {Item::Link, false, "link at a new file"},
    };
    startHost(57);
    switchOn();
    const fs::path elsewhere = root_ / "elsewhere.txt";
    for (const Case& c : cases) {
        // The link target is reset to "keep" in every case, so a followed link would show up as
        // changed text.
        std::ofstream(elsewhere, std::ios::binary | std::ios::trunc) << "keep";
        std::promise<fs::path> placed;
        std::promise<std::string> readBack;
        std::thread writer([&] {
            const fs::path file = logFolder() / ownFileName();
            // With keptPath set, a first line makes this path the file written last. Removing that
            // file lets the item take its place.
            if (c.keptPath) {
                debugOutput(__FILE__, 1, std::string("first"));
                fs::remove(file);
            }
            int reader = -1;
            if (c.item == Item::Link) {
                fs::create_symlink(elsewhere, file);
            } else {
                mkfifo(file.c_str(), 0644);
                chmod(file.c_str(), 0644);
                // The reader is opened without blocking before the line is written. Any bytes it
                // then reads would show that the line went into the FIFO.
                if (c.item == Item::FifoWithReader) reader = open(file.c_str(), O_RDONLY | O_NONBLOCK);
            }
            placed.set_value(file);
            debugOutput(__FILE__, 2, std::string("second"));
            char bytes[256];
            const ssize_t got = reader >= 0 ? read(reader, bytes, sizeof bytes) : 0;
            if (reader >= 0) close(reader);
            readBack.set_value(got > 0 ? std::string(bytes, static_cast<size_t>(got)) : std::string());
        });
        std::future<std::string> written = readBack.get_future();
        const fs::path file = placed.get_future().get();
        // If the writer is not done within 5 seconds, opening the FIFO for reading frees a writer
        // stuck opening it, so join cannot hang.
        const bool inTime = written.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        int release = -1;
        if (!inTime) release = open(file.c_str(), O_RDONLY | O_NONBLOCK);
        writer.join();
        if (release >= 0) close(release);
        EXPECT_TRUE(inTime) << c.label;
        EXPECT_EQ(written.get(), "") << c.label << ": nothing goes into the FIFO";
        EXPECT_EQ(fileText(elsewhere), "keep") << c.label << ": the link is not followed";
        struct stat info {};
        ASSERT_EQ(lstat(file.c_str(), &info), 0) << c.label;
        const bool asPlaced =
            c.item == Item::Link ? S_ISLNK(info.st_mode) : S_ISFIFO(info.st_mode) && (info.st_mode & 0777) == 0644;
        EXPECT_TRUE(asPlaced) << c.label << ": the item is left as it was";
        // The item is removed so the next case starts with nothing at the path.
        fs::remove(file);
    }
}

TEST_F(DebugLogTest, UnusableDesktopMovesTheFolderToTheVolumeRoot) {
    startHost(57);
    fs::create_directories(root_ / "volume");
    io::DriveMapping c;
    c.folder = (root_ / "volume").string();
    ASSERT_TRUE(io::mapDrive(c));
    // With the Desktop unusable, the folder is made at the root of mapped drive C, which is the
    // mapped volume folder.
    io::failSpecialFolder(io::DesktopFolder::Desktop, L"Access is denied.");
    switchOn();
    EXPECT_EQ(debugLogFolderName(), L"C:\\Mir Vel Debug Logs");
    EXPECT_TRUE(fs::exists(root_ / "volume" / "Mir Vel Debug Logs" / ownFileName()));
    EXPECT_FALSE(fs::exists(logFolder()));
}

// A line written while debug mode is off leaves no file behind.
TEST_F(DebugLogTest, LinesAreDroppedWhileOffOrWithoutTheDebugLock) {
    startHost(57);
    debugOutput(__FILE__, 1, std::string("off"));
    EXPECT_TRUE(logFiles().empty());

    setQorMultiThreaded(true);
    destroyDebugLock();
    // With locking on but no lock made, even the header block of the switch-on is dropped. The
    // later file therefore holds only the column line and "with the lock".
    switchOn();
    EXPECT_TRUE(logFiles().empty()) << "locking on, lock not created";
    createDebugLock();
    debugOutput(__FILE__, 1, std::string("with the lock"));
    setQorMultiThreaded(false);
    destroyDebugLock();
    ASSERT_EQ(logFiles().size(), 1u);
    const auto lines = readLines(logFiles()[0]);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(columns(lines[1])[5], "with the lock");
}

}  // namespace
