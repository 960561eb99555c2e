#pragma once
// The decisions of the settings sheet. Every control is bound straight to its setting: a getter
// reads the stored value (with its default) on every call and a setter writes it at once, so the
// sheet keeps no copy and follows writes made anywhere else. The level is the learning
// language's own ("learnerLevel" + suffix, the language fixed when the model is made). Lowering
// the recordings kept per word prunes at once; deleting them all asks first. The system voices
// of the learning language are listed afresh each time the sheet appears, and a tap stores the
// voice and speaks a sample with it. The playback speed is the shared SpeedPicker's. The problem report is saved and its folder opened.
// VoiceSettingsView.qml lays it out. UI thread only.
#include <memory>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "app/audio/voice/SystemVoice.h"
#include "app/foundation/lists/RecordListModel.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/settings/LearnerSettings.h"

namespace quendal {

class AppSettings;
class ErrorCenter;
class RecordingStore;
class ReferenceSpeaker;
class UrlOpener;
class VocabularyStore;
class VoiceCatalog;

class VoiceSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // --- Inputs: the recording store, the vocabulary and (optional) the error centre.
    Q_PROPERTY(QObject *recordings READ recordingsObject WRITE setRecordingsObject NOTIFY inputsChanged)
    Q_PROPERTY(QObject *vocabulary READ vocabularyObject WRITE setVocabularyObject NOTIFY inputsChanged)
    Q_PROPERTY(QObject *errors READ errorsObject WRITE setErrorsObject NOTIFY inputsChanged)

    // --- Settings, each read from and written to its key
    // The store they are kept in; the choosers the sheet opens write to it too.
    Q_PROPERTY(QObject *store READ storeObject CONSTANT)
    Q_PROPERTY(QString levelKey READ levelKey CONSTANT)
    Q_PROPERTY(QStringList levels READ levels CONSTANT)
    Q_PROPERTY(QString learnerLevel READ learnerLevel WRITE setLearnerLevel NOTIFY settingsChanged)
    Q_PROPERTY(bool grammarTranslations READ grammarTranslations WRITE setGrammarTranslations NOTIFY settingsChanged)
    Q_PROPERTY(bool autoMic READ autoMic WRITE setAutoMic NOTIFY settingsChanged)
    Q_PROPERTY(bool autoAdvance READ autoAdvance WRITE setAutoAdvance NOTIFY settingsChanged)
    // Setting it to another value prunes the recordings at once.
    Q_PROPERTY(int perWord READ perWord WRITE setPerWord NOTIFY settingsChanged)
    Q_PROPERTY(int driverSprite READ driverSprite WRITE setDriverSprite NOTIFY settingsChanged)

    // --- Outputs
    // The learning language's own name ("Deutsch", "English", "فارسی").
    Q_PROPERTY(QString learnLanguageName READ learnLanguageName CONSTANT)
    // The native language's own name, or "No translation".
    Q_PROPERTY(QString nativeLanguageText READ nativeLanguageText NOTIFY nativeLanguageChanged)
    // "<count> · <size>".
    Q_PROPERTY(QString recordingsText READ recordingsText NOTIFY recordingsChanged)
    Q_PROPERTY(bool hasRecordings READ hasRecordings NOTIFY recordingsChanged)
    Q_PROPERTY(bool confirmDeleteAll READ confirmDeleteAll WRITE setConfirmDeleteAll NOTIFY confirmDeleteAllChanged)
    // One row per installed voice of the learning language, in list order: identifier, name,
    // caption, chosen.
    Q_PROPERTY(quendal::RecordListModel *voices READ voices CONSTANT)
    // The voice that will speak: the stored choice when installed, else the system's; empty
    // until the list has been read, and when there is no voice.
    Q_PROPERTY(QString currentVoiceID READ currentVoiceID NOTIFY currentVoiceIDChanged)
    // Whether the platform has a page of this program's own settings to open (the desktop has none).
    Q_PROPERTY(bool showsAppSettings READ showsAppSettings CONSTANT)
    // Where the last problem report was saved, or why it was not; empty before the first.
    Q_PROPERTY(QString reportNote READ reportNote NOTIFY reportNoteChanged)

public:
    static constexpr const auto &kGrammarKey = LearnerSettings::kGrammarTranslationsKey;
    static constexpr const auto &kAutoMicKey = LearnerSettings::kHandsFreeKey;
    static constexpr char kAutoAdvanceKey[] = "autoAdvance";
    static constexpr char kDriverKey[] = "driverSprite";

