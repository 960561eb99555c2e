/*
 * Pins the text forms the log uses: time stamps, the hiding of quoted text, system versions and
 * the device model. The tests are mostly tables of input and exact expected text, so a change of
 * wording or punctuation shows up as a failed row. Stamps go out and back through formatStamp and
 * parseStamp. Learner text goes through quote first and then through redact or privateForm, which
 * depend on the marks quote leaves behind.
 */
#include <QDir>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/foundation/log/Diagnostics.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
namespace D = quendal::Diagnostics;

namespace {
// Goes through a UTC QDateTime, so the zone of the machine running the test has no influence. The
// milliseconds fit a double exactly.
Instant utc(int y, int mo, int d, int h, int mi, int s, int ms)
{
    return Instant::fromUnixMilliseconds(static_cast<double>(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc()).toMSecsSinceEpoch()));
}
} // namespace

TEST(DiagnosticsText, StampsAreLocalTimeWithMillisecondsAndOffset)
{
    struct Case {
        Instant t;
        const char *zone;
        const char *expected;
    };
    // The same wall time in UTC shows the daylight saving switch: 14:37 becomes 15:37+01:00 in
    // December and 16:37+02:00 in July. A zero offset is written as Z, for London in winter too.
    // New York falls back into the previous year, and 5 ms is padded to .005.
    const Case cases[] = {
        {utc(2026, 12, 9, 14, 37, 4, 123), "Europe/Berlin", "2026-12-09T15:37:04.123+01:00"},
        {utc(2026, 7, 9, 14, 37, 4, 5), "Europe/Berlin", "2026-07-09T16:37:04.005+02:00"},
        {utc(2026, 12, 9, 14, 37, 4, 0), "UTC", "2026-12-09T14:37:04.000Z"},
        {utc(2026, 12, 9, 14, 37, 4, 999), "Europe/London", "2026-12-09T14:37:04.999Z"},
        {utc(2026, 1, 1, 2, 0, 0, 0), "America/New_York", "2025-12-31T21:00:00.000-05:00"},
        {utc(2026, 1, 1, 0, 0, 0, 0), "Asia/Kolkata", "2026-01-01T05:30:00.000+05:30"},
        {utc(2026, 1, 1, 0, 0, 0, 0), "Asia/Tehran", "2026-01-01T03:30:00.000+03:30"},
    };
    for (const auto &c : cases) {
        const QString stamp = D::formatStamp(c.t, QTimeZone(c.zone));
        EXPECT_EQ(stamp, c.expected) << c.zone;
        // Reading the stamp back must give the same instant to the millisecond, which works only
        // if the offset in the text is applied.
        const auto back = D::parseStamp(stamp);
        ASSERT_TRUE(back.has_value()) << c.expected;
        EXPECT_EQ(*back, c.t) << c.expected;
    }
}

TEST(DiagnosticsText, OnlyTheExactStampFormParses)
{
    // The rows break one thing each: no milliseconds, no offset, a blank for the T, month 13, 30
    // February, hour 25, a trailing letter, a one-digit offset hour. The last two are no stamps at
    // all.
    for (const char *text : {"2026-12-09T15:37:04+01:00", "2026-12-09T15:37:04.123", "2026-12-09 15:37:04.123Z",
                             "2026-13-09T15:37:04.123Z", "2026-02-30T15:37:04.123Z", "2026-12-09T25:37:04.123Z",
                             "2026-12-09T15:37:04.123+01:00x", "2026-12-09T15:37:04.123+1:00", "fragment", ""})
        EXPECT_FALSE(D::parseStamp(text).has_value()) << text;
}

