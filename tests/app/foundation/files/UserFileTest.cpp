/*
 * Checks how UserFile loads and saves one learner file, above all what happens to existing data
 * when reading, decoding, encoding or writing goes wrong. The fixture gives each test its own
 * folder, key and clock zone, and can swap in a FaultyFileSystem whose faults are set by errno.
 * Tests load or save a word list, then compare four traces: the returned state, the files in the
 * folder, the log's store lines and the reports in the error centre. The log repeats a failure
 * each time it occurs, while the error centre holds one report per key. The last tests call the
 * static helpers for backup names, error texts and the read-only set directly.
 */
#include <cerrno>
#include <cmath>
#include <string>
#include <system_error>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include "FaultyFileSystem.h"
#include "app/foundation/log/Diagnostics.h"
#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/files/UserFile.h"
#include "core/json/StrictJson.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using quendal::testing::FaultyFileSystem;
using quendal::testing::TempAppEnvironment;

namespace {

using Words = std::vector<std::string>;

// These are exactly the bytes that saving Words{"alt"} produces, so tests can compare the file
// with it after a save as well as after writing it by hand.
const QByteArray kOld = R"(["alt"])";
// The list stops after the comma, so the strict decoder rejects it although the file itself can be
// read.
const QByteArray kBroken = R"(["alt",)";

// The error centre and the read-only set live for the whole process: every test uses its own
// key and its own folder.
QString uniqueKey()
{
    // For a parameterised test the name includes the parameter's suffix, such as "/Locked", so
    // each instance gets a key of its own. There must be a running test, as current_test_info is
    // null outside one.
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    return QString::fromLatin1(info->test_suite_name()) + QLatin1Char('.') + QString::fromLatin1(info->name());
}

// Holds what the tests of one learner file share. The helpers read `key` and `path` at the time of
// the call, so a test may point `path` elsewhere and go on using load and save.
class UserFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Berlin is an hour ahead of the virtual clock's 2026-01-01 00:00 UTC start.
        env.time().setTimeZone(QTimeZone("Europe/Berlin"));
        key = uniqueKey();
        path = env.path(QStringLiteral("words.json"));
    }
    // The file system is set for UserFile as a whole, not for one test, so faults left installed
    // here would reach the tests that follow.
    void TearDown() override { UserFile::setFileSystem(nullptr); }

    // The caller and UserFile share the returned object: a test can set, change or clear faults
    // while it is in use. Files a test needs in good order are best saved before this call.
    std::shared_ptr<FaultyFileSystem> injectFaults()
    {
        auto fs = std::make_shared<FaultyFileSystem>();
        UserFile::setFileSystem(fs);
        return fs;
    }

    UserFile::Loaded<Words> load() const
    {
        // The name given to the decoder becomes the start of its error text, which is why the log
        // shows "decoding «words.json: ".
        return UserFile::load<Words>(path, key, [](std::string_view text) {
            return json::decodeDocument<Words>(text, "words.json");
        });
    }

    void save(const Words &words) const
    {
        // Neither a result nor an exception is expected from a save. A failure shows only in the
        // file, the log and the error centre.
        UserFile::encodeAndSave(words, path, key, [](const Words &w) { return json::encode(w).dump(); });
    }

    // The file's store lines, stamps cut off.
    QStringList storeLines() const
    {
        // Log entries are written through a queue, so it has to be emptied before the file is
        // read. Cutting at the first space turns "2026-01-01T01:00:00.000+01:00 E store: …" into
        // "E store: …".
        Diagnostics::drain();
        QStringList out;
        for (const QString &entry : QString::fromUtf8(env.readFile(Diagnostics::kFileName)).split('\n')) {
            const QString line = entry.section(' ', 1);
            if (line.contains(QStringLiteral("words.json")) && !line.contains(QStringLiteral("(file: ")))
                out << line;
        }
        return out;
    }

    // The reports of this test's key that reached the error centre.
    std::vector<AppError> reports(const AppErrorKind &kind) const
    {
        // Lets pending events run first, so that a report still waiting in the event queue is in
        // the history when it is read. The history covers the whole process; the key inside `kind`
        // is what limits the result to this test.
        QCoreApplication::processEvents();
        std::vector<AppError> out;
        for (const AppError &error : ErrorCenter::shared().history())
            if (error.kind == kind)
                out.push_back(error);
        return out;
    }

    // What the folder holds besides the log.
    QStringList learnerFiles() const
    {
        // Folders are listed too, which lets the test with a folder at the file's path use the
        // same check.
        QStringList names = QDir(env.applicationSupportDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        names.removeAll(QString::fromLatin1(Diagnostics::kFileName));
        return names;
    }

    TempAppEnvironment env;
    QString key;
    QString path;
};

