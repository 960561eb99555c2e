/*
 * Sends each log line to the system log on the calling thread and queues it, stamped, for the
 * file. Appending, trimming and reading back for lines() all run on one serial queue, so they need
 * no file lock of their own. A mutex guards the clock, the settings pointer and the start-line
 * flag, which the callers' threads share. The usual path is log, writeLine, writeStartLine if
 * still due, then write and send.
 */
#include "app/foundation/log/Diagnostics.h"

#include <mutex>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "app/foundation/files/AppPaths.h"
#include "app/foundation/time/SerialQueue.h"

Q_LOGGING_CATEGORY(quendalAppLog, "app")

namespace quendal::Diagnostics {
namespace {

struct State {
    SerialQueue &queue = SerialQueue::shared(QStringLiteral("quendal.diagnostics"));
    // Guards the three members below; send and the queued work do not take it.
    std::mutex mutex;
    std::shared_ptr<const Clock> clock;
    AppSettings *settings = nullptr;
    bool startWritten = false;
};

// Never destroyed: lines may still be queued while the process ends.
State &state()
{
    static State *s = new State;
    return *s;
}

void append(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    const bool created = !file.exists();
    if (created)
        QDir().mkpath(QFileInfo(path).absolutePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    if (file.write(bytes) != bytes.size() || !file.flush())
        return;
    // Read after the flush, so it counts the bytes just added.
    const qint64 size = file.size();
    file.close();
    // A new file's first entry is the whole file, however long: cutting it would drop its stamp.
    if (created || size <= kCutAbove)
        return;

    QFile reader(path);
    if (!reader.open(QIODevice::ReadOnly))
        return;
    // The cut usually falls inside a line. That remnant has no full stamp, and readBack skips it
    // because it starts out not keeping.
    QByteArray kept = reader.readAll().right(kKeepBytes);
    reader.close();
    // A character cut in two loses its leading bytes, so the kept part stays valid UTF-8.
    qsizetype skip = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx; stepping over them stops at the first byte
    // that starts a character.
    while (skip < kept.size() && (static_cast<unsigned char>(kept[skip]) & 0xC0) == 0x80)
        ++skip;
    kept.remove(0, skip);
    QFile writer(path);
    if (writer.open(QIODevice::WriteOnly | QIODevice::Truncate))
        writer.write(kept);
}

// The caller must already hold s.mutex; it is not taken here.
std::shared_ptr<const Clock> clockLocked(const State &s)
{
    if (s.clock)
        return s.clock;
    // The process-wide system clock lives for ever; share it without owning it.
    return std::shared_ptr<const Clock>(std::shared_ptr<const Clock>(), &Clock::system());
}

// System log on the calling thread, file on the queue. The zone is the one in force now, so a
// change of zone shows from the next line on.
void send(const QString &line, Instant date, const QTimeZone &zone)
{
    if (line.contains(QChar(0x00AB)))
        qCInfo(quendalAppLog, "%s", qUtf8Printable(privateForm(line)));
    else
        qCInfo(quendalAppLog, "%s", qUtf8Printable(line));

    const QString path = filePath();
    if (path.isEmpty())
        return;
    // Everything is captured by value because the task can run after the caller has returned. The
    // stamp still shows the caller's moment, not the time of writing.
    state().queue.enqueue([path, line, date, zone] {
        append(path, (formatStamp(date, zone) + QLatin1Char(' ') + line + QLatin1Char('\n')).toUtf8());
    });
}

QStringList readBack(const QString &path, Instant since)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    // One invalid sequence makes the whole file count as unreadable, so no partial list is
    // returned.
    if (decoder.hasError())
        return {};

    QStringList result;
    bool keeping = false;
    for (const QString &piece : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype blank = piece.indexOf(QLatin1Char(' '));
        // A piece without a stamp follows the entry before it: if a line stamped before `since` is
        // followed by an unstamped line, both are dropped, and after a kept line both are kept.
        bool keep = keeping;
        if (blank >= 0) {
            if (const auto stamp = parseStamp(piece.left(blank)))
                keep = *stamp >= since;
        }
        keeping = keep;
        // Redaction works on each line separately, after the stamp was examined.
        if (keep)
            result.append(redact(piece));
    }
    return result;
}

} // namespace

QString areaName(Area area)
{
    switch (area) {
    case Area::app: return QStringLiteral("app");
    case Area::package: return QStringLiteral("package");
    case Area::video: return QStringLiteral("video");
    case Area::speech: return QStringLiteral("speech");
    case Area::mic: return QStringLiteral("mic");
    case Area::check: return QStringLiteral("check");
    case Area::voice: return QStringLiteral("voice");
    case Area::race: return QStringLiteral("race");
    case Area::net: return QStringLiteral("net");
    case Area::content: return QStringLiteral("content");
    case Area::store: return QStringLiteral("store");
    case Area::road: return QStringLiteral("road");
    case Area::ui: return QStringLiteral("ui");
    }
    return QStringLiteral("app");
}

QString levelLetter(Level level)
{
    switch (level) {
    case Level::info: return QStringLiteral("I");
    case Level::warning: return QStringLiteral("W");
    case Level::error: return QStringLiteral("E");
    }
    return QStringLiteral("I");
}

QString filePath()
{
    return AppPaths::applicationSupportFile(QString::fromLatin1(kFileName));
}

const QLoggingCategory &systemLog()
{
    return quendalAppLog();
}

void setClock(std::shared_ptr<const Clock> clock)
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    s.clock = std::move(clock);
}

std::shared_ptr<const Clock> clock()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    return clockLocked(s);
}

void write(const QString &line, Instant date)
{
    send(line, date, clock()->timeZone());
}

// Checks the flag twice: once to skip building the header when the line is already written, and
// again under the second lock, because another thread may have written it in between. The loser
// throws its header away.
void writeStartLine()
{
    State &s = state();
    AppSettings *settings = nullptr;
    {
        std::lock_guard lock(s.mutex);
        if (s.startWritten)
            return;
        settings = s.settings;
    }
    // The header reads settings; build it before taking the lock.
    const QString line = QStringLiteral("I app: === start %1 ===").arg(header(settings));
    // The lock is held while the line is queued, so no other thread's line can go first.
    std::lock_guard lock(s.mutex);
    if (s.startWritten)
        return;
    // Set before the line is queued and even if the file append later fails, so the start line is
    // not tried again.
    s.startWritten = true;
    // clock() would lock the same non-recursive mutex again and deadlock, hence the locked
    // variant.
    const auto c = clockLocked(s);
    send(line, c->now(), c->timeZone());
}

void writeLine(const QString &line)
{
    // Must come first, so that the start line precedes this one in the file.
    writeStartLine();
    write(line, clock()->now());
}

void log(Area area, Level level, const QString &message)
{
    writeLine(levelLetter(level) + QLatin1Char(' ') + areaName(area) + QLatin1String(": ") + message);
}

QStringList lines(Instant since)
{
    const QString path = filePath();
    QStringList result;
    if (path.isEmpty())
        return result;
    // Capturing by reference is fine here, as sync waits for the task to finish before result is
    // returned.
    state().queue.sync([&] { result = readBack(path, since); });
    return result;
}

void drain()
{
    state().queue.drain();
}

void setSettings(AppSettings *settings)
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    s.settings = settings;
}

void resetStartLineForTesting()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    s.startWritten = false;
}

} // namespace quendal::Diagnostics
