#pragma once
// The syllable drill over fakes in virtual time: a file-fed microphone, the package's reference
// library on a fake output with "Tante" as a clip, a system voice that speaks and renders
// nothing by itself, a loaded fake package, and the turn's model runs, on a worker of the rig's,
// waiting there for the test to answer them by hand.
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <map>
#include <optional>
#include <vector>

#include <QTemporaryDir>
#include <QTest>

#include "app/audio/AudioRecorder.h"
#include "app/audio/ReferenceLibrary.h"
#include "app/audio/voice/ReferenceSpeaker.h"
#include "app/foundation/time/SerialQueue.h"
#include "app/practice/DrillSession.h"
#include "tests/app/audio/ReferencePackFixture.h"
#include "tests/app/speech/FakeSpeechModels.h"
#include "tests/support/FakeAudioInput.h"
#include "tests/support/FakeAudioOutput.h"
#include "tests/support/FakeVoiceBackend.h"
#include "tests/support/TempAppEnvironment.h"

namespace quendal::testing {

using Verdict = PhonemeScoring::Verdict;

inline PronunciationAssessor::PhoneResult phone(const char *phoneClass, Verdict verdict, double start = 0,
                                                double end = 0, std::optional<std::string> competitor = std::nullopt)
{
    PronunciationAssessor::PhoneResult p;
    p.phoneClass = phoneClass;
    p.verdict = verdict;
    p.start = start;
    p.end = end;
    p.competitor = std::move(competitor);
    p.gop = -1.0;
    return p;
}

// "Tante" as the learner said it: only the last sound flagged.
inline PhoneResults tanteTake()
{
    return {phone("t", Verdict::fine), phone("a", Verdict::fine), phone("n", Verdict::fine), phone("t", Verdict::fine),
            phone("ə", Verdict::flagged, 0, 0, "a")};
}

// "Tante" on the reference, one second long; its last three sounds run from 0.33 s to 0.8 s.
inline PhoneResults tanteSpans(Verdict last = Verdict::fine)
{
    return {phone("t", Verdict::fine, 0.05, 0.15), phone("a", Verdict::fine, 0.15, 0.33),
            phone("n", Verdict::fine, 0.33, 0.45), phone("t", Verdict::fine, 0.45, 0.55),
            phone("ə", last, 0.55, 0.8)};
}

struct DrillRig {
    struct Run {
        std::vector<float> samples;
        std::vector<std::string> phones;
    };
    struct RenderCall {
        QString word;
        std::optional<QString> ipa;
        std::function<void(std::optional<std::vector<float>>)> done;
    };

    static constexpr double kRoom = -60;
    static constexpr double kSpeech = -20;

    explicit DrillRig(bool withClip = true)
    {
        backend->setVoices({{"anna", "de-DE", "Anna", VoiceQuality::standard}});
        if (withClip) {
            test::ReferencePack pack;
            pack.addClip("tante", "Tante", test::pcm16Bytes(test::indexSamples(16000)));
            pack.write(QDir(dir.path()));
            library.load(dir.path());
        }
        models.load();
    }
    ~DrillRig()
    {
        {
            const std::lock_guard lock(mutex);
            closing = true;
        }
        answered.notify_all();
        worker.stop(SerialQueue::Leftovers::drop);
    }

    DrillSession::Services services()
    {
        DrillSession::Services s{.clock = env.sharedTime(), .scheduler = env.sharedTime(), .input = mic, .speaker = speaker};
        s.library = &library;
        s.models = &models;
        s.worker = &worker;
        s.makeAssess = [this](std::shared_ptr<const PhonemeModel>, PhonemeScoring::ClassMap, std::shared_ptr<const Lexicon>) {
            const std::lock_guard lock(mutex);
            ++made;
            return [this](const std::vector<float> &samples, const std::vector<std::string> &phones) {
                std::unique_lock lock(mutex);
                started.push_back({samples, phones});
                answered.wait(lock, [this] { return closing || !answers.empty(); });
                if (closing)
                    throw PhonemeModelError("the test ended");
                const std::optional<PhoneResults> answer = std::move(answers.front());
                answers.pop_front();
                if (!answer)
                    throw PhonemeModelError("the model broke");
                return *answer;
            };
        };
        s.render = [this](const QString &word, const std::optional<QString> &ipa,
                          std::function<void(std::optional<std::vector<float>>)> done) {
            renders.push_back({word, ipa, std::move(done)});
        };
        s.ipa = [this](const QString &word) -> std::optional<QString> {
            const auto it = ipas.find(word);
            return it == ipas.end() ? std::nullopt : std::optional(it->second);
        };
        return s;
    }

