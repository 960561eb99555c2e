/*
 * Pins down the error values the app shows and logs: areas with their raw and log names, kinds
 * with their texts and suggested actions, and the error record that joins an area and a kind. Most
 * tests are tables of expected strings, so a change of wording in the app has to be repeated here.
 * A kind supplies title, hint, actions and case text from its case and payload, and the error
 * passes title and hint on to the screens unless it is quiet. Tests that build a full error first
 * create a temporary environment, because the error takes its date from the app's clock.
 */
#include <gtest/gtest.h>

#include <QMetaProperty>
#include <QSet>
#include <QStringList>

#include "app/foundation/errors/AppError.h"
#include "app/foundation/errors/ErrorArea.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using Kind = AppErrorKind;
using quendal::testing::TempAppEnvironment;

namespace {

// Reduces a kind's actions to their log texts in the order the kind gives them, so the table can
// compare plain strings. A payload such as the level in loadLevel is lost here and is checked
// separately.
QStringList actionTexts(const Kind &kind)
{
    QStringList texts;
    for (const AppErrorAction &action : kind.actions())
        texts.append(action.logText());
    return texts;
}

// Every kind once, payload cases with a payload.
std::vector<Kind> everyKind()
{
    // This list is kept by hand. A kind left out of it escapes the wording and unique-name checks
    // below without any test failing.
    return {Kind::serverStatus(503),
            Kind::diskFull(0),
            Kind::raceServer("error"),
            Kind::sentenceAudioMissing("B1"),
            Kind::systemVoiceMissing("English"),
            Kind::contentMissing("grammar-a1"),
            Kind::storeUnreadable("words"),
            Kind::saveFailed("words"),
            Kind::offline(),
            Kind::serverUnreachable(),
            Kind::downloadInterrupted(),
            Kind::fileDamaged(),
            Kind::preparingFailed(),
            Kind::packageListDamaged(),
            Kind::packageMissing(),
            Kind::packageLoading(),
            Kind::micDenied(),
            Kind::micUnavailable(),
            Kind::checkFailed(),
            Kind::voiceFailed(),
            Kind::raceConnectionLost(),
            Kind::raceRoomNotFound(),
            Kind::raceRoomFull(),
            Kind::raceAlreadyStarted(),
            Kind::raceNoStations(),
            Kind::raceNeedsUpdate(),
            Kind::raceResetFailed(),
            Kind::speechAssetsFailed(),
            Kind::transcriptionFailed(),
            Kind::translateFailed()};
}

} // namespace

TEST(ErrorArea, RawValuesRoundTripAndNameTheirLogArea)
{
    // Each pair is the raw value and the log area's name, in the order of allErrorAreas. The two
    // differ for microphone (mic), storage (store) and translate (ui), so one can't stand in for
    // the other.
    const std::vector<std::pair<QString, QString>> expected = {
        {"package", "package"}, {"video", "video"},     {"speech", "speech"},   {"microphone", "mic"},
        {"check", "check"},     {"voice", "voice"},     {"race", "race"},       {"content", "content"},
        {"storage", "store"},   {"translate", "ui"}};
    // This has to stop the test, since the loop uses the same index on both lists and would run
    // past the end of a shorter one.
    ASSERT_EQ(allErrorAreas.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ErrorArea area = allErrorAreas[i];
        EXPECT_EQ(rawValue(area), expected[i].first);
        EXPECT_EQ(Diagnostics::areaName(logArea(area)), expected[i].second);
        EXPECT_EQ(errorAreaFromRaw(expected[i].first), area);
    }
    // Parsing is exact: the empty string, another case, a trailing space and the log names "mic"
    // and "store" all give no area.
    for (const char *unknown : {"", "Storage", "mic", "store", "package "})
        EXPECT_FALSE(errorAreaFromRaw(unknown).has_value()) << unknown;
}

