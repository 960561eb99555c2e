/*
 * Plays recorded sentences from packs, one pair of index and data file per level, and tells the
 * caller when to fall back to another voice. playResult() finds the pack and cuts out the clip,
 * then start() decodes it and starts the player. The end of the sound, a stop or a decode error
 * reaches the play's delegate, which queues settle() to fulfil the future. Packs are loaded on
 * first use and kept. m_plays numbers the plays, so a late answer of an old one cannot disturb its
 * successor.
 */
#include "app/audio/sentences/SentenceLibrary.h"

#include <span>

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPromise>
#include <QStringList>

#include "app/audio/AudioFile.h"
#include "app/audio/M4aDecoder.h"
#include "app/foundation/errors/ErrorMapping.h"
#include "app/foundation/files/WholeFile.h"
#include "app/foundation/log/Log.h"

namespace quendal {

// One play between its start and its answer.
struct SentenceLibrary::PendingPlay {
    // Compared with m_plays in settle() to see whether this is still the latest play.
    std::uint64_t serial = 0;
    QString level;
    std::shared_ptr<Delegate> delegate;
    QPromise<PlayOutcome> promise;
    bool started = true;
    bool answered = false;

    // May be reached from settle() and from the destructor; the flag lets the first outcome stand,
    // as a promise is finished once.
    void answer(const PlayOutcome &outcome)
    {
        if (answered)
            return;
        answered = true;
        promise.addResult(outcome);
        promise.finish();
    }
};

namespace {

QString levelFile(const QString &level, const char *extension)
{
    return QStringLiteral("sentences-") + level + QLatin1String(extension);
}

// The data file's size from its attributes; -1 when they cannot be read.
std::int64_t fileSize(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : -1;
}

// A level names a file inside the folder, never a path out of it.
bool isFileNamePart(const QString &level)
{
    return !level.contains(QLatin1Char('/')) && !level.contains(QLatin1Char('\\')) && !level.contains(QChar(0));
}

// A future that is already complete, for outcomes known without playing.
QFuture<SentencePlayOutcome> answered(const SentencePlayOutcome &outcome)
{
    QPromise<SentencePlayOutcome> promise;
    promise.start();
    promise.addResult(outcome);
    promise.finish();
    return promise.future();
}

// The set is sorted, so the same levels give the same text whatever order they were loaded in.
QString joined(const std::set<QString> &levels)
{
    QStringList list(levels.begin(), levels.end());
    return list.join(QLatin1Char(','));
}

} // namespace

SentenceLibrary::SentenceLibrary(std::shared_ptr<AudioOutput> output, Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_engine(std::make_unique<AudioPlayer>(std::move(output), scheduler))
{
    // The end of a sentence, or its stop, settles the current play.
    connect(m_engine.get(), &AudioPlayer::isPlayingChanged, this, [this] {
        if (!m_engine->isPlaying() && m_delegate)
            m_delegate->didFinishPlaying(true);
    });
}

SentenceLibrary::~SentenceLibrary()
{
    // The answer that stop() queues would never be delivered to an object going away.
    const std::shared_ptr<PendingPlay> pending = m_pending;
    stop();
    if (pending)
        pending->answer(PlayOutcome::played());
}

// The packs are dropped even when the folder is unchanged, so calling this again makes the files
// be read anew.
void SentenceLibrary::pointAt(const QString &folder)
{
    setFolder(folder);
    clearPacks();
    if (m_missing.empty())
        return;
    m_missing.clear();
    emit missingChanged();
    emit statusLineChanged();
}

// Returns the pack of a level, loading it when needed. The data file's size is looked up on each
// call: a pack loaded at 5000 bytes is read again once the file has 6000. The pointer leads into
// m_packs, so it must be used before packs are loaded or cleared again.
const SentenceLibrary::Pack *SentenceLibrary::pack(const QString &level)
{
    if (!m_folder)
        return nullptr;
    // A level that is no plain name part gets -1, just like an absent file, and is reported as
    // missing without touching the disk.
    const std::int64_t size = isFileNamePart(level) ? fileSize(QDir(*m_folder).filePath(levelFile(level, ".bin"))) : -1;
    if (const auto loaded = m_packs.find(level); loaded != m_packs.end() && loaded->second.size == size)
        return &loaded->second;
    if (size < 0) {
        // A pack loaded before stays until a readable one replaces it.
        setLevel(m_missing, level, true, &SentenceLibrary::missingChanged);
        return nullptr;
    }
    setLevel(m_missing, level, false, &SentenceLibrary::missingChanged);
    return loadPack(level, size);
}

const SentenceLibrary::Pack *SentenceLibrary::loadPack(const QString &level, std::int64_t size)
{
    const QDir dir(*m_folder);
    const QString indexName = levelFile(level, ".json");
    // Filled on the side and stored only when both index and data could be opened, so a failure
    // leaves an earlier pack in place.
    Pack loaded;
    try {
        const QByteArray text = readWholeFileOrThrow(dir.filePath(indexName), json::maxDocumentBytes);
        loaded.clips = decodeSentenceIndex(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                                           indexName.toStdString())
                           .clips;
        loaded.data = PackData::openOrThrow(dir.filePath(levelFile(level, ".bin")));
        loaded.size = size;
    } catch (const std::exception &e) {
        // Logged on the first failure only; further attempts stay quiet until the level has loaded
        // once.
        if (!m_unreadable.contains(level)) {
            const ErrorForm form = ErrorMapping::formOf(e);
            Log::error(Log::Area::voice, QStringLiteral("sentences-%1 unreadable: %2 %3").arg(level, form.domain).arg(form.code));
        }
        setLevel(m_unreadable, level, true, &SentenceLibrary::unreadableChanged);
        // pack() has just taken the level off this set, so it is put back. statusLine() lists such
        // a level under unreadable alone.
        setLevel(m_missing, level, true, &SentenceLibrary::missingChanged);
        return nullptr;
    }
    setLevel(m_unreadable, level, false, &SentenceLibrary::unreadableChanged);
    const Pack &stored = m_packs[level] = std::move(loaded);
    emit packsChanged();
    emit statusLineChanged();
    Log::line(QStringLiteral("sentences %1: %2 clips loaded").arg(level).arg(stored.clips.size()));
    // Entries that point outside the data are never played; the pack says so once.
    std::size_t refused = 0;
    for (const auto &[key, clip] : stored.clips)
        refused += clip.fitsIn(stored.data->size()) ? 0 : 1;
    if (refused > 0)
        Log::warn(Log::Area::voice, QStringLiteral("sentences-%1: %2 clips outside the data refused").arg(level).arg(refused));
    return &stored;
}

// Copies the clip out of the pack's data, so the result does not depend on the pack staying
// loaded. The bounds are checked first because subspan() with a range outside the data is
// undefined.
std::optional<QByteArray> SentenceLibrary::clipBytes(const Pack &pack, const QString &key)
{
    const auto entry = pack.clips.find(key.toStdString());
    if (entry == pack.clips.end() || !pack.data || !entry->second.fitsIn(pack.data->size()))
        return std::nullopt;
    const auto bytes = pack.data->bytes().subspan(static_cast<std::size_t>(entry->second.o),
                                                  static_cast<std::size_t>(entry->second.b));
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

QFuture<SentenceLibrary::PlayOutcome> SentenceLibrary::playResult(const std::optional<QString> &key,
                                                                 const QString &level, float rate)
{
    // Without a key there is nothing to look up: it counts as a fallback and no pack is loaded.
    if (!key) {
        addFallback();
        return answered(PlayOutcome::noClip(true));
    }
    const Pack *found = pack(level);
    const std::optional<QByteArray> bytes = found ? clipBytes(*found, *key) : std::nullopt;
    if (!bytes)
        return noClip(*key, level, found != nullptr);
    // The running sentence is stopped only now that the new clip is in hand; a request without a
    // clip lets it play on.
    stop();
    return start(*bytes, level, rate);
}

QFuture<SentenceLibrary::PlayOutcome> SentenceLibrary::noClip(const QString &key, const QString &level, bool packLoaded)
{
    addFallback();
    Log::warn(Log::Area::voice, QStringLiteral("sentences: no clip %1 (%2, pack %3) → system voice")
                                    .arg(key, level, packLoaded ? QStringLiteral("loaded") : QStringLiteral("missing")));
    return answered(PlayOutcome::noClip(packLoaded));
}

// Expects the previous play to be stopped already. A clip that cannot be decoded at all is
// answered at once, without a pending play; damage within the frames goes through the delegate
// like a player's own error.
QFuture<SentenceLibrary::PlayOutcome> SentenceLibrary::start(const QByteArray &bytes, const QString &level, float rate)
{
    // The platform's audio-session category has no counterpart here.
    DecodedAudio audio;
    bool damaged = false;
    try {
        audio = decodeM4a(std::as_bytes(std::span(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
    } catch (const AudioFrameError &) {
        // The player opens such a file and reports the damage once it plays.
        damaged = true;
    } catch (const AudioDecodeError &e) {
        const ErrorForm form = ErrorMapping::formOf(e);
        const QString reason = form.domain + QLatin1Char(' ') + QString::number(form.code);
        Log::error(Log::Area::voice, QStringLiteral("sentences: play failed ") + reason);
        setIsPlaying(false);
        return answered(PlayOutcome::playFailed(reason));
    }

    AudioPlayer *const current = m_engine.get();
    current->setFile(damaged ? nullptr : AudioFile::fromSamples(std::move(audio.samples), audio.sampleRate));
    current->setRate(rate);
    setPlayer(current);
    setIsPlaying(true);

    auto play = std::make_shared<PendingPlay>();
    // Raising the counter makes earlier plays outdated, even those whose answer is still queued.
    play->serial = ++m_plays;
    play->level = level;
    play->promise.start();
    // Fetched before the play starts, as the delegate may finish before this method returns.
    QFuture<PlayOutcome> future = play->promise.future();
    QPointer<SentenceLibrary> self(this);
    // The answer is given on this thread in a later turn of the event loop, never inside the
    // player's or stop()'s own call.
    play->delegate = std::make_shared<Delegate>([self, play] {
        if (self)
            QMetaObject::invokeMethod(self.data(), [self, play] { if (self) self->settle(play); }, Qt::QueuedConnection);
        else
            play->answer(PlayOutcome::played());
    });
    // Both are set before the player starts: the handler of isPlayingChanged looks at m_delegate
    // and would otherwise miss a sound that ends at once.
    m_pending = play;
    setDelegate(play->delegate);

    if (damaged) {
        play->delegate->decodeErrorDidOccur();
        return future;
    }
    current->play(0, current->duration(), false, false);
    if (!current->isPlaying()) {
        // settle() runs in a later turn of the event loop, so it sees this flag even if the
        // player's signal has already finished the delegate.
        play->started = false;
        play->delegate->finish();
    }
    return future;
}

// Gives the final answer of a play. The state is updated before the promise is fulfilled, so code
// that runs on the answer already finds isPlaying up to date. m_player and m_delegate stay set
// after a natural end, until the next stop().
void SentenceLibrary::settle(const std::shared_ptr<PendingPlay> &play)
{
    if (play->answered)
        return;
    // A play that a newer one replaced leaves the newer one's state alone.
    if (play->serial == m_plays)
        setIsPlaying(false);
    if (m_pending == play)
        m_pending.reset();
    if (!play->started) {
        Log::error(Log::Area::voice, QStringLiteral("sentences: player did not start (%1)").arg(play->level));
        play->answer(PlayOutcome::playFailed(QStringLiteral("player.play() false")));
    } else if (play->delegate->failed()) {
        Log::error(Log::Area::voice, QStringLiteral("sentences: decode error (%1)").arg(play->level));
        play->answer(PlayOutcome::playFailed(QStringLiteral("decode error")));
    } else {
        play->answer(PlayOutcome::played());
    }
}

// Ends the current play and can be called when nothing plays. Stopping the player may already
// finish the delegate through its signal; the second finish() then does nothing, but it covers a
// player that had no change to report. The answer itself is just queued here, so m_pending is left
// to settle().
void SentenceLibrary::stop()
{
    if (m_player)
        m_player->stop();
    setPlayer(nullptr);
    if (const std::shared_ptr<Delegate> delegate = m_delegate) {
        delegate->finish();
        setDelegate(nullptr);
    }
    setIsPlaying(false);
}

QString SentenceLibrary::statusLine() const
{
    Levels loaded;
    for (const auto &[level, pack] : m_packs)
        loaded.insert(level);
    // A level whose files failed to load is in both sets; it is left out here so that it shows up
    // once.
    Levels missingOnly;
    for (const QString &level : m_missing)
        if (!m_unreadable.contains(level))
            missingOnly.insert(level);
    return QStringLiteral("loaded %1 · missing %2 · unreadable %3 · fallbacks %4")
        .arg(joined(loaded), joined(missingOnly), joined(m_unreadable))
        .arg(m_fallbacks);
}

void SentenceLibrary::setFolder(const std::optional<QString> &folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    emit folderChanged();
}

// Leaves the pointers that pack() returned earlier dangling. Nothing is signalled when no pack was
// loaded.
void SentenceLibrary::clearPacks()
{
    if (m_packs.empty())
        return;
    m_packs.clear();
    emit packsChanged();
    emit statusLineChanged();
}

// Adds or removes a level and signals only a real change: insert() tells whether the level was
// new, erase() how many it removed. pack() can thus report the same state on each call without
// waking listeners.
void SentenceLibrary::setLevel(Levels &levels, const QString &level, bool present, void (SentenceLibrary::*changed)())
{
    const bool changes = present ? levels.insert(level).second : levels.erase(level) > 0;
    if (!changes)
        return;
    emit(this->*changed)();
    emit statusLineChanged();
}

void SentenceLibrary::setPlayer(AudioPlayer *player)
{
    if (player == m_player)
        return;
    m_player = player;
    emit playerChanged();
}

void SentenceLibrary::setDelegate(std::shared_ptr<Delegate> delegate)
{
    if (delegate == m_delegate)
        return;
    m_delegate = std::move(delegate);
    emit delegateChanged();
}

// Setting the same value again is silent, which lets stop() and settle() both clear the flag with
// one signal in total.
void SentenceLibrary::setIsPlaying(bool value)
{
    if (value == m_isPlaying)
        return;
    m_isPlaying = value;
    emit isPlayingChanged();
}

// Counts requests without a key or without a clip; a clip that was found but failed to play is not
// among them.
void SentenceLibrary::addFallback()
{
    ++m_fallbacks;
    emit fallbacksChanged();
    emit statusLineChanged();
}

} // namespace quendal
