#pragma once
// The practice screen's assessment of an ok take: it waits up to 30 s for a model that is still
// on its way, checks that model, class map and lexicon are loaded, runs the assessor on the model
// worker (once more on a model reloaded for the processor alone when that run fails), softens the
// verdicts where the reference recording of the text fails its own check (cached per text; taken
// from the band's template when the model judged it there, else one more model run),
// records the attempt in the word history, finishes the live band with its markers and puts the
// verdict and word spans on the take's recording. Its lines go to the log as they are.
//
// Lives on the UI thread. What lands in the stores does not depend on the screen still wanting
// the take; the band and the screen's state are only touched while the take is current.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QObject>
#include <QString>

#include "app/foundation/time/Clock.h"
#include "app/foundation/time/Scheduler.h"
#include "app/practice/PracticeTake.h"
#include "app/speech/SpeechModels.h"

namespace quendal {

class RecordingStore;
class RibbonEngine;
class SerialQueue;
class WordProgressStore;

// The two model runs of the assessment, made from the loaded parts. Both block: the worker calls them.
struct PracticeModelRuns {
    using Phones = std::vector<PronunciationAssessor::PhoneResult>;
    // The text's word results and the frames they were scored on; throws what the model throws.
    std::function<PronunciationAssessor::Assessment(const std::vector<float> &, const std::string &)> text;
    // One result per given phone class; throws what the model throws.
    std::function<Phones(const std::vector<float> &, const std::vector<std::string> &)> phones;

    // The runs of a real assessor.
    static PracticeModelRuns of(const PronunciationAssessor &assessor);
};

// The given phone classes assessed on the samples; none when the run throws. Never throws and
// logs nothing: the reference self-test here, the syllable drill and the road use it alike.
std::optional<PracticeModelRuns::Phones> assessPhones(const PracticeModelRuns &runs, const std::vector<float> &samples,
                                                      const std::vector<std::string> &phones);

class PracticePipeline : public QObject {
    Q_OBJECT

public:
    using MakeRuns = std::function<PracticeModelRuns(std::shared_ptr<const PhonemeModel>, PhonemeScoring::ClassMap,
                                                     std::shared_ptr<const Lexicon>)>;

    struct Services {
        SpeechModels *models = nullptr; // required
        WordProgressStore *progress = nullptr;
        RecordingStore *store = nullptr;
        RibbonEngine *ribbon = nullptr; // its template is the reference; its live band gets finished
        std::shared_ptr<const Clock> clock;
        std::shared_ptr<Scheduler> scheduler;
        SerialQueue *worker = nullptr; // the model worker when empty
        MakeRuns makeRuns;             // a real assessor's runs when empty
    };

    // The wait for a model on its way: this many looks, this far apart.
    static constexpr int kWaitPasses = 60;
    static constexpr std::chrono::milliseconds kWaitPass{500};

    static const char *const kNotReady;

    explicit PracticePipeline(Services services, QObject *parent = nullptr);
    ~PracticePipeline() override;

    // Assesses the take; `hooks` hear of the busy state and of the outcome.
    void assess(PracticeTake take, PracticeAssessHooks hooks);

    // The last reference self-test: the text and the reference's phones, one per learner sound.
    const std::optional<std::pair<QString, PracticeModelRuns::Phones>> &selfTest() const { return m_selfTest; }

private:
    struct Run;

    void begin(const std::shared_ptr<Run> &run);
    void waitPass(const std::shared_ptr<Run> &run, int pass);
    void start(const std::shared_ptr<Run> &run);
    void failed(const std::shared_ptr<Run> &run, const QString &error);
    void finishFailed(const std::shared_ptr<Run> &run, const QString &error);
    void softenThenPublish(const std::shared_ptr<Run> &run, PronunciationAssessor::Assessment assessment);
    // Keeps the reference's phones as the text's self-test and logs them.
    void keepSelfTest(const std::shared_ptr<Run> &run, const PracticeModelRuns::Phones &phones);
    void publish(const std::shared_ptr<Run> &run, std::vector<PronunciationAssessor::WordResult> results,
                 const PhonemeScoring::Logits &logProbs);
    double secondsSince(const Run &run) const;

    Services m_s;
    std::optional<std::pair<QString, PracticeModelRuns::Phones>> m_selfTest;
    ScheduledJob m_wait;
};

} // namespace quendal