// --- Loading

TEST_F(UserFileTest, MissingFileIsMissingAndLogsNothing)
{
    // A file that does not exist is the normal first start: it is told apart from an unreadable
    // one and leaves neither a log line nor a report.
    EXPECT_TRUE(load().isMissing());
    EXPECT_TRUE(storeLines().isEmpty());
    EXPECT_TRUE(reports(AppErrorKind::storeUnreadable(key)).empty());
}

TEST_F(UserFileTest, DecodableFileIsHandedOver)
{
    ASSERT_TRUE(env.writeFile("words.json", R"(["Haus","Baum"])"));
    const auto loaded = load();
    ASSERT_TRUE(loaded.isOk());
    EXPECT_EQ(loaded.value(), (Words{"Haus", "Baum"}));
    EXPECT_TRUE(storeLines().isEmpty());
}

// One way for reading to fail. `describe` is the text expected both in the log line and in the
// report's debug field.
struct ReadFault {
    const char *name;
    bool folderAtPath; // else a file whose read fails with EACCES
    const char *describe;
};

// The test framework finds this by the argument's type and prints the name instead of the struct's
// raw bytes, so it must stay in the same namespace as the struct.
void PrintTo(const ReadFault &fault, std::ostream *os) { *os << fault.name; }

class UserFileReadFaultTest : public UserFileTest, public ::testing::WithParamInterface<ReadFault> {};

// A file that exists but cannot be read is kept as it is and never written this session.
TEST_P(UserFileReadFaultTest, FileIsKeptNeverBackedUpAndNeverWritten)
{
    // Stays null in the folder case, where the real file system produces the error by itself and
    // there is no fault to clear later.
    std::shared_ptr<FaultyFileSystem> fs;
    if (GetParam().folderAtPath) {
        ASSERT_TRUE(QDir().mkpath(path));
    } else {
        ASSERT_TRUE(env.writeFile("words.json", kOld));
        fs = injectFaults();
        fs->readFails = EACCES;
    }

    const auto loaded = load();
    EXPECT_TRUE(loaded.isUnreadable());
    // No backup is tried because nothing shows that the content is bad: the file may be fine and
    // only out of reach for now. Read-only protection takes the place of the backup.
    EXPECT_EQ(loaded.backup(), std::nullopt);
    EXPECT_TRUE(UserFile::isReadOnly(path));

    if (fs)
        fs->clearFaults(); // readable again: still not written this session
    save({"neu"});
    save({"neuer"});
    const QString skipped = QStringLiteral("W store: words.json not written (unreadable file kept)");
    // One error from the load and one warning for each of the two saves. A skipped save is not a
    // failed save, so further down no saveFailed report is expected.
    EXPECT_EQ(storeLines(),
              (QStringList{QStringLiteral("E store: words.json not readable now: %1 – kept, read-only this session")
                               .arg(GetParam().describe),
                           skipped, skipped}));
    const auto posted = reports(AppErrorKind::storeUnreadable(key));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].area, ErrorArea::storage);
    EXPECT_EQ(posted[0].debug, QString::fromLatin1(GetParam().describe));
    EXPECT_FALSE(posted[0].quiet);
    EXPECT_TRUE(ErrorCenter::shared().hasShownOnce("store." + key));
    EXPECT_TRUE(reports(AppErrorKind::saveFailed(key)).empty());

    if (GetParam().folderAtPath)
        EXPECT_TRUE(QFileInfo(path).isDir());
    else
        EXPECT_EQ(env.readFile("words.json"), kOld);
    EXPECT_EQ(learnerFiles(), QStringList{"words.json"});
}

