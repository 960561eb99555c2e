#pragma once
// The two ribbons of the voice ribbon view: the reference ribbon of a word (the template, from
// the best audio of the word there is — the package's reference clip, its speaker recording,
// the system voice — or a schematic of its expected phones) and the learner's own ribbon (the
// live ribbon), rebuilt on every chunk of a recording, coloured by the phoneme model a few
// times a second and finished from the assessment's own model output.
//
// Lives on the user-interface thread and returns at once; results arrive in the properties,
// each notifying only when its value changes. The model runs go to the model worker on copies
// and come back only while the engine exists. Templates the model coloured from real audio are
// cached per word key for the engine's life. Nothing is reported as an error: a missing part gives a plainer ribbon.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>

#include "app/audio/ReferenceLibrary.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/time/Clock.h"
#include "app/speech/RibbonColours.h"
#include "app/speech/RibbonTemplate.h"
#include "app/speech/SpeechModels.h"
#include "core/visuals/RibbonFrame.h"

namespace quendal {

class SerialQueue;

class RibbonEngine : public QObject {
    Q_OBJECT

public:
    using Label = RibbonLabel;
    using Template = RibbonTemplate;
    using Samples = std::vector<float>;
    // Renders the word in the system voice and calls the given function once, on the
    // user-interface thread, with 16 kHz mono samples or none.
    using Render = std::function<void(std::function<void(std::optional<Samples>)>)>;

    // A recording this long gets its first live colouring, and then one per this many new samples.
    static constexpr std::int64_t kFirstLiveSamples = 12000;
    static constexpr std::int64_t kLiveStepSamples = 4800;

    struct Services {
        // Where the model runs (the model worker when empty).
        SerialQueue *worker = nullptr;
        // Times the live colouring for its failure line (the app's clock when empty).
        std::shared_ptr<const Clock> clock;
        // Whose built-in patterns outline a word without a lexicon.
        LearnLanguage language = LearnLanguage::de;
    };

    explicit RibbonEngine(Services services, QObject *parent = nullptr);
    explicit RibbonEngine(QObject *parent = nullptr);
    ~RibbonEngine() override;

    const std::optional<Template> &currentTemplate() const { return m_template; }
    // The learning language whose words the band shows.
    LearnLanguage language() const { return m_language; }
    const std::optional<std::string> &templateWord() const { return m_templateWord; }
    bool templateHadModel() const { return m_templateHadModel; }
    const Samples &templateSamples() const { return m_templateSamples; }
    const std::map<std::string, Template> &cache() const { return m_cache; }
    const std::vector<RibbonFrame> &liveFrames() const { return m_liveFrames; }
    int liveOffset() const { return m_liveOffset; }
    const RibbonColours::Classes &liveClassesByFrame() const { return m_liveClassesByFrame; }
    bool liveRunning() const { return m_liveRunning; }
    std::int64_t lastLiveSamples() const { return m_lastLiveSamples; }
    const Samples &liveSamples() const { return m_liveSamples; }

    // Starts (or skips) the computation of the word's template: from the cache at once, else by
    // a job that shows a schematic placeholder while it looks for audio (clip, speaker
    // recording, then `render`), colours it with the model when model, class map and lexicon are
    // all loaded, logs "template <key>: <source>, frames <n>, colors <flag>, model <flag>" and
    // shows it. A newer request cancels the job. `models` and `references` (may be null) must
    // outlive the job; the library is read on this thread only.
    void loadTemplate(const QString &word, const SpeechModels &models, ReferenceLibrary *references, Render render);

    // Empties the live ribbon before a recording (a colouring run under way still finishes).
    void resetLive();
    // The whole recording so far: rebuilds the live ribbon with the latest colours and, from
    // 12,000 samples on and every 4,800 new samples, starts a colouring run when none is under
    // way and the model, class map and lexicon are loaded.
    void appendLive(const Samples &samples, const SpeechModels &models);
    // The finished take with the model output of its assessment: the final, coloured live ribbon.
    void finishLive(const Samples &samples, const PhonemeScoring::Logits &logProbs,
                    const PhonemeScoring::ClassMap &classMap);

signals:
    void templateChanged();
    void templateWordChanged();
    void templateHadModelChanged();
    void templateSamplesChanged();
    void cacheChanged();
    void liveFramesChanged();
    void liveOffsetChanged();
    void liveClassesByFrameChanged();
    void liveRunningChanged();
    void lastLiveSamplesChanged();
    void liveSamplesChanged();

private:
    struct Job;

    template <class T> void assign(T &field, T value, void (RibbonEngine::*changed)())
    {
        if (field == value)
            return;
        field = std::move(value);
        emit(this->*changed)();
    }

    void findAudio(const std::shared_ptr<Job> &job);
    void withSamples(const std::shared_ptr<Job> &job, std::optional<Samples> samples);
    void finishTemplate(const std::shared_ptr<Job> &job, std::optional<Template> made);
    bool isCurrent(const Job &job) const;
    void rebuildLive(const std::vector<double> &thickness, const RibbonColours::Classes &classes);
    void startLiveColouring(const SpeechModels &models, const Samples &samples, std::vector<double> thickness);
    void applyLiveColours(const RibbonColours::Classes &classes);

    SerialQueue &m_worker;
    std::shared_ptr<const Clock> m_clock;
    LearnLanguage m_language;

    std::optional<Template> m_template;
    std::optional<std::string> m_templateWord;
    bool m_templateHadModel = false;
    Samples m_templateSamples;
    std::map<std::string, Template> m_cache;
    // The latest template job; an older one finds it changed and stops.
    std::uint64_t m_templateJob = 0;

    std::vector<RibbonFrame> m_liveFrames;
    int m_liveOffset = 0;
    RibbonColours::Classes m_liveClassesByFrame;
    bool m_liveRunning = false;
    std::int64_t m_lastLiveSamples = 0;
    Samples m_liveSamples;
};

} // namespace quendal
