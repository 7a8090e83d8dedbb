// The preference watch is kept, and trusted after a second look, only while no link could hide a
// change from it: none on its folder's path, none among what it watches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/Plugin_PrefsWatch.h"
#include "io/NativePaths.h"
#include "support/UserSandbox.h"
#include "win/Desktop.h"

namespace fs = std::filesystem;

namespace {

// Converts a path to its native form; a failed conversion is recorded but does not stop the test,
// and whatever text was produced is still returned.
ucstring windowsPath(const fs::path& path) {
    std::wstring text;
    EXPECT_TRUE(io::windowsPathOf(path.string(), &text)) << path;
    return text;
}

TEST(PrefsChangeWatchTest, KeptOnlyWhileNoLinkIsOnItsWayOrAmongWhatItWatches) {
    win::resetDesktop();
    const fs::path root = mirvel_test::sandboxHome() / "watch";
    const fs::path outer = root / "outer", watched = outer / "watched", elsewhere = root / "elsewhere";
    // Each case lays out its own links, then names the folder to watch, whether subfolders count,
    // and whether the watch should survive.
    const struct {
        const char* what;
        // Lays out links around `watched`; answers the folder to watch.
        std::function<fs::path()> arrange;
        bool withSubfolders;
        bool kept;
    } cases[] = {
        {"no link", [&] { return watched; }, true, true},
        {"a link to a file in it", [&] {
             fs::create_symlink(elsewhere / "file", watched / "Mir Vel Prefs");
             return watched;
         }, false, false},
        {"a link to a folder in it", [&] {
             fs::create_directory_symlink(elsewhere, watched / "1.5");
             return watched;
         }, false, false},
        {"a link below it, watched with its subfolders", [&] {
             // This case and the next build the same link two levels down and differ only in
             // withSubfolders, so the link matters only when subfolders are watched.
             fs::create_directory_symlink(elsewhere, watched / "sub" / "deeper");
             return watched;
         }, true, false},
        {"a link below it, the folder watched alone", [&] {
             fs::create_directory_symlink(elsewhere, watched / "sub" / "deeper");
             return watched;
         }, false, true},
        {"the folder itself a link", [&] {
             // The watch is handed the link's path, not the real folder it leads to.
             fs::create_directory_symlink(watched, outer / "linked");
             return outer / "linked";
         }, false, false},
        {"a link on its path", [&] {
             // The watched folder itself is real, but the path to it passes through a linked
             // ancestor.
             fs::create_directory_symlink(outer, root / "via");
             return root / "via" / "watched";
         }, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty tree, so links made by an earlier case cannot affect a
        // later one.
        fs::remove_all(root);
        fs::create_directories(watched / "sub");
        fs::create_directories(elsewhere);
        // Gives the file link's target something to point at.
        std::ofstream(elsewhere / "file") << "x";
        const ucstring folder = windowsPath(c.arrange());
        PrefsChangeWatch watch;
        watch.cover(folder, c.withSubfolders);
        // Covering the same folder again is the second look; every expectation below is checked
        // after it.
        watch.cover(folder, c.withSubfolders);
        // Open, trusted and unchanged all agree with kept in every case.
        EXPECT_EQ(watch.isOpen(), c.kept);
        EXPECT_EQ(watch.trusted(), c.kept);
        EXPECT_EQ(watch.unchanged(), c.kept);
    }
    // Resets the desktop again so later tests start from the same state this one did.
    win::resetDesktop();
}

}  // namespace
