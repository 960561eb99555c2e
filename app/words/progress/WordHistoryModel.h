#pragma once
// The kept takes of one text: each can be played and stopped and shows its date, verdict and
// length; "Then and now" plays the oldest take, then the newest; the text can be saved to or
// removed from the own words (asking first when the own word holds details the learner entered)
// and takes can be deleted. The screen owns its player and stops it when it goes
// (disappear()). WordHistoryView.qml lays it out. UI thread only.
#include <cstdint>
#include <memory>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/lists/RecordListModel.h"
#include "app/foundation/stores/SavedRecording.h"
#include "app/foundation/time/Scheduler.h"
#include "app/words/WordsStoresFollower.h"

namespace quendal {

class AudioOutput;
class AudioPlayer;

class WordHistoryModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quendal::WordsStores *stores READ stores WRITE setStores NOTIFY storesChanged)
    // The text whose takes are shown; empty: free speech.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // The text, or "Free speech".
    Q_PROPERTY(QString title READ title NOTIFY textChanged)
    // Rows: id, dateText, verdictText, durationText ("1.4 s"); newest first.
    Q_PROPERTY(quendal::RecordListModel *recordings READ recordings CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY recordingsChanged)
    // "Practise this word" and the save button: only for a text.
    Q_PROPERTY(bool showsWordActions READ showsWordActions NOTIFY textChanged)
    Q_PROPERTY(bool saved READ saved NOTIFY savedChanged)
    Q_PROPERTY(QString saveTitle READ saveTitle NOTIFY savedChanged)
    Q_PROPERTY(QString saveSymbol READ saveSymbol NOTIFY savedChanged)
    Q_PROPERTY(bool showsCompare READ showsCompare NOTIFY recordingsChanged)
    Q_PROPERTY(bool comparing READ comparing NOTIFY comparingChanged)
    Q_PROPERTY(QString compareTitle READ compareTitle NOTIFY comparingChanged)
    // The note under the actions; empty with fewer than two takes.
    Q_PROPERTY(QString footer READ footer NOTIFY recordingsChanged)
    // The take last started (empty: none) and whether the player still plays.
    Q_PROPERTY(QString playingId READ playingId NOTIFY playingChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY playingChanged)
    // Removing the own word waits for the learner's answer to removalQuestion.
    Q_PROPERTY(bool confirmingRemoval READ confirmingRemoval NOTIFY confirmingRemovalChanged)
    Q_PROPERTY(QString removalQuestion READ removalQuestion NOTIFY confirmingRemovalChanged)

public:
    static constexpr Scheduler::Duration kAfterOldest{400};
    static constexpr Scheduler::Duration kAfterNewest{200};

    explicit WordHistoryModel(QObject *parent = nullptr);
    ~WordHistoryModel() override;

    // The speaker the player uses, made at the first play; default: the system's.
    void setOutput(std::shared_ptr<AudioOutput> output);

    WordsStores *stores() const { return m_stores; }
    void setStores(WordsStores *stores);
    QString text() const { return m_text; }
    void setText(const QString &text);
    QString title() const;
    RecordListModel *recordings() { return &m_rows; }
    int count() const { return m_rows.count(); }
    bool showsWordActions() const { return !m_text.isEmpty(); }
    bool saved() const;
    QString saveTitle() const;
    QString saveSymbol() const;
    bool showsCompare() const { return count() >= 2; }
    bool comparing() const { return m_comparing; }
    QString compareTitle() const;
    QString footer() const;
    QString playingId() const { return m_playingId; }
    bool isPlaying() const;
    bool confirmingRemoval() const { return m_confirmingRemoval; }
    QString removalQuestion() const;
    // The player once made; null before the first play.
    AudioPlayer *player() const { return m_player.get(); }

    // Stops the take that plays, else plays this one (switching away from any other).
    Q_INVOKABLE void togglePlayback(const QString &id);
    // Plays the oldest take, waits its length and 0.4 s, plays the newest, waits its length and 0.2 s.
    Q_INVOKABLE void compareThenAndNow();
    // Saves the title as an own word, or removes every own word of that text (asking first when
    // one holds details of its own).
    Q_INVOKABLE void toggleSaved();
    Q_INVOKABLE void confirmRemoval();
    Q_INVOKABLE void cancelRemoval();
    Q_INVOKABLE void deleteRecording(const QString &id);
    // The screen goes: the player stops, the comparison ends.
    Q_INVOKABLE void disappear();

signals:
    void storesChanged();
    void textChanged();
    void recordingsChanged();
    void savedChanged();
    void comparingChanged();
    void playingChanged();
    void confirmingRemovalChanged();

private:
    void follow();
    void refresh();
    std::vector<SavedRecording> takes() const;
    void play(const SavedRecording &recording);
    AudioPlayer &ensurePlayer();
    void setPlayingId(const QString &id);
    void setComparing(bool comparing);
    void setConfirmingRemoval(bool confirming);
    void removeSaved();

    WordsStoresFollower m_stores{this, [this] { follow(); }};
    QString m_text;
    RecordListModel m_rows;
    std::shared_ptr<AudioOutput> m_output;
    std::unique_ptr<AudioPlayer> m_player;
    QString m_playingId;
    bool m_comparing = false;
    // Bumped by every new comparison and by disappear(): a wait of an older one does nothing.
    std::uint64_t m_compareGeneration = 0;
    ScheduledJob m_compareWait;
    bool m_confirmingRemoval = false;
};

} // namespace quendal
