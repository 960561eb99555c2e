#pragma once
// One grammar round on one topic: the rule card before the topic's first round (its examples
// read 0.35 s apart), then at most ten cards (unseen first; a card answered wrongly comes back
// once), then the summary. Each card is read, answered by an option or by ordering word pieces,
// judged at once, and its solution played 0.4 s later, which arms "Next". Leaving the last card
// records the round in the learning store; "Done" emits finished(). A topic without cards goes
// straight to the summary. One playback job at a time. UI thread only.
//
//   GrammarRoundModel { id: round; topicId: "artikel" }   // Component.onCompleted: round.open()
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/exercises/ExerciseServices.h"
#include "app/exercises/JobSlot.h"
#include "app/foundation/lists/RecordListModel.h"
#include "app/lessons/LearnEnvironment.h"
#include "core/content/GrammarRound.h"
#include "core/content/GrammarTopic.h"

namespace quendal {

class GrammarRoundModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The Learn tab's environment, which open() takes the services from; without one open() opens nothing.
    Q_PROPERTY(quendal::LearnEnvironment *env MEMBER m_env NOTIFY envChanged FINAL)
    // Input of open(): the topic to load from the content store.
    Q_PROPERTY(QString topicId MEMBER m_topicId NOTIFY topicIdChanged FINAL)
    // True once a topic opened. A notify of its own: a view made when it turns true starts the
    // round, and the phase that start moves must not re-run what waits on `loaded`.
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged FINAL)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString ruleTitle READ ruleTitle NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString ruleTitleTranslation READ ruleTitleTranslation NOTIFY phaseChanged FINAL)
    // Rows: position, text, translation.
    Q_PROPERTY(quendal::RecordListModel *ruleLines READ ruleLines CONSTANT FINAL)
    // Rows: position, text, span, translation.
    Q_PROPERTY(quendal::RecordListModel *examples READ examples CONSTANT FINAL)
    Q_PROPERTY(bool translationsRightToLeft READ translationsRightToLeft NOTIFY phaseChanged FINAL)
    Q_PROPERTY(bool sentenceRightToLeft READ sentenceRightToLeft NOTIFY phaseChanged FINAL)

    // The current card.
    Q_PROPERTY(QString cardKey READ cardKey NOTIFY cardChanged FINAL)
    Q_PROPERTY(Kind kind READ kind NOTIFY cardChanged FINAL)
    Q_PROPERTY(int cardNumber READ cardNumber NOTIFY cardChanged FINAL)
    Q_PROPERTY(int total READ total NOTIFY cardChanged FINAL)
    Q_PROPERTY(double progress READ progress NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString sentence READ sentence NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString sentenceSpan READ sentenceSpan NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString sentenceTranslation READ sentenceTranslation NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString prompt READ prompt NOTIFY cardChanged FINAL)
    Q_PROPERTY(bool optionsInGrid READ optionsInGrid NOTIFY cardChanged FINAL)
    // Rows: option, text, state ("idle", "right", "wrong", "dimmed").
    Q_PROPERTY(quendal::RecordListModel *options READ options CONSTANT FINAL)
    // Ordering cards: placed rows (slot, piece, text) and offered rows (piece, text).
    Q_PROPERTY(quendal::RecordListModel *placed READ placed CONSTANT FINAL)
    Q_PROPERTY(quendal::RecordListModel *offered READ offered CONSTANT FINAL)
    // The answer.
    Q_PROPERTY(bool answered READ answered NOTIFY answerChanged FINAL)
    Q_PROPERTY(bool correct READ correct NOTIFY answerChanged FINAL)
    Q_PROPERTY(bool orderComplete READ orderComplete NOTIFY answerChanged FINAL)
    Q_PROPERTY(QString solution READ solutionText NOTIFY answerChanged FINAL)
    Q_PROPERTY(bool solutionAsCorrection READ solutionAsCorrection NOTIFY answerChanged FINAL)
    Q_PROPERTY(QString correctionBase READ correctionBase NOTIFY answerChanged FINAL)
    Q_PROPERTY(bool correctionShowsBase READ correctionShowsBase NOTIFY answerChanged FINAL)
    Q_PROPERTY(QString solutionTranslation READ solutionTranslation NOTIFY answerChanged FINAL)
    Q_PROPERTY(QString why READ why NOTIFY answerChanged FINAL)
    Q_PROPERTY(QString whyTranslation READ whyTranslation NOTIFY answerChanged FINAL)
    Q_PROPERTY(double advanceSeconds READ advanceSeconds NOTIFY answerChanged FINAL)
    // The solution has been played: "Next" is armed.
    Q_PROPERTY(bool resolvedDone READ resolvedDone NOTIFY resolvedDoneChanged FINAL)
    // The summary.
    Q_PROPERTY(QString summaryHeadline READ summaryHeadline NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString summaryDetail READ summaryDetail NOTIFY phaseChanged FINAL)
    Q_PROPERTY(bool allRight READ allRight NOTIFY phaseChanged FINAL)

