// Fault injection: each file-system operation fails at its first, second, ... call while a worker
// runs. Whatever fails, no source or destination data is lost, and a worker that meets a failure
// answers an error, unless what it leaves is exactly what success leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "filefuncs/Plugin_FileFunctions.h"
#include "files/Qor_FileRefServices.h"
#include "io/Drives.h"
#include "io/FileSystem.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"
#include "win/Desktop.h"

namespace fs = std::filesystem;

namespace {

// The operation names that faults are injected into; runWithFaults fails each of them at call 1,
// 2, ... until a worker no longer reaches that call.
const char* const kOperations[] = {"File.Create",
                                   "File.Delete",
                                   "File.Copy",
                                   "File.Move",
                                   "File.GetCreationTime",
                                   "File.GetLastWriteTime",
                                   "File.GetAttributes",
                                   "Directory.CreateDirectory",
                                   "Directory.Delete",
                                   "Directory.Move",
                                   "Directory.GetCreationTime",
                                   "Directory.GetLastWriteTime",
                                   "FileInfo.Length",
                                   "DirectoryInfo",
                                   "DirectoryInfo.GetFileSystemInfos"};

// Every file under the root with its content; folders as "<dir>".
using Tree = std::map<std::string, std::string>;

// setup writes files under the root before prepare resets the file system, so its writes neither
// count as calls nor meet a fault; run returns the worker's error text, empty on success.
struct Scenario {
    const char* name;
    std::function<void(const fs::path& root)> setup;
    std::function<ucstring(QorVariable& result)> run;
    // Checked after every run, failed or not: what must never be lost.
    std::function<void(const Tree& before, const Tree& after, bool failed)> keeps;
};

// Builds the named string parameters the workers read, in the order given.
QorVariableArray named(std::initializer_list<std::pair<const wchar_t*, ucstring>> values) {
    QorVariableArray params;
    for (const auto& [name, value] : values) params.addStringVariable(name, value, true);
    return params;
}

void put(const fs::path& file, const std::string& content) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

class FileFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/mirvel-faults-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        win::resetDesktop();
        fs::remove_all(root_);
    }

    // A fresh D: and E: with the scenario's files, and a file system with no fault and no count.
    void prepare(const Scenario& scenario) {
        // Order matters: the drives are mapped on freshly emptied folders, the scenario's files
        // are written, and the file system is reset last, so each run starts with the same files
        // and with its fault counted from the worker's own first call.
        win::resetDesktop();
        clearQorFileRefServices();
        fs::remove_all(root_);
        fs::create_directories(root_ / "d");
        fs::create_directories(root_ / "e");
        io::mapDrive(io::DriveMapping{L'D', (root_ / "d").string(), io::DriveType::Fixed, true, L"", L""});
        io::mapDrive(io::DriveMapping{L'E', (root_ / "e").string(), io::DriveType::Fixed, true, L"", L""});
        scenario.setup(root_);
        io::resetFileSystem();
    }

    // Keys are paths relative to the root, such as "d/src/a.txt", so both drives sit in one map
    // and a move from D: to E: shows as a changed key; folders map to "<dir>", so an empty folder
    // still counts, and two trees are equal only if all names and contents match.
    Tree tree() const {
        Tree files;
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            const std::string name = fs::relative(entry.path(), root_).string();
            if (entry.is_directory()) {
                files[name] = "<dir>";
            } else {
                std::ifstream in(entry.path(), std::ios::binary);
                files[name] = std::string(std::istreambuf_iterator<char>(in), {});
            }
        }
        return files;
    }

    // One run without a fault gives the baseline tree and result. Then, for each operation, every
    // call number gets its own fresh run with a fault at that call. If a worker calls File.Copy
    // twice, calls 1 and 2 fire, and call 3 is not reached and ends that operation's loop, so each
    // operation runs one time more than it is called.
    void runWithFaults(const Scenario& scenario) {
        SCOPED_TRACE(scenario.name);
        fired_ = 0;
        prepare(scenario);
        const Tree before = tree();
        QorVariable baselineResult;
        const ucstring baselineError = scenario.run(baselineResult);
        const Tree success = tree();
        scenario.keeps(before, success, !baselineError.empty());

        for (const char* operation : kOperations) {
            for (int call = 1;; ++call) {
                SCOPED_TRACE(std::string(operation) + " failing at call " + std::to_string(call));
                prepare(scenario);
                io::injectFileFault(io::FileFault{operation, L"Injected failure.", call, false});
                QorVariable result;
                const ucstring error = scenario.run(result);
                // The fault fired only if the worker made at least `call` calls of that operation.
                const bool fired = io::fileOperationCalls(operation) >= call;
                const Tree after = tree();
                // keeps is checked before the break, so the last run, where no fault fired, must
                // also keep the data.
                scenario.keeps(before, after, !error.empty());
                if (!fired) break;
                ++fired_;
                // A run that met a fault yet answered no error passes only if its files and its
                // result are exactly those of the baseline run.
                if (error.empty()) {
                    EXPECT_EQ(after, success) << "a failure answered success with another outcome";
                    EXPECT_EQ(result.variableAsString(StringLineEndingTypeCR),
                              baselineResult.variableAsString(StringLineEndingTypeCR));
                }
            }
        }
        // Counted over all operations: a scenario whose worker reaches none of them tests nothing.
        EXPECT_GT(fired_, 0) << "no injected failure was met";
    }

    fs::path root_;
    int fired_ = 0;
};

