/*
 * Checks the problem report from its header to the file on disk. A report gathers its header from
 * an optional error, an optional error centre and a settings store; file() then writes it with the
 * last hour of the log into the Reports folder, and share() also opens that folder. Virtual time
 * makes names, dates and the one-hour limit exact. Expected texts show quoted words and the home
 * folder replaced, which has to hold in the header and in the log part alike.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "ErrorCardTestSupport.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/errors/ProblemReport.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using Kind = AppErrorKind;
using quendal::testing::FakeUrlOpener;
using quendal::testing::TempAppEnvironment;

namespace {

// 2026-12-09 14:37:04 UTC.
constexpr double kCreated = 1796827024;
const QString kSep = QStringLiteral(" \u00B7 ");

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // The old value and whether there was one are read in the initialiser list, before the body
    // overwrites the variable.
    ScopedEnv(const char *name, const QByteArray &value) : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        // An unset variable differs from an empty one, so it is removed again and not put back as
        // an empty string.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; a string literal does.
    const char *m_name;
    QByteArray m_old;
    bool m_had;
};

// Gives the nine permission bits, or -1 when stat fails, which equals no real mode and so fails a
// comparison.
int mode(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

QStringList readLines(const QString &path)
{
    QFile file(path);
    // ASSERT_TRUE cannot be used in a function that returns a value. After a failed open the
    // caller gets a list with one empty string.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll()).split('\n');
}

QStringList logLines(const TempAppEnvironment &env)
{
    // Lines still waiting must be in the file before it is read. Empty parts are skipped below, so
    // last() is a real log line and not the piece after the final line feed.
    Diagnostics::drain();
    return QString::fromUtf8(env.readFile(Diagnostics::kFileName)).split('\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(ProblemReport, HeaderStatesTheFactsInOrderRedacted)
{
    TempAppEnvironment env;
    env.settings().setValue("learnLanguage", "fa"); // the container's language is the one in force
    env.settings().setValue("learnerLevel-en", "B1");
    env.settings().setValue("learnerLevel", "C1"); // German's level: not the one in force
    env.settings().setValue("nativeLanguage", "tr");
    auto services = std::make_shared<quendal::testing::FakeServices>(env.settings());
    services->language = LearnLanguage::en;
    services->microphone->answer = RecordPermission::denied;
    // The quotes around A1 mark words to be hidden; the header below shows «…» in their place.
    services->library->line = "loaded 'A1' \u00B7 fallbacks 0";

    ErrorCenter center;
    center.attach(services);
    // Thirteen race errors and one storage error make fourteen, more than the ten that a header
    // lists.
    for (int i = 0; i < 13; ++i)
        center.report(AppError(ErrorArea::race, Kind::serverStatus(500 + i)));
    // This error has its own date, so its line can be told from the others, which take the
    // environment's clock.
    center.report(AppError(ErrorArea::storage, Kind::saveFailed("words"), "decoding «Hallo Welt»", false,
                           Instant::fromUnixSeconds(kCreated)));

    const ProblemReport report(AppError(ErrorArea::storage, Kind::storeUnreadable("words")), &center, env.settings());

    const QStringList ui = QLocale::system().uiLanguages();
    QStringList expected = {
        "reason: storage storeUnreadable(file: «…»)",
        "Quendal " + Diagnostics::appVersion(),
        Diagnostics::systemName() + " " + Diagnostics::osVersion() + kSep + Diagnostics::deviceModel() + kSep + "ui "
            + (ui.isEmpty() ? "?" : ui.first()),
        "learn en" + kSep + "level B1" + kSep + "native tr",
        "mic denied",
        "package: ready \u00B7 installed v3 \u00B7 remote v4 \u00B7 cpuOnly false \u00B7 lexicon true \u00B7 voices 2",
        "sentence: loaded «…» \u00B7 fallbacks 0",
        "race: race.quendal.app \u00B7 health -",
    };
    // The last ten of fourteen errors, oldest first.
    for (int i = 4; i < 13; ++i)
        expected.append(ProblemReport::errorLine(center.history()[i]));
    // Written out in full, unlike the lines from errorLine above, so that the date format and the
    // hiding of both the file and the quoted words are checked on their own.
    expected.append("error 2026-12-09T14:37:04Z storage saveFailed(file: «…») \u2013 decoding «…»");
    EXPECT_EQ(report.header(), expected);
    // Eight fixed lines fill indexes 0 to 7, so index 8 is the oldest error kept: history index 4,
    // with status 500 + 4.
    EXPECT_TRUE(expected[8].startsWith("error 2026-01-01T00:00:00Z race serverStatus(504)")) << expected[6].toStdString();
    EXPECT_EQ(report.created(), env.time().now());
}

TEST(ProblemReport, ReasonStatusAndErrorLinesOnlyWithTheirSources)
{
    TempAppEnvironment env;
    ErrorCenter center;
    center.addStatusLine("race", [] { return QString("host"); });
    center.report(AppError(ErrorArea::check, Kind::checkFailed()));
    const AppError error(ErrorArea::check, Kind::checkFailed());

    struct Case {
        const char *name;
        bool withError;
        bool withCentre;
        int lines;
    };
    // Four lines are there in every case. The error adds its reason line, and the centre adds two,
    // its status line and its one reported error: 4 + 1 + 2 = 7.
    for (const Case &c : {Case{"both", true, true, 7}, Case{"no error", false, true, 6},
                          Case{"no centre", true, false, 5}, Case{"neither", false, false, 4}}) {
        SCOPED_TRACE(c.name);
        const ProblemReport report(c.withError ? std::optional<AppError>(error) : std::nullopt,
                                   c.withCentre ? &center : nullptr, env.settings());
        const QStringList &h = report.header();
        EXPECT_EQ(h.size(), c.lines);
        EXPECT_EQ(h.first().startsWith("reason: "), c.withError);
        EXPECT_EQ(h.contains("race: host"), c.withCentre);
        EXPECT_EQ(h.last().startsWith("error "), c.withCentre);
        // With empty settings the header falls back to German at level A1 and a dash for the
        // native language.
        EXPECT_TRUE(h.contains("learn de" + kSep + "level A1" + kSep + "native -"));
    }
}

TEST(ProblemReport, WithoutAContainerTheLanguagesComeFromTheStoreItIsHanded)
{
    TempAppEnvironment env;
    AppSettings other(env.root() + "/other.ini");
    other.setValue("learnLanguage", "fa");
    other.setValue("learnerLevel-fa", "B2");
    other.setValue("learnerLevel", "C1");
    other.setValue("nativeLanguage", "tr");
    // A decoy: the environment's own store says English, and the report must not look there. The
    // level C1 without a language suffix above is another decoy, as Persian has its own key.
    env.settings().setValue("learnLanguage", "en");

    ErrorCenter center;
    // A centre with no services attached and no centre at all must lead to the same language line.
    for (const ErrorCenter *c : std::initializer_list<const ErrorCenter *>{&center, nullptr}) {
        const ProblemReport report(std::nullopt, c, other);
        EXPECT_TRUE(report.header().contains("learn fa" + kSep + "level B2" + kSep + "native tr"))
            << report.header().join('\n').toStdString();
    }
}

TEST(ProblemReport, FileHoldsTheReportAndTheLastHourOfTheLog)
{
    TempAppEnvironment env;
    const ScopedEnv home("HOME", "/home/alice");
    VirtualTime &time = env.time();

    // The report is made at …04.600, so its hour begins at 13:37:04.600.
    time.setWallTime(Instant::fromUnixSeconds(kCreated - 3600 + 0.599));
    // This entry lies one millisecond before the limit. Its second line has no time stamp of its
    // own, so it must be left out together with the entry it continues.
    Log::info(Log::Area::app, "old entry\nold continuation");
    time.setWallTime(Instant::fromUnixSeconds(kCreated - 3600 + 0.601));
    // One millisecond inside the hour. Here the continuation has to be kept.
    Log::info(Log::Area::check, "heard " + Log::quote("Hallo Welt") + "\nsecond piece");
    Log::warn(Log::Area::store, "words.json not saved: /home/alice/.local/share/Quendal/words.json");
    // The clock must reach this moment before the report is built, because the limit is counted
    // back from its creation time.
    time.setWallTime(Instant::fromUnixSeconds(kCreated + 0.6));

    ErrorCenter center;
    // Reporting also writes an error line to the log, which becomes the last protocol line below.
    center.report(AppError(ErrorArea::storage, Kind::saveFailed("words"), "open /home/alice/x: denied"));
    const ProblemReport report(std::nullopt, &center, env.settings());
    const QString path = report.file();

    // The fraction of the second is cut off, not rounded: 1796827024.6 gives 1796827024.
    EXPECT_EQ(path, env.path("Reports/Quendal-report-1796827024.txt"));
    const QStringList lines = readLines(path);
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], "Quendal \u2013 problem report");
    EXPECT_EQ(lines[1], "created 2026-12-09T14:37:04Z");
    EXPECT_EQ(lines.mid(2, report.header().size()), report.header());
    EXPECT_TRUE(report.header().last().endsWith("saveFailed(file: «…») \u2013 open ~/x: denied"))
        << report.header().last().toStdString();

    // The title and the created line come before the header, so the free space line follows at 2
    // plus the header's size. Its value depends on the machine, and only the pattern is checked.
    const qsizetype free = 2 + report.header().size();
    EXPECT_TRUE(QRegularExpression(R"(^free (\d+(\.\d+)? (bytes?|KB|MB|GB|TB)|\?)$)").match(lines[free]).hasMatch())
        << lines[free].toStdString();
    EXPECT_EQ(lines[free + 1], "");
    EXPECT_EQ(lines[free + 2], "--- protocol, last hour, own words removed ---");
    QStringList protocol = lines.mid(free + 3);
    ASSERT_EQ(protocol.takeLast(), ""); // the text ends in a line feed
    // Three entries make four lines, since the continuation counts as a line. The log message
    // about the written report uses the same count.
    ASSERT_EQ(protocol.size(), 4);
    EXPECT_EQ(protocol[0], "2026-12-09T13:37:04.601Z I check: heard «…»");
    EXPECT_EQ(protocol[1], "second piece");
    EXPECT_EQ(protocol[2], "2026-12-09T13:37:04.601Z W store: words.json not saved: ~/.local/share/Quendal/words.json");
    EXPECT_TRUE(protocol[3].endsWith(" E store: saveFailed(file: «…») \u2013 open ~/x: denied"));
    const QString all = lines.join('\n');
    EXPECT_FALSE(all.contains("alice"));
    EXPECT_FALSE(all.contains("old "));

    EXPECT_TRUE(logLines(env).last().endsWith(" I app: problem report written (4 protocol lines)"));
    // Only the owner may enter the folder or read the file.
    EXPECT_EQ(mode(env.path("Reports")), 0700);
    EXPECT_EQ(mode(path), 0600);
    // Writing the report must leave nothing behind in the temporary folder.
    EXPECT_TRUE(QDir(env.temporaryDir()).isEmpty());
}

TEST(ProblemReport, FolderIsTightenedSameNameReplacedOldReportsRemoved)
{
    TempAppEnvironment env;
    env.time().setWallTime(Instant::fromUnixSeconds(kCreated));
    const QString dir = env.path("Reports");
    const auto name = [](double seconds) { return ProblemReport::fileName(Instant::fromUnixSeconds(seconds)); };
    // Four files try the cleanup: one with the name of the new report, one a second past the
    // keeping time, one exactly at it, and one that is not a report.
    for (const QString &file : {name(kCreated), name(kCreated - ProblemReport::kKeepSeconds - 1),
                                name(kCreated - ProblemReport::kKeepSeconds), QString("notes.txt")})
        ASSERT_TRUE(env.writeFile("Reports/" + file, "stale"));
    // Qt keeps permissions as hex digits for owner, user, group and other, so 0x7755 is mode 0755.
    // The next line makes sure of this wide mode, or the later 0700 would prove nothing.
    ASSERT_TRUE(QFile::setPermissions(dir, QFileDevice::Permissions(0x7755)));
    ASSERT_EQ(mode(dir), 0755);

    FakeUrlOpener opener;
    const QString path = ProblemReport(std::nullopt, nullptr, env.settings()).share(opener);
    // The folder is opened, not the report file itself.
    EXPECT_EQ(opener.opened, QList<QUrl>({QUrl::fromLocalFile(dir)}));
    EXPECT_EQ(mode(dir), 0700);
    EXPECT_TRUE(readLines(path).first().startsWith("Quendal"));
    // A report exactly kKeepSeconds old stays, the one a second older is gone, and files with
    // other names are left alone.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files, QDir::Name),
              QStringList({name(kCreated - ProblemReport::kKeepSeconds), name(kCreated), "notes.txt"}));

    // A folder that will not open does not undo the written report.
    opener.succeeds = false;
    EXPECT_EQ(ProblemReport(std::nullopt, nullptr, env.settings()).share(opener), path);
}

TEST(ProblemReport, UnwritableFolderThrowsAndLogsNothing)
{
    TempAppEnvironment env;
    // A plain file at the folder's path makes creating the folder fail whoever runs the test;
    // removed write permission would not stop root.
    ASSERT_TRUE(env.writeFile("Reports", "a file where the folder belongs"));
    const ProblemReport report(std::nullopt, nullptr, env.settings());
    EXPECT_THROW(report.file(), ProblemReportError);
    FakeUrlOpener opener;
    EXPECT_THROW(report.share(opener), ProblemReportError);
    // The failed write must end share() before the opener is called.
    EXPECT_TRUE(opener.opened.isEmpty());
    for (const QString &line : logLines(env))
        EXPECT_FALSE(line.contains("problem report written")) << line.toStdString();
}

TEST(ProblemReport, TextWithoutFreeSpaceOrLog)
{
    // A time of .999 still prints as second 04, unknown free space prints as a question mark, and
    // without log lines the text ends after the protocol heading.
    const QString text = ProblemReport::text(Instant::fromUnixSeconds(kCreated + 0.999), {"mic granted"},
                                             std::nullopt, {});
    EXPECT_EQ(text, "Quendal \u2013 problem report\ncreated 2026-12-09T14:37:04Z\nmic granted\nfree ?\n\n"
                    "--- protocol, last hour, own words removed ---\n");
    EXPECT_TRUE(ProblemReport::text(Instant(), {}, 1500000000, {"a"}).contains("\nfree 1.5 GB\n"));
    EXPECT_EQ(ProblemReport::fileName(Instant::fromUnixSeconds(kCreated + 0.999)), "Quendal-report-1796827024.txt");
}

TEST(ProblemReport, MissingLogGivesNoProtocolLines)
{
    TempAppEnvironment env;
    // No log file exists yet. The message about the written report is logged after its lines were
    // gathered, so it does not count itself and says 0.
    const QString path = ProblemReport(std::nullopt, nullptr, env.settings()).file();
    const QStringList lines = readLines(path);
    EXPECT_EQ(lines[lines.size() - 2], "--- protocol, last hour, own words removed ---");
    EXPECT_TRUE(logLines(env).last().endsWith(" I app: problem report written (0 protocol lines)"));
}

TEST(ProblemReport, HomeFolderIsWrittenAsTilde)
{
    const QString home = "/home/alice";
    // The home path counts only when a slash, a quote, a space or the end could follow it as a
    // whole folder name. That keeps alice2 and alice.old, which merely begin with the same
    // letters, unchanged.
    const std::vector<std::pair<QString, QString>> cases = {
        {"open /home/alice/Documents/x.json failed", "open ~/Documents/x.json failed"},
        {"cwd /home/alice", "cwd ~"},
        {"\"/home/alice/a\" and /home/alice/b", "\"~/a\" and ~/b"},
        {"another user /home/alice2/x", "another user /home/alice2/x"},
        {"backup /home/alice.old/x", "backup /home/alice.old/x"},
        {"no path here", "no path here"},
    };
    for (const auto &[line, expected] : cases)
        EXPECT_EQ(ProblemReport::redactHome(line, home), expected) << line.toStdString();
    // A slash at the end of the home path makes no difference. A home of "/" or an empty one is
    // ignored, since it would match far more than a home folder.
    EXPECT_EQ(ProblemReport::redactHome("/home/alice/x", "/home/alice/"), "~/x");
    EXPECT_EQ(ProblemReport::redactHome("/etc/x", "/"), "/etc/x");
    EXPECT_EQ(ProblemReport::redactHome("/etc/x", ""), "/etc/x");

    const ScopedEnv scoped("HOME", "/home/alice");
    // redactLine takes no home argument; it uses HOME, and it hides quoted words in the same call.
    EXPECT_EQ(ProblemReport::redactLine("E store: «secret» at /home/alice/x"), "E store: «…» at ~/x");
}
