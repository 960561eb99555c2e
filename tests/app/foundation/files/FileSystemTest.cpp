/*
 * Runs the real file system against files in a temporary environment and checks both the error
 * each operation reports and the state it leaves on disk. Calls go through errnoOf where their
 * error matters, which turns a thrown DomainError into a number that can be compared with an errno
 * constant. The atomic writer is driven through its three endings: cancelled, destroyed and
 * committed.
 */
#include <cerrno>

#include <QDir>
#include <gtest/gtest.h>

#include "app/foundation/errors/ErrorMapping.h"
#include "app/foundation/files/FileSystem.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using quendal::testing::TempAppEnvironment;

namespace {

// The errno a call failed with, 0 when it worked.
template <class Call> qint64 errnoOf(Call &&call)
{
    try {
        call();
        return 0;
    } catch (const DomainError &error) {
        // A wrong domain fails the test without stopping it, so the code is still returned for the
        // caller's comparison. An exception of another type is not caught here and ends the test.
        EXPECT_EQ(error.form().domain, ErrorDomain::posix);
        return error.form().code;
    }
}

// Backups rely on these: a backup never replaces another file, and a failed copy leaves nothing.
TEST(RealFileSystem, MoveAndCopyNeverReplaceAndLeaveNothingHalfDone)
{
    TempAppEnvironment env;
    FileSystem &fs = FileSystem::real();
    ASSERT_TRUE(env.writeFile("a.json", "A"));
    ASSERT_TRUE(env.writeFile("b.json", "B"));
    ASSERT_TRUE(QDir().mkpath(env.path("folder")));

    EXPECT_EQ(errnoOf([&] { fs.move(env.path("a.json"), env.path("b.json")); }), EEXIST);
    EXPECT_EQ(errnoOf([&] { fs.copy(env.path("a.json"), env.path("b.json")); }), EEXIST);
    EXPECT_EQ(env.readFile("a.json"), "A");
    EXPECT_EQ(env.readFile("b.json"), "B");

    EXPECT_EQ(errnoOf([&] { fs.copy(env.path("folder"), env.path("c.json")); }), EISDIR);
    EXPECT_FALSE(fs.exists(env.path("c.json")));

    // The copy has to come before the move, which takes a.json away. Both targets are free names,
    // so the same calls that gave EEXIST above now succeed.
    EXPECT_EQ(errnoOf([&] { fs.copy(env.path("a.json"), env.path("c.json")); }), 0);
    EXPECT_EQ(errnoOf([&] { fs.move(env.path("a.json"), env.path("d.json")); }), 0);
    EXPECT_FALSE(fs.exists(env.path("a.json")));
    EXPECT_EQ(env.readFile("c.json"), "A");
    EXPECT_EQ(env.readFile("d.json"), "A");
}

TEST(RealFileSystem, ReadsWholeFilesAndReportsTheErrno)
{
    TempAppEnvironment env;
    FileSystem &fs = FileSystem::real();
    const QByteArray big(200000, 'x'); // more than one read
    ASSERT_TRUE(env.writeFile("big.json", big));
    EXPECT_EQ(fs.readAll(env.path("big.json")), big);
    ASSERT_TRUE(QDir().mkpath(env.path("folder")));
    EXPECT_EQ(errnoOf([&] { fs.readAll(env.path("folder")); }), EISDIR);
    EXPECT_EQ(errnoOf([&] { fs.readAll(env.path("none.json")); }), ENOENT);
}

TEST(RealFileSystem, AtomicWriterChangesTheTargetOnlyOnCommit)
{
    TempAppEnvironment env;
    FileSystem &fs = FileSystem::real();
    ASSERT_TRUE(env.writeFile("w.json", "old"));
    {
        // The block ends the writer's life before the file is read back, so anything its
        // destructor did to the target would show.
        auto writer = fs.openAtomic(env.path("w.json"));
        EXPECT_EQ(writer->write("new"), 3);
        writer->cancel();
    }
    {
        auto writer = fs.openAtomic(env.path("w.json"));
        writer->write("dropped"); // destroyed without commit
    }
    EXPECT_EQ(env.readFile("w.json"), "old");
    auto writer = fs.openAtomic(env.path("w.json"));
    writer->write("new");
    writer->commit();
    EXPECT_EQ(env.readFile("w.json"), "new");
    EXPECT_EQ(QDir(env.applicationSupportDir()).entryList(QDir::Files), QStringList{"w.json"});
    EXPECT_EQ(errnoOf([&] { fs.syncFolder(env.applicationSupportDir()); }), 0);
}

} // namespace
