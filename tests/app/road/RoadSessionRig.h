#pragma once
// A road session on fakes in virtual time: a scripted microphone, a silent sound output, a
// system voice whose renders the test answers, a package whose model passes return scripted
// phones, and a reference library with a recorded clip of "tante".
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
#include "app/foundation/stores/WordListStore.h"
#include "app/foundation/time/SerialQueue.h"
#include "app/road/session/RoadSession.h"
#include "tests/app/audio/ReferencePackFixture.h"
#include "tests/app/speech/FakeSpeechModels.h"
#include "tests/support/FakeAudioInput.h"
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
    explicit RoadSessionRig(RoadLevel level, bool withPackage = true)
    {
        backend->setVoices({{"anna", "de-DE", "Anna", VoiceQuality::standard}});
        test::ReferencePack pack;
        pack.addClip("tante", "tante", test::pcm16Bytes(test::indexSamples(8000)));
        pack.write(QDir(dir.path()));
        library.load(dir.path());
        speech.load();
        RoadSession::Services services;
        services.clock = env.sharedTime();
        services.scheduler = env.sharedTime();
        services.microphone = mic;
        services.soundOutput = output;
        services.voices = std::make_shared<VoiceCatalog>(backend);
        services.render = renders.render();
        services.worker = &worker;
        services.makeAssess = passes.factory();
        session = std::make_unique<RoadSession>(std::move(level), std::move(services));
        if (withPackage)
            session->attach({&speech, &library, nullptr}, nullptr, &wordList);
        else
            session->attach({}, nullptr, &wordList);
    }
    ~RoadSessionRig() { worker.stop(SerialQueue::Leftovers::run); }

    RoadGame &game() const { return session->game(); }
    RoadPhase phase() const { return session->game().phase(); }
    AudioRecorder &recorder() const { return session->recorder(); }
    bool recorderRecording() const { return recorder().state().is(RecorderState::Case::recording); }
    void advance(double seconds)
    {
        env.time().advance(std::chrono::milliseconds(std::llround(seconds * 1000.0)));
        settle();
    }
    // Model passes done and their results handed back.
    void finishWork()
    {
        worker.drain();
        settle();
    }
    // `seconds` of microphone audio in chunks of 0.1 s.
    void record(double seconds)
    {
        mic->deliverChunks(int(std::lround(seconds * 10)), 1600);
        settle();
    }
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
    std::shared_ptr<FakeVoiceBackend> backend = std::make_shared<FakeVoiceBackend>();
    ReferenceLibrary library{std::make_shared<FakeAudioOutput>(), env.time()};
    FakeSpeechModels speech;
    WordListStore wordList{env.stores()};
    FakeRenders renders;
    FakePhonePasses passes;
    SerialQueue worker{QStringLiteral("road-session-test")};
    std::unique_ptr<RoadSession> session;
};

} // namespace quendal::testing
