/*
 * Checks the app's log from both ends: what logging writes to the file and the system log, and
 * what is handed back for a problem report. Log calls and Diagnostics::write add stamped entries
 * through a queue, so tests drain it before looking at the file, while Diagnostics::lines waits by
 * itself. The first log call puts a start line with a header of version, system, device and
 * languages in front. The file keeps quoted learner text, whereas the system log and the lines
 * read back have it redacted. The size limit is checked on its exact bytes, including cuts inside
 * a character.
 */
#include <mutex>
#include <thread>
#include <vector>

#include <QStringDecoder>
#include <gtest/gtest.h>

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/log/Diagnostics.h"
#include "app/foundation/log/Log.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using namespace std::chrono_literals;
using quendal::testing::TempAppEnvironment;
namespace D = quendal::Diagnostics;

namespace {

QStringList fileLines(const TempAppEnvironment &env)
{
    // Entries may still be queued when the log call returns; reading without this would miss them.
    // The file ends with a line break, so empty parts are skipped.
    D::drain();
    return QString::fromUtf8(env.readFile(D::kFileName)).split('\n', Qt::SkipEmptyParts);
}

QString stripStamp(const QString &entry)
{
    return entry.section(' ', 1);
}

// Entries of exactly `size` bytes each ("<stamp> I app: x…x\n"), stamped at `t`.
QByteArray entries(qint64 total, Instant t, qint64 size = 100)
{
    // Fills the total with whole entries and puts any remainder in front as one line of y's, so
    // the size is exact. A total of 250 gives two entries of 100 bytes after a line of 49 y's and
    // its line break. A total below one entry gives the y line alone.
    const QByteArray head = (D::formatStamp(t, QTimeZone::utc()) + " I app: ").toUtf8();
    QByteArray out;
    while (out.size() + size <= total)
        out += head + QByteArray(size - head.size() - 1, 'x') + '\n';
    if (out.size() < total)
        out.prepend(QByteArray(total - out.size() - 1, 'y') + '\n');
    return out;
}

struct CapturedMessage {
    QString category;
    QString text;
};
// A Qt message handler is a plain function and can hold no state, so captured messages go to
// globals. Qt may call it from several threads at once, hence the mutex.
std::mutex g_capturedMutex;
std::vector<CapturedMessage> g_captured;

void capture(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    std::lock_guard lock(g_capturedMutex);
    g_captured.push_back({QString::fromUtf8(context.category), text});
}

} // namespace

TEST(Diagnostics, StartLineComesFirstOncePerLaunchAndLinesCarryTheClocksTime)
{
    TempAppEnvironment env;
    env.time().setTimeZone(QTimeZone("Europe/Berlin"));
    Log::error(Log::Area::store, "words.json not saved: disk full");
    env.time().advance(1500ms);
    Log::warn(Log::Area::net, "offline");
    Log::info(Log::Area::ui, "tab words");
    Log::line("road: gate 3 open");

    const QStringList lines = fileLines(env);
    // Four log calls plus the start line. The start line shares the stamp of the first entry, as
    // the clock only moves after it.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith("2026-01-01T01:00:00.000+01:00 I app: === start ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(" ===")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "2026-01-01T01:00:00.000+01:00 E store: words.json not saved: disk full");
    EXPECT_EQ(lines[2], "2026-01-01T01:00:01.500+01:00 W net: offline");
    EXPECT_EQ(lines[3], "2026-01-01T01:00:01.500+01:00 I ui: tab words");
    EXPECT_EQ(lines[4], "2026-01-01T01:00:01.500+01:00 road: gate 3 open");

    // A plain write neither adds a start line nor reads the clock.
    D::resetStartLineForTesting();
    D::write("I app: raw", Instant::fromUnixSeconds(0));
    EXPECT_EQ(fileLines(env).last(), "1970-01-01T01:00:00.000+01:00 I app: raw");
}

TEST(Diagnostics, StartLineStaysFirstWhenManyThreadsLogAtOnce)
{
    // All threads race for the first log call, which is the one that has to write the start line.
    // 4 threads with 50 lines each plus that one line make 201.
    TempAppEnvironment env;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i)
                Log::info(Log::Area::speech, QString("thread %1 line %2").arg(t).arg(i));
        });
    for (auto &t : threads)
        t.join();
    const QStringList lines = fileLines(env);
    ASSERT_EQ(lines.size(), 201);
    EXPECT_TRUE(stripStamp(lines[0]).startsWith("I app: === start "));
    EXPECT_EQ(lines.filter("=== start").size(), 1);
}

