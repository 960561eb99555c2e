#pragma once
// A road session on fakes in virtual time: a scripted microphone, a silent sound output, a
// system voice whose renders the test answers, a package whose model passes return scripted
// phones and word results, a reference library with a recorded clip of "tante", the stores
// a road writes and a record of its haptics.
#include <cmath>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QPromise>
#include <QTemporaryDir>

#include "app/audio/ReferenceLibrary.h"
#include "app/audio/voice/VoiceCatalog.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/foundation/stores/WordProgressStore.h"
#include "app/foundation/time/SerialQueue.h"
#include "app/road/session/RoadSession.h"
#include "tests/app/audio/ReferencePackFixture.h"
#include "tests/app/speech/FakeSpeechModels.h"
#include "tests/support/FakeAudioInput.h"
#include "tests/support/FakeAudioInterruptions.h"
#include "tests/support/FakeAudioOutput.h"
#include "tests/support/FakeVoiceBackend.h"
#include "tests/support/TempAppEnvironment.h"

namespace quendal::testing {

// Renders of the system voice that the test answers one by one.
struct FakeRenders {
    struct Call {
        QString text;
        std::optional<QString> ipa;
        std::shared_ptr<QPromise<SpeechRenderer::Result>> promise;
    };
    std::vector<Call> calls;

    RoadSession::Render render()
    {
        return [this](const QString &text, const std::optional<QString> &ipa) {
            auto promise = std::make_shared<QPromise<SpeechRenderer::Result>>();
            promise->start();
            calls.push_back({text, ipa, promise});
            return promise->future();
        };
    }
    void answer(std::size_t index, SpeechRenderer::Result result)
    {
        calls.at(index).promise->addResult(std::move(result));
        calls.at(index).promise->finish();
        settle();
    }
};

// Model passes over a reference: each gives the next scripted phone list (or throws when none is left).
struct FakePhonePasses {
    std::mutex mutex;
    std::deque<std::vector<PronunciationAssessor::PhoneResult>> answers;
    int runs = 0;
    std::vector<std::string> lastPhones;

    RoadSession::MakeAssessPhones factory()
    {
        return [this](std::shared_ptr<const PhonemeModel>, PhonemeScoring::ClassMap, std::shared_ptr<const Lexicon>) {
            return [this](const std::vector<float> &, const std::vector<std::string> &phones) {
                const std::lock_guard lock(mutex);
                ++runs;
                lastPhones = phones;
                if (answers.empty())
                    throw PhonemeModelError("no answer for " + std::to_string(phones.size()) + " phones");
                auto next = answers.front();
                answers.pop_front();
                return next;
            };
        };
    }
};

// Model passes over a take for a text: each gives the next scripted word results (or throws when none is left).
struct FakeTextPasses {
    std::mutex mutex;
    std::deque<std::vector<PronunciationAssessor::WordResult>> answers;
    int runs = 0;
    std::string lastText;

    RoadSession::MakeAssessText factory()
    {
        return [this](std::shared_ptr<const PhonemeModel>, PhonemeScoring::ClassMap, std::shared_ptr<const Lexicon>) {
            return [this](const std::vector<float> &, const std::string &text) {
                const std::lock_guard lock(mutex);
                ++runs;
                lastText = text;
                if (answers.empty())
                    throw PhonemeModelError("no answer for " + text);
                PronunciationAssessor::Assessment assessment;
                assessment.words = answers.front();
                answers.pop_front();
                return assessment;
            };
        };
    }
};

inline PronunciationAssessor::PhoneResult phoneResult(const std::string &cls, PhonemeScoring::Verdict verdict,
                                                      std::optional<std::string> competitor = std::nullopt)
{
    PronunciationAssessor::PhoneResult p;
    p.phoneClass = cls;
    p.verdict = verdict;
    p.gop = -1.0;
    p.competitor = std::move(competitor);
    return p;
}

// One word's results with the given verdicts, one phone per class.
inline PronunciationAssessor::WordResult wordResult(const std::string &word, const std::vector<std::string> &classes,
                                                    const std::vector<PhonemeScoring::Verdict> &verdicts)
{
    PronunciationAssessor::WordResult result;
    result.word = word;
    std::vector<PronunciationAssessor::PhoneResult> phones;
    for (std::size_t i = 0; i < classes.size(); ++i) {
        auto phone = phoneResult(classes[i], verdicts.at(i), std::string("x"));
        phone.gop = verdicts[i] == PhonemeScoring::Verdict::flagged ? -6.0 : -0.5;
        phone.start = 0.1 * double(i);
        phone.end = 0.1 * double(i) + 0.08;
        phones.push_back(phone);
    }
    result.phones = phones;
    return result;
}

// A spoken word as the microphone hears it: a quiet room, 0.6 s of a loud tone, the room again.
inline std::vector<float> spokenWord(double lead = 0.5, double tail = 1.5)
{
    std::vector<float> samples;
    const auto room = [&](double seconds) {
        for (int i = 0; i < int(seconds * 16000); ++i)
            samples.push_back(i % 2 ? 0.001f : -0.001f);
    };
    room(lead);
    if (tail <= 0)
        return samples;
    for (int i = 0; i < 9600; ++i)
        samples.push_back(0.25f * float(std::sin(2 * 3.14159265 * 220 * i / 16000.0)));
    room(tail);
    return samples;
}

inline RoadLevel roadLevel(std::vector<std::string> words, RoadLevelKind kind = RoadKind::Topic{"t"},
                           std::vector<RoadGateMode> modes = {}, bool assessable = true)
{
    RoadLevel level;
    level.id = "level-A1";
    level.kind = std::move(kind);
    level.title = "A1";
    level.words = std::move(words);
    level.assessable = assessable;
    level.modes = std::move(modes);
    level.world = "lake";
    return level;
}

struct RoadSessionRig {
    // `scriptedModel`: model passes give the scripted answers; else the package's model runs.
    explicit RoadSessionRig(RoadLevel level, bool withPackage = true, bool scriptedModel = true)
    {
        backend->setVoices({{"anna", "de-DE", "Anna", VoiceQuality::standard}});
        test::ReferencePack pack;
        pack.addClip("tante", "tante", test::pcm16Bytes(test::indexSamples(8000)));
        pack.write(QDir(dir.path()));
        library.load(dir.path());
        speech.load();
        session = std::make_unique<RoadSession>(std::move(level), services(scriptedModel));
        if (withPackage)
            session->attach({&speech, &library, nullptr}, &recordings, &wordList);
        else
            session->attach({}, &recordings, &wordList);
        session->setWordProgress(&progress);
    }
    ~RoadSessionRig() { worker.stop(SerialQueue::Leftovers::run); }

