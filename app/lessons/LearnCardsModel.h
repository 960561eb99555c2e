#pragma once
// The learn cards of a lesson: one card per word with its article, plural, meaning and example
// sentence. Each card plays its word and, unless the lesson is silent, listens for it; a word
// that sounded right arms Next, a flagged one is played and listened for again, three tries a
// card. Stores nothing; reports only its end through `done`. UI thread only.
#include <chrono>
#include <functional>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/lessons/LessonStep.h"
#include "app/speech/views/SoundRowModel.h"

namespace quendal {

class ErrorCenter;
class SentenceLibrary;

class LearnCardsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A lesson makes its learn cards.")
    Q_PROPERTY(quendal::LessonMic *mic READ micObject CONSTANT FINAL)
    // The microphone dock under the card; it shows the microphone unless the lesson is silent.
    Q_PROPERTY(quendal::LessonMicDockModel *dock READ dock CONSTANT FINAL)
    Q_PROPERTY(quendal::VocabularyStore *vocabulary READ vocabulary CONSTANT FINAL)
    Q_PROPERTY(bool silent READ silent CONSTANT FINAL)
    Q_PROPERTY(int index READ index NOTIFY cardChanged FINAL)
    Q_PROPERTY(int count READ count CONSTANT FINAL)
    // The word as stored in the lesson, and the spelling that is spoken and checked.
    Q_PROPERTY(QString word READ word NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString checkWord READ checkWord NOTIFY cardChanged FINAL)
    // Empty when there is no line.
    Q_PROPERTY(QString pluralLine READ pluralLine NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString meaning READ meaning NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString example READ example NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString exampleTransliteration READ exampleTransliteration NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString exampleTranslation READ exampleTranslation NOTIFY cardChanged FINAL)
    Q_PROPERTY(bool exampleRightToLeft READ exampleRightToLeft CONSTANT FINAL)
    // The result row: shown for an assessed outcome (one with phones).
    Q_PROPERTY(bool resultShown READ resultShown NOTIFY resultChanged FINAL)
    Q_PROPERTY(bool resultFlagged READ resultFlagged NOTIFY resultChanged FINAL)
    Q_PROPERTY(QString resultLabel READ resultLabel NOTIFY resultChanged FINAL)
    // The result's sounds, the flagged ones with what was heard instead.
    Q_PROPERTY(quendal::SoundRowModel *sounds READ sounds CONSTANT FINAL)
    Q_PROPERTY(bool advancing READ advancing NOTIFY advancingChanged FINAL)
    Q_PROPERTY(QString nextTitle READ nextTitle NOTIFY cardChanged FINAL)
    Q_PROPERTY(double advanceSeconds READ advanceSeconds CONSTANT FINAL)

public:
    static constexpr std::chrono::milliseconds kAdvance{1500};

    static QString repeatNote() { return QStringLiteral("One more time in a moment – listen closely"); }
    static QString threeTriesNote() { return QStringLiteral("Three tries – next word in a moment"); }
    static QString rightNote()
    {
        return QStringLiteral("Sounded right! Next word in a moment – hold the button to stay.");
    }
    // "One sound stood out. Listen again and repeat.", counting the sounds.
    static QString flaggedLabel(std::size_t flagged = 1);
    static QString rightLabel() { return QStringLiteral("Sounded right!"); }

    struct Services {
        LessonStepServices step;
        // The package's example sentences; none: every example is spoken by the system voice.
        SentenceLibrary *sentences = nullptr;
        // Where a missing sentence pack is reported; none: the shared centre.
        ErrorCenter *errors = nullptr;
    };

    LearnCardsModel(Services services, QStringList words, bool silent, std::function<void()> done,
                    QObject *parent = nullptr);

    LessonMic &mic() const { return *m_mic; }
    LessonMicDockModel *dock() const { return m_dock; }
    SoundRowModel *sounds() const { return m_sounds; }
    VocabularyStore *vocabulary() const { return m_services.step.vocabulary.get(); }
    bool silent() const { return m_silent; }
    int index() const { return m_index; }
    int count() const { return static_cast<int>(m_words.size()); }
    QString word() const;
    QString checkWord() const;
    QString pluralLine() const;
    QString meaning() const;
    QString example() const;
    QString exampleTransliteration() const;
    QString exampleTranslation() const;
    bool exampleRightToLeft() const;
    const std::optional<SpeakOutcome> &result() const { return m_result; }
    bool resultShown() const { return m_result.has_value(); }
    bool resultFlagged() const { return m_result && m_result->flagged(); }
    QString resultLabel() const;
    bool advancing() const { return m_advancing; }
    QString nextTitle() const;
    double advanceSeconds() const { return kAdvance.count() / 1000.0; }

    // The step comes on screen: warms the microphone and brings up the current card. With no
    // words it is done at once.
    Q_INVOKABLE void appear();
    // The step leaves the screen: all listening and playback stop.
    Q_INVOKABLE void disappear();
    // "Listen": plays the word again and listens, keeping the count of tries.
    Q_INVOKABLE void playAndListen();
    Q_INVOKABLE void next();
    Q_INVOKABLE void move(int delta);
    Q_INVOKABLE void playExample();
    // Every outcome of the session, hands-free or held.
    void handleOutcome(const SpeakOutcome &outcome);

signals:
    void cardChanged();
    void resultChanged();
    void advancingChanged();

private:
    LessonMic *micObject() const { return m_mic; }
    void show();
    void setAdvancing(bool advancing);
    void setResult(std::optional<SpeakOutcome> result);
    void sayExample(const QString &text);
    LessonMic::OnResult handler();

    Services m_services;
    QStringList m_words;
    bool m_silent;
    std::function<void()> m_done;
    LessonMic *m_mic;
    LessonMicDockModel *m_dock;
    SoundRowModel *m_sounds;
    int m_index = 0;
    std::optional<SpeakOutcome> m_result;
    bool m_advancing = false;
};

} // namespace quendal
