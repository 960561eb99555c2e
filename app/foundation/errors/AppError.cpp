/*
 * Turns an error kind into what is shown and logged about it: title, hint, actions and case text.
 * The table kKinds holds one row per kind, and row() finds it by the enum's value, so table and
 * enum must keep the same order. Texts stay English in the table and are translated when asked
 * for, with the kind's payload filled in where a text or action needs it. AppError adds area, id
 * and date to a kind; its from() functions first have ErrorMapping reduce the thrown error to a
 * form, then pick the error for the area.
 */
#include "app/foundation/errors/AppError.h"

#include <QCoreApplication>

#include "app/foundation/files/ByteCount.h"
#include "app/foundation/log/Diagnostics.h"
#include "app/foundation/errors/ErrorMapping.h"

namespace quendal {
namespace {

using Case = AppErrorKind::Case;
using A = AppErrorAction::Case;

// Selects how caseText() writes a kind: the bare name, or the name with its number or quoted text
// in brackets, with or without a label.
enum class Payload { none, number, text, labelledNumber, labelledText };

// The name and label go into the case text untranslated, while title and hint are source texts for
// tr(). The actions member only views its array, so copying a row does not copy the actions.
struct KindRow {
    Case kind;
    const char *name;
    Payload payload;
    const char *label; // for labelled payloads
    const char *title; // "%1" is the text payload
    const char *hint;
    std::initializer_list<A> actions;
};

constexpr char kTryAgain[] = "Try again. If it keeps happening, report the problem.";

// Titles, hints and default actions of every kind, in case order. The few texts that depend
// on the payload beyond "%1" are chosen in title() and hint().
const KindRow kKinds[] = {
    {Case::serverStatus, "serverStatus", Payload::number, "", "Server not reachable", kTryAgain, {A::retry, A::report}},
    {Case::diskFull, "diskFull", Payload::labelledNumber, "needed", "Not enough storage", "", {A::retry}},
    {Case::raceServer, "raceServer", Payload::labelledText, "code", "Something went wrong", kTryAgain, {A::retry, A::report}},
    {Case::sentenceAudioMissing, "sentenceAudioMissing", Payload::labelledText, "level",
     "Sentence recordings for %1 are not loaded yet", "Until then the device voice reads the sentences.",
     {A::loadLevel}},
    {Case::systemVoiceMissing, "systemVoiceMissing", Payload::labelledText, "language",
     "No device voice for %1 installed",
     "Your own words are read with another voice. Add one to the system's speech output: install an espeak-ng "
     "voice for the language.",
     {}},
    {Case::contentMissing, "contentMissing", Payload::text, "", "Something went wrong", kTryAgain, {A::report}},
    {Case::storeUnreadable, "storeUnreadable", Payload::labelledText, "file", "Your progress could not be read",
     "The old file was kept as a backup on this device. Please report the problem so it can be restored.",
     {A::report}},
    {Case::saveFailed, "saveFailed", Payload::labelledText, "file", "Saving is not possible",
     "Your device may be full. Free up some space \u2013 until then changes can get lost.", {A::report}},
    {Case::offline, "offline", Payload::none, "", "No internet connection",
     "The download continues as soon as you are online again, best over Wi-Fi.", {A::retry}},
    {Case::serverUnreachable, "serverUnreachable", Payload::none, "", "Server not reachable", kTryAgain,
     {A::retry, A::report}},
    {Case::downloadInterrupted, "downloadInterrupted", Payload::none, "", "Download interrupted",
     "Tap Try again \u2013 it continues where it stopped.", {A::retry}},
    {Case::fileDamaged, "fileDamaged", Payload::none, "", "A file arrived damaged",
     "Tap Try again to download it once more.", {A::retry}},
    {Case::preparingFailed, "preparingFailed", Payload::none, "", "The pronunciation check could not be prepared",
     kTryAgain, {A::retry, A::report}},
    {Case::packageListDamaged, "packageListDamaged", Payload::none, "",
     "The pronunciation check could not be prepared", kTryAgain, {A::retry, A::report}},
    {Case::packageMissing, "packageMissing", Payload::none, "", "Pronunciation check not set up yet",
     "Load the language package once, best over Wi-Fi. Until then you can listen and continue.",
     {A::downloadPackage}},
    {Case::packageLoading, "packageLoading", Payload::none, "", "The language package is still loading",
     "The check starts by itself as soon as it is ready. You can listen and continue meanwhile.", {}},
    {Case::micDenied, "micDenied", Payload::none, "", "Microphone is off",
     "Allow the microphone in Settings, then come back.", {A::openSystemSettings}},
    {Case::micUnavailable, "micUnavailable", Payload::none, "", "The microphone does not start",
     "Another app may be using it (call, voice memo). Close it and try again.", {A::retry}},
    {Case::checkFailed, "checkFailed", Payload::none, "", "The check did not work",
     "Say the word once more. You can also just continue.", {A::retry, A::report}},
    {Case::voiceFailed, "voiceFailed", Payload::none, "", "The voice could not be played", kTryAgain,
     {A::retry, A::report}},
    {Case::raceConnectionLost, "raceConnectionLost", Payload::none, "", "Connection to the race lost",
     "Your run counts only on this device until you reconnect.", {A::retry}},
    {Case::raceRoomNotFound, "raceRoomNotFound", Payload::none, "", "Room not found \u2013 check the code",
     "Check the letters and enter the code again.", {A::back}},
    {Case::raceRoomFull, "raceRoomFull", Payload::none, "", "Room is full", "Up to 6 players can race in one room.",
     {A::back}},
    {Case::raceAlreadyStarted, "raceAlreadyStarted", Payload::none, "", "The race has already started",
     "Ask for a new code after this round.", {A::back}},
    {Case::raceNoStations, "raceNoStations", Payload::none, "",
     "Nobody could provide the stations \u2013 please search again.", "Tap Try again to search once more.",
     {A::retry}},
    {Case::raceNeedsUpdate, "raceNeedsUpdate", Payload::none, "", "This race needs a newer app version. Please update.",
     "Update Quendal with your system's software updates, then join again.", {}},
    {Case::raceResetFailed, "raceResetFailed", Payload::none, "", "Server not reachable \u2013 nothing deleted",
     "Your race points stay as they are. Try again when you are online.", {A::retry}},
    {Case::speechAssetsFailed, "speechAssetsFailed", Payload::none, "", "Speech recognition could not be loaded",
     "Check the internet connection and try again.", {A::retry}},
    {Case::transcriptionFailed, "transcriptionFailed", Payload::none, "", "Recognition did not work",
     "You can still listen to your recording. Try again or record once more.", {A::retry}},
    {Case::translateFailed, "translateFailed", Payload::none, "", "Translation did not work", kTryAgain, {}},
};

// Checks the count only: translateFailed has the value 29, so 30 rows are needed. Two swapped rows
// would still compile, and a kind added after translateFailed must take its place in this line.
static_assert(std::size(kKinds) == std::size_t(Case::translateFailed) + 1, "one row per kind");

// The enum value is the index, without a bounds check: micDenied is 16 and reads the seventeenth
// row.
const KindRow &row(Case c)
{
    return kKinds[static_cast<int>(c)];
}

// Looks the text up in the "AppError" translation context at the time of the call; without a
// translation Qt returns the English source.
QString tr(const char *text)
{
    return QCoreApplication::translate("AppError", text);
}

// A text value as the case text writes it: in double quotes, with the usual escapes.
QString quoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    // Walks whole code points rather than UTF-16 units, so a character outside the basic plane,
    // such as an emoji, is not split into its surrogates.
    for (const char32_t c : text.toUcs4()) {
        switch (c) {
        case U'"': out += QLatin1String("\\\""); break;
        case U'\\': out += QLatin1String("\\\\"); break;
        case U'\n': out += QLatin1String("\\n"); break;
        case U'\r': out += QLatin1String("\\r"); break;
        case U'\t': out += QLatin1String("\\t"); break;
        case U'\0': out += QLatin1String("\\0"); break;
        default:
            if (c < 0x20 || c == 0x7F)
                out += QStringLiteral("\\u{%1}").arg(uint(c), 0, 16);
            else
                out += QString::fromUcs4(&c, 1);
        }
    }
    return out + QLatin1Char('"');
}

// The title of storeUnreadable by the store's file key.
const char *storeTitle(const QString &file)
{
    // The keys must equal the file key given to storeUnreadable() exactly, including case. The
    // titles are source texts, which title() translates.
    static const std::pair<const char *, const char *> kTitles[] = {
        {"words", "Your own words could not be read"},
        {"word-progress", "Your sound history could not be read"},
        {"recordings", "Your list of recordings could not be read"},
        {"custom-roads", "Your own roads could not be read"},
        {"road-progress", "Your road progress could not be read"},
    };
    for (const auto &[key, title] : kTitles)
        if (file == QLatin1String(key))
            return title;
    // An unlisted or empty key falls back to the general title about progress.
    return row(Case::storeUnreadable).title;
}

} // namespace