TEST(Diagnostics, HeaderNamesVersionSystemDeviceAndTheLanguagesInForce)
{
    struct Case {
        std::vector<std::pair<const char *, const char *>> settings;
        const char *learn, *level, *native;
    };
    // German uses the plain key learnerLevel, another language its own key such as
    // learnerLevel-en. So English with A2 and B1 stored shows B1, and Farsi with only the plain B2
    // falls back to A1 instead of borrowing the German level.
    const Case cases[] = {
        {{}, "learn de", "level A1", "native -"},
        {{{"learnLanguage", "en"}, {"learnerLevel", "A2"}, {"learnerLevel-en", "B1"}, {"nativeLanguage", "tr"}},
         "learn en", "level B1", "native tr"},
        {{{"learnLanguage", "de"}, {"learnerLevel", "C1"}}, "learn de", "level C1", "native -"},
        // A stored value that is no learning language means German is in force: its level key.
        {{{"learnLanguage", "EN"}, {"learnerLevel", "A2"}, {"learnerLevel-EN", "C1"}}, "learn EN", "level A2", "native -"},
        {{{"learnLanguage", "fa"}, {"learnerLevel", "B2"}}, "learn fa", "level A1", "native -"},
    };
    for (const auto &c : cases) {
        // A new environment for each case, so that settings do not carry over and the log begins
        // again with a start line of its own.
        TempAppEnvironment env;
        for (const auto &[key, value] : c.settings)
            env.settings().setValue(key, value);
        const QStringList parts = D::header(&env.settings()).split(QString::fromUtf8(" · "));
        ASSERT_EQ(parts.size(), 7) << D::header(&env.settings()).toStdString();
        EXPECT_EQ(parts[0], D::appVersion());
        EXPECT_TRUE(parts[0].endsWith(")"));
        EXPECT_EQ(parts[1], D::systemName() + " " + D::osVersion());
        EXPECT_EQ(parts[2], D::deviceModel());
        EXPECT_TRUE(parts[3].startsWith("ui "));
        EXPECT_EQ(parts[4], c.learn);
        EXPECT_EQ(parts[5], c.level);
        EXPECT_EQ(parts[6], c.native);

        Log::info(Log::Area::app, "x");
        EXPECT_EQ(stripStamp(fileLines(env).first()), "I app: === start " + D::header(&env.settings()) + " ===");
    }
}

TEST(Diagnostics, TheStartLineReadsTheStoreItIsHandedAndNoneBeforeThere)
{
    TempAppEnvironment env;
    // Differs from the other store on purpose: "learn fa" in a header would show that the
    // environment's settings were read instead of the ones passed in. Without a store the header
    // shows the defaults.
    env.settings().setValue("learnLanguage", "fa");
    AppSettings other(env.root() + "/other.ini");
    other.setValue("learnLanguage", "en");
    other.setValue("learnerLevel-en", "B2");
    other.setValue("nativeLanguage", "tr");
    const QString sep = QString::fromUtf8(" · ");
    EXPECT_TRUE(D::header(&other).endsWith("learn en" + sep + "level B2" + sep + "native tr"));
    EXPECT_TRUE(D::header(nullptr).endsWith("learn de" + sep + "level A1" + sep + "native -"));

    // Must come before the first log call, because that call writes the start line from the store
    // set at that moment.
    D::setSettings(&other);
    Log::info(Log::Area::app, "x");
    // Hands the environment's store back before `other` is destroyed at the end of the test. The
    // start line keeps the languages of the store that was set when it was logged.
    D::setSettings(&env.settings());
    EXPECT_EQ(stripStamp(fileLines(env).first()), "I app: === start " + D::header(&other) + " ===");
}

TEST(Diagnostics, FileIsCutToItsLastBytesOnlyAfterPassingTheLimit)
{
    const Instant t = Instant::fromUnixSeconds(1767225600.0);
    // Each appended entry is "2026-01-01T00:00:00.000Z I app: new\n": 36 bytes.
    const qint64 entry = 36;
    struct Case {
        qint64 before;
        qint64 after;
    };
    // The limit is compared with the size after appending. The first case ends exactly at
    // kCutAbove and stays whole; one byte more and the file shrinks to kKeepBytes. The text is
    // plain ASCII, so the cut never has to give way to a character and the size is exact.
    const Case cases[] = {
        {D::kCutAbove - entry, D::kCutAbove},   // exactly at the limit: kept whole
        {D::kCutAbove - entry + 1, D::kKeepBytes}, // one byte over
        {199990, D::kKeepBytes},
    };
    for (const auto &c : cases) {
        TempAppEnvironment env;
        ASSERT_TRUE(env.writeFile(D::kFileName, entries(c.before, t)));
        D::write("I app: new", t);
        D::drain();
        const QByteArray file = env.readFile(D::kFileName);
        EXPECT_EQ(file.size(), c.after) << c.before;
        EXPECT_TRUE(file.endsWith("2026-01-01T00:00:00.000Z I app: new\n"));
    }
}