TEST(AppErrorKind, TitlesHintsActionsAndCaseTexts)
{
    // Shared by the kinds that have no more specific advice, so their hints must stay identical to
    // the letter.
    const QString tryAgain = "Try again. If it keeps happening, report the problem.";
    struct Case {
        Kind kind;
        QString caseText;
        QString title;
        QString hint;
        QStringList actions;
    };
    // A payload can change the text. diskFull(0) names no amount and says "some space", while
    // diskFull(1500000000) says "1.5 GB", which counts a gigabyte as 1,000,000,000 bytes. An empty
    // action list is a valid result too, as for packageLoading.
    const std::vector<Case> cases = {
        {Kind::serverStatus(503), "serverStatus(503)", "Server not reachable", tryAgain, {"retry", "report"}},
        {Kind::diskFull(0), "diskFull(needed: 0)", "Not enough storage",
         "Free up some space on your device, then try again.", {"retry"}},
        {Kind::diskFull(1500000000), "diskFull(needed: 1500000000)", "Not enough storage",
         "Free up 1.5 GB on your device, then try again.", {"retry"}},
        {Kind::raceServer("error"), "raceServer(code: \"error\")", "Something went wrong", tryAgain,
         {"retry", "report"}},
        {Kind::sentenceAudioMissing("B1"), "sentenceAudioMissing(level: \"B1\")",
         "Sentence recordings for B1 are not loaded yet", "Until then the device voice reads the sentences.",
         {"loadLevel"}},
        {Kind::systemVoiceMissing("English"), "systemVoiceMissing(language: \"English\")",
         "No device voice for English installed",
         "Your own words are read with another voice. Add one to the system's speech output: install an "
         "espeak-ng voice for the language.",
         {}},
        {Kind::contentMissing("dialogs"), "contentMissing(\"dialogs\")", "Something went wrong", tryAgain, {"report"}},
        {Kind::storeUnreadable("words"), "storeUnreadable(file: \"words\")", "Your own words could not be read",
         "The old file was kept as a backup on this device. Please report the problem so it can be restored.",
         {"report"}},
        {Kind::saveFailed(""), "saveFailed(file: \"\")", "Saving is not possible",
         "Your device may be full. Free up some space \u2013 until then changes can get lost.", {"report"}},
        {Kind::offline(), "offline", "No internet connection",
         "The download continues as soon as you are online again, best over Wi-Fi.", {"retry"}},
        {Kind::serverUnreachable(), "serverUnreachable", "Server not reachable", tryAgain, {"retry", "report"}},
        {Kind::downloadInterrupted(), "downloadInterrupted", "Download interrupted",
         "Tap Try again \u2013 it continues where it stopped.", {"retry"}},
        {Kind::fileDamaged(), "fileDamaged", "A file arrived damaged", "Tap Try again to download it once more.",
         {"retry"}},
        {Kind::preparingFailed(), "preparingFailed", "The pronunciation check could not be prepared", tryAgain,
         {"retry", "report"}},
        {Kind::packageListDamaged(), "packageListDamaged", "The pronunciation check could not be prepared", tryAgain,
         {"retry", "report"}},
        {Kind::packageMissing(), "packageMissing", "Pronunciation check not set up yet",
         "Load the language package once, best over Wi-Fi. Until then you can listen and continue.",
         {"downloadPackage"}},
        {Kind::packageLoading(), "packageLoading", "The language package is still loading",
         "The check starts by itself as soon as it is ready. You can listen and continue meanwhile.", {}},
        {Kind::micDenied(), "micDenied", "Microphone is off",
         "Allow the microphone in Settings, then come back.", {"openSettings"}},
        {Kind::micUnavailable(), "micUnavailable", "The microphone does not start",
         "Another app may be using it (call, voice memo). Close it and try again.", {"retry"}},
        {Kind::checkFailed(), "checkFailed", "The check did not work",
         "Say the word once more. You can also just continue.", {"retry", "report"}},
        {Kind::voiceFailed(), "voiceFailed", "The voice could not be played", tryAgain, {"retry", "report"}},
        {Kind::raceConnectionLost(), "raceConnectionLost", "Connection to the race lost",
         "Your run counts only on this device until you reconnect.", {"retry"}},
        {Kind::raceRoomNotFound(), "raceRoomNotFound", "Room not found \u2013 check the code",
         "Check the letters and enter the code again.", {"back"}},
        {Kind::raceRoomFull(), "raceRoomFull", "Room is full", "Up to 6 players can race in one room.", {"back"}},
        {Kind::raceAlreadyStarted(), "raceAlreadyStarted", "The race has already started",
         "Ask for a new code after this round.", {"back"}},
        {Kind::raceNoStations(), "raceNoStations", "Nobody could provide the stations \u2013 please search again.",
         "Tap Try again to search once more.", {"retry"}},
        {Kind::raceNeedsUpdate(), "raceNeedsUpdate", "This race needs a newer app version. Please update.",
         "Update Quendal with your system's software updates, then join again.", {}},
        {Kind::raceResetFailed(), "raceResetFailed", "Server not reachable \u2013 nothing deleted",
         "Your race points stay as they are. Try again when you are online.", {"retry"}},
        {Kind::speechAssetsFailed(), "speechAssetsFailed", "Speech recognition could not be loaded",
         "Check the internet connection and try again.", {"retry"}},
        {Kind::transcriptionFailed(), "transcriptionFailed", "Recognition did not work",
         "You can still listen to your recording. Try again or record once more.", {"retry"}},
        {Kind::translateFailed(), "translateFailed", "Translation did not work", tryAgain, {}},
    };
    for (const Case &c : cases) {
        // Names the row in a failure message, since the four checks below share their lines across
        // the whole table.
        SCOPED_TRACE(c.caseText.toStdString());
        EXPECT_EQ(c.kind.caseText(), c.caseText);
        EXPECT_EQ(c.kind.title(), c.title);
        EXPECT_EQ(c.kind.hint(), c.hint);
        EXPECT_EQ(actionTexts(c.kind), c.actions);
    }
}

