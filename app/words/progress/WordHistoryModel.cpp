/*
 * Shows the takes of one text, plays them singly or as an oldest-then-newest pair, and saves or
 * removes the text as an own word. The stores and the text are the two inputs: a change of either
 * rebuilds the rows through refresh() and announces the saved state again. Actions look up the
 * current takes in the store by id instead of reading the rows. Both kinds of playback go through
 * play(), which shares one player made on first use, and disappear() ends whatever is still
 * running.
 */
#include "app/words/progress/WordHistoryModel.h"

#include <algorithm>
#include <cmath>

#include <QPointer>

#include "app/audio/AudioFile.h"
#include "app/audio/AudioPlayer.h"
#include "app/audio/AudioDevices.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/stores/OwnWordRemoval.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/foundation/time/AppTime.h"
#include "app/words/progress/RecordingHistory.h"
#include "app/words/WordsDates.h"

namespace quendal {
namespace {

// Converts a take's stored seconds to whole milliseconds for the scheduler: 1.4 becomes 1400. A
// negative length counts as zero, so a wait is never shorter than the pause added to it.
Scheduler::Duration lengthOf(const SavedRecording &recording)
{
    return Scheduler::Duration(std::llround(std::max(0.0, recording.duration) * 1000.0));
}

} // namespace

WordHistoryModel::WordHistoryModel(QObject *parent)
    : QObject(parent), m_rows({"id", "dateText", "verdictText", "durationText"}, "id")
{
}

// Defined here because the header only forward-declares AudioPlayer, and destroying the unique_ptr
// needs the complete type.
WordHistoryModel::~WordHistoryModel() = default;

// Takes effect only before the first playback, since ensurePlayer() hands the output to the player
// once, when it makes it.
void WordHistoryModel::setOutput(std::shared_ptr<AudioOutput> output) { m_output = std::move(output); }

void WordHistoryModel::setStores(WordsStores *stores)
{
    if (m_stores.set(stores))
        emit storesChanged();
}

void WordHistoryModel::follow()
{
    m_stores.watch(WordsStoresFollower::recordings, &WordHistoryModel::refresh);
    m_stores.watch(WordsStoresFollower::wordList, &WordHistoryModel::savedChanged);
    refresh();
    // The new stores may hold a different word list, so the save button's state is announced
    // without waiting for a change in that list.
    emit savedChanged();
}

void WordHistoryModel::setText(const QString &text)
{
    if (m_text == text)
        return;
    // Set before the signals, because title(), takes() and saved() all read it.
    m_text = text;
    emit textChanged();
    refresh();
    emit savedChanged();
}

QString WordHistoryModel::title() const { return RecordingHistory::titleOf(m_text.toStdString()); }

// Returns the takes newest first, which compareThenAndNow() relies on for front and back. Without
// stores or a recording store the result is empty.
std::vector<SavedRecording> WordHistoryModel::takes() const
{
    const RecordingStore *store = m_stores ? m_stores->recordings() : nullptr;
    return store ? RecordingHistory::recordingsOf(*store, m_text) : std::vector<SavedRecording>{};
}

void WordHistoryModel::refresh()
{
    QList<QVariantMap> rows;
    for (const SavedRecording &recording : takes())
        rows.append({{"id", QString::fromStdString(recording.id.text())},
                     {"dateText", WordsDates::abbreviatedDateTime(recording.date, AppTime::clock())},
                     {"verdictText", RecordingHistory::verdictText(recording)},
                     {"durationText", QString::asprintf("%.1f s", recording.duration)}});
    m_rows.setRows(rows);
    // count(), showsCompare() and footer() read the row count, so the rows must be in place first.
    emit recordingsChanged();
}

// ---- Own word

bool WordHistoryModel::saved() const
{
    const WordListStore *wordList = m_stores ? m_stores->wordList() : nullptr;
    return wordList && wordList->contains(title().toStdString());
}

QString WordHistoryModel::saveTitle() const
{
    return saved() ? QStringLiteral("Remove from my words") : QStringLiteral("Save to my words");
}

QString WordHistoryModel::saveSymbol() const { return saved() ? QStringLiteral("star.slash") : QStringLiteral("star"); }

// Adds the word when it is missing. Otherwise removes it at once, or only opens the question when
// details would be lost; confirmRemoval() or cancelRemoval() then finishes the job. Free speech,
// with its empty text, can't be saved.
void WordHistoryModel::toggleSaved()
{
    WordListStore *wordList = m_stores ? m_stores->wordList() : nullptr;
    if (!wordList || m_text.isEmpty())
        return;
    const std::string word = title().toStdString();
    if (!wordList->contains(word)) {
        wordList->add(word);
        return;
    }
    // A translation, plural or example the learner typed would go with one tap: ask first.
    if (ownwords::removalLosesDetails(*wordList, word)) {
        setConfirmingRemoval(true);
        return;
    }
    removeSaved();
}

void WordHistoryModel::removeSaved()
{
    if (WordListStore *wordList = m_stores ? m_stores->wordList() : nullptr)
        wordList->remove(title().toStdString());
}

QString WordHistoryModel::removalQuestion() const
{
    return ownwords::removalQuestion(title());
}

void WordHistoryModel::confirmRemoval()
{
    // Without an open question a confirmation removes nothing, so a second call in a row has no
    // effect.
    if (!m_confirmingRemoval)
        return;
    setConfirmingRemoval(false);
    removeSaved();
}

void WordHistoryModel::cancelRemoval() { setConfirmingRemoval(false); }

void WordHistoryModel::setConfirmingRemoval(bool confirming)
{
    if (m_confirmingRemoval == confirming)
        return;
    m_confirmingRemoval = confirming;
    emit confirmingRemovalChanged();
}

// ---- Playback

AudioPlayer &WordHistoryModel::ensurePlayer()
{
    if (!m_player) {
        // An output given through setOutput() wins over the one from the stores' devices.
        if (!m_output && m_stores && m_stores->devices())
            m_output = m_stores->devices()->output();
        m_player = std::make_unique<AudioPlayer>(m_output, AppTime::scheduler());
        // When a take ends by itself, only the player knows; passing its signal on makes QML read
        // isPlaying() again.
        connect(m_player.get(), &AudioPlayer::isPlayingChanged, this, &WordHistoryModel::playingChanged);
    }
    return *m_player;
}

bool WordHistoryModel::isPlaying() const { return m_player && m_player->isPlaying(); }

void WordHistoryModel::setPlayingId(const QString &id)
{
    if (m_playingId == id)
        return;
    m_playingId = id;
    emit playingChanged();
}

void WordHistoryModel::play(const SavedRecording &recording)
{
    // Nothing to play on (previews and tests that give no devices).
    if (!m_output && !(m_stores && m_stores->devices()))
        return;
    AudioPlayer &player = ensurePlayer();
    // Stopped before the new file is read, so the earlier take falls silent even if the new one
    // can't be played.
    player.stop();
    const RecordingStore *store = m_stores ? m_stores->recordings() : nullptr;
    // Only a take's own file name is ever joined to the folder (empty path otherwise).
    const QString path = store ? store->filePath(recording) : QString();
    std::shared_ptr<const AudioFile> file;
    if (!path.isEmpty()) {
        try {
            // A read error leaves the file null and so ends in the same branch as a missing path.
            file = AudioFile::read(path);
        } catch (const AudioFileError &) {
        }
    }
    if (!file) {
        Log::warn(Log::Area::store, QStringLiteral("recording %1 not playable: file missing or unreadable")
                                        .arg(QString::fromStdString(recording.id.text())));
        setPlayingId({});
        return;
    }
    player.setFile(file);
    player.play(0, file->duration(), false, false);
    setPlayingId(QString::fromStdString(recording.id.text()));
}

void WordHistoryModel::togglePlayback(const QString &id)
{
    // The id stays set after a take has run to its end, so it is not enough alone: tapping a
    // finished take plays it again. isPlaying() being true also guarantees that the player exists.
    if (m_playingId == id && isPlaying()) {
        m_player->stop();
        setPlayingId({});
        return;
    }
    for (const SavedRecording &recording : takes())
        if (QString::fromStdString(recording.id.text()) == id) {
            play(recording);
            return;
        }
}

QString WordHistoryModel::compareTitle() const
{
    return m_comparing ? QStringLiteral("Playing…") : QStringLiteral("Then and now");
}

QString WordHistoryModel::footer() const
{
    return count() > 1 ? QStringLiteral("“Then and now” plays your oldest recording, then your newest.") : QString();
}

void WordHistoryModel::setComparing(bool comparing)
{
    if (m_comparing == comparing)
        return;
    m_comparing = comparing;
    emit comparingChanged();
}

void WordHistoryModel::compareThenAndNow()
{
    const std::vector<SavedRecording> recordings = takes();
    if (recordings.empty() || m_comparing)
        return;
    // Copies, because the newest take is needed in a callback that runs after this vector is gone.
    const SavedRecording oldest = recordings.back(), newest = recordings.front();
    const std::uint64_t generation = ++m_compareGeneration;
    setComparing(true);
    play(oldest);
    QPointer<WordHistoryModel> self(this);
    // The waits follow the stored lengths, not the player's state. With an oldest take of 1.4 s
    // and a newest of 0.9 s, the second starts after 1400 + 400 = 1800 ms and the comparison ends
    // 900 + 200 = 1100 ms later.
    m_compareWait = AppTime::scheduler().after(lengthOf(oldest) + kAfterOldest, [self, generation, newest] {
        // The first check covers a model destroyed during the wait, the second a comparison ended
        // by disappear() or replaced by a newer one.
        if (!self || self->m_compareGeneration != generation)
            return;
        self->play(newest);
        self->m_compareWait = AppTime::scheduler().after(lengthOf(newest) + kAfterNewest, [self, generation] {
            if (self && self->m_compareGeneration == generation)
                self->setComparing(false);
        });
    });
}

// ---- Deleting and leaving

void WordHistoryModel::deleteRecording(const QString &id)
{
    RecordingStore *store = m_stores ? m_stores->recordings() : nullptr;
    if (!store)
        return;
    // takes() returns its own vector, so the loop does not walk the store's list while deleting
    // from it.
    for (const SavedRecording &recording : takes())
        if (QString::fromStdString(recording.id.text()) == id)
            store->deleteRecording(recording);
}

void WordHistoryModel::disappear()
{
    // Raising the generation and cancelling the wait keep the newest take from starting after the
    // screen has gone. The player itself is kept and can be used again.
    ++m_compareGeneration;
    m_compareWait.cancel();
    setComparing(false);
    if (m_player)
        m_player->stop();
    setPlayingId({});
}

} // namespace quendal
