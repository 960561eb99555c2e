/*
 * Writes a plain-text problem report into a private folder and can open that folder for the user.
 * The constructor takes a snapshot of the app's state as redacted header lines and fixes the
 * creation time. file() later adds the free space and the log lines from the stretch before that
 * time, writes everything in one step and deletes outdated reports. share() calls file() and then
 * opens the folder. Failures before the report is in place are thrown as ProblemReportError.
 */
#include "app/foundation/errors/ProblemReport.h"

#include <cmath>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTimeZone>

#include "app/foundation/files/AppPaths.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/files/ByteCount.h"
#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/devices/RecordPermission.h"
#include "app/foundation/devices/UrlOpener.h"
#include "app/foundation/settings/LearnerSettings.h"

namespace quendal {
namespace {

const QString kSeparator = QStringLiteral(" \u00B7 ");
constexpr QFileDevice::Permissions kPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A setting's text; absent and empty both read as `fallback`.
QString settingOr(const AppSettings &settings, const QString &key, const QString &fallback)
{
    const std::optional<QString> value = settings.string(key);
    return value && !value->isEmpty() ? *value : fallback;
}

qint64 wholeUnixSeconds(Instant t)
{
    // floor() rounds down for times before the epoch too: -0.5 becomes -1, where a plain cast
    // would give 0.
    return static_cast<qint64>(std::floor(t.unixSeconds()));
}

// The folder exists, is a folder and only its owner may enter it. A folder that was made with
// looser rights earlier is tightened.
void ensurePrivateFolder(const QString &dir)
{
    if (dir.isEmpty())
        throw ProblemReportError("no folder for the report");
    if (!QDir().mkpath(dir) || !QFileInfo(dir).isDir())
        throw ProblemReportError("the report folder could not be created");
    if (!QFile::setPermissions(dir, kPrivateFolder))
        throw ProblemReportError("the report folder could not be made private");
}

// An empty path, a volume that is not ready and a negative count all give no value, which text()
// prints as "?".
std::optional<qint64> freeSpace(const QString &dir)
{
    if (dir.isEmpty())
        return std::nullopt;
    const QStorageInfo storage(dir);
    if (!storage.isValid() || !storage.isReady())
        return std::nullopt;
    const qint64 bytes = storage.bytesAvailable();
    return bytes >= 0 ? std::optional<qint64>(bytes) : std::nullopt;
}

// Reports older than kKeepSeconds before `created`: the folder is not cleaned by the system
// as a temporary folder would be.
void removeOldReports(const QString &dir, Instant created)
{
    // The pattern mirrors fileName() and must change with it. Files with other names in the folder
    // are left alone.
    static const QRegularExpression name(QStringLiteral(R"(^Quendal-report-(\d+)\.txt$)"));
    // The age comes from the seconds in the file name, not from the file's modification time, so
    // copying or touching a report does not extend its life.
    const qint64 oldest = wholeUnixSeconds(created.plusSeconds(-ProblemReport::kKeepSeconds));
    const QStringList entries = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    for (const QString &entry : entries) {
        const QRegularExpressionMatch m = name.match(entry);
        if (m.hasMatch() && m.captured(1).toLongLong() < oldest)
            QFile::remove(dir + QLatin1Char('/') + entry);
    }
}

// The user's home folder, also as reached through a link (e.g. /home → /var/home), as "~".
QString withoutHomeFolder(const QString &line)
{
    const QString home = QDir::homePath();
    QString result = ProblemReport::redactHome(line, home);
    const QString canonical = QFileInfo(home).canonicalFilePath();
    if (!canonical.isEmpty() && canonical != QDir::cleanPath(home))
        result = ProblemReport::redactHome(result, canonical);
    return result;
}

} // namespace

ProblemReport::ProblemReport(const std::optional<AppError> &error, const ErrorCenter *center,
                             AppSettings &settings)
{
    // Facts are gathered here unredacted, and the loop at the end passes each through
    // redactLine(). A new fact belongs in this list; added straight to m_header it would skip the
    // redaction.
    QStringList lines;
    if (error)
        lines.append(QStringLiteral("reason: ") + rawValue(error->area) + QLatin1Char(' ') + error->kind.caseText());
    lines.append(QStringLiteral("Quendal ") + Diagnostics::appVersion());

    const QStringList ui = QLocale::system().uiLanguages();
    lines.append(Diagnostics::systemName() + QLatin1Char(' ') + Diagnostics::osVersion() + kSeparator
                 + Diagnostics::deviceModel() + kSeparator + QStringLiteral("ui ")
                 + (ui.isEmpty() ? QStringLiteral("?") : ui.first()));

    // The container's facts; before one is attached, the setting's language and the desktop's
    // permission.
    const std::shared_ptr<AppServicesView> container = center ? center->attached() : nullptr;
    const LearnLanguage learn = container ? container->learnLanguage() : LearnLanguage::current(settings);
    // The key depends on the learning language, so the level shown is the one for the language
    // chosen above.
    const QString levelKey = LearnerSettings(settings, learn).levelKey();
    lines.append(QStringLiteral("learn ") + learn.rawValue() + kSeparator + QStringLiteral("level ")
                 + settingOr(settings, levelKey, QStringLiteral("A1")) + kSeparator
                 + QStringLiteral("native ") + settingOr(settings, QStringLiteral("nativeLanguage"), QStringLiteral("-")));
    lines.append(QStringLiteral("mic ") + recordPermissionText(container ? container->recordPermission() : DesktopRecordPermission().permission()));

    if (center) {
        // This runs the registered status functions at once, so the report shows the services as
        // they are now, not as they were when an error occurred.
        lines.append(center->statusLines());
        const std::vector<AppError> &history = center->history();
        // Start of the newest kErrorLines entries. The sizes are unsigned, so subtracting without
        // the comparison would wrap to a huge index for a short history.
        const std::size_t first = history.size() > std::size_t(kErrorLines) ? history.size() - kErrorLines : 0;
        for (std::size_t i = first; i < history.size(); ++i)
            lines.append(errorLine(history[i]));
    }

    for (const QString &line : std::as_const(lines))
        m_header.append(redactLine(line));
    // file() uses this one time for the file name, the created line, the start of the log lines
    // and the age limit, however late it is called.
    m_created = Diagnostics::clock()->now();
}

QString ProblemReport::errorLine(const AppError &error)
{
    QString line = QStringLiteral("error ") + utcStamp(error.date) + QLatin1Char(' ') + rawValue(error.area)
        + QLatin1Char(' ') + error.kind.caseText();
    if (error.debug)
        line += QStringLiteral(" \u2013 ") + *error.debug;
    return line;
}

QString ProblemReport::utcStamp(Instant t)
{
    return QDateTime::fromSecsSinceEpoch(wholeUnixSeconds(t), QTimeZone::utc())
               .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
        + QLatin1Char('Z');
}

QString ProblemReport::fileName(Instant created)
{
    // Whole seconds make the name, so calling file() again on the same report, or on another one
    // made within the same second, replaces the earlier file.
    return QStringLiteral("Quendal-report-%1.txt").arg(wholeUnixSeconds(created));
}

QString ProblemReport::folder()
{
    return AppPaths::applicationSupportFile(QStringLiteral("Reports"));
}

QString ProblemReport::text(Instant created, const QStringList &header, std::optional<qint64> freeBytes,
                            const QStringList &logLines)
{
    QStringList lines;
    lines.append(QStringLiteral("Quendal \u2013 problem report"));
    lines.append(QStringLiteral("created ") + utcStamp(created));
    // The header is taken as it stands: redaction has to be done before the lines get here, and
    // the same holds for the log lines below.
    lines.append(header);
    lines.append(QStringLiteral("free ") + (freeBytes ? formatFileBytes(*freeBytes) : QStringLiteral("?")));
    lines.append(QString());
    lines.append(QStringLiteral("--- protocol, last hour, own words removed ---"));
    lines.append(logLines);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString ProblemReport::redactHome(const QString &line, const QString &home)
{
    // cleanPath() drops a trailing slash, so a home given as "/home/al/" also matches
    // "/home/al/x", which becomes "~/x". An empty home or "/" is left out because replacing it
    // would garble every path. Unicode properties let the lookahead count accented letters as part
    // of a name, so "/home/alé" is not cut after "al".
    const QString cleaned = QDir::cleanPath(home);
    if (cleaned.isEmpty() || cleaned == QLatin1String("/") || !line.contains(cleaned))
        return line;
    // "/home/al" must not eat the start of "/home/alice".
    const QRegularExpression mention(QRegularExpression::escape(cleaned) + QStringLiteral(R"((?![\w.\-]))"),
                                     QRegularExpression::UseUnicodePropertiesOption);
    QString result = line;
    return result.replace(mention, QStringLiteral("~"));
}

QString ProblemReport::redactLine(const QString &line)
{
    return withoutHomeFolder(Diagnostics::redact(line));
}

QString ProblemReport::file() const
{
    // The log hands its lines back with the quotes already hidden.
    QStringList logLines = Diagnostics::lines(m_created.plusSeconds(-kProtocolSeconds));
    for (QString &line : logLines)
        line = withoutHomeFolder(line);

    const QString dir = folder();
    ensurePrivateFolder(dir);
    // Free space is measured now, at writing time, while the header dates from construction.
    const QString text = ProblemReport::text(m_created, m_header, freeSpace(AppPaths::applicationSupportDir()), logLines);

    const QString path = dir + QLatin1Char('/') + fileName(m_created);
    // QSaveFile writes to a temporary file and renames it on commit(). If a step below throws, the
    // temporary file is discarded and an earlier report of the same name stays whole.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        throw ProblemReportError("the report file could not be opened");
    // The temporary file takes the mode the final file keeps.
    if (!out.setPermissions(kPrivateFile))
        throw ProblemReportError("the report file could not be made private");
    // Encoded first because write() counts bytes, not characters: the dash in the title is one
    // QChar but three bytes in UTF-8.
    const QByteArray bytes = text.toUtf8();
    if (out.write(bytes) != bytes.size() || !out.commit())
        throw ProblemReportError("the report file could not be written");

    // Runs only after a successful commit, so a failed attempt does not cost the user any older
    // report.
    removeOldReports(dir, m_created);
    Log::info(Log::Area::app, QStringLiteral("problem report written (%1 protocol lines)").arg(logLines.size()));
    return path;
}

QString ProblemReport::share(UrlOpener &opener) const
{
    // If file() throws, nothing is opened and the error reaches the caller. A folder that does not
    // open only gives a warning, since the report exists and its path is still returned.
    const QString path = file();
    if (!opener.open(QUrl::fromLocalFile(QFileInfo(path).absolutePath())))
        qWarning("The folder of the problem report could not be opened.");
    return path;
}

} // namespace quendal