public:
    static constexpr std::chrono::milliseconds kExampleGap{350};
    static constexpr std::chrono::milliseconds kCardLead{250};
    static constexpr std::chrono::milliseconds kCompareGap{300};
    static constexpr std::chrono::milliseconds kSolutionLead{400};
    static constexpr std::chrono::milliseconds kVoiceCap{8000};
    static constexpr std::chrono::milliseconds kAdvanceRight{1200};
    static constexpr std::chrono::milliseconds kAdvanceWrong{2600};
    static constexpr int kSolidRounds = 3;
    // The launch hook for automated screenshots: start with the first card.
    static constexpr char kSkipRuleKey[] = "QuendalGrammarSkipRule";

    // Capitalised: QML reads enum values only so (GrammarRoundModel.Card).
    enum class Phase { Rule, Card, Summary };
    Q_ENUM(Phase)
    // The current card's kind, in GrammarCardKind's order after None (no card).
    enum class Kind { None, Case, Ending, Pronoun, Choose, Order, TrueFalse, Compare };
    Q_ENUM(Kind)

    struct Setup {
        ExerciseServices services;
        // The round's random source; empty: the system's.
        GrammarRound::RandomSource random;
        // Puts an ordering card's pieces (their positions) in offer order; empty: at random.
        std::function<void(std::vector<int> &)> shuffle;
    };

    explicit GrammarRoundModel(QObject *parent = nullptr);
    ~GrammarRoundModel() override;

    // From QML: the environment's services and the topic `topicId`; nothing when it cannot be loaded.
    Q_INVOKABLE void open();
    void open(Setup setup, GrammarTopic topic);

    bool loaded() const { return m_topic.has_value(); }
    Phase phase() const { return m_phase; }
    const std::optional<GrammarRound> &round() const { return m_round; }
    QString title() const;
    QString ruleTitle() const;
    QString ruleTitleTranslation() const { return translation(QStringLiteral("rule.title")); }
    RecordListModel *ruleLines() { return &m_ruleLines; }
    RecordListModel *examples() { return &m_examples; }
    bool translationsRightToLeft() const { return m_translationsRightToLeft; }
    bool sentenceRightToLeft() const { return m_sentenceRightToLeft; }

    QString cardKey() const;
    Kind kind() const;
    int cardNumber() const;
    int total() const;
    double progress() const;
    QString sentence() const;
    QString sentenceSpan() const;
    QString sentenceTranslation() const;
    QString prompt() const;
    bool optionsInGrid() const;
    RecordListModel *options() { return &m_options; }
    RecordListModel *placed() { return &m_placed; }
    RecordListModel *offered() { return &m_offered; }
    std::optional<int> picked() const { return m_picked; }
    const std::vector<int> &orderPicked() const { return m_orderPicked; }
    const std::vector<int> &offerOrder() const { return m_shuffledOrder; }
    bool answered() const;
    bool correct() const;
    bool orderComplete() const;
    QString solutionText() const;
    bool solutionAsCorrection() const;
    QString correctionBase() const;
    bool correctionShowsBase() const;
    QString solutionTranslation() const;
    QString why() const;
    QString whyTranslation() const;
    double advanceSeconds() const;
    bool resolvedDone() const { return m_resolvedDone; }
    QString summaryHeadline() const;
    QString summaryDetail() const;
    bool allRight() const;
    // The topic's clean rounds as recorded (0 without a record).
    std::int64_t cleanRounds() const;
    // "idle", "right", "wrong" or "dimmed".
    QString answerState(int option) const;

    // The screen appears: builds the round once and reads the rule's examples or the first card.
    Q_INVOKABLE void start();
    // The screen goes away: the job, the clip and the voice stop.
    Q_INVOKABLE void disappear();
    Q_INVOKABLE void playExample(int index);
    Q_INVOKABLE void startCards();
    Q_INVOKABLE void replaySentence();
    Q_INVOKABLE void pick(int option);
    Q_INVOKABLE void placeChunk(int piece);
    Q_INVOKABLE void removePlaced(int slot);
    // "Next": judges the card, moves on, and after the last card records the round.
    Q_INVOKABLE void advance();
    // "Done" on the summary.
    Q_INVOKABLE void close();
    // The text with its marked part underlined in `accent`, as styled text.
    Q_INVOKABLE static QString highlightedHtml(const QString &text, const QString &span, const QString &accent);

signals:
    void envChanged();
    void topicIdChanged();
    void loadedChanged();
    void phaseChanged();
    void cardChanged();
    void answerChanged();
    void resolvedDoneChanged();
    // "Done" on the summary: the block is complete. Nothing about the result is passed on.
    void finished();

private:
    const GrammarCard *current() const;
    QString translation(const QString &key) const;
    void setPhase(Phase phase);
    void setResolvedDone(bool done);
    void stopAudio();
    void readExamples();
    void readExample(const std::shared_ptr<LessonTask> &task, std::size_t index);
    void readCard();
    void resolve();
    void showCard();
    void updateAnswer();
    void toSummary();

    QString m_topicId;
    // None until a round opens.
    std::optional<Setup> m_setup;
    std::optional<GrammarTopic> m_topic;
    std::optional<GrammarRound> m_round;
    Phase m_phase = Phase::Rule;
    std::optional<int> m_picked;
    std::vector<int> m_orderPicked;
    bool m_orderWrong = false;
    std::vector<int> m_shuffledOrder;
    bool m_resolvedDone = false;
    bool m_recorded = false;
    ExerciseVoice *m_voice = nullptr;
    JobSlot m_job;
    std::map<QString, QString> m_translations;
    bool m_translationsRightToLeft = false;
    bool m_sentenceRightToLeft = false;
    RecordListModel m_ruleLines;
    RecordListModel m_examples;
    RecordListModel m_options;
    RecordListModel m_placed;
    RecordListModel m_offered;
    LearnEnvironment *m_env = nullptr;
};

} // namespace quendal