    // Reads and writes `settings`, which must outlive it; the level key and the voice list are
    // `language`'s (the container's).
    VoiceSettingsModel(AppSettings &settings, LearnLanguage language, QObject *parent);
    // QML's: over the store and language shared with it (ShellForQml).
    explicit VoiceSettingsModel(QObject *parent = nullptr);
    ~VoiceSettingsModel() override;

    void setRecordings(RecordingStore *recordings);
    void setVocabulary(VocabularyStore *vocabulary);
    void setErrors(ErrorCenter *errors);
    // The installed voices (default: the system's over its store); a new one brings a new speaker.
    void setVoiceCatalog(std::shared_ptr<VoiceCatalog> catalog);
    // Opens the report's folder and the settings page (default: the desktop's).
    void setUrlOpener(std::shared_ptr<UrlOpener> opener);
    // The address of this program's page in the system settings; none on the desktop.
    void setSettingsUrl(std::optional<QUrl> url) { m_settingsUrl = std::move(url); }

    QString levelKey() const { return m_levelKey; }
    static QStringList levels();
    QString learnerLevel() const;
    void setLearnerLevel(const QString &level);
    bool grammarTranslations() const;
    void setGrammarTranslations(bool on);
    bool autoMic() const;
    void setAutoMic(bool on);
    bool autoAdvance() const;
    void setAutoAdvance(bool on);
    int perWord() const;
    void setPerWord(int count);
    int driverSprite() const;
    void setDriverSprite(int sprite);

    QString learnLanguageName() const;
    QString nativeLanguageText() const;
    QString recordingsText() const;
    bool hasRecordings() const;
    bool confirmDeleteAll() const { return m_confirmDeleteAll; }
    void setConfirmDeleteAll(bool value);
    RecordListModel *voices() { return &m_voices; }
    const QString &currentVoiceID() const { return m_currentVoiceID; }
    bool showsAppSettings() const { return m_settingsUrl.has_value(); }
    const QString &reportNote() const { return m_reportNote; }
    ReferenceSpeaker &speaker() const { return *m_speaker; }

    // The sheet came on screen: reads the installed voices afresh, sorts them and marks the one
    // that will speak. A list that arrives late is still taken.
    Q_INVOKABLE void appear();
    // A voice row was tapped: stores it, marks it and says the sample sentence with it.
    Q_INVOKABLE void chooseVoice(const QString &identifier);
    // "Delete all recordings": asks first (only while there are recordings).
    Q_INVOKABLE void requestDeleteAll();
    // "Delete" in the question.
    Q_INVOKABLE void confirmDeletion();
    // "Report a problem": writes the report (no error, the centre when there is one) and opens
    // its folder. Returns the file's path, empty when it could not be written.
    Q_INVOKABLE QString reportProblem();
    // Opens the system settings page of this program, when the platform has one.
    Q_INVOKABLE void openAppSettings();
    // The package store's reference library (for the About page), or null.
    Q_INVOKABLE static QObject *referenceLibraryOf(QObject *models);

signals:
    void inputsChanged();
    void settingsChanged();
    void nativeLanguageChanged();
    void recordingsChanged();
    void confirmDeleteAllChanged();
    void currentVoiceIDChanged();
    void reportNoteChanged();

private:
    QObject *storeObject() const;
    QObject *recordingsObject() const;
    void setRecordingsObject(QObject *o);
    QObject *vocabularyObject() const;
    void setVocabularyObject(QObject *o);
    QObject *errorsObject() const;
    void setErrorsObject(QObject *o);

    void settingChanged(const QString &key);
    void takeVoices(const std::vector<SystemVoice> &voices);
    void setCurrentVoiceID(const QString &identifier);
    void updateVoiceRows();
    void setReportNote(const QString &note);

    AppSettings &m_settings;
    const LearnerSettings m_learner;
    const QString m_levelKey;
    QPointer<RecordingStore> m_recordings;
    QPointer<VocabularyStore> m_vocabulary;
    QPointer<ErrorCenter> m_errors;
    QMetaObject::Connection m_recordingsConnection;
    QMetaObject::Connection m_bytesConnection;
    QMetaObject::Connection m_vocabularyConnection;
    std::shared_ptr<VoiceCatalog> m_catalog;
    std::unique_ptr<ReferenceSpeaker> m_speaker;
    std::shared_ptr<UrlOpener> m_opener;
    std::optional<QUrl> m_settingsUrl;
    std::vector<SystemVoice> m_voiceList;
    RecordListModel m_voices;
    QString m_currentVoiceID;
    QString m_reportNote;
    bool m_confirmDeleteAll = false;
};

} // namespace quendal
