// Escaping separators in names, the text operations and the component operations.
#include "FileRefFixture.h"

namespace {

class FileRefTextTest : public FileRefTest {};

// Takes its text by value and runs the in-place static operation on that copy; decoded and
// normalized below do the same.
std::wstring encoded(std::wstring text) {
    QorFileRef::encodeSlashes(&text);
    return text;
}

std::wstring decoded(std::wstring text, QorFileRefPathStyle style) {
    QorFileRef::decodeSlashes(&text, style);
    return text;
}

std::wstring normalized(std::wstring text) {
    QorFileRef::normalizePathDelimiters(&text);
    return text;
}

TEST_F(FileRefTextTest, EncodeSlashesEscapesSeparatorsAndPercentOnce) {
    // Separators become %2F and %5C and a bare percent becomes %25; an existing %2F, %5C or %25 in
    // either letter case is kept and upper-cased, while "%41" and "%2" are no such escape and get
    // their percent escaped.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"a/b", L"a%2Fb"},          {L"a\\b", L"a%5Cb"},      {L"100%", L"100%25"},
        {L"%2f", L"%2F"},            {L"%5c", L"%5C"},          {L"%25", L"%25"},
        {L"%41", L"%2541"},          {L"%", L"%25"},            {L"a:b", L"a:b"},
        {L"", L""},                  {L"%2", L"%252"},          {L"x%2Fy/z", L"x%2Fy%2Fz"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(encoded(in), out) << narrow(in);
        // Everything the encoder writes is an escape it keeps, so a second pass changes nothing.
        EXPECT_EQ(encoded(encoded(in)), out) << "twice is once: " << narrow(in);
    }
}

TEST_F(FileRefTextTest, DecodeSlashesByStyle) {
    // Windows turns both separator escapes into '-', FileMaker decodes only %5C, Mac OS X turns
    // %2F into ':' and %5C into a backslash, and Internal or an unknown style value changes
    // nothing.
    const std::wstring stored = L"a%2Fb%5Cc%25d";
    EXPECT_EQ(decoded(stored, QorFileRefPathStyleWindows), L"a-b-c%d");
    EXPECT_EQ(decoded(stored, QorFileRefPathStyleFileMaker), L"a%2Fb\\c%25d");
    EXPECT_EQ(decoded(stored, QorFileRefPathStyleMacOSX), L"a:b\\c%d");
    EXPECT_EQ(decoded(stored, QorFileRefPathStyleInternal), stored);
    EXPECT_EQ(decoded(stored, static_cast<QorFileRefPathStyle>(9)), stored);
    // The percent produced from %25 is not read again as the start of an escape.
    EXPECT_EQ(decoded(L"%252F", QorFileRefPathStyleWindows), L"%2F") << "an escaped percent stays a percent";
}

TEST_F(FileRefTextTest, NormalizePathDelimitersByTheFirstSeparator) {
    // A "C:" or "/C:" drive loses its colon and, before a backslash, makes the rest a Windows path
    // where a slash is escaped and a colon kept; a UNC start becomes "//"; otherwise a leading '/'
    // escapes backslashes and turns colons into %2F, a leading name with ':' makes colons the
    // delimiters, and a digit is not taken as a drive letter.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"/C:/dir", L"/C/dir"},
        {L"C:/dir", L"C/dir"},
        {L"C:\\dir\\a/b", L"C/dir/a%2Fb"},
        {L"\\\\srv\\share\\x", L"//srv/share/x"},
        {L"/a\\b:c", L"/a%5Cb%2Fc"},
        {L"/C:\\dir\\a/b:c", L"/C/dir/a%2Fb:c"},  // the host's prefix before a Windows path
        {L"/1:\\dir", L"/1%5Cdir"},
        {L"Disk:folder:a/b\\c", L"Disk/folder/a%2Fb%5Cc"},
        {L"plain%name", L"plain%25name"},
        {L"/a%2fb%5C%25/c%d", L"/a%2Fb%5C%25/c%25d"},
        {std::wstring(L"/a") + wchar_t(0xF000) + L"b", L"/a%b"},
        {L"", L""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(normalized(in), out) << narrow(in);
}

TEST_F(FileRefTextTest, NamesWithSeparatorsStayOneComponent) {
    QorFileRef ref(L"C:\\dir");
    // The escaped slash keeps "a/b.txt" one component; Windows output shows it as '-' and
    // FileMaker output keeps %2F.
    ref.addItem(L"a/b.txt");
    EXPECT_EQ(ref.pathList().back(), L"a%2Fb.txt");
    EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleWindows, true), L"C:\\dir\\a-b.txt");
    EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleFileMaker, true), L"/C:/dir/a%2Fb.txt");
    EXPECT_EQ(ref.getLastItem(QorFileRefPathStyleFileMaker), L"a%2Fb.txt");
    ref.removeLastItem();
    ref.addItem(L"back\\slash");
    EXPECT_EQ(ref.pathAsString(QorFileRefPathStyleFileMaker, true), L"/C:/dir/back\\slash");
    ref.removeLastItem();
    ref.addItem(L"ends in %");
    EXPECT_EQ(ref.pathList().back(), L"ends in %25");
    EXPECT_EQ(ref.getLastItem(QorFileRefPathStyleWindows), L"ends in %");
    ref.removeLastItem();
    // A lower-case escape is upper-cased rather than escaped again, so printing in Internal style
    // and parsing that text gives the same components.
    ref.addItem(L"old%2fescape");
    EXPECT_EQ(ref.pathList().back(), L"old%2Fescape");
    QorFileRef reread(ref.pathAsString(QorFileRefPathStyleInternal, true));
    EXPECT_EQ(reread.pathList(), ref.pathList());
}

