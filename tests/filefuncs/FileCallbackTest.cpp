// The file callbacks around their workers: the write function's option words, and the read callbacks
// whose worker sets the host's result itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HostDriver.h"
#include "HostModel.h"
#include "core/Plugin_FMXText.h"
#include "core/Plugin_Glue.h"
#include "core/Plugin_HostText.h"
#include "filefuncs/Plugin_FileFunctions.h"
#include "io/Drives.h"
#include "win/Desktop.h"

namespace {

ucstring textOf(const fmx::Data& data) { return ucstringFromFMXText(data.GetAsText()); }

fmx::Data textParameter(const ucstring& text) {
    fmx::Text hostText;
    ucstringToFMXText(text, hostText);
    fmx::Data data;
    data.SetAsText(hostText, fmx::Locale(fmx::Locale::kType_System));
    return data;
}

fmx::DataVect parameters(std::initializer_list<ucstring> texts) {
    fmx::DataVect params;
    for (const ucstring& text : texts) params.PushBack(textParameter(text));
    return params;
}

class FileCallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::resetDesktop();
        char pattern[] = "/tmp/mirvel-filecb-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        io::mapDrive(io::DriveMapping{L'D', root_, io::DriveType::Fixed, true, L"", L""});
        host::HostModel::instance().reset();
        driver_.attach(&FMExternCallProc);
        ASSERT_EQ(driver_.startup(57, 0, u"Pro 16.0.1"), 57);
    }
    void TearDown() override {
        driver_.shutdown();
        win::resetDesktop();
        std::filesystem::remove_all(root_);
    }

    std::string onD(const std::string& name) const { return root_ + "/" + name; }
    std::string get(const std::string& name) const {
        std::ifstream in(onD(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    host::HostDriver driver_;
    fmx::ExprEnv environment_;
    std::string root_;
};

TEST_F(FileCallbackTest, WriteOptionWordsReachTheWorkerAsNumbers) {
    // "  append " with spaces and lower case selects Append, latin1 writes é as the byte 0xE9, and
    // unix turns the CR into LF.
    std::ofstream(onD("w.txt"), std::ios::binary) << "old";
    fmx::Data out;
    EXPECT_EQ(File_WriteFunctionCallback(
                  0, environment_, parameters({L"\u00e9\rx", L"D:\\w.txt", L"  append ", L"latin1", L"unix"}), out),
              0);
    EXPECT_EQ(textOf(out), L"Wrote to file: D:\\w.txt");
    EXPECT_EQ(get("w.txt"), "old\xe9\nx");

    // Defaults: abort, UTF-8, CR LF.
    EXPECT_EQ(File_WriteFunctionCallback(0, environment_, parameters({L"\u00e9\ry", L"D:\\new.txt"}), out), 0);
    // UTF-8 writes é as C3 A9, and the CR becomes CR LF.
    EXPECT_EQ(get("new.txt"), "\xc3\xa9\r\ny");
}

TEST_F(FileCallbackTest, BadWriteOptionWordsStopBeforeTheWorker) {
    const struct {
        std::initializer_list<ucstring> options;
        const wchar_t* answer;
    } cases[] = {
        {{L"nope"}, L"ERROR: File_Write: Invalid FileExistsAction; specify \"Abort\", \"Overwrite\", \"Backup\", "
                    L"\"Append\", or \"Unique\"."},
        {{L"", L"Klingon"}, L"ERROR: File_Write: Unknown character set: Klingon"},
        {{L"overwrite", L"", L"dos"}, L"ERROR: File_Write: Invalid LineEndingType; specify \"System\", \"Mac\", "
                                      L"\"Win\", \"Unix\", \"CR\", \"CRLF\", \"LF\", or \"None\"."},
    };
    // Options follow data and path; an empty option keeps its default, so each error names the
    // first bad word, returns 0 and creates no file.
    for (const auto& c : cases) {
        std::vector<ucstring> texts = {L"data", L"D:\\bad.txt"};
        texts.insert(texts.end(), c.options.begin(), c.options.end());
        fmx::DataVect params;
        for (const ucstring& text : texts) params.PushBack(textParameter(text));
        fmx::Data out;
        EXPECT_EQ(File_WriteFunctionCallback(0, environment_, params, out), 0);
        EXPECT_EQ(textOf(out), c.answer);
        EXPECT_FALSE(std::filesystem::exists(onD("bad.txt")));
    }
}

TEST_F(FileCallbackTest, ReadSetsTheHostResultItselfAndErrorsTakeTheUsualForms) {
    std::ofstream(onD("r.txt"), std::ios::binary) << "content";
    fmx::Data out;
    // The function and the script step both return the file's text.
    EXPECT_EQ(File_ReadFunctionCallback(0, environment_, parameters({L"D:\\r.txt"}), out), 0);
    EXPECT_EQ(textOf(out), L"content");
    fmx::Data stepOut;
    EXPECT_EQ(File_ReadScriptStepCallback(0, environment_, parameters({L"D:\\r.txt"}), stepOut), 0);
    EXPECT_EQ(textOf(stepOut), L"content");

    fmx::Data missing;
    // A missing file gives the function an ERROR text with code 0, while the step returns 1552
    // with its own prefix.
    EXPECT_EQ(File_ReadFunctionCallback(0, environment_, parameters({L"D:\\none.txt"}), missing), 0);
    EXPECT_EQ(textOf(missing).rfind(L"ERROR: File_Read: ", 0), 0u);
    fmx::Data stepMissing;
    EXPECT_EQ(File_ReadScriptStepCallback(0, environment_, parameters({L"D:\\none.txt"}), stepMissing), 1552);
    EXPECT_EQ(textOf(stepMissing).rfind(L"Mir Vel File Read: ", 0), 0u);
}

TEST_F(FileCallbackTest, StepListNumbersBecomeWords) {
    // The step's "Type" list: 7 is the temporary folder, anything else the front database (none here).
    fmx::Data temporary;
    EXPECT_EQ(Folder_GetPathScriptStepCallback(0, environment_, parameters({L"7"}), temporary), 0);
    EXPECT_FALSE(textOf(temporary).empty());
    // An empty choice sends no parameter at all; it, 0 and 11 all take the database path and fail
    // with 1552.
    for (const wchar_t* choice : {L"", L"0", L"11"}) {
        fmx::Data out;
        const fmx::DataVect params = *choice == 0 ? fmx::DataVect() : parameters({choice});
        EXPECT_EQ(Folder_GetPathScriptStepCallback(0, environment_, params, out), 1552);
        EXPECT_EQ(textOf(out), L"Mir Vel Folder Get Path: Could not get path to database. (Is this a hosted file?)");
    }
}

}  // namespace
