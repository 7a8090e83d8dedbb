// Listing a folder: sorted names without "." and "..", escaping of '%', the nested form with its
// attributes, recursion, links listed but never followed, and the refusals.
#include "FileDiskFixture.h"

#include "files/Qor_FileRefEx.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

namespace {

// top holds a name with '%', names differing in case, a dot-named folder with a subfolder, an
// empty folder and a folder link to E:\far, whose x.txt would show up only if the link were
// followed.
class FileListTest : public FileDiskTest {
protected:
    void SetUp() override {
        FileDiskTest::SetUp();
        write(onD("top/b.txt"), "bee");
        write(onD("top/100%.txt"), "");
        write(onD("top/A.txt"), "");
        makeDir(onD("top/.hidden/inner"));
        makeDir(onD("top/empty"));
        write(onE("far/x.txt"), "x");
        std::filesystem::create_directory_symlink(onE("far"), onD("top/link"));
    }

    // Names are kept in listed order so the tests can check the sort.
    static std::vector<ucstring> names(const QorVariableArray& array) {
        std::vector<ucstring> out;
        for (const QorVariable& entry : array) out.push_back(entry.name());
        return out;
    }
    // Returns nullptr when no entry has the key, which the tests use to prove an attribute or
    // Items was left out.
    static const QorVariable* find(const QorVariableArray& array, const ucstring& key) {
        QorVariableArray::const_iterator found;
        return array.variableWithName(key, found) ? &*found : nullptr;
    }
};

// Upper case sorts before lower (A.txt before b.txt), and the internal style writes '%' as %25
// while the Windows style keeps it.
TEST_F(FileListTest, NamesComeSortedWithPercentEscapedForTheInternalStyle) {
    QorFileRefEx top(L"D:\\top");
    std::vector<ucstring> items;
    ASSERT_TRUE(top.listItems(&items, QorFileRefPathStyleInternal));
    EXPECT_EQ(items, (std::vector<ucstring>{L".hidden", L"100%25.txt", L"A.txt", L"b.txt", L"empty", L"link"}));
    ASSERT_TRUE(top.listItems(&items, QorFileRefPathStyleWindows));
    EXPECT_EQ(items[1], L"100%.txt");
    // A listed name added back with addItem names the same file.
    QorFileRefEx entry(L"D:\\top");
    // Adding the escaped form back names the same file, so the escaping reads back.
    entry.addItem(L"100%25.txt");
    EXPECT_TRUE(entry.fileExists(nullptr));
}

TEST_F(FileListTest, RefusalsOfBothForms) {
    // The list starts non-empty to show a refused listing clears its output.
    std::vector<ucstring> items{L"stale"};
    QorVariableArray nested;
    QorFileRefEx file(L"D:\\top\\b.txt");
    EXPECT_FALSE(file.listItems(&items, QorFileRefPathStyleInternal));
    EXPECT_EQ(file.errorString(), L"Folder is not a Folder (it's a File): b.txt");
    EXPECT_TRUE(items.empty());
    QorFileRefEx missing(L"D:\\top\\none");
    EXPECT_FALSE(missing.listItems(&nested, false, 0, QorFileRefPathStyleInternal));
    EXPECT_EQ(missing.errorString(), L"Folder does not exist: none");
    QorFileRefEx invalid(L"D:\\no\\where");
    EXPECT_FALSE(invalid.listItems(&items, QorFileRefPathStyleInternal));
    // The message gives the invalid path in the internal style.
    EXPECT_EQ(invalid.errorString(), L"Path is Invalid: /Volumes/D/no/where");
    EXPECT_FALSE(invalid.listItems(static_cast<std::vector<ucstring>*>(nullptr), QorFileRefPathStyleInternal));
    // The null check wins over the invalid path: the same invalid reference now reports the null
    // output.
    EXPECT_EQ(invalid.errorString(), L"Ouput Item Name List is NULL.");
    EXPECT_FALSE(invalid.listItems(static_cast<QorVariableArray*>(nullptr), false, 0, QorFileRefPathStyleInternal));
    EXPECT_EQ(invalid.errorString(), L"Output Item List is NULL.");
    io::injectFileFault({"DirectoryInfo.GetFileSystemInfos", L"Access is denied.", 1, false});
    QorFileRefEx top(L"D:\\top");
    EXPECT_FALSE(top.listItems(&items, QorFileRefPathStyleInternal));
    EXPECT_EQ(top.errorString(), L"Could not get Directory Info; WinError: Access is denied.");
}

// Only the requested attributes appear: Type and Size were asked for, so ModDate is absent, a
// folder's Size is 0, and a flat listing adds no Items.
TEST_F(FileListTest, NestedEntriesHoldTheAttributesAskedFor) {
    QorFileRefEx top(L"D:\\top");
    QorVariableArray items;
    ASSERT_TRUE(top.listItems(&items, false, QorFileRefListType | QorFileRefListSize, QorFileRefPathStyleWindows));
    EXPECT_EQ(names(items), (std::vector<ucstring>{L".hidden", L"100%.txt", L"A.txt", L"b.txt", L"empty", L"link"}));
    const QorVariable* hidden = find(items, L".hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(find(hidden->arrayValue(), L"Type")->stringValue(), L"dir");
    EXPECT_EQ(find(hidden->arrayValue(), L"Size")->integerValue(), 0);
    EXPECT_EQ(find(hidden->arrayValue(), L"Items"), nullptr);
    const QorVariable* bee = find(items, L"b.txt");
    EXPECT_EQ(find(bee->arrayValue(), L"Type")->stringValue(), L"file");
    EXPECT_EQ(find(bee->arrayValue(), L"Size")->integerValue(), 3);
    EXPECT_EQ(find(bee->arrayValue(), L"ModDate"), nullptr);

    // With no attribute flags every entry's array is empty.
    ASSERT_TRUE(top.listItems(&items, false, 0, QorFileRefPathStyleInternal));
    for (const QorVariable& entry : items) EXPECT_TRUE(entry.arrayValue().empty()) << narrow(entry.name());
    ASSERT_TRUE(top.listItems(&items, false, QorFileRefListCreationDate | QorFileRefListModDate, QorFileRefPathStyleInternal));
    QorDateTimeComponents parts;
    find(find(items, L"b.txt")->arrayValue(), L"ModDate")->timestampValue().decodeDateTime(parts);
    EXPECT_GE(parts.year, 2020);
}

// Recursion gives each real folder an Items array, empty for inner and empty; the link is typed
// dir but gets no Items, so E:\far is never listed; files get none.
TEST_F(FileListTest, RecursiveListingDescendsIntoFoldersButNotLinks) {
    QorFileRefEx top(L"D:\\top");
    QorVariableArray items;
    ASSERT_TRUE(top.listItems(&items, true, QorFileRefListType, QorFileRefPathStyleInternal));
    const QorVariable* hidden = find(items, L".hidden");
    const QorVariable* nested = find(hidden->arrayValue(), L"Items");
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(names(nested->arrayValue()), std::vector<ucstring>{L"inner"});
    const QorVariable* inner = find(nested->arrayValue(), L"inner");
    ASSERT_NE(find(inner->arrayValue(), L"Items"), nullptr);
    EXPECT_TRUE(find(inner->arrayValue(), L"Items")->arrayValue().empty());
    EXPECT_TRUE(find(find(items, L"empty")->arrayValue(), L"Items")->arrayValue().empty());
    const QorVariable* link = find(items, L"link");
    EXPECT_EQ(find(link->arrayValue(), L"Type")->stringValue(), L"dir");
    EXPECT_EQ(find(link->arrayValue(), L"Items"), nullptr);
    EXPECT_EQ(find(find(items, L"b.txt")->arrayValue(), L"Items"), nullptr);
}

// The fault hits the second listing call: top itself lists, the first nested folder fails, and the
// whole call fails with the recursion message.
TEST_F(FileListTest, AFailureDeeperEndsTheWalk) {
    io::injectFileFault({"DirectoryInfo.GetFileSystemInfos", L"Gone.", 2, false});
    QorFileRefEx top(L"D:\\top");
    QorVariableArray items;
    EXPECT_FALSE(top.listItems(&items, true, 0, QorFileRefPathStyleInternal));
    EXPECT_EQ(top.errorString(), L"Error during recursion: Could not get Directory Items.");
}

// The plain-entry form of the flat listing carries what the nested one holds, entry for entry.
TEST_F(FileListTest, PlainEntriesMatchTheFlatNestedListing) {
    // The nested listing with flags 31 carries the Type, Size and ModDate the loop reads.
    QorFileRefEx top(L"D:\\top");
    QorVariableArray nested;
    ASSERT_TRUE(top.listItems(&nested, false, 31, QorFileRefPathStyleInternal));
    // plain starts with one element to show the call replaces its contents.
    std::vector<QorFileRefEntry> plain(1);
    ASSERT_TRUE(top.listItemsFlat(&plain, QorFileRefPathStyleInternal));
    ASSERT_EQ(plain.size(), nested.size());
    auto entry = plain.begin();
    for (const QorVariable& row : nested) {
        SCOPED_TRACE(narrow(row.name()));
        EXPECT_EQ(entry->name, row.name());
        EXPECT_EQ(entry->isDir ? L"dir" : L"file", find(row.arrayValue(), L"Type")->stringValue());
        EXPECT_EQ(entry->size, find(row.arrayValue(), L"Size")->integerValue());
        QorDateTime modified;
        modified.setDateTime(entry->modified);
        // The raw modified value is loaded into a QorDateTime so both sides compare as the same
        // date text.
        EXPECT_EQ(modified.dateTimeString(true), find(row.arrayValue(), L"ModDate")->timestampValue().dateTimeString(true));
        ++entry;
    }
    // Index 1 keeps the internal escaping, index 3 is b.txt with its 3 bytes, and index 5 is the
    // link, marked both folder and link.
    EXPECT_EQ(plain[1].name, L"100%25.txt");
    EXPECT_EQ(plain[3].size, 3);
    EXPECT_TRUE(plain[5].isDir && plain[5].isLink);

    QorFileRefEx file(L"D:\\top\\b.txt");
    EXPECT_FALSE(file.listItemsFlat(&plain, QorFileRefPathStyleInternal));
    EXPECT_EQ(file.errorString(), L"Folder is not a Folder (it's a File): b.txt");
    EXPECT_TRUE(plain.empty());
    io::injectFileFault({"DirectoryInfo.GetFileSystemInfos", L"Access is denied.", 1, false});
    EXPECT_FALSE(top.listItemsFlat(&plain, QorFileRefPathStyleInternal));
    EXPECT_EQ(top.errorString(), L"Could not get Directory Info; WinError: Access is denied.");
}

}  // namespace
