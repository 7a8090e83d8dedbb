// What the path code writes to the debug log, through the log the core registers.
#include "FileRefFixture.h"

namespace {

// A file-level pointer because the log callbacks are captureless lambdas; SetUp points it at the
// fixture's lines and TearDown clears it.
std::vector<std::wstring>* recorded = nullptr;

// The log is always on; every plain or scoped line is appended, a scope records "enter" plus its
// name and hands back recorded as its handle, and leaving records "leave".
QorFileRefDebugLog recordingLog() {
    QorFileRefDebugLog log;
    log.on = [] { return true; };
    log.line = [](const char*, std::uint32_t, const ucstring& text) { recorded->push_back(text); };
    log.enterScope = [](const char*, std::uint32_t, const char* name) -> void* {
        recorded->push_back(L"enter " + ucstringFromUTF8CStr(name));
        return recorded;
    };
    log.scopeLine = [](void*, std::uint32_t, const ucstring& text) { recorded->push_back(text); };
    log.leaveScope = [](void*) { recorded->push_back(L"leave"); };
    return log;
}

class FileRefDebugTest : public FileRefTest {
protected:
    void SetUp() override {
        FileRefTest::SetUp();
        recorded = &lines_;
        setQorFileRefDebugLog(recordingLog());
    }
    void TearDown() override {
        FileRefTest::TearDown();
        recorded = nullptr;
    }
    bool wrote(const std::wstring& line) const {
        return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
    }
    std::vector<std::wstring> lines_;
};

// Parsing in the constructor opens and closes one scope, so the first and last recorded lines are
// its enter and leave.
TEST_F(FileRefDebugTest, ParsingWritesItsStepsInsideItsScope) {
    QorFileRef ref(L"filewin:/C:/a.txt");
    ASSERT_FALSE(lines_.empty());
    EXPECT_EQ(lines_.front(), L"enter QorFileRef::parsePath");
    EXPECT_EQ(lines_.back(), L"leave");
    EXPECT_TRUE(wrote(L"Attempting to parse: \"filewin:/C:/a.txt\""));
    EXPECT_TRUE(wrote(L"Found FM protocol:filewin"));
    EXPECT_TRUE(wrote(L"Transformed path: \"/C/a.txt\""));
    EXPECT_TRUE(wrote(L"Final Path: /Volumes/C/a.txt"));
    lines_.clear();
    ref.parsePath(L"//");
    EXPECT_TRUE(wrote(L"Error: UNC Path does not appear to be complete (missing server name and share name)."));
}

TEST_F(FileRefDebugTest, RenderingAndComponentOperationsSayWhatTheyDid) {
    QorFileRef ref(L"C:\\dir");
    // The constructor's own lines are cleared so only the calls below are checked.
    lines_.clear();
    ref.addItem(L"a/b");
    ref.getLastItem(QorFileRefPathStyleWindows);
    ref.pathAsString(QorFileRefPathStyleMacOSX, true);
    ref.pathAsString(QorFileRefPathStyleWindows, true);
    EXPECT_TRUE(wrote(L"QorFileRef::addItem: Adding: a%2Fb"));
    EXPECT_TRUE(wrote(L"QorFileRef::getLastItem: a-b"));
    EXPECT_TRUE(wrote(L"QorFileRef::pathAsString: Cannot return Mac OS X style paths on Windows."));
    EXPECT_TRUE(wrote(L"path="));
    EXPECT_TRUE(wrote(L"QorFileRef::volumeNames: Found Drive: C"));
}

}  // namespace