// The content of `name` in the tree, or "" when it is not there.
std::string contentOf(const Tree& tree, const std::string& name) {
    const auto found = tree.find(name);
    return found == tree.end() ? std::string() : found->second;
}

TEST_F(FileFaultTest, CopyNeverLosesSourceOrDestination) {
    runWithFaults({"copy into a folder",
                   [](const fs::path& root) {
                       put(root / "d/src/a.txt", "source data");
                       put(root / "d/dst/b.txt", "other data");
                   },
                   [](QorVariable& result) {
                       return File_CopyImp(named({{L"Source", L"D:\\src\\a.txt"}, {L"Destination", L"D:\\dst\\"}}),
                                           result);
                   },
                   [](const Tree&, const Tree& after, bool failed) {
                       EXPECT_EQ(contentOf(after, "d/src/a.txt"), "source data");
                       EXPECT_EQ(contentOf(after, "d/dst/b.txt"), "other data");
                       if (!failed) {
                           EXPECT_EQ(contentOf(after, "d/dst/a.txt"), "source data");
                       }
                       // Even after a failure, a.txt in the destination may exist only with the
                       // whole source content, never cut short.
                       if (after.count("d/dst/a.txt")) {
                           EXPECT_EQ(contentOf(after, "d/dst/a.txt"), "source data");
                       }
                   }});
}

TEST_F(FileFaultTest, MoveAndRenameKeepTheFileWholeInOnePlace) {
    // The file must be in at least one place, whole wherever it is. A failure must leave it at the
    // source, though a whole copy at the target is also allowed; success must remove it from the
    // source.
    const auto onePlace = [](const std::string& from, const std::string& to) {
        return [from, to](const Tree&, const Tree& after, bool failed) {
            const bool atSource = after.count(from) != 0;
            const bool atTarget = after.count(to) != 0;
            EXPECT_TRUE(atSource || atTarget) << "the file is lost";
            if (atSource) {
                EXPECT_EQ(contentOf(after, from), "payload");
            }
            if (atTarget) {
                EXPECT_EQ(contentOf(after, to), "payload");
            }
            if (failed) {
                EXPECT_TRUE(atSource);
            }
            if (!failed) {
                EXPECT_FALSE(atSource);
            }
        };
    };
    // Source and destination are on separate mapped drives, which are separate folders under the
    // root.
    runWithFaults({"move across drives", [](const fs::path& root) {
                       put(root / "d/src/a.txt", "payload");
                       fs::create_directories(root / "e/dst");
                   },
                   [](QorVariable& result) {
                       return File_MoveImp(named({{L"Source", L"D:\\src\\a.txt"}, {L"Destination", L"E:\\dst\\"}}),
                                           result);
                   },
                   onePlace("d/src/a.txt", "e/dst/a.txt")});
    // NewName is a bare name, so the file stays in its own folder.
    runWithFaults({"rename", [](const fs::path& root) { put(root / "d/a.txt", "payload"); },
                   [](QorVariable& result) {
                       return File_RenameImp(named({{L"File", L"D:\\a.txt"}, {L"NewName", L"c.txt"}}), result);
                   },
                   onePlace("d/a.txt", "d/c.txt")});
}

