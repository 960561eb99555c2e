#pragma once
// The index of the learner's kept takes: "index.json" in the folder "Recordings" of Application
// Support, newest first, shared by every learning language. The recording screens write a take's
// file ("<UUID>.wav") into folder(), insert its entry at the front of recordings(), then call
// prune(), rebuildByText(), recomputeTotalBytes() and save().
//
// Retention (prune): per text key the newest recordingsPerWord takes (10 for free speech, the
// empty text), 300 in all, and at most 100,000,000 bytes of files on disk.
//
// Only names of the form "<UUID>.wav" are ever joined to the folder: an entry with any other
// file name has no file here (0 bytes, nothing deleted).
//
// UI thread only; the index is written on the serial queue "quendal.recordings.index" from a
// snapshot taken at save(). Files of dropped or deleted takes are removed on that queue after
// the write that stops listing them.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/lists/RecordListModel.h"
#include "app/foundation/stores/SavedRecording.h"
#include "app/foundation/stores/StoreContext.h"

namespace quendal {

class AppSettings;

class RecordingStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app's services make the recording store.")
    // One row per recording (the fields of SavedRecording::toVariant), newest first, keyed by id.
    Q_PROPERTY(quendal::RecordListModel *recordings READ recordingModel CONSTANT)
    // Disk space of the listed takes' files.
    Q_PROPERTY(qint64 totalBytes READ totalBytes NOTIFY totalBytesChanged)
    Q_PROPERTY(QString folder READ folder CONSTANT)

public:
    static constexpr int kDefaultPerText = 3;
    static constexpr int kFreeSpeechLimit = 10;
    static constexpr int kTotalLimit = 300;
    static constexpr qint64 kByteBudget = 100'000'000;
    static constexpr char kQueueName[] = "quendal.recordings.index";
    static constexpr char kPerTextSetting[] = "recordingsPerWord";

    // Creates the context's "Recordings" folder, loads the index and prunes. When the index loaded, takes in the folder
    // that it does not list are removed (their entries were lost; nobody can reach them), and
    // entries whose take file is gone are dropped (and the index saved).
    // `settings` (the per-text limit) must outlive the store.
    RecordingStore(const StoreContext &context, const AppSettings &settings, QObject *parent = nullptr);
    ~RecordingStore() override;

    // Newest first.
    const std::vector<SavedRecording> &recordings() const { return m_recordings; }
    // Replaces the list (an equal list announces nothing); byText and totalBytes follow only
    // through the calls named above.
    void setRecordings(std::vector<SavedRecording> recordings);
    // Text key → its recordings, newest first; rebuilt by rebuildByText().
    const std::map<std::string, std::vector<SavedRecording>> &byText() const { return m_byText; }
    // The recordings whose text has the key of `text`, newest first; empty when none.
    std::vector<SavedRecording> recordingsFor(const std::string &text) const;

    // A new take whose file is written: listed at the front, then pruned, indexed, measured and saved.
    void addNewest(const SavedRecording &recording);
    // Replaces the listed recording with the same id in place; does nothing when none is listed.
    void update(const SavedRecording &recording);
    // Removes every entry with the take's id, then its file (failures ignored) once the index is written.
    void deleteRecording(const SavedRecording &recording);
    // Removes every take in the folder, listed or not, and empties the list.
    Q_INVOKABLE void deleteAll();
    // Applies the retention limits; saves only when something was dropped.
    Q_INVOKABLE void prune();
    void rebuildByText();
    // Measures the listed files; announces totalBytes only when it changed.
    void recomputeTotalBytes();
    // Queues a write of the current list to the index.
    void save();

    qint64 totalBytes() const { return m_totalBytes; }
    const QString &folder() const { return m_folder; }
    const QString &index() const { return m_index; }
    // folder()/fileName, or empty when the name is not a take's file name.
    QString filePath(const SavedRecording &recording) const;

    // The text trimmed of white space and line breaks, lower-cased (full case mapping).
    static std::string textKey(const std::string &text);
    // The setting "recordingsPerWord": an integer, at least 1; 3 when absent or not an integer.
    static int perTextLimit(const AppSettings &settings);

    // For the views; follows every change of the list.
    RecordListModel *recordingModel() { return &m_recordingModel; }
    // The recordings of one text for the views: TextRecordingsModel.
    // deleteRecording() of the listed recording with that id, if any.
    Q_INVOKABLE void deleteWithId(const QString &id);

signals:
    void recordingsChanged();
    void totalBytesChanged();

private:
    void load();
    // Backups of an index that did not decode, beside the index.
    QStringList indexBackups() const;
    void sweepUnlisted();
    // Drops the entries whose take file is gone; true when there were some.
    bool dropListedWithoutFile();
    // folder()/fileName for a take's file name, else empty.
    QString takePath(const std::string &fileName) const;
    qint64 fileSize(const std::string &fileName) const;
    // Removes the takes' files on the index queue, after the index write queued before.
    void removeAfterSave(const std::vector<std::string> &fileNames) const;
    // Rebuild, measure and save after a change.
    void settle();

    const AppSettings &m_settings;
    QString m_folder;
    QString m_index;
    std::vector<SavedRecording> m_recordings;
    std::map<std::string, std::vector<SavedRecording>> m_byText;
    qint64 m_totalBytes = 0;
    RecordListModel m_recordingModel;
};

} // namespace quendal