// The factories with a payload fill either the number or the text; the other keeps its default.
// Equality compares both, so serverStatus(500) and serverStatus(503) are different kinds.
AppErrorKind AppErrorKind::serverStatus(int code) { return AppErrorKind(Case::serverStatus, code); }
AppErrorKind AppErrorKind::diskFull(qint64 needed) { return AppErrorKind(Case::diskFull, needed); }
AppErrorKind AppErrorKind::raceServer(const QString &code) { return AppErrorKind(Case::raceServer, 0, code); }
AppErrorKind AppErrorKind::sentenceAudioMissing(const QString &level)
{
    return AppErrorKind(Case::sentenceAudioMissing, 0, level);
}
AppErrorKind AppErrorKind::systemVoiceMissing(const QString &language)
{
    return AppErrorKind(Case::systemVoiceMissing, 0, language);
}
AppErrorKind AppErrorKind::contentMissing(const QString &what) { return AppErrorKind(Case::contentMissing, 0, what); }
AppErrorKind AppErrorKind::storeUnreadable(const QString &file) { return AppErrorKind(Case::storeUnreadable, 0, file); }
AppErrorKind AppErrorKind::saveFailed(const QString &file) { return AppErrorKind(Case::saveFailed, 0, file); }

// Picks a kind from the area alone, for failures about which nothing more is known.
AppErrorKind AppErrorKind::areaDefault(ErrorArea area)
{
    switch (area) {
    case ErrorArea::package: return preparingFailed();
    case ErrorArea::video: return preparingFailed();
    case ErrorArea::speech: return speechAssetsFailed();
    case ErrorArea::microphone: return micUnavailable();
    case ErrorArea::check: return checkFailed();
    // A failure of playing a voice or reading course content is no failed check: telling the
    // learner to say the word again would send them the wrong way.
    case ErrorArea::voice: return voiceFailed();
    // No name is known here, so the payload stays empty and the case text reads
    // contentMissing("").
    case ErrorArea::content: return contentMissing(QString());
    case ErrorArea::race: return serverUnreachable();
    case ErrorArea::storage: return saveFailed(QString());
    case ErrorArea::translate: return translateFailed();
    }
    // Only a value outside the enum gets here; it is treated like the package area.
    return preparingFailed();
}

