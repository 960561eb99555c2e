#include "app/package/ModelDownloader.h"

#include <algorithm>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThreadPool>

#include "app/foundation/files/AppPaths.h"
#include "app/foundation/time/SerialQueue.h"
#include "app/package/DownloadInstall.h"
#include "app/package/DownloadReply.h"
#include "app/package/FileDigest.h"
#include "app/package/IdleTimeout.h"
#include "app/package/PackageFolder.h"
#include "app/package/PackageManifest.h"
#include "app/package/PackageUrl.h"

namespace quendal {

struct ModelDownloader::Transfer {
    DownloadRecord record;
    TaskDescription task;
    QString partial;
    QPointer<QNetworkReply> reply;
    std::unique_ptr<DownloadStorage::Part> part;
    std::unique_ptr<IdleTimeout> idle;
    ScheduledJob resourceLimit;
    qint64 offset = 0;  // bytes already in the partial file when this request began
    qint64 written = 0; // bytes in the partial file now
    bool headersDone = false;
    bool restart = false; // the answer cannot continue the partial file: start again from zero
    std::optional<DownloadFailure> failure; // why we stopped it ourselves
};

namespace {

constexpr qint64 kReadBuffer = 1024 * 1024;

void startSoon(QTimer &timer)
{
    if (!timer.isActive())
        timer.start();
}

void removeQuietly(const QString &path) { QFile::remove(path); }

// Aborting inside a reply's own signal would end it under our feet: let the call return first.
void abortSoon(const QPointer<QNetworkReply> &reply)
{
    if (!reply)
        return;
    QMetaObject::invokeMethod(
        reply.data(),
        [reply] {
            if (reply && reply->isRunning())
                reply->abort();
        },
        Qt::QueuedConnection);
}

} // namespace

ModelDownloader &ModelDownloader::shared()
{
    static ModelDownloader *const downloader = new ModelDownloader(); // lives as long as the process
    return *downloader;
}

ModelDownloader::ModelDownloader(Options options, QObject *parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_list(m_options.stateFolder.isEmpty() ? AppPaths::modelsDir() : m_options.stateFolder,
             m_options.storage ? m_options.storage : DownloadStorage::real())
{
    m_options.scheduler = schedulerOrDefault(std::move(m_options.scheduler));
    if (!m_options.storage)
        m_options.storage = DownloadStorage::real();
    m_network.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    for (QTimer *timer : {&m_listWrite, &m_admission}) {
        timer->setSingleShot(true);
        timer->setInterval(0);
    }
    connect(&m_listWrite, &QTimer::timeout, this, [this] {
        m_listChanged = false;
        writeTaskList();
        m_listGap = m_options.scheduler->after(kListWriteGap, [this] {
            if (m_listChanged)
                startSoon(m_listWrite);
        });
    });
    connect(&m_admission, &QTimer::timeout, this, [this] { admit(); });
    for (DownloadRecord &record : m_list.load()) {
        const std::optional<TaskDescription> task = TaskDescription::parse(record.description);
        if (!task || transfer(task->path) || waiting(task->path))
            continue;
        if (record.active)
            m_waiting.push_back({task->path, std::move(record), true});
        else
            m_resume[task->path] = std::move(record);
    }
    admitSoon();
}

ModelDownloader::ModelDownloader() : ModelDownloader(Options{}) {}

ModelDownloader::~ModelDownloader()
{
    // The end of the process: every transfer stays listed as running and continues at the
    // next start from what its partial file holds.
    for (auto &[path, t] : m_transfers) {
        t->record.received = t->written;
        t->record.active = true;
        if (t->reply) {
            t->reply->disconnect(this);
            t->reply->abort();
        }
    }
    // After every write still queued, and before the process goes on.
    const DownloadTaskList list = m_list;
    const std::vector<DownloadRecord> records = taskList();
    listQueue().sync([&] { list.save(records); });
}

void ModelDownloader::setHandler(Handler handler) { m_handler = std::move(handler); }

bool ModelDownloader::hasResumeData(const QString &path) const { return m_resume.contains(path); }

QStringList ModelDownloader::activePaths() const
{
    QStringList paths = m_order;
    for (const Waiting &w : m_waiting)
        paths.append(w.path);
    return paths;
}

QString ModelDownloader::partialPath(const TaskDescription &task)
{
    const QByteArray key = QCryptographicHash::hash(task.path.toUtf8(), QCryptographicHash::Sha1).toHex();
    return task.folder + QStringLiteral("/.downloads/") + QString::fromLatin1(key) + QStringLiteral(".part");
}

ModelDownloader::Transfer *ModelDownloader::transfer(const QString &path) const
{
    const auto it = m_transfers.find(path);
    return it == m_transfers.end() ? nullptr : it->second.get();
}

const ModelDownloader::Waiting *ModelDownloader::waiting(const QString &path) const
{
    const auto it = std::find_if(m_waiting.begin(), m_waiting.end(), [&](const Waiting &w) { return w.path == path; });
    return it == m_waiting.end() ? nullptr : &*it;
}

void ModelDownloader::start(const Request &request)
{
    const std::optional<TaskDescription> task = TaskDescription::parse(request.description);
    if (!task || transfer(task->path) || waiting(task->path))
        return;
    if (!PackageUrl::isAccepted(request.url)) {
        emitEvent(Event::failed(task->path, QStringLiteral("address not accepted"), false, Event::Reason::damaged()));
        return;
    }
    if (request.expectedBytes < 0 || request.expectedBytes > PackageManifest::kMaxFileBytes
        || !PackageManifest::isSafePath(task->path)) {
        emitEvent(Event::failed(task->path, QStringLiteral("impossible file entry"), false, Event::Reason::damaged()));
        return;
    }
    DownloadRecord record;
    bool resume = false;
    if (const auto kept = m_resume.find(task->path); kept != m_resume.end()) {
        // Resume data is used up by the next transfer of its path; it continues only the same file.
        if (kept->second.description == request.description && kept->second.url == request.url.toString())
            resume = true;
        else
            removeQuietly(partialPath(*TaskDescription::parse(kept->second.description)));
        record = kept->second;
        m_resume.erase(kept);
    }
    record.description = request.description;
    record.url = request.url.toString();
    record.bytes = request.expectedBytes;
    record.active = true;
    if (!resume) {
        record.validator.clear();
        record.received = 0;
    }
    m_waiting.push_back({task->path, std::move(record), resume});
    persist();
    admitSoon();
}

void ModelDownloader::admitSoon() { startSoon(m_admission); }

qint64 ModelDownloader::stillToWrite() const
{
    qint64 bytes = 0;
    for (const auto &[path, t] : m_transfers)
        bytes += std::max<qint64>(t->record.bytes - t->written, 0);
    return bytes;
}

void ModelDownloader::admit()
{
    while (m_transfers.size() < kRunning && !m_waiting.empty()) {
        Waiting next = std::move(m_waiting.front());
        m_waiting.pop_front();
        const TaskDescription task = *TaskDescription::parse(next.record.description);
        // What the file still needs must fit, besides what the running ones still need, before
        // a byte is fetched. What arrived so far stays for a later attempt.
        const qint64 needed = next.record.bytes - QFileInfo(partialPath(task)).size() + stillToWrite();
        if (const std::optional<qint64> available = m_options.storage->availableBytes(task.folder);
            available && *available < needed) {
            if (next.resume && !next.record.validator.isEmpty()) {
                next.record.active = false;
                m_resume[task.path] = std::move(next.record);
            }
            persist();
            emitEvent(Event::failed(task.path, QStringLiteral("not enough storage"), false, Event::Reason::noSpace()));
            continue;
        }
        begin(std::move(next.record), next.resume);
    }
}

void ModelDownloader::begin(DownloadRecord record, bool resume)
{
    auto t = std::make_unique<Transfer>();
    t->task = *TaskDescription::parse(record.description);
    t->partial = partialPath(t->task);
    const QString path = t->task.path;
    const qint64 kept = QFileInfo(t->partial).size();
    if (resume && kept > 0 && !record.validator.isEmpty())
        t->offset = kept;
    else
        record.validator.clear();
    record.active = true;
    record.received = t->offset;
    t->record = std::move(record);
    t->written = t->offset;
    if (t->offset > 0 && t->offset == t->record.bytes) {
        // Cut off between the last byte and the move into place: nothing is left to fetch (a
        // range past the end would only be refused), only the check.
        if (!m_transfers.contains(path))
            m_order.append(path);
        const Transfer &whole = *(m_transfers[path] = std::move(t));
        persist();
        verify(path, whole.task, whole.partial);
        return;
    }

    QNetworkRequest request(QUrl(t->record.url));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    // Byte ranges count bytes of the file itself, so no transfer encoding may change them.
    request.setRawHeader("Accept-Encoding", "identity");
    if (t->offset > 0) {
        request.setRawHeader("Range", "bytes=" + QByteArray::number(t->offset) + '-');
        request.setRawHeader("If-Range", t->record.validator.toLatin1());
    }
    QNetworkReply *reply = m_network.get(request);
    // The network thread stops reading ahead once this much waits for us: a fast host and a
    // busy user-interface thread must not pile a whole file up in memory.
    reply->setReadBufferSize(kReadBuffer);
    t->reply = reply;
    t->idle = std::make_unique<IdleTimeout>(m_options.scheduler, m_options.requestTimeout, [this, path] {
        if (Transfer *tr = transfer(path))
            fail(*tr, Event::Reason::connection(), QStringLiteral("The request timed out."));
    });
    t->idle->restart();
    t->resourceLimit = m_options.scheduler->after(m_options.resourceTimeout, [this, path] {
        if (Transfer *tr = transfer(path))
            fail(*tr, Event::Reason::connection(), QStringLiteral("The whole file took too long."));
    });
    connect(reply, &QNetworkReply::redirected, this, [this, path, reply](const QUrl &target) {
        Transfer *tr = transfer(path);
        if (!tr || tr->reply != reply)
            return;
        if (PackageUrl::isAccepted(target))
            emit reply->redirectAllowed();
        else
            fail(*tr, Event::Reason::damaged(), QStringLiteral("redirect to an address not accepted"));
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, path, reply] {
        if (Transfer *tr = transfer(path); tr && tr->reply == reply)
            onMetaData(*tr);
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, path, reply] {
        if (Transfer *tr = transfer(path); tr && tr->reply == reply)
            onData(*tr);
    });
    connect(reply, &QNetworkReply::finished, this, [this, path, reply] {
        reply->deleteLater();
        if (Transfer *tr = transfer(path); tr && tr->reply == reply)
            onFinished(*tr);
    });
    if (!m_transfers.contains(path))
        m_order.append(path);
    m_transfers[path] = std::move(t);
    persist();
}

void ModelDownloader::onMetaData(Transfer &t)
{
    if (t.headersDone || t.failure || t.restart)
        return;
    QNetworkReply &reply = *t.reply;
    const QVariant statusAttribute = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 200;
    if (status >= 300 && status <= 399 && reply.hasRawHeader("Location"))
        return; // a redirect: the next answer's headers follow
    if (status < 200)
        return; // no answer yet
    t.headersDone = true;
    if (status == 416 && t.offset > 0) {
        // The partial file is no prefix of what the host holds now.
        t.restart = true;
        abortSoon(t.reply);
        return;
    }
    if (!isSuccessStatus(status)) {
        fail(t, Event::Reason::server(status), QStringLiteral("server status %1").arg(status));
        return;
    }
    if (status == 206) {
        if (contentRangeStart(reply.rawHeader("Content-Range")) != t.offset) {
            t.restart = true;
            abortSoon(t.reply);
            return;
        }
    } else {
        t.offset = 0; // a whole answer: start again from zero
    }
    t.written = t.offset;
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && t.offset + length.toLongLong() > t.record.bytes) {
        fail(t, Event::Reason::damaged(), QStringLiteral("longer than the manifest says"));
        return;
    }
    t.record.validator = strongValidator(reply);
    t.record.received = t.offset;
    try {
        t.part = m_options.storage->open(t.partial, t.offset == 0);
    } catch (const DomainError &error) {
        fail(t, downloadFailureReason(error.form()), error.form().description);
        return;
    }
    persist();
}

void ModelDownloader::onData(Transfer &t)
{
    onMetaData(t);
    if (t.failure || t.restart || !t.part) {
        t.reply->readAll(); // nothing more is kept
        return;
    }
    const QByteArray bytes = t.reply->readAll();
    if (bytes.isEmpty())
        return;
    if (t.written + bytes.size() > t.record.bytes) {
        fail(t, Event::Reason::damaged(), QStringLiteral("longer than the manifest says"));
        return;
    }
    try {
        t.part->append(bytes);
    } catch (const DomainError &error) {
        fail(t, downloadFailureReason(error.form()), error.form().description);
        return;
    }
    t.written += bytes.size();
    t.idle->restart();
    emitEvent(Event::progress(t.task.path, t.written));
}

void ModelDownloader::fail(Transfer &t, Event::Reason reason, const QString &message)
{
    if (t.failure)
        return;
    t.failure = std::make_pair(reason, message);
    abortSoon(t.reply);
}

void ModelDownloader::onFinished(Transfer &t)
{
    t.idle->stop();
    t.resourceLimit.cancel();
    QNetworkReply &reply = *t.reply;
    if (!t.failure && !t.restart && reply.error() == QNetworkReply::NoError)
        onMetaData(t); // an answer without a body has had no readyRead
    t.part.reset();
    const QString path = t.task.path;

    if (t.restart && !t.failure) {
        removeQuietly(t.partial);
        DownloadRecord record = t.record;
        record.validator.clear();
        m_transfers.erase(path);
        m_order.removeAll(path);
        begin(std::move(record), false);
        return;
    }

    std::optional<DownloadFailure> failure = t.failure;
    if (!failure)
        failure = replyFailure(reply, t.headersDone);
    // A body shorter than listed that ended without an error was cut, not damaged: Qt reports
    // a connection reset right after the last bytes read as a clean end at times, and a host
    // that says no length ends the body by closing. What arrived is kept for a resume. A body
    // as long as its answer said is checked as it is (the listed size can be wrong).
    const QVariant said = reply.header(QNetworkRequest::ContentLengthHeader);
    if (!failure && t.written < t.record.bytes && (!said.isValid() || t.written - t.offset < said.toLongLong()))
        failure = std::make_pair(Event::Reason::connection(),
                                 QStringLiteral("the file ended after %1 of %2 bytes").arg(t.written).arg(t.record.bytes));
    if (failure) {
        const auto &[reason, message] = *failure;
        // What arrived before a host stopped answering is as good as before a cut.
        const bool resumable = reason == Event::Reason::connection() || reason == Event::Reason::unreachable();
        const bool canResume = resumable && !t.record.validator.isEmpty() && t.written > 0;
        DownloadRecord record = t.record;
        record.active = false;
        record.received = t.written;
        // Erasing the transfer destroys `t`: nothing below may touch it.
        m_transfers.erase(path);
        m_order.removeAll(path);
        if (canResume) {
            m_resume[path] = record;
        } else {
            removeQuietly(partialPath(*TaskDescription::parse(record.description)));
        }
        persist();
        admitSoon();
        emitEvent(Event::failed(path, message, canResume, reason));
        return;
    }
    verify(path, t.task, t.partial);
}

void ModelDownloader::verify(const QString &path, const TaskDescription &task, const QString &partial)
{
    // Hashing a large file takes a while: off the user-interface thread, back by a queued call.
    const quint64 generation = m_generation;
    QPointer<ModelDownloader> self(this);
    ++m_hashing;
    QThreadPool::globalInstance()->start([self, generation, path, task, partial] {
        QString digest;
        std::optional<ErrorForm> error;
        std::optional<QString> unreadable;
        try {
            digest = FileDigest::ofFile(partial);
            // What the host published can still be garbage: it never takes the place of a
            // file that reads.
            if (digest == task.sha256)
                unreadable = contentProblem(task.path, partial);
        } catch (const std::exception &e) {
            error = ErrorMapping::formOf(e);
        }
        QMetaObject::invokeMethod(
            self.data(),
            [self, generation, path, task, partial, digest, error, unreadable] {
                if (!self)
                    return;
                self->hashEnded();
                if (self->m_generation != generation || !self->transfer(path))
                    return;
                if (error || unreadable) {
                    removeQuietly(partial);
                    self->forget(path);
                    self->emitEvent(error ? Event::failed(path, error->description, false, downloadFailureReason(*error))
                                          : Event::failed(path, *unreadable, false, Event::Reason::damaged()));
                    return;
                }
                self->install(path, task, partial, digest);
            },
            Qt::QueuedConnection);
    });
}

void ModelDownloader::install(const QString &path, const TaskDescription &task, const QString &partial, const QString &digest)
{
    forget(path);
    if (const std::optional<DownloadFailure> failure = installDownload(task, partial, digest))
        emitEvent(Event::failed(path, failure->second, false, failure->first));
    else
        emitEvent(Event::finished(path));
}

void ModelDownloader::forget(const QString &path)
{
    m_transfers.erase(path);
    m_order.removeAll(path);
    m_resume.erase(path);
    std::erase_if(m_waiting, [&](const Waiting &w) { return w.path == path; });
    persist();
    admitSoon();
}

void ModelDownloader::cancelAll()
{
    ++m_generation;
    for (auto &[path, t] : m_transfers) {
        if (t->reply) {
            t->reply->disconnect(this);
            t->reply->abort();
            t->reply->deleteLater();
        }
        t->part.reset();
        removeQuietly(t->partial);
    }
    for (const auto &[path, record] : m_resume)
        removeQuietly(partialPath(*TaskDescription::parse(record.description)));
    for (const Waiting &w : m_waiting)
        removeQuietly(partialPath(*TaskDescription::parse(w.record.description)));
    m_transfers.clear();
    m_order.clear();
    m_resume.clear();
    m_waiting.clear();
    persist();
}

void ModelDownloader::cancelAllAndWait(std::function<void()> done)
{
    cancelAll();
    m_idleWaiters.push_back(std::move(done));
    QPointer<ModelDownloader> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && self->m_hashing == 0)
                self->releaseIdleWaiters();
        },
        Qt::QueuedConnection);
}