// The numbers are the errno values of the two faults: 21 is EISDIR and 13 is EACCES. The last
// argument makes the name part of the test's name, so names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Faults, UserFileReadFaultTest,
                         ::testing::Values(ReadFault{"FolderAtPath", true, "errno 21"},
                                           ReadFault{"Locked", false, "errno 13"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(UserFileTest, UndecodableFileIsMovedAsideAndTheNextSaveStartsAFreshFile)
{
    ASSERT_TRUE(env.writeFile("words.json", kBroken));

    const auto loaded = load();
    // The virtual clock stands at 00:00 UTC, which is 01:00 in Berlin, hence 010000 in the name.
    const QString backupName = QStringLiteral("words.unreadable-20260101-010000.json");
    ASSERT_TRUE(loaded.isUnreadable());
    EXPECT_EQ(loaded.backup(), env.path(backupName));
    EXPECT_EQ(env.readFile(backupName), kBroken);
    // The move leaves the original path empty. With the bad bytes kept under the backup name there
    // is nothing left to protect, so the path does not become read-only and the next save may use
    // it.
    EXPECT_EQ(learnerFiles(), QStringList{backupName});
    EXPECT_FALSE(UserFile::isReadOnly(path));

    const QStringList lines = storeLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("E store: words.json unreadable → " + backupName + ": decoding «words.json: "))
        << lines[0].toStdString();

    const auto posted = reports(AppErrorKind::storeUnreadable(key));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(posted[0].debugText().startsWith("decoding «"));
    // The debug text joins the decoder's message in guillemets with the backup's name outside
    // them, so redacting the quote still leaves the name to find the file by.
    EXPECT_TRUE(posted[0].debugText().endsWith("» backup " + backupName));
    // The decoder's text is the learner's data: a problem report shows none of it.
    EXPECT_EQ(Diagnostics::redact(posted[0].debugText()), "decoding «…» backup " + backupName);

    save({"neu"});
    EXPECT_EQ(env.readFile("words.json"), R"(["neu"])");
    EXPECT_EQ(env.readFile(backupName), kBroken);
    ASSERT_TRUE(load().isOk());
}

// Two backups within one second get different names, and neither overwrites the other.
TEST_F(UserFileTest, SecondFailingLoadLogsAgainBacksUpUnderAFreeNameAndReportsOnce)
{
    ASSERT_TRUE(env.writeFile("words.json", kBroken));
    ASSERT_TRUE(load().isUnreadable());
    // Puts new undecodable content at the path the first load has emptied. The clock has not
    // moved, so the second backup would get the first one's name if taken names were not skipped.
    ASSERT_TRUE(env.writeFile("words.json", "second"));

    const auto again = load();
    const QString second = QStringLiteral("words.unreadable-20260101-010000-2.json");
    ASSERT_TRUE(again.isUnreadable());
    EXPECT_EQ(again.backup(), env.path(second));
    EXPECT_EQ(env.readFile(second), "second");
    EXPECT_EQ(env.readFile("words.unreadable-20260101-010000.json"), kBroken);
    EXPECT_FALSE(UserFile::isReadOnly(path));

    // Each failing load writes its own log line, but the key has been reported once already, so
    // the error centre does not get a second report.
    EXPECT_EQ(storeLines().filter("unreadable → ").size(), 2);
    EXPECT_EQ(reports(AppErrorKind::storeUnreadable(key)).size(), 1u);
}

TEST_F(UserFileTest, UndecodableFileIsCopiedWhenItCannotBeMoved)
{
    ASSERT_TRUE(env.writeFile("words.json", kBroken));
    auto fs = injectFaults();
    // EXDEV is what a rename across two file systems gives. The copy that replaces it leaves the
    // original in place, and the backup makes it safe for the next save to overwrite it.
    fs->moveFails = EXDEV;

    const auto loaded = load();
    const QString backupName = QStringLiteral("words.unreadable-20260101-010000.json");
    ASSERT_TRUE(loaded.isUnreadable());
    EXPECT_EQ(loaded.backup(), env.path(backupName));
    EXPECT_EQ(env.readFile(backupName), kBroken);
    EXPECT_EQ(env.readFile("words.json"), kBroken); // still in place until the next save
    EXPECT_TRUE(storeLines().value(0).startsWith("E store: words.json unreadable → " + backupName + ": decoding «"));
    EXPECT_FALSE(UserFile::isReadOnly(path));

    save({"neu"});
    EXPECT_EQ(env.readFile("words.json"), R"(["neu"])");
    EXPECT_EQ(env.readFile(backupName), kBroken);
}

// With both the move and the copy failing, the file at the path is the only copy of the learner's
// data. Blocking every later save of the session is what keeps it from being overwritten.
TEST_F(UserFileTest, UndecodableFileWithoutBackupIsProtectedForTheSession)
{
    ASSERT_TRUE(env.writeFile("words.json", kBroken));
    auto fs = injectFaults();
    fs->moveFails = EACCES;
    fs->copyFails = ENOSPC;

    const auto loaded = load();
    ASSERT_TRUE(loaded.isUnreadable());
    EXPECT_EQ(loaded.backup(), std::nullopt);
    EXPECT_TRUE(UserFile::isReadOnly(path));
    const auto posted = reports(AppErrorKind::storeUnreadable(key));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(posted[0].debugText().endsWith("» backup failed"));

    fs->clearFaults(); // the disk recovers; the file stays protected all the same
    save({"neu"});
    save({"neuer"});
    const QStringList lines = storeLines();
    // One error from the load, then one warning for each skipped save.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("E store: words.json unreadable → NO BACKUP, read-only: decoding «"));
    EXPECT_EQ(lines[1], "W store: words.json not written (unreadable file kept)");
    EXPECT_EQ(lines[2], lines[1]);
    EXPECT_EQ(env.readFile("words.json"), kBroken);
    EXPECT_EQ(learnerFiles(), QStringList{"words.json"});
    EXPECT_TRUE(reports(AppErrorKind::saveFailed(key)).empty());
}

// --- Saving

TEST_F(UserFileTest, SaveCreatesTheFolderAndSyncsItAfterTheRename)
{
    // No fault is set here: the injected file system serves only to record the order of calls.
    auto fs = injectFaults();
    ASSERT_FALSE(QFileInfo::exists(env.applicationSupportDir()));

    save({"Haus"});

    EXPECT_EQ(env.readFile("words.json"), R"(["Haus"])");
    // The order carries the guarantee. The folder must exist before the writer opens its file in
    // it, the content must be written before the commit puts it in place, and the folder is synced
    // last because the new directory entry does not exist before the commit.
    EXPECT_EQ(fs->calls, (QStringList{"ensureFolder Application Support", "openAtomic words.json", "write", "commit",
                                      "syncFolder Application Support"}));
    EXPECT_TRUE(storeLines().isEmpty());
}

// One way for a save to fail, set on the file system by `inject`. A plain function pointer is
// enough because the lambdas below capture nothing.
struct WriteFault {
    const char *name;
    void (*inject)(FaultyFileSystem &);
    const char *describe;
};

void PrintTo(const WriteFault &fault, std::ostream *os) { *os << fault.name; }

class UserFileWriteFaultTest : public UserFileTest, public ::testing::WithParamInterface<WriteFault> {};

// A failed write leaves the previous file loadable, and nothing half-written behind.
TEST_P(UserFileWriteFaultTest, PreviousFileStaysLoadableAndTheFailureIsReportedOnce)
{
    // Saved before the faults go in, so that there is a good previous version to lose.
    save({"alt"});
    ASSERT_EQ(env.readFile("words.json"), kOld);
    auto fs = injectFaults();
    GetParam().inject(*fs);

    save({"neu", "und", "etwas", "länger"});
    save({"neu", "und", "etwas", "länger", "noch"});

    // The faults are still set, but they affect writing only, so this load shows what the two
    // failed saves left on disk.
    const auto loaded = load();
    ASSERT_TRUE(loaded.isOk());
    EXPECT_EQ(loaded.value(), Words{"alt"});
    EXPECT_EQ(learnerFiles(), QStringList{"words.json"});
    const QString line = QStringLiteral("E store: words.json not saved: ") + GetParam().describe;
    EXPECT_EQ(storeLines(), (QStringList{line, line}));
    const auto posted = reports(AppErrorKind::saveFailed(key));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].area, ErrorArea::storage);
    EXPECT_EQ(posted[0].debug, QString::fromLatin1(GetParam().describe));
    // A failed save does not lock the file, unlike a failed read: the next save after the fault is
    // cleared goes through.
    EXPECT_FALSE(UserFile::isReadOnly(path));

    fs->clearFaults();
    save({"neu"});
    EXPECT_EQ(load().value(), Words{"neu"});
}