    // The fakes as a session's services: every session made with them shares the rig's
    // microphone, output, voices and model passes.
    RoadSession::Services services(bool scriptedModel = true)
    {
        RoadSession::Services services{.clock = env.sharedTime(),
                                       .scheduler = env.sharedTime(),
                                       .microphone = mic,
                                       .soundOutput = output,
                                       .voices = std::make_shared<VoiceCatalog>(env.settings(), backend),
                                       .settings = env.settings(),
                                       .interruptions = interruptions};
        services.render = renders.render();
        services.worker = &worker;
        services.haptic = [this](Haptics::Notification kind) { haptics.push_back(kind); };
        if (scriptedModel) {
            services.makeAssess = passes.factory();
            services.makeAssessText = texts.factory();
        }
        return services;
    }

    RoadGame &game() const { return session->game(); }
    RoadPhase phase() const { return session->game().phase(); }
    AudioRecorder &recorder() const { return session->recorder(); }
    bool recorderRecording() const { return recorder().state().is(RecorderState::Case::recording); }
    void advance(double seconds)
    {
        env.time().advance(std::chrono::milliseconds(std::llround(seconds * 1000.0)));
        settle();
    }
    // Model passes done and their results handed back, also passes those results start.
    void finishWork()
    {
        for (int round = 0; round < 4; ++round) {
            worker.drain();
            settle();
        }
    }
    // `seconds` of microphone audio in chunks of 0.1 s.
    void record(double seconds)
    {
        mic->deliverChunks(int(std::lround(seconds * 10)), 1600);
        settle();
    }
    // The microphone hears `samples` from now on (then nothing more), in chunks of 0.1 s.
    void say(std::vector<float> samples)
    {
        const auto chunks = int((samples.size() + 1599) / 1600);
        mic->setAudio(FakeAudioInput::floatFormat(16000, 1), std::move(samples));
        mic->deliverChunks(chunks, 1600);
        settle();
    }
    // The microphone hears a quiet room (−60 dBFS) from now on.
    void hush() { mic->setAudio(FakeAudioInput::floatFormat(16000, 1), spokenWord(30.0, 0.0)); }
    // The session started and driven to its first gate, whose reference has ended.
    void driveToFirstGate()
    {
        session->begin();
        settle();
        advance(RoadGame::driveDuration);
        library.setIsPlaying(false);
        if (backend->madeCount() > 0)
            backend->made(0)->finishSpeaking();
        settle();
        advance(0.015);
    }
    QStringList roadLines() const
    {
        QStringList lines;
        for (const QString &line : env.logLines())
            if (line.startsWith(QLatin1String("road: ")) || line.startsWith(QLatin1String("voice: IPA")))
                lines.append(line);
        return lines;
    }
    int spoken() const { return backend->madeCount() == 0 ? 0 : int(backend->made(0)->spoken().size()); }

    TempAppEnvironment env;
    QTemporaryDir dir;
    std::shared_ptr<FakeAudioInput> mic = std::make_shared<FakeAudioInput>(std::vector<float>(16000 * 30, 0.01f));
    std::shared_ptr<FakeAudioOutput> output = std::make_shared<FakeAudioOutput>();
    std::shared_ptr<FakeAudioInterruptions> interruptions = std::make_shared<FakeAudioInterruptions>();
    std::shared_ptr<FakeVoiceBackend> backend = std::make_shared<FakeVoiceBackend>();
    ReferenceLibrary library{std::make_shared<FakeAudioOutput>(), env.time()};
    FakeSpeechModels speech;
    WordListStore wordList{env.stores()};
    RecordingStore recordings{env.stores(), env.settings()};
    WordProgressStore progress{env.stores()};
    FakeRenders renders;
    FakePhonePasses passes;
    FakeTextPasses texts;
    // The touch feedback the session asked for, in order.
    std::vector<Haptics::Notification> haptics;
    SerialQueue worker{QStringLiteral("road-session-test")};
    std::unique_ptr<RoadSession> session;
};

} // namespace quendal::testing
