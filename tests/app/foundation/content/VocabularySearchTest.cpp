// The Words tab's search narrows the last keystroke's answer instead of scanning the whole
// vocabulary: what it answers must stay what a plain scan of the real vocabulary answers, however
// the query was reached (typed on, deleted back, retyped, another native language).
#include <algorithm>
#include <tuple>

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/files/AppPaths.h"
#include "app/foundation/settings/AppSettings.h"
#include "core/text/UnicodeText.h"
#include "support/TempAppEnvironment.h"
#include "QuendalPaths.h"

using namespace quendal;
using quendal::testing::TempAppEnvironment;

namespace {

// Every entry looked at one by one, as the search promises: words beginning with the query,
// then words, translations (or, with no native language, glosses) containing it; each group by
// rank, then word.
QStringList plainScan(const VocabularyStore &store, const QString &typed, int limit = VocabularyStore::kSearchLimit)
{
    std::string query = text::toLower(typed.trimmed().toStdString());
    if (text::graphemeCount(query) < 2)
        return {};
    const auto contains = [&](const std::string &text) { return text::toLower(text).find(query) != std::string::npos; };
    std::vector<const VocabEntry *> prefix, inside;
    for (const auto &[key, entry] : store.vocabulary()->entries()) {
        const std::string word = text::toLower(entry.word);
        if (word.starts_with(query)) {
            prefix.push_back(&entry);
            continue;
        }
        bool found = contains(entry.word);
        if (store.languageCode().isEmpty()) {
            found = found || (entry.gloss && contains(*entry.gloss));
        } else if (const auto it = store.translations().find(entry.word); it != store.translations().end()) {
            found = found || contains(it->second.word);
        }
        if (found)
            inside.push_back(&entry);
    }
    const auto byRank = [](const VocabEntry *a, const VocabEntry *b) { return std::tie(a->rank, a->word) < std::tie(b->rank, b->word); };
    std::sort(prefix.begin(), prefix.end(), byRank);
    std::sort(inside.begin(), inside.end(), byRank);
    prefix.insert(prefix.end(), inside.begin(), inside.end());
    QStringList out;
    for (const VocabEntry *entry : prefix)
        if (out.size() < limit)
            out.append(QString::fromStdString(entry->word));
    return out;
}

bool loaded(const VocabularyStore &store)
{
    return QTest::qWaitFor([&] { return !store.isLoading(); }, 10000) && store.hasVocabulary();
}

// The keystrokes of typing `text` one character at a time.
QStringList keystrokes(const QString &text)
{
    QStringList out;
    for (qsizetype n = 1; n <= text.size(); ++n)
        out.append(text.left(n));
    return out;
}

} // namespace

TEST(VocabularySearch, TypingAnswersWhatAPlainScanOfTheBuiltInVocabularyAnswers)
{
    TempAppEnvironment env;
    AppPaths::setResourceRoot(QString::fromUtf8(QUENDAL_SOURCE_DIR) + QStringLiteral("/resources"));
    env.settings().setValue("nativeLanguage", "tr");
    VocabularyStore store(env.settings(), LearnLanguage::de);
    ASSERT_TRUE(loaded(store));
    ASSERT_FALSE(store.translations().empty());

    // Typed on, corrected (deleted back and retyped), a space and capitals on the way, a
    // translation's text, and texts that narrow to nothing and on past it.
    const QStringList typed[] = {
        keystrokes("Entschuldigung"),
        keystrokes("haus") + QStringList{"hau", "ha", "hal", "hall", "hallo"},
        keystrokes("Guten Morgen"),
        keystrokes("  STRASSE ") + keystrokes("straße"),
        keystrokes(QString::fromUtf8("günaydın")),
        keystrokes("qqxzy") + QStringList{"qq", "er"},
        QStringList{"er", "ers", "er", "e", "er", "ert"},
    };
    for (const QStringList &strokes : typed) {
        for (const QString &query : strokes) {
            EXPECT_EQ(store.search(query), plainScan(store, query)) << query.toStdString();
            EXPECT_EQ(store.search(query, 3), plainScan(store, query, 3)) << query.toStdString() << " (3)";
        }
    }

    // Another native language searches other texts: nothing narrows from the last answer.
    EXPECT_FALSE(store.search("tren").isEmpty());
    store.setNativeLanguage(QString());
    for (const QString &query : keystrokes("trenes"))
        EXPECT_EQ(store.search(query), plainScan(store, query)) << query.toStdString() << " (glosses)";
    QSignalSpy translated(&store, &VocabularyStore::translationsChanged);
    store.setNativeLanguage("ar");
    ASSERT_TRUE(translated.wait(10000));
    for (const QString &query : keystrokes(QString::fromUtf8("طاولة")) + keystrokes("tisch"))
        EXPECT_EQ(store.search(query), plainScan(store, query)) << query.toStdString() << " (ar)";
}
