#pragma once
// What the Learn home's tests share: a small German vocabulary with one world per kind of case,
// the real stores in a temporary folder, and the built-in world map (or none) as the shared one.
#include <memory>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>

#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/learn/WorldMap.h"
#include "core/review/ReviewState.h"
#include "support/TempAppEnvironment.h"
#include "QuendalPaths.h"

namespace quendal::testing {

// "lake": a region's world of two topics; "first-steps": no region; "empty": no lessons.
inline constexpr char kHomeVocabulary[] = R"({
  "languages": [],
  "worlds": [
    {"id": "lake", "de": "Am See", "en": "By the lake", "topics": [
      {"id": "water", "de": "Wasser", "en": "Water", "lessons": [["Boot", "Ufer", "Welle", "Insel", "Fisch"], ["Boot", "Schwan"]]},
      {"id": "weather", "de": "Wetter", "en": "Weather", "lessons": [["Regen", "Zelt"]]}
    ]},
    {"id": "first-steps", "de": "Erste Schritte", "en": "First steps", "topics": [
      {"id": "greetings", "de": "Grüßen", "en": "Greetings", "lessons": [["Hallo", "danke"]]}
    ]},
    {"id": "empty", "de": "Leer", "en": "Nothing yet", "topics": [
      {"id": "none", "de": "Nichts", "en": "Nothing", "lessons": []}
    ]}
  ],
  "words": {
    "Boot": {"a": "das", "s": "n", "c": "A1", "r": 10},
    "Ufer": {"a": "das", "s": "n", "c": "A1", "r": 11},
    "Welle": {"a": "die", "s": "n", "c": "A2", "r": 12},
    "Insel": {"a": "die", "s": "n", "c": "B1", "r": 13},
    "Fisch": {"a": "der", "s": "n", "c": "B1", "r": 14},
    "Regen": {"a": "der", "s": "n", "r": 15},
    "Hallo": {"s": "i", "c": "A1", "r": 1},
    "danke": {"s": "i", "c": "A1", "r": 2}
  }
})";

class HomeStores {
public:
    HomeStores()
    {
        // English titles whatever the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        TempAppEnvironment::writeFileAt(env.redirectResources() + "/vocab_de.json", kHomeVocabulary);
        vocabulary = std::make_unique<VocabularyStore>(env.settings(), LearnLanguage::de, VocabularyStore::Setup{QStringList{}, {}});
        learning = std::make_unique<LearningStore>(env.stores());
        loaded = QTest::qWaitFor([&] { return !vocabulary->isLoading(); }, 5000) && vocabulary->hasVocabulary();
    }
    ~HomeStores() { QLocale::setDefault(QLocale::c()); }

    // Puts a word in review in the given box.
    void review(const std::string &word, std::int64_t box)
    {
        ReviewState state;
        state.box = box;
        learning->setWordState(word, state);
    }

    TempAppEnvironment env;
    std::unique_ptr<VocabularyStore> vocabulary;
    std::unique_ptr<LearningStore> learning;
    bool loaded = false;
};

// Puts the built-in course (grammar index and topics, units) beside the test's vocabulary in the
// redirected resources folder.
inline void addBuiltInCourse(TempAppEnvironment &env)
{
    const QString target = env.redirectResources();
    const QDir source(QString::fromUtf8(QUENDAL_SOURCE_DIR) + QStringLiteral("/resources"));
    for (const QString &name : source.entryList({QStringLiteral("grammar-*.json"), QStringLiteral("units-*.json")}, QDir::Files))
        QFile::copy(source.filePath(name), target + QLatin1Char('/') + name);
}

// Takes one level's units out of the redirected resources again: every built-in level has units,
// so a level without them is made this way.
inline void leaveOutUnits(TempAppEnvironment &env, const QString &level)
{
    QFile::remove(env.redirectResources() + QStringLiteral("/units-") + level + QStringLiteral(".json"));
}

// The application's own map as the shared one, for as long as it lives.
class BuiltInWorldMap {
public:
    explicit BuiltInWorldMap(bool withPicture = true)
    {
        WorldMap::replaceShared(WorldMap::load(QStringLiteral(":/resources/world-map.json"),
                                               withPicture ? QStringLiteral(":/resources/world-map.jpg") : QString()));
    }
    ~BuiltInWorldMap() { WorldMap::replaceShared(nullptr); }
};

} // namespace quendal::testing