QString AppErrorKind::caseName() const
{
    return QString::fromLatin1(row(m_case).name);
}

QString AppErrorKind::caseText() const
{
    const KindRow &r = row(m_case);
    const QString name = QString::fromLatin1(r.name);
    // The row's payload type decides the form, not the payload's value, so an empty text or a zero
    // is still written out.
    switch (r.payload) {
    case Payload::none: return name;
    case Payload::number: return name + QStringLiteral("(%1)").arg(m_number);
    case Payload::text: return name + QLatin1Char('(') + quoted(m_text) + QLatin1Char(')');
    case Payload::labelledNumber: return name + QStringLiteral("(%1: %2)").arg(QLatin1String(r.label)).arg(m_number);
    case Payload::labelledText:
        // Joined by concatenation instead of arg(), so a "%1" inside the text is kept as it is.
        // With the text a"b, raceServer becomes raceServer(code: "a\"b").
        return name + QLatin1Char('(') + QLatin1String(r.label) + QLatin1String(": ") + quoted(m_text)
            + QLatin1Char(')');
    }
    return name;
}

QString AppErrorKind::title() const
{
    // The one kind whose title is chosen by its payload: "words" gives the title about the
    // learner's own words.
    if (m_case == Case::storeUnreadable)
        return tr(storeTitle(m_text));
    const QString title = tr(row(m_case).title);
    // The placeholder is filled after translating, so a translation can move it within the
    // sentence. Level "B1" gives "Sentence recordings for B1 are not loaded yet". Calling arg()
    // without a placeholder would make Qt print a warning, hence the test.
    return title.contains(QLatin1String("%1")) ? title.arg(m_text) : title;
}

