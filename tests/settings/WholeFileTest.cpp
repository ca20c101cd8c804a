/*
 * Tests WriteWhole and ReadWhole on paths that name no file, and on writing over a file another
 * user owns. WriteWhole returns an optional reason that is empty on success, and ReadWhole returns
 * either the bytes or a reason. The ownership test runs each write in a child process, as root or
 * as the nobody account, and then checks the owner, group, mode and content of the file left
 * behind.
 */
#include "settings/WholeFile.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/TemporaryFolder.h"

namespace lumet::settings {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kText = "the new file\n";

// Gives "read" when bytes came back, so a read and a write can be checked against the same
// expected reason.
std::string Reason(const std::variant<QByteArray, std::string>& read) {
    return std::holds_alternative<std::string>(read) ? std::get<std::string>(read) : "read";
}

// A path that names no file is said to, by write and read alike, and nothing is made there.
TEST(WholeFile, APathThatNamesNoFileIsSaidToDoSo) {
    testing::TemporaryFolder folder("whole-file");
    fs::create_symlink("missing.json", folder.Path() / "link");
    fs::create_symlink(folder.Path() / "gone" / "x.json", folder.Path() / "deep");
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {"", "no file name given"},
        {(folder.Path() / "link").string(),
         "is a symbolic link to missing.json, which does not exist"},
        {(folder.Path() / "deep").string(), "is a symbolic link to " +
                                                (folder.Path() / "gone" / "x.json").string() +
                                                ", which does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(WriteWhole(c.path, kText), c.reason);
        EXPECT_EQ(Reason(ReadWhole(c.path, 100)), c.reason);
    }
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "link"));
    EXPECT_FALSE(fs::exists(folder.Path() / "missing.json"));
    // Only the two links remain, so neither call made missing.json or the gone folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2);
}

// Root writing over another user's file leaves it theirs; a user who may not give a file away
// still replaces one they may write, which becomes theirs.
TEST(WholeFile, TheOldFilesOwnerIsKeptWherePermitted) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "files of two users need root";
    }
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    testing::TemporaryFolder folder("whole-file");
    // The folder is opened to all, so nobody may create and rename files in it.
    fs::permissions(folder.Path(), fs::perms::all);
    const struct {
        const char* name;
        uid_t fileUser;
        gid_t fileGroup;
        const passwd* writer;  // none: root
        uid_t user;
        gid_t group;
    } cases[] = {
        {"root over nobody's", nobody->pw_uid, nobody->pw_gid, nullptr, nobody->pw_uid,
         nobody->pw_gid},
        {"nobody over root's", 0, 0, nobody, nobody->pw_uid, nobody->pw_gid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder.Path() / "one.json";
        std::ofstream(path) << "an earlier file\n";
        ASSERT_EQ(::chown(path.c_str(), c.fileUser, c.fileGroup), 0);
        // Mode 0666 lets either user write the file, and the mode must come back unchanged after
        // the replacement.
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
        const auto [succeeded, reason] = testing::RunInChild(
            [&](std::string& text) {
                // An empty text means success, so the child reports success only when WriteWhole
                // returned nullopt.
                text = WriteWhole(path.string(), kText).value_or("");
                return text.empty();
            },
            {.user = c.writer});
        EXPECT_TRUE(succeeded) << reason;
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        // Root's write leaves the file with nobody. nobody cannot give a file to root, so after
        // its write the file becomes nobody's.
        EXPECT_EQ(status.st_uid, c.user);
        EXPECT_EQ(status.st_gid, c.group);
        EXPECT_EQ(status.st_mode & 07777, 0666u);
        EXPECT_EQ(testing::FileText(path), kText);
    }
}

}  // namespace
}  // namespace lumet::settings
