#pragma once
// The decisions of the About screen: the storage figures (recordings, speech model) with the
// deletion of the speech model behind a confirmation, the models and licences, and the speaker
// sections that appear only when the reference library has something to credit. The speech
// model's size and the number of licensed word recordings are measured when the screen is shown
// and again once a deletion has ended. AboutView.qml lays it out. UI thread only.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/audio/ReferenceLibrary.h"
#include "app/foundation/lists/RecordListModel.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/package/views/PackageViewModel.h"

namespace quendal {

class AboutModel : public quendal::PackageViewModel {
    Q_OBJECT
    QML_ELEMENT

    // --- Inputs: models (PackageViewModel), and
    // the recording store (a RecordingStore) and the package's reference library.
    Q_PROPERTY(QObject *recordings READ recordingsObject WRITE setRecordingsObject NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QObject *references READ referencesObject WRITE setReferencesObject NOTIFY inputsChanged FINAL)

    // --- Outputs
    Q_PROPERTY(QString recordingsText READ recordingsText NOTIFY figuresChanged FINAL)
    Q_PROPERTY(qint64 installedBytes READ installedBytes NOTIFY figuresChanged FINAL)
    Q_PROPERTY(QString modelText READ modelText NOTIFY figuresChanged FINAL)
    // Off while nothing is installed and while a deletion runs.
    Q_PROPERTY(bool deleteEnabled READ deleteEnabled NOTIFY figuresChanged FINAL)
    Q_PROPERTY(bool confirmDelete READ confirmDelete WRITE setConfirmDelete NOTIFY confirmDeleteChanged FINAL)
    Q_PROPERTY(QStringList modelRows READ modelRows CONSTANT FINAL)
    // One row per reference clip (word, detail), by word; the section shows while there is one.
    Q_PROPERTY(quendal::RecordListModel *clips READ clips CONSTANT FINAL)
    Q_PROPERTY(bool showsSpeakers READ showsSpeakers NOTIFY clipsChanged FINAL)
    // Who spoke the clips: people recorded on Wikimedia Commons, or a speech engine's renders.
    Q_PROPERTY(QString speakersFooter READ speakersFooter NOTIFY clipsChanged FINAL)
    Q_PROPERTY(int commonsVoices READ commonsVoices NOTIFY figuresChanged FINAL)
    Q_PROPERTY(QString wordRecordingsText READ wordRecordingsText NOTIFY figuresChanged FINAL)
    Q_PROPERTY(QString wordsText READ wordsText CONSTANT FINAL)

public:
    explicit AboutModel(QObject *parent = nullptr);

    void setRecordings(RecordingStore *recordings);
    void setReferences(ReferenceLibrary *references);

    QString recordingsText() const;
    qint64 installedBytes() const { return m_installedBytes; }
    QString modelText() const;
    bool deleteEnabled() const { return m_installedBytes != 0 && !m_deleting; }
    bool confirmDelete() const { return m_confirmDelete; }
    void setConfirmDelete(bool value);
    static QStringList modelRows();
    RecordListModel *clips() { return &m_clips; }
    bool showsSpeakers() const { return m_clips.count() > 0; }
    QString speakersFooter() const;
    int commonsVoices() const { return m_commonsVoices; }
    QString wordRecordingsText() const;
    static QString wordsText();

    // The screen is shown: measures the speech model and counts the licensed word recordings.
    Q_INVOKABLE void measure();
    // "Delete speech model": asks first.
    Q_INVOKABLE void requestDelete();
    // "Delete" in the question: deletes the package, then measures again.
    Q_INVOKABLE void confirmDeletion();

signals:
    void inputsChanged();
    void figuresChanged();
    void confirmDeleteChanged();
    void clipsChanged();

private:
    QObject *recordingsObject() const { return m_recordings; }
    void setRecordingsObject(QObject *o) { setRecordings(qobject_cast<RecordingStore *>(o)); }
    QObject *referencesObject() const { return m_references; }
    void setReferencesObject(QObject *o) { setReferences(qobject_cast<ReferenceLibrary *>(o)); }
    void updateClips();

    QPointer<RecordingStore> m_recordings;
    QPointer<ReferenceLibrary> m_references;
    QMetaObject::Connection m_recordingsConnection;
    QMetaObject::Connection m_clipsConnection;
    RecordListModel m_clips;
    bool m_synthetic = false;       // the clips
    bool m_syntheticVoices = false; // the word recordings, as last measured
    qint64 m_installedBytes = 0;
    int m_commonsVoices = 0;
    bool m_confirmDelete = false;
    bool m_deleting = false;
};

} // namespace quendal