TEST(Diagnostics, TheEntryThatCreatesTheFileIsWrittenWholeAndReadBack)
{
    TempAppEnvironment env;
    const Instant t = Instant::fromUnixSeconds(1767225600.0);
    // Longer than the whole limit, yet it must not be cut: the limit is not applied when an entry
    // creates the file. Otherwise the entry would lose its own stamp.
    const QString line = "I app: " + QString(D::kCutAbove + 50, 'x');
    D::write(line, t);
    D::drain();
    const QByteArray whole = (D::formatStamp(t, QTimeZone::utc()) + " " + line + "\n").toUtf8();
    EXPECT_EQ(env.readFile(D::kFileName), whole);
    EXPECT_EQ(D::lines(t), QStringList{D::formatStamp(t, QTimeZone::utc()) + " " + line});

    // The next entry appends to a file over the limit: now the cut applies.
    D::write("I app: next", t);
    D::drain();
    EXPECT_EQ(env.readFile(D::kFileName).size(), D::kKeepBytes);
}

TEST(Diagnostics, ACutLosesOnlyThePartialFirstLineAndStaysUtf8)
{
    const Instant t = Instant::fromUnixSeconds(1767225600.0);
    for (int shift = 0; shift < 3; ++shift) {
        TempAppEnvironment env;
        // Lines of three-byte characters, so the cut falls inside one.
        const QByteArray head = (D::formatStamp(t, QTimeZone::utc()) + " I app: ").toUtf8();
        QByteArray content;
        const QByteArray euros = QString(40, QChar(0x20AC)).toUtf8();
        // A line has 32 bytes of stamp and area, 120 of euro signs and a line break, 153 in all.
        // The loop stops at 1307 lines or 199,971 bytes, and the appended entry of 37 to 39 bytes
        // takes the file over the limit.
        while (content.size() < 199900)
            content += head + euros + '\n';
        ASSERT_TRUE(env.writeFile(D::kFileName, content));
        // The appended line's length moves the cut point through the three bytes of a character.
        const QString last = "I app: last" + QString(shift, 'z');
        D::write(last, t);
        D::drain();

        const QByteArray file = env.readFile(D::kFileName);
        EXPECT_LE(file.size(), D::kKeepBytes);
        // If the cut falls inside a character, its remaining bytes are dropped as well. With
        // three-byte characters that is at most two bytes.
        EXPECT_GE(file.size(), D::kKeepBytes - 2);
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder(file);
        EXPECT_FALSE(decoder.hasError()) << "shift " << shift;

        const QStringList back = D::lines(t);
        ASSERT_FALSE(back.isEmpty());
        EXPECT_TRUE(back.first().startsWith(D::formatStamp(t, QTimeZone::utc()))) << "the fragment is dropped";
        EXPECT_EQ(back.last(), D::formatStamp(t, QTimeZone::utc()) + " " + last);
        // Every line ends in a line break, the cut one at the top included. Reading back leaves
        // out just that fragment, so there is one line fewer than there are breaks.
        EXPECT_EQ(back.size(), text.count('\n') - 1);
    }
}

