// What the disk operations write to the debug log: isValid's verdict, the scopes and their endings.
#include "FileDiskFixture.h"

#include "files/Qor_FileRefEx.h"
#include "values/QorVariableArray.h"

#include <functional>

namespace {

// The log's hooks are lambdas without captures, so they reach the test's list through this
// pointer. SetUp points it at lines_, and TearDown sets it back to null.
std::vector<std::wstring>* diskLines = nullptr;

// Every hook records into the list. line and scopeLine add their text, enterScope adds "enter "
// plus the scope name, and leaveScope adds "leave". The pointer enterScope returns is what
// scopeLine and leaveScope receive as the scope, so a scope's lines always end with "leave".
QorFileRefDebugLog diskLog() {
    QorFileRefDebugLog log;
    log.on = [] { return true; };
    log.line = [](const char*, std::uint32_t, const ucstring& text) { diskLines->push_back(text); };
    log.enterScope = [](const char*, std::uint32_t, const char* name) -> void* {
        diskLines->push_back(L"enter " + ucstringFromUTF8CStr(name));
        return diskLines;
    };
    log.scopeLine = [](void*, std::uint32_t, const ucstring& text) { diskLines->push_back(text); };
    log.leaveScope = [](void*) { diskLines->push_back(L"leave"); };
    return log;
}

class FileDiskDebugTest : public FileDiskTest {
protected:
    // The pointer is set before the log is installed, so no logged line can find it null.
    void SetUp() override {
        FileDiskTest::SetUp();
        write(onD("docs/a.txt"), "a");
        diskLines = &lines_;
        setQorFileRefDebugLog(diskLog());
    }
    // The log services are cleared before the pointer is nulled, so a late callback cannot write
    // through null.
    void TearDown() override {
        clearQorFileRefServices();
        diskLines = nullptr;
        FileDiskTest::TearDown();
    }
    // Checks whether the line appears anywhere in the list; order is checked separately with
    // indexes.
    bool wrote(const std::wstring& line) const { return std::find(lines_.begin(), lines_.end(), line) != lines_.end(); }
    std::vector<std::wstring> lines_;
};

TEST_F(FileDiskDebugTest, IsValidWritesThePathAndItsVerdict) {
    QorFileRef ref(L"D:\\docs\\new.txt");
    // The list is cleared just before the call under test, so lines from construction or setup do
    // not count.
    lines_.clear();
    EXPECT_TRUE(ref.isValid(nullptr, nullptr, false));
    EXPECT_TRUE(wrote(L"QorFileRef::isValid: Checking Full Path: D:\\docs\\new.txt"));
    EXPECT_TRUE(wrote(L"QorFileRef::isValid: Parent: Yes; IsDir: No; IsFile: No"));
    QorFileRef inFile(L"D:\\docs\\a.txt\\x");
    lines_.clear();
    EXPECT_FALSE(inFile.isValid(nullptr, nullptr, false));
    EXPECT_TRUE(wrote(L"QorFileRef::isValid: Parent Folder is not a Folder (it's a File): D:\\docs\\a.txt"));
}

// Inside a scope, the second-to-last line is the outcome and the last is "leave". For example,
// creating the existing a.txt ends with "File already exists: a.txt" and then "leave".
TEST_F(FileDiskDebugTest, OperationsRunInTheirScopesAndEndWithTheOutcome) {
    QorFileRef docs(L"D:\\docs");
    lines_.clear();
    EXPECT_FALSE(docs.createFile(name(L"a.txt"), false));
    EXPECT_TRUE(wrote(L"enter QorFileRef::createFile"));
    EXPECT_TRUE(wrote(L"File Already Exists"));
    EXPECT_EQ(lines_[lines_.size() - 2], L"File already exists: a.txt");
    EXPECT_EQ(lines_.back(), L"leave");
    lines_.clear();
    EXPECT_TRUE(docs.fileExists(name(L"a.txt")));
    EXPECT_TRUE(wrote(L"QorFileRef::fileExists: Yes"));
    lines_.clear();
    QorFileRefEx source(L"D:\\docs\\a.txt");
    EXPECT_TRUE(source.copyFile(QorFileRef(L"D:\\docs\\b.txt"), nullptr, nullptr));
    EXPECT_TRUE(wrote(L"enter QorFileRefEx::copyOrMoveFile"));
    EXPECT_EQ(lines_[lines_.size() - 2], L"Copied File");
}

// Each listing writes its folder, then every entry's name in listing order (the first directory's only,
// also when recursive), then the count with the form's ending.
TEST_F(FileDiskDebugTest, ListingsWriteTheFolderEachEntryAndTheCount) {
    // A '%' in a name is written escaped, so this file appears in the log as "100%25.txt".
    write(onD("docs/100%.txt"), "");
    write(onD("docs/sub/deep.txt"), "");
    struct Form {
        const char* name;
        std::function<bool(QorFileRefEx&)> list;
        const wchar_t* found;
    };
    // Each form lists D:\docs, which holds three entries: 100%.txt, a.txt and sub. sub\deep.txt is
    // never named or counted, even by the recursive form, because only the first directory's
    // entries are logged.
    const Form forms[] = {
        {"names", [](QorFileRefEx& ref) { std::vector<ucstring> out; return ref.listItems(&out, QorFileRefPathStyleInternal); },
         L"Found 3 Files."},
        {"nested", [](QorFileRefEx& ref) { QorVariableArray out; return ref.listItems(&out, false, 31, QorFileRefPathStyleInternal); },
         L"Found 3 Files (in the first directory)."},
        {"nested, recursive", [](QorFileRefEx& ref) { QorVariableArray out; return ref.listItems(&out, true, 0, QorFileRefPathStyleInternal); },
         L"Found 3 Files (in the first directory)."},
        {"flat entries", [](QorFileRefEx& ref) { std::vector<QorFileRefEntry> out; return ref.listItemsFlat(&out, QorFileRefPathStyleInternal); },
         L"Found 3 Files (in the first directory)."},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        QorFileRefEx docs(L"D:\\docs");
        lines_.clear();
        ASSERT_TRUE(form.list(docs));
        // The comparison starts after the "Examining Path" line, so any lines logged before the
        // listing do not matter.
        const auto examining = std::find(lines_.begin(), lines_.end(), L"Examining Path: D:\\docs");
        ASSERT_NE(examining, lines_.end());
        EXPECT_EQ(std::vector<std::wstring>(examining + 1, lines_.end()),
                  (std::vector<std::wstring>{L"100%25.txt", L"a.txt", L"sub", form.found, L"leave"}));
    }
}

}  // namespace
