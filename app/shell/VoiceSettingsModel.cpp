/*
 * Stands between the settings sheet and the stores behind it. A control's setter writes to the
 * settings store, whose change signal returns through settingChanged() and makes the sheet read
 * its getters again, so writes from elsewhere take the same path. The recording and vocabulary
 * stores are optional; swapping one moves the signal connections and announces the texts that
 * depend on it. The voice list is not read on demand: appear() fetches it, takeVoices() keeps it
 * sorted, and the rows are rebuilt from that copy when the chosen voice changes.
 */
#include "app/shell/VoiceSettingsModel.h"

#include <QDir>

#include "app/audio/ReferenceLibrary.h"
#include "app/audio/voice/ReferenceSpeaker.h"
#include "app/audio/voice/VoiceCatalog.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/devices/UrlOpener.h"
#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/errors/ProblemReport.h"
#include "app/foundation/files/ByteCount.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/LearnerSettings.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/time/FutureReply.h"
#include "app/learn/welcome/LanguageChoiceModel.h"
#include "app/shell/ShellForQml.h"
#include "app/shell/SystemVoices.h"
#include "app/shell/VoiceSettingsRows.h"
#include "core/vocabulary/Levels.h"
#include "core/vocabulary/NativeLanguage.h"

namespace quendal {
namespace {

QString key(const char *name) { return QString::fromLatin1(name); }

bool storedBool(const AppSettings &settings, const char *name, bool fallback)
{
    return settings.value(key(name), fallback).toBool();
}

int storedInt(const AppSettings &settings, const char *name, int fallback)
{
    // A stored value that is no number, such as "abc", would become 0; the flag brings the
    // fallback instead.
    bool ok = false;
    const int value = settings.value(key(name), fallback).toInt(&ok);
    return ok ? value : fallback;
}

// Writes only a changed value, so a control set to what it shows announces nothing.
void store(AppSettings &settings, const char *name, const QVariant &value, const QVariant &current)
{
    // `current` comes from the getter and includes its default: setting autoMic to true while
    // nothing is stored writes nothing, and the key stays absent.
    if (value != current)
        settings.setValue(key(name), value);
}

} // namespace

// m_levelKey is read from m_learner, so m_learner must stay declared before it in the class:
// members are initialised in declaration order, not in the order written here.
VoiceSettingsModel::VoiceSettingsModel(AppSettings &settings, LearnLanguage language, QObject *parent)
    : QObject(parent), m_settings(settings), m_learner(settings, language), m_levelKey(m_learner.levelKey()),
      m_opener(UrlOpener::system()), m_voices({"identifier", "name", "caption", "chosen"}, "identifier")
{
    // Makes the speaker as well, which speaker() and chooseVoice() dereference without a check.
    setVoiceCatalog(SystemVoices::catalog(m_settings));
    connect(&m_settings, &AppSettings::changed, this, &VoiceSettingsModel::settingChanged);
}

VoiceSettingsModel::VoiceSettingsModel(QObject *parent)
    : VoiceSettingsModel(ShellForQml::shared().settings, ShellForQml::shared().language, parent)
{
}

// Defined here because the header only forward-declares ReferenceSpeaker, and the unique_ptr needs
// the complete type to delete it.
VoiceSettingsModel::~VoiceSettingsModel() = default;

void VoiceSettingsModel::setRecordings(RecordingStore *recordings)
{
    if (m_recordings == recordings)
        return;
    // Otherwise a replaced store would go on announcing its changes here. On the first call the
    // connections are empty and this does nothing.
    disconnect(m_recordingsConnection);
    disconnect(m_bytesConnection);
    m_recordings = recordings;
    if (recordings) {
        m_recordingsConnection = connect(recordings, &RecordingStore::recordingsChanged, this,
                                         &VoiceSettingsModel::recordingsChanged);
        // recordingsText() shows both count and size, so both signals lead to the same
        // notification.
        m_bytesConnection = connect(recordings, &RecordingStore::totalBytesChanged, this,
                                    &VoiceSettingsModel::recordingsChanged);
    }
    emit inputsChanged();
    emit recordingsChanged();
}

void VoiceSettingsModel::setVocabulary(VocabularyStore *vocabulary)
{
    if (m_vocabulary == vocabulary)
        return;
    disconnect(m_vocabularyConnection);
    m_vocabulary = vocabulary;
    if (vocabulary)
        m_vocabularyConnection = connect(vocabulary, &VocabularyStore::languageCodeChanged, this,
                                         &VoiceSettingsModel::nativeLanguageChanged);
    emit inputsChanged();
    emit nativeLanguageChanged();
}

void VoiceSettingsModel::setErrors(ErrorCenter *errors)
{
    if (m_errors == errors)
        return;
    m_errors = errors;
    emit inputsChanged();
}

void VoiceSettingsModel::setVoiceCatalog(std::shared_ptr<VoiceCatalog> catalog)
{
    // The rows on show stay those of the old catalog until appear() has fetched the new list.
    m_catalog = std::move(catalog);
    m_speaker = std::make_unique<ReferenceSpeaker>(m_catalog);
}

void VoiceSettingsModel::setUrlOpener(std::shared_ptr<UrlOpener> opener) { m_opener = std::move(opener); }

QObject *VoiceSettingsModel::storeObject() const { return &m_settings; }

QObject *VoiceSettingsModel::recordingsObject() const { return m_recordings; }
// An object of another type casts to null and so clears the input, here and in the two setters
// below.
void VoiceSettingsModel::setRecordingsObject(QObject *o) { setRecordings(qobject_cast<RecordingStore *>(o)); }
QObject *VoiceSettingsModel::vocabularyObject() const { return m_vocabulary; }
void VoiceSettingsModel::setVocabularyObject(QObject *o) { setVocabulary(qobject_cast<VocabularyStore *>(o)); }
QObject *VoiceSettingsModel::errorsObject() const { return m_errors; }
void VoiceSettingsModel::setErrorsObject(QObject *o) { setErrors(qobject_cast<ErrorCenter *>(o)); }

void VoiceSettingsModel::settingChanged(const QString &changed)
{
    // Static, so shared by all instances; the level key depends on each instance's language and is
    // compared on its own.
    static const QStringList keys{key(kGrammarKey), key(kAutoMicKey), key(kAutoAdvanceKey), key(kDriverKey),
                                  key(RecordingStore::kPerTextSetting)};
    if (changed == m_levelKey || keys.contains(changed))
        emit settingsChanged();
}

// --- Settings

QStringList VoiceSettingsModel::levels()
{
    QStringList raw;
    for (const CEFRLevel level : kAllLevels)
        raw.append(QString::fromLatin1(rawValue(level)));
    return raw;
}

QString VoiceSettingsModel::learnerLevel() const { return m_learner.level(); }

void VoiceSettingsModel::setLearnerLevel(const QString &level)
{
    // Text that names no level is ignored, and the stored level stays.
    if (levelFromRaw(level.toStdString()) && level != learnerLevel())
        m_learner.setLevel(level);
}

bool VoiceSettingsModel::grammarTranslations() const { return storedBool(m_settings, kGrammarKey, true); }
void VoiceSettingsModel::setGrammarTranslations(bool on) { store(m_settings, kGrammarKey, on, grammarTranslations()); }
bool VoiceSettingsModel::autoMic() const { return storedBool(m_settings, kAutoMicKey, true); }
void VoiceSettingsModel::setAutoMic(bool on) { store(m_settings, kAutoMicKey, on, autoMic()); }
bool VoiceSettingsModel::autoAdvance() const { return storedBool(m_settings, kAutoAdvanceKey, true); }
void VoiceSettingsModel::setAutoAdvance(bool on) { store(m_settings, kAutoAdvanceKey, on, autoAdvance()); }
int VoiceSettingsModel::driverSprite() const { return storedInt(m_settings, kDriverKey, 1); }
void VoiceSettingsModel::setDriverSprite(int sprite) { store(m_settings, kDriverKey, sprite, driverSprite()); }

// The limit the store applies, so the picker shows what pruning will do.
int VoiceSettingsModel::perWord() const { return RecordingStore::perTextLimit(m_settings); }

void VoiceSettingsModel::setPerWord(int count)
{
    if (count == perWord())
        return;
    // Must come before prune(), because the limit is read from the settings.
    m_settings.setValue(key(RecordingStore::kPerTextSetting), count);
    // A lower limit deletes the surplus takes now, not at the next recording.
    if (m_recordings)
        m_recordings->prune();
}

// --- Outputs

QString VoiceSettingsModel::learnLanguageName() const { return LanguageChoiceModel::ownName(m_learner.language().rawValue()); }

QString VoiceSettingsModel::nativeLanguageText() const
{
    const QString code = m_vocabulary ? m_vocabulary->languageCode() : QString();
    if (const auto language = NativeLanguage::language(code.toStdString()))
        return QString::fromStdString(language->nativeName);
    return QStringLiteral("No translation");
}

QString VoiceSettingsModel::recordingsText() const
{
    const qsizetype count = m_recordings ? qsizetype(m_recordings->recordings().size()) : 0;
    return QString::number(count) + QStringLiteral(" · ") + formatFileBytes(m_recordings ? m_recordings->totalBytes() : 0);
}

bool VoiceSettingsModel::hasRecordings() const { return m_recordings && !m_recordings->recordings().empty(); }

void VoiceSettingsModel::setConfirmDeleteAll(bool value)
{
    if (m_confirmDeleteAll == value)
        return;
    m_confirmDeleteAll = value;
    emit confirmDeleteAllChanged();
}

void VoiceSettingsModel::requestDeleteAll()
{
    if (hasRecordings())
        setConfirmDeleteAll(true);
}

void VoiceSettingsModel::confirmDeletion()
{
    // The question is closed first, so confirmDeleteAll is already false when the store starts
    // deleting.
    setConfirmDeleteAll(false);
    if (m_recordings)
        m_recordings->deleteAll();
}

// --- Voices

void VoiceSettingsModel::appear()
{
    // The list may arrive after this model is gone, so the callback watches it through a pointer
    // that turns null, while the captured catalog is kept alive. Two calls with the same catalog
    // both deliver, and the later answer replaces the earlier one.
    QPointer<VoiceSettingsModel> self(this);
    std::shared_ptr<VoiceCatalog> catalog = m_catalog;
    onFutureResult(catalog->loadVoices(), this, [self, catalog](const std::vector<SystemVoice> &voices) {
        // The catalog of the list is the one asked, even if another was put in place meanwhile.
        if (self && self->m_catalog == catalog)
            self->takeVoices(voices);
    });
}

void VoiceSettingsModel::takeVoices(const std::vector<SystemVoice> &voices)
{
    m_voiceList = VoiceSettingsRows::sorted(voices);
    const std::optional<SystemVoice> selected = m_catalog->selectedVoice();
    // Set directly, not through setCurrentVoiceID(): that returns early on an unchanged
    // identifier, and a fresh list with the same chosen voice would never reach the rows.
    m_currentVoiceID = selected ? selected->identifier : QString();
    updateVoiceRows();
    emit currentVoiceIDChanged();
}

void VoiceSettingsModel::chooseVoice(const QString &identifier)
{
    m_settings.setValue(key(VoiceCatalog::kVoiceSetting), identifier);
    // kVoiceSetting is not in settingChanged()'s list, so the change is announced from here.
    // Tapping the voice already chosen leaves the rows alone but still speaks the sample.
    setCurrentVoiceID(identifier);
    // The speaker looks the voice up when it speaks, so the sample is already in the new voice.
    m_speaker->speak(VoiceSettingsRows::sampleSentence(m_learner.language()), std::nullopt, 1.0F);
}

void VoiceSettingsModel::setCurrentVoiceID(const QString &identifier)
{
    if (m_currentVoiceID == identifier)
        return;
    m_currentVoiceID = identifier;
    updateVoiceRows();
    emit currentVoiceIDChanged();
}

void VoiceSettingsModel::updateVoiceRows()
{
    QList<QVariantMap> rows;
    // Built from the kept list, so moving the mark needs no new query of the catalog. An
    // identifier that is not in the list marks no row.
    for (const SystemVoice &voice : m_voiceList)
        rows.append({{"identifier", voice.identifier},
                     {"name", voice.name},
                     {"caption", VoiceSettingsRows::caption(voice)},
                     {"chosen", voice.identifier == m_currentVoiceID}});
    m_voices.setRows(rows);
}

// --- Report, settings page, pages

QString VoiceSettingsModel::reportProblem()
{
    try {
        const QString path = ProblemReport(std::nullopt, m_errors.data(), m_settings).share(*m_opener);
        // The note shows the path as redactHome() returns it, while the caller gets the path
        // unchanged.
        setReportNote(QStringLiteral("Saved as ") + ProblemReport::redactHome(path, QDir::homePath()));
        return path;
    } catch (const ProblemReportError &e) {
        qWarning("The problem report could not be written: %s", e.what());
        setReportNote(QStringLiteral("The report could not be saved."));
        return {};
    }
}

void VoiceSettingsModel::setReportNote(const QString &note)
{
    // Two failures in a row give the same note, and the second announces nothing.
    if (m_reportNote == note)
        return;
    m_reportNote = note;
    emit reportNoteChanged();
}

void VoiceSettingsModel::openAppSettings()
{
    if (m_settingsUrl)
        m_opener->open(*m_settingsUrl);
}

QObject *VoiceSettingsModel::referenceLibraryOf(QObject *models)
{
    // The null name matches a child of any name. Only direct children count, so a library nested
    // deeper gives null.
    return models ? models->findChild<ReferenceLibrary *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace quendal
