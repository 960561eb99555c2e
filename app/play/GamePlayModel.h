#pragma once
// The play screen of one quiz game: on its first appearance it builds the questions and the
// run, then shows them one at a time. A tap scores the option; a missed word goes into review
// under its lower-case key; every answer and timeout is revealed aloud, which arms the footer.
// After the last question the points become the game's best at the level when higher, the
// day is marked and the learning file saved. Built once: appearing again keeps the run.
// UI thread only.
//
//   GamePlayModel { env: playEnvironment; game: "blitz"; level: "A1" }   // start() on appearing
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/lists/RecordListModel.h"
#include "app/play/GameAudio.h"
#include "app/play/GameRun.h"
#include "app/play/PlayEnvironment.h"
#include "core/games/Game.h"
#include "core/games/GameQuestion.h"

namespace quendal {

class GamePlayModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quendal::PlayEnvironment *env READ environment WRITE setEnvironment NOTIFY environmentChanged FINAL)
    // A game's raw value ("blitz" …) and a level code ("A1" …); unknown texts: blitz, A1.
    Q_PROPERTY(QString game READ gameRaw WRITE setGameRaw NOTIFY gameChanged FINAL)
    Q_PROPERTY(QString level READ levelRaw WRITE setLevelRaw NOTIFY gameChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY gameChanged FINAL)
    Q_PROPERTY(State state READ state NOTIFY stateChanged FINAL)
    Q_PROPERTY(quendal::GameRun *run READ run NOTIFY stateChanged FINAL)
    // The current question.
    Q_PROPERTY(QString hint READ hint NOTIFY questionChanged FINAL)
    Q_PROPERTY(QString prompt READ prompt NOTIFY questionChanged FINAL)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY questionChanged FINAL)
    // The blitz and article prompts are large words; the others sentences.
    Q_PROPERTY(bool largePrompt READ largePrompt NOTIFY gameChanged FINAL)
    // The prompt reads right to left: a blitz meaning in a right-to-left native language, or a
    // word or sentence of a right-to-left learning language.
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY questionChanged FINAL)
    // The options are words of a right-to-left learning language: their grid starts at the right.
    Q_PROPERTY(bool optionsRightToLeft READ optionsRightToLeft NOTIFY questionChanged FINAL)
    // The learning language reads right to left (the correction's sentences).
    Q_PROPERTY(bool learningRightToLeft READ learningRightToLeft NOTIFY environmentChanged FINAL)
    Q_PROPERTY(OptionsLayout optionsLayout READ optionsLayout NOTIFY questionChanged FINAL)
    // Rows: option, text, state ("idle", "right", "wrong", "dimmed"), stripe (an article or "").
    Q_PROPERTY(quendal::RecordListModel *options READ options CONSTANT FINAL)
    // After the answer, the prompt gives way to the correction.
    Q_PROPERTY(bool showsCorrection READ showsCorrection NOTIFY answerChanged FINAL)
    Q_PROPERTY(QString correctionBase READ correctionBase NOTIFY questionChanged FINAL)
    Q_PROPERTY(QString correctionRight READ correctionRight NOTIFY questionChanged FINAL)
    Q_PROPERTY(bool showsWrongSentence READ showsWrongSentence NOTIFY questionChanged FINAL)
    // The reveal has been heard: the footer may advance by itself.
    Q_PROPERTY(bool answerDone READ answerDone NOTIFY answerDoneChanged FINAL)
    // The stored best of this game at this level.
    Q_PROPERTY(int best READ best NOTIFY bestChanged FINAL)

public:
    // Capitalised: QML reads enum values only so (GamePlayModel.Question).
    enum class State {
        Building, // before the first appearance
        Empty,    // built without a question to ask
        Question,
        Finished,
    };
    Q_ENUM(State)
    // The options in one row, a two-column grid or one column.
    enum class OptionsLayout { Row, Grid, Column };
    Q_ENUM(OptionsLayout)

    explicit GamePlayModel(QObject *parent = nullptr);
    ~GamePlayModel() override;

    PlayEnvironment *environment() const { return m_env; }
    void setEnvironment(PlayEnvironment *env);
    Game game() const { return m_game; }
    QString gameRaw() const;
    void setGameRaw(const QString &raw);
    CEFRLevel level() const { return m_level; }
    QString levelRaw() const;
    void setLevelRaw(const QString &raw);
    QString title() const;
    State state() const;
    GameRun *run() const { return m_run; }
    const std::vector<GameQuestion> &questions() const { return m_questions; }
    // The question shown now; none before the run, in the empty state and once finished.
    const GameQuestion *current() const;
    std::optional<int> picked() const { return m_picked; }
    QString hint() const;
    QString prompt() const;
    QString subtitle() const;
    bool largePrompt() const { return m_game == Game::blitz || m_game == Game::article; }
    bool rightToLeft() const;
    bool optionsRightToLeft() const;
    bool learningRightToLeft() const;
    OptionsLayout optionsLayout() const;
    RecordListModel *options() { return &m_options; }
    bool showsCorrection() const;
    QString correctionBase() const;
    QString correctionRight() const;
    bool showsWrongSentence() const;
    bool answerDone() const { return m_audio && m_audio->answerDone(); }
    int best() const;
    // "idle", "right", "wrong" or "dimmed".
    QString optionState(int option) const;

    // The screen appears: the run is built the first time, nothing happens later.
    Q_INVOKABLE void start();
    // Option `option` of the current question is tapped.
    Q_INVOKABLE void choose(int option);
    // The footer's Next (or its own advance): the next question or the end of the run.
    Q_INVOKABLE void advance();
    // The screen goes: the clock and every sound stop.
    Q_INVOKABLE void stopAll();

signals:
    void environmentChanged();
    void gameChanged();
    void stateChanged();
    void questionChanged();
    void answerChanged();
    void answerDoneChanged();
    void bestChanged();

private:
    void handleTimeout();
    void reviewMissed(const std::string &word);
    void finishRun();
    void updateOptions();

    QPointer<PlayEnvironment> m_env;
    Game m_game = Game::blitz;
    CEFRLevel m_level = CEFRLevel::a1;
    std::vector<GameQuestion> m_questions;
    GameRun *m_run = nullptr;
    GameAudio *m_audio = nullptr;
    std::optional<int> m_picked;
    RecordListModel m_options;
};

} // namespace quendal