void ModelDownloader::hashEnded()
{
    if (--m_hashing == 0)
        releaseIdleWaiters();
}

void ModelDownloader::releaseIdleWaiters()
{
    std::vector<std::function<void()>> waiters = std::move(m_idleWaiters);
    m_idleWaiters.clear();
    for (std::function<void()> &waiter : waiters)
        if (waiter)
            waiter();
}

void ModelDownloader::suspend(const QString &path)
{
    if (const Waiting *w = waiting(path)) {
        // Not begun: resume data it was listed with is kept as such.
        DownloadRecord record = w->record;
        const bool resumable = w->resume && !record.validator.isEmpty() && record.received > 0;
        forget(path);
        if (resumable) {
            record.active = false;
            m_resume[path] = std::move(record);
        }
        persist();
        return;
    }
    Transfer *t = transfer(path);
    if (!t)
        return;
    if (t->reply) {
        t->reply->disconnect(this);
        t->reply->abort();
        t->reply->deleteLater();
    }
    t->part.reset();
    DownloadRecord record = t->record;
    const bool resumable = !record.validator.isEmpty() && t->written > 0;
    record.active = false;
    record.received = t->written;
    if (!resumable)
        removeQuietly(t->partial);
    forget(path);
    if (resumable)
        m_resume[path] = record;
    persist();
}

void ModelDownloader::emitEvent(Event event)
{
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation, event = std::move(event)] {
            if (generation == m_generation && m_handler)
                m_handler(event);
        },
        Qt::QueuedConnection);
}

void ModelDownloader::persist()
{
    m_listChanged = true;
    if (!m_listGap.isActive())
        startSoon(m_listWrite);
}

SerialQueue &ModelDownloader::listQueue() { return SerialQueue::shared(QStringLiteral("quendal.downloads")); }

void ModelDownloader::writeTaskList() const
{
    // Encoding and syncing a long list takes a while, the more on a busy disk: off this thread,
    // in order.
    listQueue().enqueue([list = m_list, records = taskList()] { list.save(records); });
}

std::vector<DownloadRecord> ModelDownloader::taskList() const
{
    // The running transfers in their order, those waiting their turn, then the resume data.
    std::vector<DownloadRecord> records;
    for (const QString &path : m_order)
        records.push_back(m_transfers.at(path)->record);
    for (const Waiting &w : m_waiting)
        records.push_back(w.record);
    for (const auto &[path, record] : m_resume)
        records.push_back(record);
    return records;
}

} // namespace quendal
