/*
 * Collects errors from the whole process on one thread and turns each into its area's open error,
 * a history entry and a log line. A post is copied into a queued call, so deliver() and report()
 * run later on the centre's own thread and its containers need no lock. Changes of the open errors
 * go through setOpen(), the one place that emits openChanged(). attach() takes the current service
 * container and registers status lines and a package retry on top of it.
 */
#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/errors/ErrorCenterQml.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QJSEngine>
#include <QQmlEngine>
#include <QThread>

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/settings/RaceServerURL.h"
#include "app/foundation/devices/RecordPermission.h"

namespace quendal {
namespace {

// Holds UTF-8 bytes, so it must be read with fromUtf8(); fromLatin1() would turn the dot into two
// characters.
constexpr char kSeparator[] = " \u00B7 ";

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString packageLine(const std::weak_ptr<ModelStoreView> &weakModels)
{
    // The lock keeps the store alive while the line is built. A store that is gone gives "-"; a
    // present one with no known manifest version still gives a full line, with "remote -" in it.
    const auto models = weakModels.lock();
    if (!models)
        return QStringLiteral("-");
    const std::optional<int> remote = models->manifestVersion();
    const QString sep = QString::fromUtf8(kSeparator);
    return models->stateCaseText() + sep + QStringLiteral("installed v%1").arg(models->installedVersion()) + sep
        + QStringLiteral("remote ") + (remote ? QStringLiteral("v%1").arg(*remote) : QStringLiteral("-")) + sep
        + QStringLiteral("cpuOnly ") + flag(models->cpuOnly()) + sep + QStringLiteral("lexicon ")
        + flag(models->hasLexicon()) + sep + QStringLiteral("voices %1").arg(models->referenceVoiceCount());
}

QString raceLine(const AppSettings &settings)
{
    const QString raw = settings.string(QStringLiteral("raceServer"))
                            .value_or(QString::fromLatin1(kBuiltInRaceEndpoint));
    const std::optional<QUrl> url = raceServerURL(raw);
    // Only the host is shown when the setting parses to a URL that has one; otherwise the raw text
    // appears, so an unusable setting can still be read in the report.
    const QString host = url ? url->host() : QString();
    return (host.isEmpty() ? raw : host) + QString::fromUtf8(kSeparator) + QStringLiteral("health -");
}

} // namespace

ErrorCenter::ErrorCenter(QObject *parent) : QObject(parent) {}

ErrorCenter::~ErrorCenter() = default;

ErrorCenter &ErrorCenter::shared()
{
    // Never destroyed: late posts from other threads may still arrive while the process ends.
    static ErrorCenter *const instance = [] {
        auto *center = new ErrorCenter;
        // Without the move, a first call from a worker thread would tie the centre to that thread,
        // whose event loop may never run the queued deliveries.
        if (QCoreApplication *app = QCoreApplication::instance())
            center->moveToThread(app->thread());
        return center;
    }();
    return *instance;
}

ErrorCenter *ErrorCenterForeign::create(QQmlEngine *, QJSEngine *)
{
    ErrorCenter *center = &ErrorCenter::shared();
    // Otherwise the engine would take ownership and could delete the instance that C++ callers
    // still use.
    QJSEngine::setObjectOwnership(center, QJSEngine::CppOwnership);
    return center;
}

void ErrorCenter::post(const AppError &error, const QString &onceKey)
{
    shared().postHere(error, onceKey);
}

void ErrorCenter::postHere(const AppError &error, const QString &onceKey)
{
    // Queued even if the caller is already on this thread, so report() never runs inside the
    // caller's code. The lambda holds copies because the arguments may be gone by then; with this
    // as context, Qt drops the call if the centre is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, error, onceKey] { deliver(error, onceKey); }, Qt::QueuedConnection);
}

void ErrorCenter::deliver(const AppError &error, const QString &onceKey)
{
    // insert() tests and records the key in one step. Keys stay recorded after the error is
    // cleared, so a later post with the same key is still dropped; an empty key skips the test.
    if (!onceKey.isEmpty() && !m_shownOnce.insert(onceKey).second)
        return; // its reporter has logged it already
    report(error);
}

void ErrorCenter::report(const AppError &error)
{
    // A changed copy goes to setOpen(), which compares it with the current map. Reporting an equal
    // error emits no signal but still adds to the history and the log.
    auto open = m_open;
    open.insert_or_assign(error.area, error);
    setOpen(std::move(open));

    m_history.push_back(error);
    // Trims from the front: with 31 entries, end() - 30 points at the second one, so just the
    // oldest is erased.
    if (m_history.size() > std::size_t(kHistoryLimit))
        m_history.erase(m_history.begin(), m_history.end() - kHistoryLimit);

    QString text = error.kind.caseText();
    if (error.debug)
        text += QStringLiteral(" \u2013 ") + *error.debug;
    if (error.quiet)
        Log::warn(logArea(error.area), text);
    else
        Log::error(logArea(error.area), text);
}

void ErrorCenter::clear(const QString &area)
{
    if (const auto parsed = errorAreaFromRaw(area))
        clear(*parsed);
}

void ErrorCenter::clear(ErrorArea area)
{
    if (!m_open.contains(area))
        return;
    auto open = m_open;
    open.erase(area);
    setOpen(std::move(open));
}

void ErrorCenter::retry(const QString &area)
{
    if (const auto parsed = errorAreaFromRaw(area))
        retry(*parsed);
}

void ErrorCenter::retry(ErrorArea area)
{
    // Cleared before the action runs, so an error the action reports straight away stays open.
    clear(area);
    Log::info(logArea(area), QStringLiteral("retry"));
    const auto found = m_retries.find(area);
    if (found != m_retries.end()) {
        // A copy: the action may replace itself.
        const std::function<void()> action = found->second;
        action();
    }
}

void ErrorCenter::attach(std::shared_ptr<AppServicesView> services)
{
    if (!services || services == m_attached)
        return;
    // Must be read before m_attached is replaced, or the first container would be logged as
    // rebuilt too.
    const bool rebuilt = m_attached != nullptr;
    m_attached = std::move(services);

    const std::shared_ptr<ModelStoreView> models = m_attached->models();
    const std::shared_ptr<SentenceLibraryView> sentences = m_attached->sentences();
    const QString sep = QString::fromUtf8(kSeparator);
    Log::info(Log::Area::app, QStringLiteral("services: learn ") + m_attached->learnLanguage().rawValue() + sep
                                  + QStringLiteral("pack ") + (models ? models->stateCaseText() : QStringLiteral("-"))
                                  + sep + QStringLiteral("mic ")
                                  + recordPermissionText(m_attached->recordPermission())
                                  + (rebuilt ? QStringLiteral(" (rebuilt)") : QString()));

    // Weak pointers keep the registered functions from holding a replaced container's services
    // alive. A null service gives an empty weak pointer, and its status line then shows "-".
    const std::weak_ptr<ModelStoreView> weakModels = models;
    const std::weak_ptr<SentenceLibraryView> weakSentences = sentences;
    addStatusLine(QStringLiteral("package"), [weakModels] { return packageLine(weakModels); });
    addStatusLine(QStringLiteral("sentence"), [weakSentences] {
        const auto library = weakSentences.lock();
        return library ? library->statusLine() : QStringLiteral("-");
    });
    // The store outlives every container.
    addStatusLine(QStringLiteral("race"), [&settings = m_attached->settings()] { return raceLine(settings); });
    setRetry(ErrorArea::package, [weakModels] {
        if (const auto store = weakModels.lock())
            store->startDownload(false, std::nullopt);
    });
}

void ErrorCenter::addStatusLine(const QString &name, StatusProvider provider)
{
    // Erasing before appending keeps names unique, so attaching a new container replaces its lines
    // instead of doubling them.
    std::erase_if(m_statusLines, [&](const auto &line) { return line.first == name; });
    m_statusLines.emplace_back(name, std::move(provider));
}

QStringList ErrorCenter::statusLines() const
{
    QStringList lines;
    for (const auto &[name, provider] : m_statusLines)
        lines.append(name + QStringLiteral(": ") + (provider ? provider() : QString()));
    return lines;
}

void ErrorCenter::setRetry(ErrorArea area, std::function<void()> action)
{
    if (action)
        m_retries.insert_or_assign(area, std::move(action));
    else
        m_retries.erase(area);
}

bool ErrorCenter::hasRetry(ErrorArea area) const
{
    return m_retries.contains(area);
}

std::optional<AppError> ErrorCenter::openError(ErrorArea area) const
{
    const auto found = m_open.find(area);
    if (found == m_open.end())
        return std::nullopt;
    return found->second;
}

QVariantMap ErrorCenter::openErrors() const
{
    // QVariantMap sorts by its text keys, so area order is lost here; openAreas() keeps it because
    // it walks m_open directly.
    QVariantMap map;
    for (const auto &[area, error] : m_open)
        map.insert(rawValue(area), QVariant::fromValue(error));
    return map;
}

QStringList ErrorCenter::openAreas() const
{
    QStringList areas;
    for (const auto &entry : m_open)
        areas.append(rawValue(entry.first));
    return areas;
}

QVariant ErrorCenter::openErrorFor(const QString &area) const
{
    const auto parsed = errorAreaFromRaw(area);
    if (!parsed)
        return {};
    const auto error = openError(*parsed);
    return error ? QVariant::fromValue(*error) : QVariant();
}

void ErrorCenter::setOpen(std::map<ErrorArea, AppError> open)
{
    if (open == m_open)
        return;
    // Assigned before the signal, so a slot that reads the open errors sees the new state.
    m_open = std::move(open);
    emit openChanged();
}

} // namespace quendal