TEST(AppErrorKind, StoreUnreadableTitleFollowsTheFileKey)
{
    // The key must match exactly. "Words" with a capital misses the "words" entry and gets the
    // general progress title, as does an empty key, so an unknown file still yields a readable
    // title.
    const std::vector<std::pair<QString, QString>> cases = {
        {"words", "Your own words could not be read"},
        {"word-progress", "Your sound history could not be read"},
        {"recordings", "Your list of recordings could not be read"},
        {"custom-roads", "Your own roads could not be read"},
        {"road-progress", "Your road progress could not be read"},
        {"learning", "Your progress could not be read"},
        {"Words", "Your progress could not be read"},
        {"", "Your progress could not be read"},
    };
    for (const auto &[key, title] : cases)
        EXPECT_EQ(Kind::storeUnreadable(key).title(), title) << key.toStdString();
}

TEST(AppErrorKind, CaseTextEscapesTextPayloads)
{
    // The payload is a"b\c. The quote and the backslash each gain a backslash, so the quotes
    // around the payload remain the only bare ones.
    EXPECT_EQ(Kind::storeUnreadable("a\"b\\c").caseText(), "storeUnreadable(file: \"a\\\"b\\\\c\")");
    // A line break and a tab come out as the two-character sequences \n and \t, which keeps the
    // case text on one line.
    EXPECT_EQ(Kind::raceServer("x\ny\tz").caseText(), "raceServer(code: \"x\\ny\\tz\")");
    EXPECT_EQ(Kind::contentMissing(QString("a") + QChar(0x01)).caseText(), "contentMissing(\"a\\u{1}\")");
    // Printable characters outside ASCII stay as they are, including the quotation marks «».
    EXPECT_EQ(Kind::contentMissing("Grüße «x»").caseText(), "contentMissing(\"Grüße «x»\")");
}

TEST(AppErrorKind, EqualityComparesCaseAndPayload)
{
    EXPECT_EQ(Kind::serverStatus(503), Kind::serverStatus(503));
    EXPECT_NE(Kind::serverStatus(503), Kind::serverStatus(502));
    // The payload is the same on both sides, so only the case can tell them apart.
    EXPECT_NE(Kind::saveFailed("words"), Kind::storeUnreadable("words"));
    EXPECT_NE(Kind::saveFailed("words"), Kind::saveFailed(""));
    // A kind without a payload must not equal one whose payload happens to be zero.
    EXPECT_NE(Kind::serverUnreachable(), Kind::serverStatus(0));
}

TEST(AppErrorKind, NoTextNamesAPhonePlatform)
{
    for (const Kind &kind : everyKind()) {
        // Titles and hints are checked alike for the words, but only the title has to be
        // non-empty.
        for (const QString &text : {kind.title(), kind.hint()}) {
            for (const char *word : {"iPhone", "iOS", "Apple", "App Store"})
                EXPECT_FALSE(text.contains(word)) << kind.caseText().toStdString() << ": " << text.toStdString();
        }
        EXPECT_FALSE(kind.title().isEmpty()) << kind.caseText().toStdString();
    }
    // Every kind has a case name of its own.
    QSet<QString> names;
    for (const Kind &kind : everyKind())
        names.insert(kind.caseName());
    // The set drops duplicates, so two kinds sharing a case name would leave it smaller than the
    // list.
    EXPECT_EQ(names.size(), qsizetype(everyKind().size()));
}

