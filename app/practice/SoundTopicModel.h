#pragma once
// One sound topic's screen: its explanation, the how-to video that shows the sound, the note
// for a contrast the check does not cover, and its word pairs, each word playable (its recording,
// else the system voice) and each pair a starting point for practising the topic's words.
// SoundTopicView.qml lays it out; a practice request is for the host to push.
#include <memory>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/lists/RecordListModel.h"
#include "app/words/WordsEnvironment.h"
#include "core/sounds/SoundTopic.h"

namespace quendal {

class PracticeOutputs;
struct PracticeDevices;

class SoundTopicModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Where the words play: env's devices over its reference library; none: nothing plays.
    Q_PROPERTY(quendal::WordsEnvironment *env READ env WRITE setEnv NOTIFY topicChanged FINAL)
    // Inputs: the topic's id in the speaking profile of `language` (the environment's learning
    // language, German without one, until set).
    Q_PROPERTY(QString topicId READ topicId WRITE setTopicId NOTIFY topicChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY topicChanged)
    Q_PROPERTY(bool found READ found NOTIFY topicChanged)
    Q_PROPERTY(QString title READ title NOTIFY topicChanged)
    Q_PROPERTY(QString explanation READ explanation NOTIFY topicChanged)
    // The how-to video of the sound; empty: none.
    Q_PROPERTY(QString videoId READ videoId NOTIFY topicChanged)
    Q_PROPERTY(bool assessable READ assessable NOTIFY topicChanged)
    // The distinct words of the pairs, in order: what "Practise all words" practises.
    Q_PROPERTY(QStringList words READ words NOTIFY topicChanged)
    // One row per pair: index, a, b, aSymbol, bSymbol ("person.wave.2.fill" for a recorded word,
    // "speaker.wave.2.fill" for the system voice), aLabel, bLabel, practiseLabel, startIndex.
    Q_PROPERTY(quendal::RecordListModel *pairs READ pairs CONSTANT)
    // The start index of the practice pushed now; -1: none.
    Q_PROPERTY(int session READ session NOTIFY sessionChanged)

public:
    // The how-to video of a topic id; none for a topic without one.
    static std::optional<QString> videoFor(const QString &topicId);
    // The first position of `word` in `words`, compared as written; 0 when absent.
    static int startIndex(const QStringList &words, const QString &word);

    explicit SoundTopicModel(QObject *parent = nullptr);
    ~SoundTopicModel() override;

    // What plays the words; env's until set (tests hand in outputs over fakes).
    void setOutputs(PracticeOutputs *outputs);
    WordsEnvironment *env() const { return m_env; }
    void setEnv(WordsEnvironment *env);

    const QString &topicId() const { return m_topicId; }
    void setTopicId(const QString &id);
    const QString &language() const { return m_language; }
    void setLanguage(const QString &language);
    bool found() const { return m_topic.has_value(); }
    QString title() const;
    QString explanation() const;
    QString videoId() const;
    bool assessable() const { return m_topic && m_topic->assessable; }
    const QStringList &words() const { return m_words; }
    RecordListModel *pairs() { return &m_pairs; }
    int session() const { return m_session; }

    // Plays a word: the system voice stops, then its recording, else the system voice speaks it.
    Q_INVOKABLE void play(const QString &word);
    // The pair's practice, from its word a's first place among the words.
    Q_INVOKABLE void practisePair(int pairIndex);
    Q_INVOKABLE void practiseAll();
    // Back from the pushed practice.
    Q_INVOKABLE void endSession();
    // The screen goes: any word playback stops.
    Q_INVOKABLE void disappear();

signals:
    void topicChanged();
    void sessionChanged();
    // Push TopicPracticeView { words: words; startIndex: startIndex }.
    void practiceRequested(const QStringList &words, int startIndex);

private:
    void refresh();
    void startSession(int index);
    PracticeOutputs *outputs();

    QPointer<WordsEnvironment> m_env;
    QString m_topicId;
    QString m_language;
    std::optional<SoundTopic> m_topic;
    QStringList m_words;
    RecordListModel m_pairs;
    int m_session = -1;
    PracticeOutputs *m_outputs = nullptr;
    std::unique_ptr<PracticeDevices> m_devices;
    std::unique_ptr<PracticeOutputs> m_silent;
};

} // namespace quendal
