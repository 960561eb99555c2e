/*
 * Backs the About screen with figures, fixed texts and the guarded deletion of the speech model.
 * The recordings figure is read live from the store, while the model size and the count of word
 * recordings are snapshots taken by measure(). Clip rows are rebuilt from the reference library
 * when it reports a change, when another library is set and at each measurement. Deletion runs
 * from requestDelete() through confirmDeletion() to a callback, which measures again so that the
 * snapshots match what is left.
 */
#include "app/shell/AboutModel.h"

#include "app/foundation/files/ByteCount.h"

namespace quendal {
namespace {

// The maker of the sound road's game sounds and the source of the word database.
constexpr char kGameSoundsMaker[] = "Kenney (kenney.nl)";
constexpr char kDictionarySource[] = "kaikki.org";

} // namespace

// The role names here must match the keys of the maps that updateClips() builds for its rows.
AboutModel::AboutModel(QObject *parent) : PackageViewModel(parent), m_clips({"key", "word", "detail"}, "key") {}

void AboutModel::setRecordings(RecordingStore *recordings)
{
    if (m_recordings == recordings)
        return;
    // Without this the former store would keep emitting figuresChanged for a total that is no
    // longer shown. On the first call the connection is empty and disconnecting it does nothing.
    disconnect(m_recordingsConnection);
    m_recordings = recordings;
    if (recordings)
        m_recordingsConnection = connect(recordings, &RecordingStore::totalBytesChanged, this, &AboutModel::figuresChanged);
    emit inputsChanged();
    emit figuresChanged();
}

void AboutModel::setReferences(ReferenceLibrary *references)
{
    if (m_references == references)
        return;
    disconnect(m_clipsConnection);
    m_references = references;
    if (references)
        m_clipsConnection = connect(references, &ReferenceLibrary::clipsChanged, this, &AboutModel::updateClips);
    emit inputsChanged();
    // Runs for a null library too, which empties the rows. The count of word recordings stays as
    // it was until the next measure().
    updateClips();
}

QString AboutModel::recordingsText() const { return formatFileBytes(m_recordings ? m_recordings->totalBytes() : 0); }

QString AboutModel::modelText() const { return formatFileBytes(m_installedBytes); }

void AboutModel::setConfirmDelete(bool value)
{
    if (m_confirmDelete == value)
        return;
    m_confirmDelete = value;
    emit confirmDeleteChanged();
}

QStringList AboutModel::modelRows()
{
    return {
        QStringLiteral("Phoneme recognizer: wav2vec2 XLSR-53 (espeak phones), Apache License 2.0, converted to run on "
                       "this device."),
        QStringLiteral("Pronunciation dictionary: generated with espeak-ng from the FrequencyWords list (OpenSubtitles), "
                       "CC BY-SA 4.0."),
        QStringLiteral("Speech recognition and voices: on this device."),
        QStringLiteral("Sound road game sounds: ") + QLatin1String(kGameSoundsMaker) + QStringLiteral(", CC0."),
    };
}

QString AboutModel::wordRecordingsText() const
{
    return m_syntheticVoices ? QStringLiteral("%1 word recordings by a speech engine").arg(m_commonsVoices)
                             : QStringLiteral("%1 word recordings from Wikimedia Commons").arg(m_commonsVoices);
}

QString AboutModel::wordsText()
{
    return QStringLiteral("Word database: meanings, articles and plurals from Wiktionary (") + QLatin1String(kDictionarySource)
        + QStringLiteral("), CC BY-SA 4.0. Example sentences and translations are our own content, checked twice.");
}

void AboutModel::measure()
{
    // Without a package store the size is 0, which also keeps deleteEnabled() false.
    m_installedBytes = models() ? models()->installedBytes() : 0;
    m_commonsVoices = 0;
    m_syntheticVoices = m_references && m_references->voicesAreSynthetic();
    // Voices with an empty `l` are left out: three voices, one of them with an empty `l`, give 2.
    if (m_references)
        for (const auto &[key, voice] : m_references->voices())
            m_commonsVoices += voice.l.empty() ? 0 : 1;
    updateClips();
    emit figuresChanged();
}

void AboutModel::requestDelete()
{
    // Before the first measure() the size is still 0, so no question opens.
    if (deleteEnabled())
        setConfirmDelete(true);
}

void AboutModel::confirmDeletion()
{
    setConfirmDelete(false);
    if (!models() || m_deleting)
        return;
    // Set before the deletion starts, so a second confirmation returns above and deleteEnabled()
    // turns false with the signal below.
    m_deleting = true;
    emit figuresChanged();
    // The callback may run after this object is gone; the guarded pointer is then null and nothing
    // is touched.
    QPointer<AboutModel> self(this);
    models()->deletePackage([self] {
        if (!self)
            return;
        // The figures shown were the package's: they are measured again now it is gone.
        self->m_deleting = false;
        // Needs m_deleting cleared first, because measure() emits figuresChanged and
        // deleteEnabled() is read again then.
        self->measure();
    });
}

void AboutModel::updateClips()
{
    QList<QVariantMap> rows;
    if (m_references) {
        int index = 0;
        // The running number gives each row its own key even when two clips share a word. A clip
        // without an author is credited to Wikimedia Commons.
        for (const ReferenceClip &clip : m_references->clipCredits()) {
            const QString author = clip.author.empty() ? QStringLiteral("Wikimedia Commons") : QString::fromStdString(clip.author);
            rows.append({{"key", index++},
                         {"word", QString::fromStdString(clip.word)},
                         {"detail", author + QStringLiteral(" · ") + QString::fromStdString(clip.license)}});
        }
    }
    // Both values must be taken before m_synthetic and the rows change, as they are computed from
    // them. Going from 3 rows to 5 with the same footer emits no clipsChanged; going from 0 to 1
    // does.
    const bool before = showsSpeakers();
    const QString footerBefore = speakersFooter();
    m_synthetic = m_references && m_references->clipsAreSynthetic();
    m_clips.setRows(rows);
    if (before != showsSpeakers() || footerBefore != speakersFooter())
        emit clipsChanged();
}

QString AboutModel::speakersFooter() const
{
    return m_synthetic ? QStringLiteral("Synthetic voices, rendered by the speech engine named with each word. No person "
                                        "spoke them.")
                       : QStringLiteral("Real speaker recordings from Wikimedia Commons. Licenses: CC BY-SA 3.0/4.0 and "
                                        "public domain.");
}

} // namespace quendal