TEST(DiagnosticsText, RedactionHidesEveryQuote)
{
    struct Case {
        const char *line;
        const char *expected;
    };
    // Marks are paired from the left, and an apostrophe counts as one: in "don't stop 'now'" the
    // pair runs from don't to the mark before now. Marks inside «…» vanish with the outer pair.
    // The assess line has no quotes, so there the colon after the seconds decides, and the rest of
    // the line is replaced.
    const Case cases[] = {
        {"E store: words.json not decoded: decoding «dataCorrupted(…)»", "E store: words.json not decoded: decoding «…»"},
        {"I check: assess ok in 0.41 s: Hund 0.92 fine, Katze", "I check: assess ok in 0.41 s: «…»"},
        {"I check: assess ok in 0.41 s without a colon", "I check: assess ok in 0.41 s without a colon"},
        {"I ui: don't stop 'now'", "I ui: don«…»now'"},
        {"I ui: said \"Guten Tag\" twice", "I ui: said «…» twice"},
        {"I ui: «eins» and «zwei»", "I ui: «…» and «…»"},
        {"I ui: unclosed «Geheimnis", "I ui: unclosed «Geheimnis"},
        {"I ui: «a 'b' \"c\"» 'd'", "I ui: «…» «…»"},
        {"I ui: nothing to hide", "I ui: nothing to hide"},
        // A mark carrying a combining accent is a different character.
        {"I ui: x'\u0301y'z", "I ui: x'\u0301y'z"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(D::redact(QString::fromUtf8(c.line)), QString::fromUtf8(c.expected)) << c.line;
}

TEST(DiagnosticsText, QuotedLearnerTextIsHiddenWhateverItContains)
{
    struct Case {
        const char *learnerText;
        const char *quoted;
    };
    // Inner guillemets become single ones, so the outer pair stays the only one redact can find.
    // Each line break character becomes one blank, which is why "\r\n" leaves two.
    const Case cases[] = {
        {"Hallo", "«Hallo»"},
        {"»Hallo«, sagte sie", "«›Hallo‹, sagte sie»"},
        {"«Bonjour»", "«‹Bonjour›»"},
        {"zwei\nZeilen\r\n", "«zwei Zeilen  »"},
        {"", "«»"},
    };
    for (const auto &c : cases) {
        const QString quoted = D::quote(QString::fromUtf8(c.learnerText));
        EXPECT_EQ(quoted, QString::fromUtf8(c.quoted)) << c.learnerText;
        // The " ok" behind the quote must survive, so the hiding has to stop exactly at the
        // closing mark.
        EXPECT_EQ(D::redact("I check: heard " + quoted + " ok"), QString::fromUtf8("I check: heard «…» ok")) << c.learnerText;
        EXPECT_EQ(D::privateForm("I check: heard " + quoted), QString::fromUtf8("I check: heard «…»")) << c.learnerText;
    }
    // Wrapping German book quotes without escaping them would leak the word.
    EXPECT_TRUE(D::redact(QString::fromUtf8("I check: heard «»Hallo««")).contains("Hallo"));
}

TEST(DiagnosticsText, PrivateFormHidesUnclosedQuotesToo)
{
    // Here privateForm goes further than redact: an unclosed « hides everything up to the end of
    // the text.
    EXPECT_EQ(D::privateForm(QString::fromUtf8("I ui: typed «abc» then «def")), QString::fromUtf8("I ui: typed «…» then «…»"));
    // Straight quotes stay as they are, whereas redact would replace them.
    EXPECT_EQ(D::privateForm(QString::fromUtf8("I ui: 'kept' as is")), QString::fromUtf8("I ui: 'kept' as is"));
}

TEST(DiagnosticsText, VersionsKeepMajorMinorAndANonZeroPatch)
{
    struct Case {
        const char *text, *expected;
    };
    // Only the leading numbers count: "6.1.0-13-amd64" loses its suffix and its zero patch, "17"
    // gains a minor of 0, and text without a leading number gives "?".
    const Case cases[] = {
        {"6.1.0-13-amd64", "6.1"}, {"6.18.44-fc-v1607", "6.18.44"}, {"17", "17.0"},
        {"5.15.2", "5.15.2"},     {"12.0.0", "12.0"},               {"unknown", "?"}, {"", "?"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(D::formatVersion(c.text), c.expected) << c.text;
}

TEST(DiagnosticsText, DeviceModelComesFromTheMachinesProductName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // EXPECT instead of ASSERT, because ASSERT returns without a value and this lambda has to
    // return the path.
    const auto file = [&](const QString &name, const QByteArray &bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(quendal::testing::TempAppEnvironment::writeFileAt(path, bytes));
        return path;
    };
    const QString dmi = file("product_name", "ThinkPad X13 Gen 2\n");
    // The text has 22 characters; the length 23 keeps the zero byte that ends a Linux device tree
    // string. Without it the constructor would stop before that byte.
    const QString tree = file("model", QByteArray("PINE64 PinePhone (1.2)\0", 23));
    const QString blank = file("blank", "  \n");
    const QString missing = dir.filePath("missing");

    // The order of the paths decides. A missing or blank file is passed over, and the second
    // argument is used when no file gives a name.
    EXPECT_EQ(D::readDeviceModel({dmi, tree}, "x86_64"), "ThinkPad X13 Gen 2");
    EXPECT_EQ(D::readDeviceModel({missing, tree}, "x86_64"), "PINE64 PinePhone (1.2)");
    EXPECT_EQ(D::readDeviceModel({blank, missing}, "aarch64"), "aarch64");

    // The real name depends on the machine, so only its presence and its stability between calls
    // can be checked.
    EXPECT_FALSE(D::deviceModel().isEmpty());
    EXPECT_EQ(D::deviceModel(), D::deviceModel());
}
