#pragma once
// The plain-text problem report the learner hands on: device, program, settings, the current
// and the last errors, the state of the main services, and the log of the last hour. Every line
// passes the log's redaction, and the home folder is written as "~", so neither the learner's
// words nor their login name leave the device with it.
#include <optional>
#include <stdexcept>

#include <QString>
#include <QStringList>

#include "app/foundation/errors/AppError.h"
#include "core/time/Instant.h"

namespace quendal {

class AppSettings;
class ErrorCenter;
class UrlOpener;

// The report file could not be written; what() names the step that failed.
class ProblemReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ProblemReport {
public:
    // How many of the centre's last errors the report lists.
    static constexpr int kErrorLines = 10;
    // How far back the log is included.
    static constexpr double kProtocolSeconds = 3600;
    // Older reports in the report folder are removed when a new one is written.
    static constexpr double kKeepSeconds = 24 * 3600;

    // Builds the header now, dated by the log's clock, from the run's settings store. UI thread
    // (reads the centre).
    ProblemReport(const std::optional<AppError> &error, const ErrorCenter *center, AppSettings &settings);

    Instant created() const { return m_created; }
    // The report's facts, already redacted.
    const QStringList &header() const { return m_header; }

    // Writes the report file and returns its path; the log of the last hour is read first
    // (waiting for every line queued so far). Logs "I app: problem report written (<n> protocol
    // lines)". Throws ProblemReportError, logging nothing, when the file cannot be written.
    // Not on the log's queue.
    QString file() const;
    // This platform's share: writes the file and opens its folder. Returns the file's path;
    // throws as file() does. Whether the folder opened does not change the result.
    QString share(UrlOpener &opener) const;

    // "error <UTC stamp> <area> <kind case text>", then " – <debug>" when there is a debug text.
    static QString errorLine(const AppError &error);
    // ISO 8601 in UTC without fraction: 2026-12-09T14:37:04Z.
    static QString utcStamp(Instant t);
    // "Quendal-report-<whole seconds since 1970>.txt".
    static QString fileName(Instant created);
    // The folder the reports go to: "Reports" in Application Support, private to the user.
    static QString folder();
    // The file's text: title, created, header, free space ("?" when unknown), a blank line, the
    // protocol title and the log lines; each line ends in a line feed.
    static QString text(Instant created, const QStringList &header, std::optional<qint64> freeBytes,
                        const QStringList &logLines);
    // The log's redaction of one line, then the home folder written as "~".
    static QString redactLine(const QString &line);
    // Every mention of the home folder `home` (a path, not a longer name that starts like it)
    // written as "~". A blank or root home changes nothing.
    static QString redactHome(const QString &line, const QString &home);

private:
    Instant m_created;
    QStringList m_header;
};

} // namespace quendal