TEST(AppErrorAction, LoadLevelCarriesItsLevelIntoEqualityAndHash)
{
    EXPECT_EQ(AppErrorAction::loadLevel("B1"), AppErrorAction::loadLevel("B1"));
    EXPECT_NE(AppErrorAction::loadLevel("B1"), AppErrorAction::loadLevel("A2"));
    EXPECT_NE(AppErrorAction::retry(), AppErrorAction::report());
    // Equal actions must hash alike, or the set below could keep both copies of loadLevel("B1").
    EXPECT_EQ(qHash(AppErrorAction::loadLevel("B1")), qHash(AppErrorAction::loadLevel("B1")));
    // Four actions go in and three remain: B1 is merged with its duplicate, while C1 stays
    // separate because the level counts.
    const QSet<AppErrorAction> set = {AppErrorAction::loadLevel("B1"), AppErrorAction::loadLevel("B1"),
                                      AppErrorAction::loadLevel("C1"), AppErrorAction::skip()};
    EXPECT_EQ(set.size(), 3);

    // The level in the action comes from the kind's payload, so the button loads the level whose
    // recordings are missing.
    const QList<AppErrorAction> actions = Kind::sentenceAudioMissing("A2").actions();
    // Stops the test on an empty list, where front() would be undefined.
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions.front(), AppErrorAction::loadLevel("A2"));

    // The log text leaves out the level, so loadLevel("B1") gives just "loadLevel". The action
    // made by openSystemSettings is logged as "openSettings", which differs from its function
    // name.
    const std::vector<std::pair<AppErrorAction, QString>> texts = {
        {AppErrorAction::retry(), "retry"},       {AppErrorAction::openSystemSettings(), "openSettings"},
        {AppErrorAction::downloadPackage(), "downloadPackage"}, {AppErrorAction::loadLevel("B1"), "loadLevel"},
        {AppErrorAction::skip(), "skip"},         {AppErrorAction::back(), "back"},
        {AppErrorAction::report(), "report"}};
    for (const auto &[action, text] : texts)
        EXPECT_EQ(action.logText(), text);
}

TEST(AppError, FreshIdAndTheAppClocksDate)
{
    TempAppEnvironment env;
    // Moves the clock by 90 seconds before the errors are made. The clock then stands still, so
    // the date can be compared exactly.
    env.time().advance(std::chrono::milliseconds(90'000));
    const AppError first(ErrorArea::storage, Kind::storeUnreadable("words"), QString("decoding"), true);
    // Built from the same arguments as the first one, yet the two are unequal because each gets
    // its own id.
    const AppError second(ErrorArea::storage, Kind::storeUnreadable("words"), QString("decoding"), true);

    EXPECT_EQ(first.date, env.time().now());
    EXPECT_FALSE(first.id.isNull());
    EXPECT_NE(first.id, second.id);
    EXPECT_NE(first, second);
    const AppError copy = first;
    EXPECT_EQ(copy, first);

    // A copy keeps the id and date, so the inequality below can come only from the field that was
    // changed.
    AppError changed = first;
    changed.debug = std::nullopt;
    EXPECT_NE(changed, first);
    // Starts again from the original, so that debug is equal once more and quiet is the single
    // difference.
    changed = first;
    changed.quiet = false;
    EXPECT_NE(changed, first);
}

TEST(AppError, GadgetPropertiesForTheScreens)
{
    TempAppEnvironment env;
    AppError error(ErrorArea::microphone, Kind::micDenied(), std::nullopt, false);
    EXPECT_EQ(error.areaText(), "microphone");
    EXPECT_EQ(error.kindText(), "micDenied");
    EXPECT_EQ(error.title(), "Microphone is off");
    EXPECT_FALSE(error.hint().isEmpty());
    EXPECT_TRUE(error.debugText().isEmpty());
    // The id text is an upper-case UUID without braces: 32 hexadecimal digits and 4 hyphens make
    // 36 characters.
    EXPECT_EQ(error.idText(), error.idText().toUpper());
    EXPECT_EQ(error.idText().size(), 36);

    // A quiet error's card shows no hint.
    error.quiet = true;
    EXPECT_TRUE(error.hint().isEmpty());

    // Reads the property through the meta-object from a value held in a QVariant, much as QML
    // reads a gadget. A renamed property would compile and show up only here.
    const QVariant variant = QVariant::fromValue(error);
    const QMetaObject &meta = AppError::staticMetaObject;
    const QMetaProperty kind = meta.property(meta.indexOfProperty("kind"));
    // The kind property yields the case text, not the kind object itself.
    EXPECT_EQ(kind.readOnGadget(variant.constData()).toString(), "micDenied");
}
