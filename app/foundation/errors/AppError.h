#pragma once
// The one error model: every failure the learner is to see is an AppError. The kind alone
// decides the card's title, hint and default actions; the area decides the log area, the
// banner and the retry.
#include <exception>
#include <optional>

#include <QList>
#include <QMetaType>
#include <QString>
#include <QUuid>
#include <QtQmlIntegration/qqmlintegration.h>

#include "app/foundation/errors/AppErrorAction.h"
#include "app/foundation/errors/ErrorArea.h"
#include "core/time/Instant.h"

namespace quendal {

// What went wrong. Equal when case and payload are equal.
class AppErrorKind {
public:
    enum class Case {
        serverStatus,         // integer status code
        diskFull,             // needed: byte count (0 = unknown)
        raceServer,           // code: text
        sentenceAudioMissing, // level: text
        systemVoiceMissing,   // language: text
        contentMissing,       // unlabelled text
        storeUnreadable,      // file: the store's file key
        saveFailed,           // file: the store's file key
        offline,
        serverUnreachable,
        downloadInterrupted,
        fileDamaged,
        preparingFailed,
        packageListDamaged,
        packageMissing,
        packageLoading,
        micDenied,
        micUnavailable,
        checkFailed,
        voiceFailed,
        raceConnectionLost,
        raceRoomNotFound,
        raceRoomFull,
        raceAlreadyStarted,
        raceNoStations,
        raceNeedsUpdate,
        raceResetFailed,
        speechAssetsFailed,
        transcriptionFailed,
        translateFailed,
    };

    static AppErrorKind serverStatus(int code);
    static AppErrorKind diskFull(qint64 needed);
    static AppErrorKind raceServer(const QString &code);
    static AppErrorKind sentenceAudioMissing(const QString &level);
    static AppErrorKind systemVoiceMissing(const QString &language);
    static AppErrorKind contentMissing(const QString &what);
    static AppErrorKind storeUnreadable(const QString &file);
    static AppErrorKind saveFailed(const QString &file);
    static AppErrorKind offline() { return AppErrorKind(Case::offline); }
    static AppErrorKind serverUnreachable() { return AppErrorKind(Case::serverUnreachable); }
    static AppErrorKind downloadInterrupted() { return AppErrorKind(Case::downloadInterrupted); }
    static AppErrorKind fileDamaged() { return AppErrorKind(Case::fileDamaged); }
    static AppErrorKind preparingFailed() { return AppErrorKind(Case::preparingFailed); }
    static AppErrorKind packageListDamaged() { return AppErrorKind(Case::packageListDamaged); }
    static AppErrorKind packageMissing() { return AppErrorKind(Case::packageMissing); }
    static AppErrorKind packageLoading() { return AppErrorKind(Case::packageLoading); }
    static AppErrorKind micDenied() { return AppErrorKind(Case::micDenied); }
    static AppErrorKind micUnavailable() { return AppErrorKind(Case::micUnavailable); }
    static AppErrorKind checkFailed() { return AppErrorKind(Case::checkFailed); }
    // A voice (recording or system voice) could not be played.
    static AppErrorKind voiceFailed() { return AppErrorKind(Case::voiceFailed); }
    static AppErrorKind raceConnectionLost() { return AppErrorKind(Case::raceConnectionLost); }
    static AppErrorKind raceRoomNotFound() { return AppErrorKind(Case::raceRoomNotFound); }
    static AppErrorKind raceRoomFull() { return AppErrorKind(Case::raceRoomFull); }
    static AppErrorKind raceAlreadyStarted() { return AppErrorKind(Case::raceAlreadyStarted); }
    static AppErrorKind raceNoStations() { return AppErrorKind(Case::raceNoStations); }
    static AppErrorKind raceNeedsUpdate() { return AppErrorKind(Case::raceNeedsUpdate); }
    static AppErrorKind raceResetFailed() { return AppErrorKind(Case::raceResetFailed); }
    static AppErrorKind speechAssetsFailed() { return AppErrorKind(Case::speechAssetsFailed); }
    static AppErrorKind transcriptionFailed() { return AppErrorKind(Case::transcriptionFailed); }
    static AppErrorKind translateFailed() { return AppErrorKind(Case::translateFailed); }

    // The default kind of an unknown failure in an area.
    static AppErrorKind areaDefault(ErrorArea area);

    Case which() const { return m_case; }
    // Payloads: the status code of serverStatus, the byte count of diskFull (0 otherwise) …
    qint64 number() const { return m_number; }
    // … and the text of the cases with a text payload (empty otherwise).
    const QString &text() const { return m_text; }

    // The case name, e.g. "storeUnreadable".
    QString caseName() const;
    // The text form for logs and reports: offline, serverStatus(503), diskFull(needed: 0),
    // storeUnreadable(file: "words").
    QString caseText() const;

    // Card title and hint (English texts, localisable).
    QString title() const;
    QString hint() const;
    // The default actions, in order; the card shows the available ones, the first as primary.
    QList<AppErrorAction> actions() const;

    friend bool operator==(const AppErrorKind &a, const AppErrorKind &b)
    {
        return a.m_case == b.m_case && a.m_number == b.m_number && a.m_text == b.m_text;
    }

private:
    explicit AppErrorKind(Case c, qint64 number = 0, QString text = {})
        : m_case(c), m_number(number), m_text(std::move(text))
    {
    }

    Case m_case;
    qint64 m_number = 0;
    QString m_text;
};

// One failure the learner is to see. `id` and `date` are fresh for every error made, so two
// errors are equal only when they are copies of one another.
struct AppError {
    Q_GADGET
    QML_VALUE_TYPE(appError)
    Q_PROPERTY(QString area READ areaText CONSTANT)
    Q_PROPERTY(QString kind READ kindText CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(QString debug READ debugText CONSTANT)
    Q_PROPERTY(bool quiet MEMBER quiet CONSTANT)
    Q_PROPERTY(QString id READ idText CONSTANT)

public:
    using Kind = AppErrorKind;

    // Dated now by the app's clock (the log's clock), with a new id.
    AppError(ErrorArea area, Kind kind, std::optional<QString> debug = std::nullopt, bool quiet = false);
    // For the few places that already hold the moment.
    AppError(ErrorArea area, Kind kind, std::optional<QString> debug, bool quiet, Instant date);
    // Needed by QVariant; an empty error of area package, kind preparingFailed.
    AppError();

    // The error for a thrown error in an area: network, disk-full and otherwise the area's
    // default kind, with debug "<domain> <code> <description>" (see ErrorMapping.h). Not quiet.
    static AppError from(std::exception_ptr thrown, ErrorArea area);
    static AppError from(const std::exception &thrown, ErrorArea area);

    ErrorArea area = ErrorArea::package;
    Kind kind = Kind::preparingFailed();
    std::optional<QString> debug; // for the log and the report; never shown on the card
    bool quiet = false;           // logged with W instead of E; the card shows no hint
    QUuid id;
    Instant date;

    QString areaText() const { return rawValue(area); }
    QString kindText() const { return kind.caseText(); }
    QString title() const { return kind.title(); }
    // Empty for a quiet error.
    QString hint() const { return quiet ? QString() : kind.hint(); }
    QString debugText() const { return debug.value_or(QString()); }
    QString idText() const { return id.toString(QUuid::WithoutBraces).toUpper(); }

    friend bool operator==(const AppError &a, const AppError &b)
    {
        return a.area == b.area && a.kind == b.kind && a.debug == b.debug && a.quiet == b.quiet && a.id == b.id
            && a.date == b.date;
    }
};

} // namespace quendal

Q_DECLARE_METATYPE(quendal::AppError)
