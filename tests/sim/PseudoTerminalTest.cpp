/*
 * Tests the simulator's pseudo-terminal link. Constructing a PseudoTerminal with a path makes a
 * symlink there to its device, and destroying it removes that link. Any regular file or foreign
 * symlink at the path is left untouched and construction throws. Links left behind by an earlier
 * run are replaced, including one pointing at the device number now reused.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "sim/PseudoTerminal.h"
#include "support/TemporaryFolder.h"

namespace lumet::sim {
namespace {

namespace fs = std::filesystem;

// --link never removes what it did not create.
class SimulatorLink : public ::testing::Test {
protected:
    // Each test gets its own folder, so link paths never collide between tests.
    testing::TemporaryFolder temporary{"lumet-link"};
    fs::path folder = temporary.Path();
    std::string link = (folder / "com").string();
};

TEST_F(SimulatorLink, IsMadeAtAFreePathAndRemovedAtTheEnd) {
    std::optional<PseudoTerminal> pty(std::in_place, link);
    // The link points at the terminal's device path.
    EXPECT_EQ(fs::read_symlink(link), pty->DevicePath());
    pty.reset();
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

TEST_F(SimulatorLink, RefusesAPathThatIsTaken) {
    {
        std::ofstream(link) << "operator's file";
        // A regular file at the path makes construction throw, and the file stays.
        EXPECT_THROW(PseudoTerminal{link}, std::runtime_error);
        EXPECT_TRUE(fs::is_regular_file(link));
        fs::remove(link);
    }
    {
        // A symlink pointing elsewhere is also refused, and its target is unchanged.
        fs::create_symlink("/etc/hostname", link);
        EXPECT_THROW(PseudoTerminal{link}, std::runtime_error);
        EXPECT_EQ(fs::read_symlink(link), "/etc/hostname");
        fs::remove(link);
    }
    // A second simulator on the same path leaves the first one's link alone.
    std::optional<PseudoTerminal> first(std::in_place, link);
    // While the first terminal holds the link, a second construction throws and leaves that link
    // as it is.
    EXPECT_THROW(PseudoTerminal{link}, std::runtime_error);
    EXPECT_EQ(fs::read_symlink(link), first->DevicePath());
    first.reset();
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

TEST_F(SimulatorLink, ReplacesALinkLeftByAKilledRun) {
    // A link to a device number that does not exist is treated as left over from an earlier run
    // and replaced.
    fs::create_symlink("/dev/pts/999999", link);
    std::optional<PseudoTerminal> pty(std::in_place, link);
    EXPECT_EQ(fs::read_symlink(link), pty->DevicePath());
    // Only the final link remains in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "no temporary link is left beside it";
}

// After a SIGKILL the link stays; the kernel hands the freed number to the next run.
TEST_F(SimulatorLink, ReplacesALinkLeftByAKilledRunOnTheSameNumber) {
    // This terminal is opened and closed at once, so its device number is free again when the next
    // one opens.
    const std::string device = PseudoTerminal{""}.DevicePath();
    fs::create_symlink(device, link);
    std::optional<PseudoTerminal> pty(std::in_place, link);
    // The test depends on getting the same number back. If another process took it, the test is
    // skipped rather than failed.
    if (pty->DevicePath() != device) {
        GTEST_SKIP() << "another program took " << device << " in between";
    }
    EXPECT_EQ(fs::read_symlink(link), device);
    pty.reset();
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

TEST_F(SimulatorLink, LeavesWhatWasPutAtThePathMeanwhile) {
    std::optional<PseudoTerminal> pty(std::in_place, link);
    // The simulator's link is replaced by a regular file. Destruction must leave that file in
    // place.
    fs::remove(link);
    std::ofstream(link) << "put there while the simulator ran";
    pty.reset();
    EXPECT_TRUE(fs::is_regular_file(link));

    fs::remove(link);
    // The second round replaces the link with a symlink to another target, which must also survive
    // destruction.
    pty.emplace(link);
    fs::remove(link);
    fs::create_symlink("/etc/hostname", link);
    pty.reset();
    EXPECT_EQ(fs::read_symlink(link), "/etc/hostname");
}

}  // namespace
}  // namespace lumet::sim
