#pragma once
// A lesson step on the lesson microphone's fakes, with a small German vocabulary: nouns with
// articles, plurals, glosses and examples, a verb, and a word without any of it.
#include <QTest>

#include "app/foundation/settings/AppSettings.h"
#include "app/lessons/LessonStep.h"
#include "tests/app/lessons/LessonRig.h"

namespace quendal::testing {

inline constexpr char kStepVocabulary[] = R"({
  "languages": [],
  "worlds": [],
  "words": {
    "Tisch": {"a": "der", "p": "Tische", "s": "n", "r": 500, "g": "table", "e": "Der Tisch ist groß."},
    "Haus": {"a": "das", "p": "Häuser", "s": "n", "r": 100, "g": "house"},
    "Lampe": {"a": "die", "p": "Lampe", "s": "n", "r": 800, "g": "lamp"},
    "essen": {"s": "v", "r": 40, "g": "to eat"},
    "Bahn": {"a": "die", "s": "n", "r": 900, "g": "table"}
  }
})";

// A take with one checkable sound per verdict given.
inline SpeakOutcome take(std::vector<PhonemeScoring::Verdict> verdicts, std::optional<Article> heard = std::nullopt,
                         bool incomplete = false)
{
    SpeakOutcome outcome;
    for (const auto verdict : verdicts)
        outcome.phones.push_back({"a", 0.0, verdict, std::nullopt, 0, 0, true});
    outcome.heardArticle = heard;
    outcome.incomplete = incomplete;
    return outcome;
}
inline SpeakOutcome cleanTake(std::optional<Article> heard = std::nullopt)
{
    return take({PhonemeScoring::Verdict::fine}, heard);
}
inline SpeakOutcome flaggedTake(std::optional<Article> heard = std::nullopt)
{
    return take({PhonemeScoring::Verdict::fine, PhonemeScoring::Verdict::flagged}, heard);
}

// The vocabulary of `language` (German unless set) and, when `native` is set, its translations
// into that language.
struct StepContent {
    QByteArray vocabulary = kStepVocabulary;
    QByteArray translations;
    QString native;
    LearnLanguage language = LearnLanguage::de;
};

struct StepRig : LessonRig {
    explicit StepRig(const StepContent &content = {})
    {
        const QString resources = env.redirectResources();
        // German content comes with the app, the others with the package.
        const bool german = content.language == LearnLanguage::de;
        const QString dir = german ? resources : content.language.directory(env.path(QStringLiteral("Models")));
        EXPECT_TRUE(TempAppEnvironment::writeFileAt(dir + (german ? "/vocab_de.json" : "/vocab.json"), content.vocabulary));
        if (!content.native.isEmpty()) {
            EXPECT_TRUE(TempAppEnvironment::writeFileAt(dir + "/vocab_" + content.native + ".json", content.translations));
            env.settings().setValue(QStringLiteral("nativeLanguage"), content.native);
        }
        vocabulary = std::make_unique<VocabularyStore>(env.settings(), content.language, VocabularyStore::Setup{QStringList{}, {}});
        EXPECT_TRUE(QTest::qWaitFor([this] { return !vocabulary->isLoading(); }, 5000));
        EXPECT_TRUE(vocabulary->hasVocabulary());
    }
    ~StepRig()
    {
        // A held assessment must end before a step's own session goes.
        gate.open();
        worker.drain();
    }

    // Words are asked in lesson order unless a test shuffles them.
    LessonStepServices stepServices()
    {
        LessonStepServices services{.mic = micServices, .vocabulary = *vocabulary, .models = models()};
        services.shuffle = [](QStringList &) {};
        return services;
    }
    // The word being played has sounded and the pause after it is over.
    void wordPlayed()
    {
        advance(std::chrono::milliseconds(120));
        finishWord();
        advance(std::chrono::milliseconds(30 + 250));
    }
    std::function<void()> countDone()
    {
        return [this] { ++done; };
    }

    std::unique_ptr<VocabularyStore> vocabulary;
    int done = 0;
};

} // namespace quendal::testing