TEST_F(FileRefTextTest, StripSpecialFileNameCharsMakesOneSafeComponent) {
    // Unlike encodeSlashes, an existing %25 is not kept: its percent is escaped, so "%25" becomes
    // "%2525", while the other special characters become '-'.
    std::wstring name = L"a:b*c?d\"e<f>g|h%25/i\\j";
    QorFileRef::stripSpecialFileNameChars(&name);
    EXPECT_EQ(name, L"a-b-c-d-e-f-g-h%2525%2Fi%5Cj");
}

TEST_F(FileRefTextTest, FileNamesExtensionsAndEndingDelimiters) {
    EXPECT_EQ(QorFileRef::extractFileName(L"C:\\dir\\a/b.txt"), L"a%2Fb.txt");
    EXPECT_EQ(QorFileRef::extractFileName(L"name.txt"), L"name.txt");
    EXPECT_EQ(QorFileRef::extractFileName(L""), L"");
    // The extension starts at the last dot; a name with no dot has none.
    EXPECT_EQ(QorFileRef::extractFileExtension(L"archive.tar.gz"), L".gz");
    EXPECT_EQ(QorFileRef::extractFileExtension(L"README"), L"");
    // The separator is appended only when missing; an empty Internal path becomes "/", and an
    // unknown style value appends nothing.
    const std::tuple<std::wstring, QorFileRefPathStyle, std::wstring> cases[] = {
        {L"C:\\a", QorFileRefPathStyleWindows, L"C:\\a\\"},  {L"C:\\a\\", QorFileRefPathStyleWindows, L"C:\\a\\"},
        {L"", QorFileRefPathStyleInternal, L"/"},            {L"/a", QorFileRefPathStyleFileMaker, L"/a/"},
        {L"/a", QorFileRefPathStyleMacOSX, L"/a/"},          {L"/a", static_cast<QorFileRefPathStyle>(7), L"/a"},
    };
    for (auto [path, style, result] : cases) {
        QorFileRef::addEndingPathDelimiter(&path, style);
        EXPECT_EQ(path, result);
    }
}

TEST_F(FileRefTextTest, LastItemAndRemovalNeverTouchTheRoot) {
    for (const std::wstring root : {L"~", L"/Volumes/C", L"//srv"}) {
        QorFileRef ref(root);
        ASSERT_TRUE(ref.defined()) << narrow(root);
        const auto before = ref.pathList();
        EXPECT_EQ(ref.getLastItem(QorFileRefPathStyleInternal), L"") << narrow(root);
        ref.removeLastItem();
        EXPECT_EQ(ref.pathList(), before) << narrow(root);
    }
    QorFileRef share(L"//srv/share/a");
    // Two removals leave the server root, which is stored as the two components "Network" and
    // "srv".
    share.removeLastItem();
    share.removeLastItem();
    EXPECT_EQ(share.pathList(), (std::vector<std::wstring>{L"Network", L"srv"}));
    QorFileRef home(L"~/a");
    home.removeLastItem();
    EXPECT_EQ(home.pathList(), std::vector<std::wstring>{L"~"});
    QorFileRef loose;
    loose.addItem(L"x");
    loose.addItem(L"y");
    loose.removeLastItem();
    EXPECT_EQ(loose.pathList().size(), 2u) << "no root word: nothing is removed";
    QorFileRef undefined;
    EXPECT_EQ(undefined.getLastItem(QorFileRefPathStyleWindows), L"");
    EXPECT_EQ(undefined.pathAsString(QorFileRefPathStyleInternal, true), L"");
}

TEST_F(FileRefTextTest, AddItemTakesAnyTextAndDefinesTheReference) {
    QorFileRef ref;
    EXPECT_FALSE(ref.defined());
    // Even "", "." and ".." are kept as literal components, and the first addItem defines the
    // reference.
    ref.addItem(L"");
    ref.addItem(L".");
    ref.addItem(L"..");
    EXPECT_TRUE(ref.defined());
    EXPECT_EQ(ref.pathList(), (std::vector<std::wstring>{L"", L".", L".."}));
}

TEST_F(FileRefTextTest, CopyKeepsEverythingAndAssignOnlyTheComponents) {
    QorFileRef source(L"filewin:/C:/a.txt");
    QorFileRef failed;
    failed.parsePath(L"//");
    const QorFileRef copy(source);
    EXPECT_EQ(copy.protocol(), L"filewin");
    EXPECT_TRUE(copy.defined());
    QorFileRef assigned(failed);
    EXPECT_EQ(assigned.errorString(), failed.errorString());
    // assign copies only the path components: the protocol comes back empty and the error string
    // carried over from failed is cleared.
    assigned.assign(source);
    EXPECT_TRUE(assigned.defined());
    EXPECT_EQ(assigned.pathList(), source.pathList());
    EXPECT_EQ(assigned.protocol(), L"");
    EXPECT_EQ(assigned.errorString(), L"");
    EXPECT_EQ(assigned.pathAsString(QorFileRefPathStyleFileMaker, true), L"/C:/a.txt");
    assigned.clear();
    EXPECT_FALSE(assigned.defined());
    EXPECT_TRUE(assigned.pathList().empty());
    EXPECT_TRUE(assigned.set(L"C:\\b"));
}

}  // namespace
