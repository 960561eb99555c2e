#pragma once
// Helpers shared by the package tests: manifests served by the host double, and waiting on
// the event loop for an asynchronous result.
#include <functional>
#include <optional>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTimer>

#include "core/json/StrictJson.h"
#include "support/PackageHost.h"

namespace quendal::testing {

// Runs the event loop until `done` holds or `timeoutMs` passes; returns `done()`.
// The loop sleeps between events: processEvents with a time limit never waits, and a test
// polling that way kept a processor busy that the tests beside it needed. A tick wakes the loop
// for a condition that changes on another thread without an event.
inline bool waitUntil(const std::function<bool()> &done, int timeoutMs = 10000)
{
    QTimer tick;
    tick.start(5);
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done();
}

// Runs the event loop for a while (to see that nothing more happens).
inline void spin(int ms) { waitUntil([] { return false; }, ms); }

// One package file as the host serves it and the manifest lists it.
struct HostedFile {
    QString path;                       // in the Models folder
    PackageHost::Response response;     // what the host sends
    std::optional<QString> level;
    std::optional<QString> learn;
    std::optional<bool> optional;
    std::optional<QString> sha256;      // listed digest; default: the body's
    std::optional<qint64> bytes;        // listed size; default: the body's
    std::optional<QString> video;       // how-to video identifier and narration language
    std::optional<QString> lang;

    json::Json entry(const PackageHost &host) const
    {
        json::Json e{{"path", path.toStdString()},
                     {"url", host.url(QStringLiteral("/files/") + path).toString().toStdString()},
                     {"sha256", sha256.value_or(response.body.sha256()).toStdString()},
                     {"bytes", bytes.value_or(response.body.size())}};
        if (level)
            e["level"] = level->toStdString();
        if (learn)
            e["learn"] = learn->toStdString();
        if (optional)
            e["optional"] = *optional;
        if (video)
            e["video"] = video->toStdString();
        if (lang)
            e["lang"] = lang->toStdString();
        return e;
    }
};

// Serves the files under "/files/<path>" and their manifest at "/manifest.json"; returns the
// manifest document.
inline QByteArray hostPackage(PackageHost &host, const std::vector<HostedFile> &files, qint64 version = 1)
{
    json::Json list = json::Json::array();
    for (const HostedFile &f : files) {
        host.serve(QStringLiteral("/files/") + f.path, f.response);
        list.push_back(f.entry(host));
    }
    const QByteArray doc = QByteArray::fromStdString(json::Json{{"version", version}, {"files", list}}.dump());
    host.serve(QStringLiteral("/manifest.json"), PackageHost::Response::ok(doc));
    return doc;
}

} // namespace quendal::testing
