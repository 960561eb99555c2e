#pragma once
// The practice screen's assessment of an ok take: the screen's speaking turn runs the model for
// the take's text (waiting for a model still on its way, retrying once on a model reloaded for
// the processor alone); this softens the verdicts where the reference recording of the text fails
// its own check (cached per text; taken from the band's template when the model judged it there,
// else one more run of the turn beside the take), records the attempt in the word history,
// finishes the live band with its markers and puts the verdict and word spans on the take's
// recording. Its lines go to the log as they are.
//
// Lives on the UI thread. What lands in the stores does not depend on the screen still wanting
// the take; the band and the screen's state are only touched while the take is current.
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QObject>
#include <QString>

#include "app/foundation/time/Clock.h"
#include "app/foundation/values/Required.h"
#include "app/practice/PracticeTake.h"
#include "app/speech/SpeechModels.h"

namespace quendal {

class RecordingStore;
class RibbonEngine;
class SpeakingTurn;
class WordProgressStore;

class PracticePipeline : public QObject {
    Q_OBJECT

public:
    using Phones = std::vector<PronunciationAssessor::PhoneResult>;

    struct Services {
        Required<SpeakingTurn> turn; // the practice session's, which runs the model
        Required<SpeechModels> models;
        WordProgressStore *progress = nullptr;
        RecordingStore *store = nullptr;
        RibbonEngine *ribbon = nullptr; // its template is the reference; its live band gets finished
        std::shared_ptr<const Clock> clock;
    };

    static const char *const kNotReady;

    explicit PracticePipeline(Services services, QObject *parent = nullptr);
    ~PracticePipeline() override;

    // Assesses the take; `hooks` hear of the busy state and of the outcome.
    void assess(PracticeTake take, PracticeAssessHooks hooks);

    // The last reference self-test: the text and the reference's phones, one per learner sound.
    const std::optional<std::pair<QString, Phones>> &selfTest() const { return m_selfTest; }

private:
    struct Run;

    void notAssessed(const std::shared_ptr<Run> &run);
    void softenThenPublish(const std::shared_ptr<Run> &run, PronunciationAssessor::Assessment assessment);
    // Keeps the reference's phones as the text's self-test and logs them.
    void keepSelfTest(const std::shared_ptr<Run> &run, const Phones &phones);
    void publish(const std::shared_ptr<Run> &run, std::vector<PronunciationAssessor::WordResult> results,
                 const PhonemeScoring::Logits &logProbs);
    double secondsSince(const Run &run) const;

    Services m_s;
    std::optional<std::pair<QString, Phones>> m_selfTest;
};

} // namespace quendal
