#pragma once
// Moves every file of the language package from the package host onto the device. For each
// file that arrives it checks the HTTP status, hashes what was received (off the user-interface
// thread, in 4 MiB reads) against the digest the manifest promised, and only then moves it into
// place and writes its sidecar. Transfers survive the end of the process: the task list is
// persisted, and a cut transfer continues with Range / If-Range (a 200 answer starts again from
// zero). Lives on the user-interface thread; events reach the one handler there, queued, never
// from inside a call into the downloader. A few transfers run at once; the others wait their
// turn, so a long list neither holds the user-interface thread nor times out in a queue.
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QNetworkAccessManager>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include "app/foundation/errors/ErrorMapping.h"
#include "app/foundation/time/Scheduler.h"
#include "app/package/DownloadEvent.h"
#include "app/package/DownloadStorage.h"
#include "app/package/DownloadTaskList.h"

namespace quendal {

class SerialQueue;

class ModelDownloader : public QObject {
    Q_OBJECT

public:
    using Event = DownloadEvent;
    using Handler = std::function<void(const Event &)>;

    // Transfers running at once: as many as the network layer opens to one host.
    static constexpr std::size_t kRunning = 6;
    // Each task-list write replaces and syncs the whole list: changes that come quicker are
    // gathered into one write at most this often.
    static constexpr std::chrono::milliseconds kListWriteGap{1000};

    struct Options {
        // Where the task list is kept; empty: the Models folder.
        QString stateFolder;
        std::shared_ptr<Scheduler> scheduler;
        // Longest silence while waiting for bytes, and longest time for a whole file.
        Scheduler::Duration requestTimeout = std::chrono::seconds(60);
        Scheduler::Duration resourceTimeout = std::chrono::seconds(21600);
        std::shared_ptr<DownloadStorage> storage;
    };

    // One file to fetch.
    struct Request {
        QString description; // TaskDescription::text(): path, sha256, package folder
        QUrl url;
        qint64 expectedBytes = 0;
    };

    // The process-wide downloader over the Models folder, made on first use.
    static ModelDownloader &shared();

    // Reads the task list and continues every transfer that was running when the last process
    // ended (once control returns to the event loop, so a handler can be installed first).
    explicit ModelDownloader(Options options, QObject *parent = nullptr);
    ModelDownloader();
    // Stops the transfers where they are, keeping them listed for the next start.
    ~ModelDownloader() override;

    // Replaces the handler; events for an empty one are dropped.
    void setHandler(Handler handler);

    // Starts a transfer, continuing from the path's resume data when there is some (which is
    // then used up), or lists it to start once a running one ends. A description that is not
    // three lines is ignored; so is a path that already has a transfer. An unaccepted address
    // or an impossible size fails at once as damaged; a file that does not fit in the free
    // storage fails as no space when its turn comes, before any request.
    void start(const Request &request);
    // Whether resume data is kept for the path.
    bool hasResumeData(const QString &path) const;
    // The paths of the transfers, running ones first, then those waiting their turn, each in
    // the order they were started.
    QStringList activePaths() const;
    // Stops every transfer without an event and drops all resume data.
    void cancelAll();
    // cancelAll(), then `done` (later, on this thread) once no work of the cancelled transfers
    // is still running: a file being hashed has been let go, so nothing of theirs touches the
    // package folder any more.
    void cancelAllAndWait(std::function<void()> done);
    // Stops one transfer without an event, keeping what arrived as resume data when it can be
    // continued; the next start() of the path goes on from there.
    void suspend(const QString &path);

    // The partial file of a path in transfer.
    static QString partialPath(const TaskDescription &task);

private:
    struct Transfer;
    // A transfer waiting its turn.
    struct Waiting {
        QString path;
        DownloadRecord record;
        bool resume = false;
    };

    // Begins waiting transfers while fewer than kRunning run.
    void admit();
    void admitSoon();
    // Bytes the running transfers still have to write.
    qint64 stillToWrite() const;
    void begin(DownloadRecord record, bool resume);
    void onMetaData(Transfer &t);
    void onData(Transfer &t);
    void onFinished(Transfer &t);
    void fail(Transfer &t, Event::Reason reason, const QString &message);
    void verify(const QString &path, const TaskDescription &task, const QString &partial);
    void install(const QString &path, const TaskDescription &task, const QString &partial, const QString &digest);
    void forget(const QString &path);
    void hashEnded();
    void releaseIdleWaiters();
    void emitEvent(Event event);
    void persist();
    // Queues a write of the task list on the downloads' own worker thread.
    void writeTaskList() const;
    std::vector<DownloadRecord> taskList() const;
    static SerialQueue &listQueue();
    Transfer *transfer(const QString &path) const;
    const Waiting *waiting(const QString &path) const;

    Options m_options;
    DownloadTaskList m_list;
    QNetworkAccessManager m_network;
    Handler m_handler;
    // Running transfers by path, and resume data of failed ones by path.
    std::map<QString, std::unique_ptr<Transfer>> m_transfers;
    QStringList m_order;
    std::map<QString, DownloadRecord> m_resume;
    std::deque<Waiting> m_waiting;
    // A change is written once control returns to the event loop, unless a write was made less
    // than kListWriteGap ago: then at the end of that gap. Waiting transfers are begun once
    // control returns to the event loop too.
    QTimer m_listWrite;
    ScheduledJob m_listGap;
    bool m_listChanged = false;
    QTimer m_admission;
    // Bumped by cancelAll: queued events and hashes of an earlier generation are dropped.
    quint64 m_generation = 0;
    // Files being hashed off this thread, and who waits for none to be left.
    int m_hashing = 0;
    std::vector<std::function<void()>> m_idleWaiters;
};

} // namespace quendal
