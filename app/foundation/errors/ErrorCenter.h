#pragma once
// The process-wide registry of errors the learner is to see. It keeps one open error per area
// (shown as a card or banner until cleared, retried or replaced), the last 30 errors for the
// problem report, a retry action per area and the status lines of the main services.
// Lives on the UI thread; other threads reach it only through post().
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "app/foundation/errors/AppError.h"
#include "app/foundation/errors/AppServicesView.h"
#include "app/foundation/errors/ErrorArea.h"

namespace quendal {

class ErrorCenter : public QObject {
    Q_OBJECT
    // Area raw value → AppError, the open errors.
    Q_PROPERTY(QVariantMap openErrors READ openErrors NOTIFY openChanged)
    // The areas with an open error, in area order.
    Q_PROPERTY(QStringList openAreas READ openAreas NOTIFY openChanged)

public:
    static constexpr int kHistoryLimit = 30;

    using StatusProvider = std::function<QString()>;

    // Tests make their own; the app uses shared().
    explicit ErrorCenter(QObject *parent = nullptr);
    ~ErrorCenter() override;

    // The one instance, created on first use on the thread that first asks (the UI thread).
    static ErrorCenter &shared();

    // Reports `error` to shared() on its thread, from any thread, after the caller returns.
    // With a non-empty once-key only the first post of that key in the process is reported.
    static void post(const AppError &error, const QString &onceKey = {});
    // The same for this centre.
    void postHere(const AppError &error, const QString &onceKey = {});

    // Makes the error its area's open error, appends it to the history and logs it
    // ("E <log area>: <case text> – <debug>", W when quiet).
    void report(const AppError &error);
    // Removes the area's open error, if any.
    Q_INVOKABLE void clear(const QString &area);
    void clear(ErrorArea area);
    // Removes the area's open error, logs "I <log area>: retry" and runs the area's retry action.
    Q_INVOKABLE void retry(const QString &area);
    void retry(ErrorArea area);

    // Records a new container (the same one again changes nothing), logs what it found and
    // registers the "package", "sentence" and "race" status lines and the package retry.
    void attach(std::shared_ptr<AppServicesView> services);
    std::shared_ptr<AppServicesView> attached() const { return m_attached; }

    // Registers a status line; one of the same name is replaced and moves to the end.
    void addStatusLine(const QString &name, StatusProvider provider);
    // "<name>: <line>" for each registered line, in registration order.
    QStringList statusLines() const;

    // Sets or (with an empty function) removes the area's retry action; runs on the UI thread.
    void setRetry(ErrorArea area, std::function<void()> action);
    bool hasRetry(ErrorArea area) const;

    const std::map<ErrorArea, AppError> &open() const { return m_open; }
    std::optional<AppError> openError(ErrorArea area) const;
    // Oldest first, at most kHistoryLimit.
    const std::vector<AppError> &history() const { return m_history; }
    // Once-keys seen so far.
    bool hasShownOnce(const QString &key) const { return m_shownOnce.contains(key); }

    QVariantMap openErrors() const;
    QStringList openAreas() const;
    Q_INVOKABLE QVariant openErrorFor(const QString &area) const;

signals:
    // Every change of the open errors (setting an equal value announces nothing).
    void openChanged();

private:
    void deliver(const AppError &error, const QString &onceKey);
    void setOpen(std::map<ErrorArea, AppError> open);

    std::map<ErrorArea, AppError> m_open;
    std::vector<AppError> m_history;
    std::map<ErrorArea, std::function<void()>> m_retries;
    std::vector<std::pair<QString, StatusProvider>> m_statusLines;
    std::set<QString> m_shownOnce;
    std::shared_ptr<AppServicesView> m_attached;
};

} // namespace quendal