// A short write brings no errno of its own and is expected as 5, EIO. The others keep the errno
// they were given: 28 is ENOSPC and 13 is EACCES. The last two fail in the commit, after all bytes
// were written.
INSTANTIATE_TEST_SUITE_P(
    Faults, UserFileWriteFaultTest,
    ::testing::Values(WriteFault{"ShortWrite", [](FaultyFileSystem &fs) { fs.shortWrite = true; }, "errno 5"},
                      WriteFault{"NoSpaceOnWrite", [](FaultyFileSystem &fs) { fs.writeFails = ENOSPC; }, "errno 28"},
                      WriteFault{"NoSpaceOnCommit", [](FaultyFileSystem &fs) { fs.commitFails = ENOSPC; }, "errno 28"},
                      WriteFault{"FailedRename", [](FaultyFileSystem &fs) { fs.commitFails = EACCES; }, "errno 13"}),
    [](const auto &info) { return std::string(info.param.name); });

// The rename happened but may not survive a power cut: the learner hears of it.
TEST_F(UserFileTest, FailedFolderSyncIsReported)
{
    auto fs = injectFaults();
    // EIO is errno 5. The same log line and report are used as for a failed write, although the
    // new file is already in place by then.
    fs->syncFolderFails = EIO;
    save({"Haus"});
    EXPECT_EQ(storeLines(), QStringList{"E store: words.json not saved: errno 5"});
    EXPECT_EQ(reports(AppErrorKind::saveFailed(key)).size(), 1u);
}