TEST(Diagnostics, ReadingBackKeepsEntriesSinceAMomentWithTheirContinuationLines)
{
    TempAppEnvironment env;
    const QByteArray file = QString::fromUtf8(
        "gment of a cut line\n"
        "fragment\n"
        "2026-01-01T09:00:00.000Z I app: before\n"
        "continuation of before\n"
        "2026-01-01T11:00:00.000+01:00 I app: at the moment\n"
        "continuation of at\n"
        "no-stamp but a blank\n"
        "\n"
        "2026-01-01T09:59:59.999Z I app: just before\n"
        "continuation of just before\n"
        "2026-01-01T10:00:00.001Z E store: decoding «dataCorrupted(…)»\n"
        "2026-01-01T10:30:00.000Z I check: assess ok in 0.41 s: Hund fine\n"
        "2026-01-01T10:31:00.000Z I ui: don't stop 'now'\n").toUtf8();
    ASSERT_TRUE(env.writeFile(D::kFileName, file));

    // Stamps are compared as moments, not as text: 11:00 at +01:00 is 10:00 UTC and just counts.
    // Lines without a stamp go with the entry above them, so "continuation of just before" is
    // dropped with it. Guillemets, the text after an assessment and text between apostrophes are
    // redacted, which is why "don't stop 'now'" loses its middle.
    const QStringList expected{
        "2026-01-01T11:00:00.000+01:00 I app: at the moment",
        "continuation of at",
        "no-stamp but a blank",
        QString::fromUtf8("2026-01-01T10:00:00.001Z E store: decoding «…»"),
        QString::fromUtf8("2026-01-01T10:30:00.000Z I check: assess ok in 0.41 s: «…»"),
        QString::fromUtf8("2026-01-01T10:31:00.000Z I ui: don«…»now'"),
    };
    const Instant since = Instant::fromUnixSeconds(1767261600.0); // 2026-01-01T10:00:00Z
    EXPECT_EQ(D::lines(since), expected);
    EXPECT_EQ(D::lines(since.plusSeconds(3600)).size(), 0);
    // Of the 13 lines in the file, the two before the first stamp and the blank one are left out.
    EXPECT_EQ(D::lines(Instant::fromUnixSeconds(0)).size(), 10) << "all but the fragment at the top";
}

TEST(Diagnostics, ReadingBackSeesLinesJustWrittenAndToleratesBadFiles)
{
    TempAppEnvironment env;
    EXPECT_TRUE(D::lines(Instant()).isEmpty()) << "no file";

    // The inner guillemets are written as single ones, so they cannot end the quote early and let
    // the rest escape redaction.
    Log::info(Log::Area::content, "loaded " + Log::quote("»Hallo«"));
    const QStringList back = D::lines(env.time().now()); // no drain: the read waits for the queue
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(stripStamp(back[1]), QString::fromUtf8("I content: loaded «…»"));
    EXPECT_TRUE(env.readFile(D::kFileName).contains(QString::fromUtf8("«›Hallo‹»").toUtf8()));

    // These bytes cannot occur in UTF-8. Reading gives no lines at all then, rather than text with
    // replacement characters.
    ASSERT_TRUE(env.writeFile(D::kFileName, "2026-01-01T00:00:00.000Z I app: \xff\xfe broken\n"));
    EXPECT_TRUE(D::lines(Instant()).isEmpty()) << "not UTF-8";
}

TEST(Diagnostics, SystemLogGetsEveryLineButNoQuotedText)
{
    TempAppEnvironment env;
    {
        std::lock_guard lock(g_capturedMutex);
        g_captured.clear();
    }
    // The handler applies to the whole process, so the previous one is put back before the first
    // ASSERT, which could leave the test early. No drain is needed: each line reaches the system
    // log before its log call returns.
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    Log::info(Log::Area::check, "heard " + Log::quote("geheim") + " after 2 s");
    Log::warn(Log::Area::mic, "no input");
    qInstallMessageHandler(previous);

    std::vector<CapturedMessage> captured;
    {
        std::lock_guard lock(g_capturedMutex);
        captured = g_captured;
    }
    // The two calls and the start line, which goes to the system log too.
    ASSERT_EQ(captured.size(), 3u);
    for (const auto &m : captured)
        EXPECT_EQ(m.category, "app");
    EXPECT_TRUE(captured[0].text.startsWith("I app: === start "));
    EXPECT_EQ(captured[1].text, QString::fromUtf8("I check: heard «…» after 2 s"));
    EXPECT_EQ(captured[2].text, "W mic: no input");
    // Made a std::string so that the text is compared and not the two pointers.
    EXPECT_EQ(D::systemLog().categoryName(), std::string("app"));
    // The file keeps the learner's text; only the report redacts it.
    D::drain();
    EXPECT_TRUE(env.readFile(D::kFileName).contains("heard \xc2\xabgeheim\xc2\xbb after 2 s"));
}

TEST(Diagnostics, TheStampFollowsAChangeOfTimeZone)
{
    TempAppEnvironment env;
    Log::info(Log::Area::app, "in UTC");
    // Only entries logged from here on use the new zone; the one already logged keeps its UTC
    // stamp. Both are the same moment, as 00:00 UTC is 03:30 in Tehran.
    env.time().setTimeZone(QTimeZone("Asia/Tehran"));
    Log::info(Log::Area::app, "in Tehran");
    const QStringList lines = fileLines(env);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], "2026-01-01T00:00:00.000Z I app: in UTC");
    EXPECT_EQ(lines[2], "2026-01-01T03:30:00.000+03:30 I app: in Tehran");
}