QString AppErrorKind::hint() const
{
    // The hint in the diskFull row is empty because both of its texts are chosen here.
    if (m_case == Case::diskFull) {
        // Zero stands for an unknown size, so no amount is named; a negative number is handled the
        // same way.
        if (m_number >= 1)
            return tr("Free up %1 on your device, then try again.").arg(formatFileBytes(m_number));
        return tr("Free up some space on your device, then try again.");
    }
    return tr(row(m_case).hint);
}

QList<AppErrorAction> AppErrorKind::actions() const
{
    QList<AppErrorAction> list;
    // Keeps the row's order, which matters because the first available action becomes the primary
    // one. A row without actions, such as packageLoading, gives an empty list.
    for (const A action : row(m_case).actions) {
        switch (action) {
        case A::retry: list.append(AppErrorAction::retry()); break;
        case A::openSystemSettings: list.append(AppErrorAction::openSystemSettings()); break;
        case A::downloadPackage: list.append(AppErrorAction::downloadPackage()); break;
        // The payload becomes the level to load, so this action belongs only in rows whose text is
        // a level, as with sentenceAudioMissing.
        case A::loadLevel: list.append(AppErrorAction::loadLevel(m_text)); break;
        case A::skip: list.append(AppErrorAction::skip()); break;
        case A::back: list.append(AppErrorAction::back()); break;
        case A::report: list.append(AppErrorAction::report()); break;
        }
    }
    return list;
}

// Reads the log's clock and leaves the rest to the constructor below.
AppError::AppError(ErrorArea area, Kind kind, std::optional<QString> debug, bool quiet)
    : AppError(area, std::move(kind), std::move(debug), quiet, Diagnostics::clock()->now())
{
}

// Each call creates a new id, so two errors built from the same arguments still compare unequal.
AppError::AppError(ErrorArea area, Kind kind, std::optional<QString> debug, bool quiet, Instant date)
    : area(area), kind(std::move(kind)), debug(std::move(debug)), quiet(quiet), id(QUuid::createUuid()), date(date)
{
}

// Relies on the member defaults, so the id stays the null UUID instead of a new one.
AppError::AppError() = default;

// Both overloads take the same two steps and differ only in how the form is obtained, so a rule
// for choosing the kind belongs in ErrorMapping.
AppError AppError::from(std::exception_ptr thrown, ErrorArea area)
{
    return ErrorMapping::errorFor(ErrorMapping::formOf(std::move(thrown)), area);
}

AppError AppError::from(const std::exception &thrown, ErrorArea area)
{
    return ErrorMapping::errorFor(ErrorMapping::formOf(thrown), area);
}

} // namespace quendal