TEST_F(UserFileTest, RealWriteFailureIsReportedWithItsErrno)
{
    // The folder is a file, so nothing can be created in it.
    ASSERT_TRUE(env.writeFile("blocked", "x"));
    // No injected file system here. The path runs through a regular file, so the system answers
    // ENOTDIR, errno 20. The file name stays words.json because storeLines filters by it.
    path = env.path("blocked/words.json");
    save({"Haus"});
    const QStringList lines = storeLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], "E store: words.json not saved: errno 20");
    EXPECT_EQ(reports(AppErrorKind::saveFailed(key)).size(), 1u);
}

TEST_F(UserFileTest, EncodingFailureWritesNothingAndIsReportedOnce)
{
    save({"alt"});
    // NAN has no JSON form, so the encoder throws before a file is opened and the earlier content
    // stays. Two rounds give two log lines but a single report.
    for (int i = 0; i < 2; ++i)
        UserFile::encodeAndSave(std::vector<double>{1.5, NAN}, path, key,
                                [](const std::vector<double> &v) { return json::encode(v).dump(); });
    EXPECT_EQ(env.readFile("words.json"), kOld);
    EXPECT_EQ(storeLines(), QStringList(2, "E store: words.json not encoded: non-finite number"));
    const auto posted = reports(AppErrorKind::saveFailed(key));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].debug, QStringLiteral("not encoded: non-finite number"));
}

TEST_F(UserFileTest, EncodersAndDecodersMayUseQByteArray)
{
    // The other tests use std::string and std::string_view. Here the encoder returns a QByteArray
    // and the decoder takes one, and the bytes reach the file unchanged.
    UserFile::encodeAndSave(QStringLiteral("Wort"), path, key, [](const QString &s) { return s.toUtf8(); });
    EXPECT_EQ(env.readFile("words.json"), "Wort");
    const auto loaded
        = UserFile::load<QString>(path, key, [](const QByteArray &bytes) { return QString::fromUtf8(bytes); });
    ASSERT_TRUE(loaded.isOk());
    EXPECT_EQ(loaded.value(), "Wort");
}