TEST_F(FileFaultTest, DeletionsAndCreationAnswerEveryFailure) {
    runWithFaults({"delete a file", [](const fs::path& root) { put(root / "d/a.txt", "payload"); },
                   [](QorVariable& result) { return File_DeleteImp(named({{L"File", L"D:\\a.txt"}}), result); },
                   [](const Tree&, const Tree& after, bool failed) {
                       // The file must still be there exactly when the worker answered an error.
                       EXPECT_EQ(after.count("d/a.txt") != 0, failed);
                   }});
    // keep.txt sits beside the deleted folder and must survive every run; after a failure, part of
    // the tree may already be gone.
    runWithFaults({"delete a folder with its contents",
                   [](const fs::path& root) {
                       put(root / "d/tree/a.txt", "a");
                       put(root / "d/tree/sub/b.txt", "b");
                       put(root / "d/keep.txt", "keep");
                   },
                   [](QorVariable& result) {
                       return Folder_DeleteImp(named({{L"Folder", L"D:\\tree"}, {L"DeleteContents", L"1"}}), result);
                   },
                   [](const Tree&, const Tree& after, bool failed) {
                       EXPECT_EQ(contentOf(after, "d/keep.txt"), "keep");
                       if (!failed) {
                           EXPECT_EQ(after.count("d/tree"), 0u);
                       }
                   }});
    // No setup: both levels of the nested folder must be created, and after a failure nothing is
    // required.
    runWithFaults({"create a folder", [](const fs::path&) {},
                   [](QorVariable& result) { return Folder_CreateImp(named({{L"Folder", L"D:\\new\\deeper"}}), result); },
                   [](const Tree&, const Tree& after, bool failed) {
                       if (!failed) {
                           EXPECT_EQ(contentOf(after, "d/new/deeper"), "<dir>");
                       }
                   }});
}

// Queries must never change the files; when a query answers no error despite a fault,
// runWithFaults also requires the baseline's result.
TEST_F(FileFaultTest, QueriesAnswerAnErrorOrTheTrueValue) {
    // The failed flag is ignored, since no outcome of a query may change the tree.
    const auto unchanged = [](const Tree& before, const Tree& after, bool) { EXPECT_EQ(after, before); };
    const auto fixture = [](const fs::path& root) {
        put(root / "d/dir/a.txt", "12345");
        put(root / "d/dir/sub/b.txt", "b");
    };
    runWithFaults({"list", fixture,
                   [](QorVariable& result) { return Folder_ListImp(named({{L"Path", L"D:\\dir"}}), result); }, unchanged});
    runWithFaults({"size", fixture,
                   [](QorVariable& result) { return File_SizeImp(named({{L"File", L"D:\\dir\\a.txt"}}), result); },
                   unchanged});
    runWithFaults({"timestamp", fixture,
                   [](QorVariable& result) {
                       return File_TimestampImp(named({{L"File", L"D:\\dir\\a.txt"}}), result);
                   },
                   unchanged});
}

}  // namespace