    // The model runs started so far, once every run the turn made has reached the worker.
    std::vector<Run> runs()
    {
        const bool reached = QTest::qWaitFor(
            [this] {
                const std::lock_guard lock(mutex);
                return started.size() == made;
            },
            10000);
        EXPECT_TRUE(reached) << "a model run never reached the worker";
        const std::lock_guard lock(mutex);
        return started;
    }
    // Answers the oldest unanswered model run (none: it fails) and lets its result arrive.
    void answer(std::optional<PhoneResults> result)
    {
        const std::size_t before = runs().size();
        EXPECT_LT(answeredRuns, before) << "no run waits for an answer";
        {
            const std::lock_guard lock(mutex);
            answers.push_back(std::move(result));
        }
        answered.notify_all();
        ++answeredRuns;
        // Queued behind the answered run: it has posted its result when this runs.
        auto through = std::make_shared<std::atomic<bool>>(false);
        worker.enqueue([through] { *through = true; });
        EXPECT_TRUE(QTest::qWaitFor([through] { return through->load(); }, 10000));
        settle();
        settle();
    }
    std::size_t pendingRuns() { return runs().size() - answeredRuns; }

    // Plays out what the library holds; the samples played.
    std::vector<float> playOut()
    {
        std::vector<float> out;
        for (int i = 0; i < 400 && library.isPlaying(); ++i) {
            const auto chunk = output->pull(500);
            out.insert(out.end(), chunk.begin(), chunk.end());
            settle();
        }
        return out;
    }

    void advance(double seconds)
    {
        env.time().advance(std::chrono::milliseconds(std::llround(seconds * 1000)));
        settle();
    }

    // Sends `seconds` of a steady level in chunks of 0.1 s, letting virtual time follow.
    void feed(double levelDBFS, double seconds)
    {
        const auto frames = static_cast<std::size_t>(std::llround(seconds * 16000));
        mic->setAudio(FakeAudioInput::floatFormat(16000, 1),
                      std::vector<float>(frames, static_cast<float>(std::pow(10.0, levelDBFS / 20))));
        while (mic->deliver(1600) > 0) {
            settle();
            advance(0.1);
        }
    }
    // Half a second of room, 0.6 s of speech, then room until the trigger ends the take.
    void say()
    {
        feed(kRoom, 0.5);
        feed(kSpeech, 0.6);
        feed(kRoom, 1.0);
    }

    TempAppEnvironment env;
    QTemporaryDir dir;
    std::shared_ptr<FakeAudioInput> mic = std::make_shared<FakeAudioInput>();
    std::shared_ptr<FakeVoiceBackend> backend = std::make_shared<FakeVoiceBackend>();
    ReferenceSpeaker speaker{std::make_shared<VoiceCatalog>(env.settings(), backend)};
    std::shared_ptr<FakeAudioOutput> output = std::make_shared<FakeAudioOutput>();
    ReferenceLibrary library{output, env.time()};
    FakeSpeechModels models;
    SerialQueue worker{QStringLiteral("test.drill")};
    std::mutex mutex;
    std::condition_variable answered;
    std::size_t made = 0;                            // runs the turn made, about to be queued
    std::vector<Run> started;                        // runs that reached the worker
    std::deque<std::optional<PhoneResults>> answers; // given, not yet taken
    std::size_t answeredRuns = 0;
    bool closing = false;
    std::vector<RenderCall> renders;
    std::map<QString, QString> ipas;
};

} // namespace quendal::testing
