#pragma once
// What the road makes of a gate's take once the speaking turn heard and judged it: the article
// said in front of the word, the reference self-test, the game's verdict, the word's history,
// the kept recording and the verdict line. The turn's own gate, trigger and model run are the
// turn's; where the road goes after the verdict is the session's.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "app/road/model/RoadGame.h"
#include "app/road/session/RoadLog.h"
#include "app/road/session/RoadStores.h"
#include "app/speech/turn/LessonTask.h"
#include "app/speech/turn/SpeakingTurn.h"
#include "core/road/RoadTexts.h"

namespace quendal {

class Clock;
class RoadReferences;

class RoadTakeJudge : public QObject {
    Q_OBJECT

public:
    using Samples = std::vector<float>;
    using WordResult = PronunciationAssessor::WordResult;

    // One take on its way through the judgement.
    struct Take {
        QString word;
        std::string answer;
        std::optional<Article> article; // the article expected in front of the word
        double seconds = 0;             // the measured duration
        double jobStarted = 0;          // monotonic seconds when the take went to the turn
    };

    // What follows a judged take: the gate opens, the gate stays shut, or a note (the take could
    // not be judged) tells why.
    struct Verdict {
        enum class Kind { opened, blocked, note };
        Kind kind;
        QString note;
    };
    using Judged = std::function<void(Verdict)>;

    // `stores` are the session's, read at every take: the play screen attaches them after the
    // session is made.
    RoadTakeJudge(RoadGame &game, SpeakingTurn &turn, RoadReferences &references, const RoadStores &stores,
                  std::shared_ptr<const Clock> clock, RoadLog log, RoadTexts::Lookup texts,
                  QObject *parent = nullptr);

    // The current gate's take of `word`: its expected answer and article.
    std::shared_ptr<Take> gateTake(const QString &word) const;
    // The turn's answer for `take` in the flow `task`: an outcome to judge, or none with the
    // turn's state when it answered (`answeredIn`; the session stops the turn before judging)
    // saying why. `judged` hears the verdict unless the flow was cancelled on the way.
    void judge(const std::shared_ptr<LessonTask> &task, const std::shared_ptr<Take> &take,
               std::optional<SpeakOutcome> outcome, SpeakingTurn::State answeredIn, Judged judged);
    // A take past the turn's gate: kept as a recording of the word when it is good and there is a
    // store to keep it.
    void keep(const QString &word, const Samples &samples, double seconds);
    // A text of the road's rules in the interface language.
    QString text(std::string_view key) const;

private:
    void judgeOutcome(const std::shared_ptr<LessonTask> &task, const std::shared_ptr<const Take> &take,
                      SpeakOutcome outcome, Judged judged);
    Verdict judgeResults(const Take &take, const std::vector<WordResult> &results);

    RoadGame &m_game;
    SpeakingTurn &m_turn;
    RoadReferences &m_references;
    const RoadStores &m_stores;
    std::shared_ptr<const Clock> m_clock;
    RoadLog m_log;
    RoadTexts::Lookup m_texts;
};

} // namespace quendal
