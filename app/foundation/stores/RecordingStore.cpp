/*
 * Keeps the list of recorded takes, newest first, together with their audio files and an index
 * that names them. Loading reads the index and reconciles it with the folder; later changes go
 * through setRecordings(), which announces them to the list model. settle() then rebuilds the
 * lookup by text, recounts the bytes and queues the index write. Index writes and the removal of
 * dropped takes share one serial queue, so settle() has to come before removeAfterSave(). prune()
 * applies the limits at construction and after each new take.
 */
#include "app/foundation/stores/RecordingStore.h"

#include <cmath>
#include <limits>
#include <set>
#include <unordered_map>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/time/SerialQueue.h"
#include "app/foundation/files/UserFile.h"
#include "core/json/OrderedFields.h"
#include "core/text/UnicodeText.h"

namespace quendal {
namespace {

const QString kRecordingsKey = QStringLiteral("recordings");

// Shared by name, so load() can drain what an earlier store queued.
SerialQueue &indexQueue() { return SerialQueue::shared(QString::fromLatin1(RecordingStore::kQueueName)); }

// Settings written by the settings sheet are numbers; read back from the file they are text.
std::optional<long long> integerValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return value.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong v = value.toULongLong();
        // Unsigned values above the signed maximum are clamped to it, as the cast could not
        // represent them.
        return v > qulonglong(std::numeric_limits<long long>::max()) ? std::numeric_limits<long long>::max()
                                                                    : (long long)v;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        // Accepts whole numbers only: 5.0 gives 5, while 2.5 and NaN give nothing. The 1e18 bound
        // keeps the cast below within the range of long long.
        if (!std::isfinite(v) || v != std::trunc(v) || std::fabs(v) > 1e18)
            return std::nullopt;
        return (long long)v;
    }
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        bool ok = false;
        // Blanks around the digits are allowed, so " 12 " gives 12, but "12.0" gives nothing
        // although the number 12.0 is accepted above.
        const long long v = value.toString().trimmed().toLongLong(&ok, 10);
        return ok ? std::optional<long long>(v) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

RecordingStore::RecordingStore(const StoreContext &context, const AppSettings &settings, QObject *parent)
    : QObject(parent),
      m_settings(settings),
      m_folder(context.file(QStringLiteral("Recordings"))),
      m_index(m_folder + QStringLiteral("/index.json")),
      m_recordingModel(SavedRecording::viewRoles(), "id", this)
{
    // Connected before prune() runs below, so takes dropped at construction leave the model as
    // well.
    connect(this, &RecordingStore::recordingsChanged, this,
            [this] { m_recordingModel.setRows(variantRows(m_recordings)); });
    QDir().mkpath(m_folder);
    load();
    // load() fills m_recordings without a signal, so the model gets its first rows here.
    m_recordingModel.setRows(variantRows(m_recordings));
    // The limit per text may have been lowered in the settings since the last run, so the loaded
    // list is checked again.
    prune();
}

RecordingStore::~RecordingStore() = default;

void RecordingStore::load()
{
    // A store of the previous service container may still have an index write queued.
    indexQueue().drain();
    auto loaded = UserFile::load<std::vector<SavedRecording>>(m_index, kRecordingsKey, [](std::string_view text) {
        return json::decodeDocument<std::vector<SavedRecording>>(text, "index.json");
    });
    if (!loaded.isOk())
        return; // an unreadable index's takes stay on disk, unlisted
    m_recordings = std::move(loaded).value();
    sweepUnlisted();
    const bool dropped = dropListedWithoutFile();
    // The lookup and the byte total are derived from the list, so they are built only after
    // entries without a file are gone.
    rebuildByText();
    recomputeTotalBytes();
    if (dropped)
        save();
}

bool RecordingStore::dropListedWithoutFile()
{
    // A run ended between removing a take and saving the index that no longer lists it: the
    // entry names nothing to play.
    const std::size_t before = m_recordings.size();
    std::erase_if(m_recordings, [this](const SavedRecording &r) {
        // An entry whose name is not that of a take has an empty path and is kept; only a proper
        // take name with no file behind it is dropped.
        const QString path = takePath(r.fileName);
        return !path.isEmpty() && !QFileInfo(path).isFile();
    });
    const std::size_t dropped = before - m_recordings.size();
    if (dropped > 0)
        Log::info(Log::Area::store, QStringLiteral("recordings: %1 listed takes without a file dropped").arg(dropped));
    return dropped > 0;
}

void RecordingStore::sweepUnlisted()
{
    // An index that once failed to decode was set aside and may still list takes the learner
    // wants back; until "delete all" they are not ours to remove.
    if (!indexBackups().isEmpty())
        return;
    std::set<std::string> listed;
    for (const SavedRecording &r : m_recordings)
        listed.insert(r.fileName);
    int removed = 0;
    const QStringList names = QDir(m_folder).entryList(QDir::Files);
    for (const QString &name : names) {
        const std::string file = name.toStdString();
        // Files that do not have a take's name, whatever they are, stay in the folder.
        if (SavedRecording::isTakeFileName(file) && !listed.contains(file)) {
            QFile::remove(takePath(file));
            ++removed;
        }
    }
    if (removed > 0)
        Log::info(Log::Area::store, QStringLiteral("recordings: %1 unlisted takes removed").arg(removed));
}

QStringList RecordingStore::indexBackups() const
{
    // Any match here holds back sweepUnlisted(); deleteAll() removes the matches and so lets the
    // sweep work again.
    return QDir(m_folder).entryList({QStringLiteral("index.unreadable-*.json")}, QDir::Files);
}

void RecordingStore::setRecordings(std::vector<SavedRecording> recordings)
{
    if (recordings == m_recordings)
        return;
    m_recordings = std::move(recordings);
    emit recordingsChanged();
}

void RecordingStore::addNewest(const SavedRecording &recording)
{
    std::vector<SavedRecording> recordings = m_recordings;
    recordings.insert(recordings.begin(), recording);
    setRecordings(std::move(recordings));
    // Measures the files on disk, so the new take should be fully written before it is added; a
    // missing file counts as 0 bytes.
    prune();
    // prune() returns early when nothing has to go, so the lookup, total and index are brought up
    // to date here in any case.
    rebuildByText();
    recomputeTotalBytes();
    save();
}

std::vector<SavedRecording> RecordingStore::recordingsFor(const std::string &text) const
{
    // The takes come newest first, since rebuildByText() keeps the order of the main list within
    // each text.
    const auto it = m_byText.find(textKey(text));
    return it == m_byText.end() ? std::vector<SavedRecording>{} : it->second;
}

void RecordingStore::update(const SavedRecording &recording)
{
    const auto it = std::find_if(m_recordings.begin(), m_recordings.end(),
                                 [&](const SavedRecording &r) { return r.id == recording.id; });
    if (it == m_recordings.end())
        return;
    std::vector<SavedRecording> changed = m_recordings;
    // The take keeps its place in the list, so editing it does not make it count as newer in
    // prune().
    changed[std::size_t(it - m_recordings.begin())] = recording;
    setRecordings(std::move(changed));
    settle();
}

void RecordingStore::deleteRecording(const SavedRecording &recording)
{
    std::vector<SavedRecording> rest = m_recordings;
    std::erase_if(rest, [&](const SavedRecording &r) { return r.id == recording.id; });
    setRecordings(std::move(rest));
    // Queues the index without this entry first; removeAfterSave() relies on that write being
    // ahead of it.
    settle();
    removeAfterSave({recording.fileName});
}

void RecordingStore::deleteAll()
{
    // The names are collected before the list is emptied. A listed take is found in the folder as
    // well and so appears twice; the second removal simply finds no file.
    std::vector<std::string> files;
    for (const SavedRecording &r : m_recordings)
        files.push_back(r.fileName);
    // The learner asked for their voice to go: takes no entry lists go as well.
    const QStringList names = QDir(m_folder).entryList(QDir::Files);
    for (const QString &name : names)
        if (SavedRecording::isTakeFileName(name.toStdString()))
            files.push_back(name.toStdString());
    // Set-aside indexes list only takes that are gone now.
    for (const QString &name : indexBackups())
        QFile::remove(m_folder + QLatin1Char('/') + name);
    setRecordings({});
    settle();
    removeAfterSave(files);
}

void RecordingStore::prune()
{
    const int perText = perTextLimit(m_settings);
    std::unordered_map<std::string, int> counts;
    std::vector<SavedRecording> keep;
    std::vector<const SavedRecording *> drop;
    qint64 bytes = 0;
    // Walks from the newest take, so older ones are the first to exceed a limit. With a limit of
    // 3, the fourth take of a text gets n = 4 and is dropped.
    for (const SavedRecording &r : m_recordings) {
        const std::string key = textKey(r.text);
        const int n = ++counts[key];
        // The files' real sizes: an estimate from the duration misjudges the sample format.
        const qint64 size = fileSize(r.fileName);
        // Takes without text all share the empty key and have a limit of their own.
        const int limit = key.empty() ? kFreeSpeechLimit : perText;
        // Compares with the room left instead of adding first. A take too big for that room is
        // dropped without ending the walk: with 30 bytes left, one of 40 goes, but an older one of
        // 20 still stays.
        if (n <= limit && keep.size() < std::size_t(kTotalLimit) && size <= kByteBudget - bytes) {
            keep.push_back(r);
            bytes += size;
        } else {
            drop.push_back(&r);
        }
    }
    if (drop.empty())
        return;
    // The names are copied out now because the pointers in drop refer to m_recordings, which
    // setRecordings() replaces.
    std::vector<std::string> files;
    for (const SavedRecording *r : drop)
        files.push_back(r->fileName);
    setRecordings(std::move(keep));
    settle();
    removeAfterSave(files);
}

void RecordingStore::rebuildByText()
{
    std::map<std::string, std::vector<SavedRecording>> byText;
    for (const SavedRecording &r : m_recordings)
        byText[textKey(r.text)].push_back(r);
    m_byText = std::move(byText);
}

void RecordingStore::recomputeTotalBytes()
{
    qint64 total = 0;
    for (const SavedRecording &r : m_recordings)
        total += fileSize(r.fileName);
    // Listeners hear of the total only when it moves, for example not when a take's file is
    // already missing.
    if (total == m_totalBytes)
        return;
    m_totalBytes = total;
    emit totalBytesChanged();
}

void RecordingStore::save()
{
    // The task captures copies of the list and the path, so later edits do not reach a queued
    // write.
    indexQueue().enqueue([snapshot = m_recordings, path = m_index] {
        UserFile::encodeAndSave(snapshot, path, kRecordingsKey,
                                [](const std::vector<SavedRecording> &list) { return json::encodeOrdered(list).dump(); });
    });
}

QString RecordingStore::filePath(const SavedRecording &recording) const { return takePath(recording.fileName); }

QString RecordingStore::takePath(const std::string &fileName) const
{
    // An empty path means the name is not a take's; fileSize() then reports 0 and
    // removeAfterSave() skips the name.
    if (!SavedRecording::isTakeFileName(fileName))
        return {};
    return m_folder + QLatin1Char('/') + QString::fromStdString(fileName);
}

// Groups takes regardless of case and outer blanks: " Haus " and "haus" share a key, and blank
// text gives the empty key.
std::string RecordingStore::textKey(const std::string &text) { return text::toLower(text::trim(text)); }

int RecordingStore::perTextLimit(const AppSettings &settings)
{
    const std::optional<long long> stored = integerValue(settings.value(QString::fromLatin1(kPerTextSetting)));
    // A missing or unusable setting gives the default, while a number below 1 is raised to 1, so
    // the newest take of a text is never over this limit.
    if (!stored)
        return kDefaultPerText;
    if (*stored < 1)
        return 1;
    return int(std::min<long long>(*stored, std::numeric_limits<int>::max()));
}

void RecordingStore::deleteWithId(const QString &id)
{
    const std::optional<Uuid> uuid = Uuid::parse(id.toStdString());
    if (!uuid)
        return;
    for (const SavedRecording &r : m_recordings)
        if (r.id == *uuid) {
            // Passes a copy, because deleteRecording() replaces the list that r refers to and
            // still reads the file name afterwards.
            deleteRecording(SavedRecording(r));
            return;
        }
}

qint64 RecordingStore::fileSize(const std::string &fileName) const
{
    const QString path = takePath(fileName);
    if (path.isEmpty())
        return 0;
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

void RecordingStore::removeAfterSave(const std::vector<std::string> &fileNames) const
{
    // Queued behind the index write that no longer lists them: a run that ends in between
    // leaves an unlisted file, which the next load sweeps, never an entry without its file.
    // The paths are fixed now, so a take written meanwhile is never among them.
    QStringList paths;
    for (const std::string &name : fileNames) {
        const QString path = takePath(name);
        if (!path.isEmpty())
            paths.push_back(path);
    }
    if (paths.isEmpty())
        return;
    // The task owns the finished paths and needs nothing from the store when it runs.
    indexQueue().enqueue([paths] {
        for (const QString &path : paths)
            QFile::remove(path);
    });
}

void RecordingStore::settle()
{
    // Call this after m_recordings has its new content, as all three steps read it.
    rebuildByText();
    recomputeTotalBytes();
    save();
}

} // namespace quendal
