#pragma once
// What the road makes of a take of the syllable drill: the drilled phones of the gate's last take
// run once through the turn's model, softened by the reference's own phones of that syllable,
// recorded in the game and logged. Where the road goes after the verdict is the session's.
#include <functional>
#include <memory>
#include <vector>

#include <QObject>
#include <QString>

#include "app/road/session/RoadLog.h"
#include "app/speech/turn/LessonModels.h"
#include "app/speech/turn/LessonTask.h"
#include "core/visuals/SoundVisuals.h"

namespace quendal {

class RoadGame;
class RoadReferences;
class SpeakingTurn;

class RoadDrillJudge : public QObject {
    Q_OBJECT

public:
    // The drill take could not be judged (no drill, or the check not ready), it passed, it failed
    // with tries left, or it failed the drill's last try.
    enum class Verdict { unjudged, passed, again, exhausted };
    using Judged = std::function<void(Verdict, IndexRange range)>;

    // `models` are the session's, read at every take: the play screen attaches them after the
    // session is made.
    RoadDrillJudge(RoadGame &game, SpeakingTurn &turn, RoadReferences &references, const LessonModels &models,
                   RoadLog log, QObject *parent = nullptr);

    // Judges the drill take `samples` of `word` in the flow `task`; `judged` hears the verdict and
    // the drilled range at once when it is unjudged, else unless the flow was cancelled meanwhile.
    void judge(const std::shared_ptr<LessonTask> &task, const QString &word, std::vector<float> samples,
               Judged judged);

private:
    using PhoneResult = PronunciationAssessor::PhoneResult;
    Verdict judgeResult(const QString &word, IndexRange range, const std::vector<std::string> &classes,
                        std::optional<std::vector<PhoneResult>> result);

    RoadGame &m_game;
    SpeakingTurn &m_turn;
    RoadReferences &m_references;
    const LessonModels &m_models;
    RoadLog m_log;
};

} // namespace quendal
