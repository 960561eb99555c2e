#pragma once
// The reference voices and phones of the road's words, kept per word for the session, and the
// reference self-test of a take: a word's reference is its clip, else its speaker recording, else
// the system voice rendered once; its phones come from one model run of the gate's turn.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QFuture>
#include <QObject>
#include <QString>

#include "app/audio/voice/SpeechRenderer.h"
#include "app/road/session/RoadLog.h"
#include "app/speech/PronunciationAssessor.h"
#include "app/speech/turn/LessonModels.h"
#include "app/speech/turn/LessonTask.h"

namespace quendal {

class SpeakingTurn;

class RoadReferences : public QObject {
    Q_OBJECT

public:
    using PhoneResult = PronunciationAssessor::PhoneResult;
    using WordResult = PronunciationAssessor::WordResult;
    using Samples = std::vector<float>;
    // The system voice rendered to 16 kHz samples (SpeechRenderer::render).
    using Render = std::function<QFuture<SpeechRenderer::Result>(const QString &text, const std::optional<QString> &ipa)>;
    using IpaLookup = std::function<std::optional<QString>(const QString &word)>;
    using SamplesDone = std::function<void(std::optional<Samples>)>;
    using PhonesDone = std::function<void(std::optional<std::vector<PhoneResult>>)>;

    // `models` are the session's, read at every call: the play screen attaches them after the
    // session is made. `turn` runs the reference's model passes beside its captures.
    RoadReferences(const LessonModels &models, SpeakingTurn &turn, Render render, RoadLog log,
                   QObject *parent = nullptr);
    ~RoadReferences() override;

    void setIpaLookup(IpaLookup lookup) { m_ipaLookup = std::move(lookup); }
    // The pronunciation the system voice is given for the word; none without one.
    std::optional<QString> ipa(const QString &word) const;

    // The word's reference: its clip, else its speaker recording, else the rendered system voice.
    void referenceSamples(const QString &word, SamplesDone done);
    // The system voice of the word, rendered once and kept; none (logged) when the render failed.
    void renderedVoice(const QString &word, SamplesDone done);
    // Starts rendering the system voice of a word that has no recording, unless one runs or is kept.
    void prefetchVoice(const QString &word);
    // The reference's phones with their times, computed once per word and kept: the turn's model
    // run beside its capture, which leaves the capture's state alone.
    void referencePhones(const QString &word, const Samples &samples, PhonesDone done);
    // Fills the phone cache of the word in the background.
    void prefetchSpans(const QString &word);
    // The reference self-test of a take of `word` in the flow `task`: the learner's results
    // softened by the reference's own verdicts (and one log line), or unchanged when it is skipped.
    void referenceSelfTest(const std::shared_ptr<LessonTask> &task, const QString &word, std::vector<WordResult> results,
                           std::function<void(std::vector<WordResult>)> done);

    const std::map<QString, Samples> &voiceCache() const { return m_voiceCache; }
    bool rendering(const QString &word) const { return m_renderTasks.contains(word); }
    const std::map<QString, std::vector<PhoneResult>> &spanCache() const { return m_spanCache; }

private:
    struct RenderTask;

    ReferenceLibrary *library() const { return m_models.references; }

    const LessonModels &m_models;
    SpeakingTurn &m_turn;
    Render m_render;
    RoadLog m_log;
    IpaLookup m_ipaLookup;
    std::map<QString, Samples> m_voiceCache;
    std::map<QString, std::shared_ptr<RenderTask>> m_renderTasks;
    std::map<QString, std::vector<PhoneResult>> m_spanCache;
};

} // namespace quendal
