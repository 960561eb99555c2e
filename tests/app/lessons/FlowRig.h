#pragma once
// The lesson screens (lesson flow, review block, unit runner) on the lesson microphone's fakes:
// a vocabulary with worlds, topics and lessons (a small one written for the test, or the built-in
// course), a learning store and a content store in the test's folders, and a stub road whose
// stars the test sets. Steps ask their words in lesson order.
#include <QTest>

#include "app/foundation/content/ContentStore.h"
#include "app/foundation/stores/LearningFile.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/lessons/LessonFlowServices.h"
#include "tests/app/lessons/LearnEnvironmentRig.h"
#include "tests/app/lessons/StepRig.h"

namespace quendal::testing {

inline constexpr char kFlowVocabulary[] = R"({
  "languages": [],
  "worlds": [{"id": "home", "de": "Zuhause", "en": "Home", "topics": [
    {"id": "rooms", "de": "Räume", "en": "Rooms", "lessons": [["Tisch", "Haus", "essen", "Lampe"], ["Haus", "essen"]]},
    {"id": "food", "de": "Essen", "en": "Food", "lessons": [["essen", "Brot"]]}
  ]}],
  "words": {
    "Tisch": {"a": "der", "s": "n", "r": 500, "c": "A1", "g": "table"},
    "Haus": {"a": "das", "s": "n", "r": 100, "c": "A1", "g": "house"},
    "Lampe": {"a": "die", "s": "n", "r": 800, "c": "A2", "g": "lamp"},
    "essen": {"s": "v", "r": 40, "c": "A1", "g": "to eat"},
    "Brot": {"a": "das", "s": "n", "r": 300, "c": "A1", "g": "bread"}
  }
})";

struct FlowRig : LessonRig {
    enum class Course { small, builtIn };

    explicit FlowRig(Course course = Course::small)
    {
        if (course == Course::small) {
            const QString dir = env.redirectResources();
            EXPECT_TRUE(TempAppEnvironment::writeFileAt(dir + "/vocab_de.json", kFlowVocabulary));
        }
        vocabulary = std::make_unique<VocabularyStore>(env.settings(), LearnLanguage::de, VocabularyStore::Setup{QStringList{}, {}});
        EXPECT_TRUE(QTest::qWaitFor([this] { return !vocabulary->isLoading(); }, 10000));
        EXPECT_TRUE(vocabulary->hasVocabulary());
        learning = std::make_unique<LearningStore>(env.stores());
        content = std::make_unique<ContentStore>(LearnLanguage::de);
    }
    ~FlowRig()
    {
        gate.open();
        worker.drain();
    }

    // Over the small vocabulary: units of these levels only, one each (a lesson and a review).
    // Every built-in level has units, so a level without them needs a course of its own.
    void writeUnitsOf(std::initializer_list<const char *> levels)
    {
        const QString dir = env.redirectResources();
        for (const char *level : levels) {
            const QString code = QString::fromLatin1(level);
            const QString units = QStringLiteral(R"({"level": "%1", "units": [{"id": "%2-u1", "title": "Zuhause",)"
                                                 R"( "blocks": [{"kind": "lesson", "topic": "rooms"}, {"kind": "review"}]}]})")
                                      .arg(code, code.toLower());
            EXPECT_TRUE(TempAppEnvironment::writeFileAt(dir + "/units-" + code + ".json", units.toUtf8()));
        }
    }

    LessonFlowServices services()
    {
        LessonFlowServices made{.cards = {.step = {.mic = micServices, .vocabulary = *vocabulary, .models = models()}},
                                .learning = *learning,
                                .content = *content,
                                .settings = env.settings()};
        LessonStepServices &steps = made.steps();
        steps.shuffle = [](QStringList &) {};
        made.clock = env.sharedTime();
        made.makeRoad = [this] { return std::make_unique<StubLessonRoad>(env.sharedTime(), roadStars); };
        made.screens = screens;
        return made;
    }

    // The Learn environment over the rig's stores, which the screens are made with; made the first
    // time it is asked for.
    LearnEnvironment &environment()
    {
        if (!learn)
            learn = std::make_unique<LearnEnvironmentRig>(env, *vocabulary, *learning, *content);
        return *learn->environment;
    }

    // The learning file as it is on disk once every queued save has been written.
    LearningFile savedFile()
    {
        SerialQueue::shared(LearningStore::kQueueName).drain();
        const QByteArray bytes = env.readFile("learning.json");
        return json::decodeDocument<LearningFile>(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                                  "learning.json");
    }

    // A review state due at `due` in `box`.
    static ReviewState dueState(Instant due, std::int64_t box = 1)
    {
        ReviewState state;
        state.box = box;
        state.due = due;
        state.introduced = due.plusSeconds(-86400);
        return state;
    }

    std::unique_ptr<VocabularyStore> vocabulary;
    std::unique_ptr<LearningStore> learning;
    std::unique_ptr<ContentStore> content;
    int roadStars = 0;
    UnitBlockScreens screens;
    std::unique_ptr<LearnEnvironmentRig> learn;
};

} // namespace quendal::testing