// Files no store writes (larger than any, or nested deeper) cost neither time nor memory: they
// are set aside unparsed like any file that does not decode, and the next save starts afresh.
TEST_F(UserFileTest, FilesBeyondTheDocumentLimitsAreSetAsideUnparsed)
{
    // Each case breaks one limit only. The large one is a valid flat list whose string alone fills
    // the 33554432 bytes allowed; the two brackets and two quotes add 4, giving 33554436. The deep
    // one has 2,000,000 bytes, far below that size, so only its nesting can be refused.
    struct Case { const char *folder; QByteArray bytes; const char *why; };
    const Case cases[] = {
        // A list of words that would decode, only too large.
        {"large", "[\"" + QByteArray(qsizetype(json::maxDocumentBytes), 'a') + "\"]", "document of 33554436 bytes, more than 33554432"},
        {"deep", QByteArray(1'000'000, '[') + QByteArray(1'000'000, ']'), "nested deeper than 64 levels"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        // Each case has its own folder but keeps the name words.json, so storeLines finds its
        // lines. Those lines add up over the loop, which is why the last one is checked.
        path = env.path(QString::fromLatin1(c.folder) + QStringLiteral("/words.json"));
        ASSERT_TRUE(TempAppEnvironment::writeFileAt(path, c.bytes));

        const auto loaded = load();
        ASSERT_TRUE(loaded.isUnreadable());
        ASSERT_TRUE(loaded.backup());
        EXPECT_EQ(QFileInfo(*loaded.backup()).size(), c.bytes.size());
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_TRUE(storeLines().last().contains(QString::fromLatin1(c.why))) << storeLines().last().toStdString();

        save({"neu"});
        ASSERT_TRUE(load().isOk());
    }
    // Both cases use the same key, so the second one is logged but not reported again.
    EXPECT_EQ(reports(AppErrorKind::storeUnreadable(key)).size(), 1u);
}

// A save killed between its temporary file and the rename leaves the temporary, named by Qt's
// temporary-file engine as the writer names it. The file's first load removes it and nothing else.
TEST_F(UserFileTest, FirstLoadSweepsTemporariesAKilledSaveLeftBehind)
{
    // Without a placeholder in its template, QTemporaryFile appends a dot and six random
    // characters, as in words.json.Ab12Cd. Auto-removal is switched off because the file has to
    // outlive the lambda, just as it would outlive a killed process.
    const auto leftOver = [](const QString &target) {
        QTemporaryFile file(target);
        file.setAutoRemove(false);
        EXPECT_TRUE(file.open());
        file.write("[\"hal");
        return QFileInfo(file.fileName()).fileName();
    };
    ASSERT_TRUE(env.writeFile("words.json", kOld));
    const QString stale = leftOver(path);
    ASSERT_TRUE(stale.startsWith("words.json.")) << stale.toStdString();
    // Three names that must survive: a temporary of a file that is not loaded here, a suffix that
    // is no temporary's, and one with five characters instead of six.
    const QString neverLoaded = leftOver(env.path("roads.json"));
    ASSERT_TRUE(env.writeFile("words.json.bak", "x"));
    ASSERT_TRUE(env.writeFile("words.json.Ab12C", "x"));

    ASSERT_TRUE(load().isOk());
    QStringList expected{neverLoaded, "words.json", "words.json.Ab12C", "words.json.bak"};
    expected.sort();
    EXPECT_EQ(learnerFiles(), expected);
    EXPECT_EQ(storeLines(), QStringList{"W store: removed temporaries of an unfinished save: " + stale});

    // A first save that was killed leaves only the temporary.
    const QString fresh = env.path("fresh.json");
    const QString orphan = leftOver(fresh);
    // The sweep also happens when the file itself does not exist, and the orphan is not mistaken
    // for the learner's data: the load still says missing.
    EXPECT_TRUE(UserFile::load<Words>(fresh, key, [](std::string_view t) { return json::decodeDocument<Words>(t, "f"); }).isMissing());
    EXPECT_FALSE(QFileInfo::exists(env.path(orphan)));

    // Later loads leave them alone: a save of this process may be writing one.
    const QString inFlight = leftOver(path);
    ASSERT_TRUE(load().isOk());
    EXPECT_TRUE(QFileInfo::exists(env.path(inFlight)));
}

// --- Names, texts, the read-only set

TEST(UserFileBackupURL, SitsBesideTheFileInLocalTimeAndEndsInJson)
{
    const Instant t = Instant::fromUnixSeconds(1796823424); // 2026-12-09 13:37:04 UTC
    struct Case {
        const char *path;
        const char *zone;
        int number;
        const char *expected;
    };
    // Only the last extension is replaced: custom.roads.json keeps "custom.roads", and a name
    // without an extension just gains the ending. The hour follows the zone, so 13:37 UTC is 14:37
    // in Berlin, 08:37 in New York and 17:07 in Tehran. Number 1 adds no suffix; from 2 on it is
    // appended.
    const Case cases[] = {
        {"/a/learning-en.json", "Europe/Berlin", 1, "/a/learning-en.unreadable-20261209-143704.json"},
        {"/a/learning-en.json", "UTC", 1, "/a/learning-en.unreadable-20261209-133704.json"},
        {"/a/b/recordings.index", "America/New_York", 1, "/a/b/recordings.unreadable-20261209-083704.json"},
        {"/a/custom.roads.json", "Asia/Tehran", 1, "/a/custom.roads.unreadable-20261209-170704.json"},
        {"/a/words", "UTC", 1, "/a/words.unreadable-20261209-133704.json"},
        {"/a/words.json", "UTC", 2, "/a/words.unreadable-20261209-133704-2.json"},
        {"/a/words.json", "UTC", 12, "/a/words.unreadable-20261209-133704-12.json"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(UserFile::backupURL(c.path, t, QTimeZone(c.zone), c.number), c.expected);
    }
}

TEST(UserFileBackupURL, FollowsTheAppClocksZoneAndSkipsTakenNames)
{
    TempAppEnvironment env;
    env.time().setTimeZone(QTimeZone("Asia/Tehran")); // +03:30
    const QString path = env.path("word-progress.json");
    const Instant now = env.time().now();
    // Without a zone argument the name uses the zone of the app's clock: 00:00 UTC is 03:30 in
    // Tehran.
    EXPECT_EQ(UserFile::backupURL(path, now), env.path("word-progress.unreadable-20260101-033000.json"));
    EXPECT_EQ(UserFile::freeBackupURL(path, now), UserFile::backupURL(path, now));
    // With the plain name and number 2 both taken, the search has to go on to 3 and not stop after
    // one step.
    ASSERT_TRUE(env.writeFile("word-progress.unreadable-20260101-033000.json", "x"));
    ASSERT_TRUE(env.writeFile("word-progress.unreadable-20260101-033000-2.json", "x"));
    EXPECT_EQ(UserFile::freeBackupURL(path, now), env.path("word-progress.unreadable-20260101-033000-3.json"));
}

TEST(UserFileDescribe, DecodingErrorsAreQuotedOthersGiveDomainAndCode)
{
    // Wraps a value as a thrown exception without throwing it, so that types not derived from
    // std::exception, such as the int below, can be described too.
    const auto of = [](auto thrown) { return UserFile::describe(std::make_exception_ptr(thrown)); };
    EXPECT_EQ(of(json::DecodeError("[2].gop", "expected a number", "words.json")),
              "decoding «words.json: [2].gop: expected a number»");
    // Guillemets inside cannot end the quote early.
    EXPECT_EQ(of(json::DecodeError("w", "unknown «x»")), "decoding «w: unknown ‹x›»");
    // A DomainError in the posix domain and a std::system_error of the generic category give the
    // same "errno" wording. Other exceptions carry no code and get 0, as does a thrown value that
    // is no exception class.
    EXPECT_EQ(of(DomainError::posix(ENOSPC)), "errno 28");
    EXPECT_EQ(of(std::system_error(ENOENT, std::generic_category())), "errno 2");
    EXPECT_EQ(of(json::EncodeError("gop: not finite")), "exception 0");
    EXPECT_EQ(of(42), "unknown 0");
}

TEST(UserFileReadOnly, EntriesArePathsOrDefaultsKeysAndStay)
{
    // Entries last as long as the process, so these names must not be used by another test. The
    // path need not exist, since the set holds only strings.
    const QString path = QStringLiteral("/nowhere/UserFileReadOnly/words.json");
    const UserFile::DefaultsKey road{QStringLiteral("UserFileReadOnly-road-progress")};
    EXPECT_FALSE(UserFile::isReadOnly(path));
    EXPECT_FALSE(UserFile::isReadOnly(road));

    UserFile::markReadOnly(road);
    EXPECT_TRUE(UserFile::isReadOnly(road));
    // A defaults key is kept as a string with the prefix "defaults:", in the same set as the
    // paths. The prefix keeps the two kinds apart, as the last check shows for a path.
    EXPECT_TRUE(UserFile::isReadOnly(QStringLiteral("defaults:UserFileReadOnly-road-progress")));
    EXPECT_FALSE(UserFile::isReadOnly(path));

    UserFile::markReadOnly(path);
    UserFile::markReadOnly(path);
    EXPECT_TRUE(UserFile::isReadOnly(path));
    EXPECT_FALSE(UserFile::isReadOnly(QStringLiteral("defaults:") + path));
}

} // namespace
