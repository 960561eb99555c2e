/*
 * Derives what the Progress tab shows from three followed stores and keeps it in members and list
 * models. Each store's setter swaps the store, connects its change signals to the refresh they
 * affect and then runs a refresh itself. The vocabulary and the learning record feed the figures
 * and world rows, the word progress feeds the sounds. Sound rows hold bare pointers to word lists
 * owned by m_soundWords, so rows must be replaced before lists are destroyed. open() comes before
 * appear(), which reads the launch settings it supplies.
 */
#include "app/words/progress/ProgressTabModel.h"

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/package/ModelStore.h"
#include "app/speech/views/ViewText.h"
#include "app/words/progress/ProgressFigures.h"
#include "core/scoring/PhoneClasses.h"

namespace quendal {

namespace {

const QList<QByteArray> kWordRoles{"word", "symbol", "accessibleLabel"};

// A sound named as the learning language writes it.
QString soundLabel(const std::string &sound, LearnLanguage learnLanguage)
{
    const std::string language = learnLanguage.rawValue().toStdString();
    return viewtext::localized(QString::fromStdString(PhonemeScoring::label(sound, language)));
}

} // namespace

// The worlds are keyed by "key" rather than "id", because ids may repeat. The refresh runs before
// a store is set, so the figures start at zero and both lists empty.
ProgressTabModel::ProgressTabModel(QObject *parent)
    : QObject(parent),
      m_worlds({"key", "id", "title", "lessonsText", "value", "wordsText", "accessibleLabel"}, "key"),
      m_sounds({"sound", "label", "countText", "words"}, "sound")
{
    refresh();
}

// Members are destroyed in reverse order of declaration, so m_soundWords would go while m_sounds
// still held pointers into it.
ProgressTabModel::~ProgressTabModel()
{
    // The rows point at the word lists: drop them first.
    m_sounds.setRows({});
}

void ProgressTabModel::setVocabulary(VocabularyStore *vocabulary)
{
    if (!replace(m_vocabulary, vocabulary))
        return;
    if (vocabulary)
        connect(vocabulary, &VocabularyStore::vocabularyChanged, this, &ProgressTabModel::refreshProgress);
    emit storesChanged();
    refreshProgress();
}

void ProgressTabModel::setLearning(LearningStore *learning)
{
    if (!replace(m_learning, learning))
        return;
    if (learning) {
        connect(learning, &LearningStore::wordsChanged, this, &ProgressTabModel::refreshProgress);
        connect(learning, &LearningStore::lessonsChanged, this, &ProgressTabModel::refreshProgress);
        // A change of days reaches the figures, which include the streak, without rebuilding the
        // world rows.
        connect(learning, &LearningStore::daysChanged, this, &ProgressTabModel::refreshFigures);
    }
    emit storesChanged();
    refreshProgress();
}

void ProgressTabModel::setWordProgress(WordProgressStore *wordProgress)
{
    if (!replace(m_wordProgress, wordProgress))
        return;
    if (wordProgress)
        connect(wordProgress, &WordProgressStore::entriesChanged, this, &ProgressTabModel::refreshSounds);
    emit storesChanged();
    refreshSounds();
}

void ProgressTabModel::setRecordings(QObject *recordings)
{
    // Nothing is derived from the recordings; the object is just held for the pages, so no signal
    // of it is connected.
    m_recordings = recordings;
    emit storesChanged();
}

void ProgressTabModel::open(WordsEnvironment *env)
{
    if (!env)
        return;
    m_launch = &env->launch();
    m_settings = &env->settings();
    WordsStores &stores = *env->stores();
    // Stores given earlier win over the environment's. The launch keys and settings above are
    // taken over in any case, replacing those from setLaunchHooks().
    if (!m_vocabulary)
        setVocabulary(stores.vocabulary());
    if (!m_learning)
        setLearning(stores.learning());
    if (!m_wordProgress)
        setWordProgress(env->wordProgress());
    if (!m_recordings)
        setRecordings(stores.recordings());
}

void ProgressTabModel::appear()
{
    refresh();
    // The launch hook asks for the sheet once per run, however often the tab appears.
    LaunchHooks &launch = m_launch ? *m_launch : m_ownLaunch;
    if (m_settings && m_settings->string(QString::fromLatin1(kSheetHookKey)) == QStringLiteral("settings") &&
        !launch.progressSheetApplied) {
        // Set before the signal, so a handler that leads back into appear() does not ask a second
        // time.
        launch.progressSheetApplied = true;
        emit voiceSettingsRequested();
    }
}

void ProgressTabModel::practise(const QString &word)
{
    // The session is filled first, so a handler of practiceWordRequested already finds the word in
    // it.
    m_session = QStringList{word};
    emit sessionChanged();
    emit practiceWordRequested(word);
}

void ProgressTabModel::endSession()
{
    // A repeated call ends here and sends no second signal.
    if (m_session.isEmpty())
        return;
    m_session.clear();
    emit sessionChanged();
}

// The list stays owned by this model and is destroyed by the refresh in which its sound drops out,
// so callers must not hold on to the pointer.
RecordListModel *ProgressTabModel::soundWords(const QString &sound) const
{
    const auto it = m_soundWords.find(sound);
    return it == m_soundWords.end() ? nullptr : it->second.get();
}

template <class Store> bool ProgressTabModel::replace(QPointer<Store> &slot, Store *store)
{
    if (store == slot)
        return false;
    // Must happen before the slot is overwritten: it cuts all connections from the old store to
    // this model, which would otherwise go on triggering refreshes.
    if (slot)
        disconnect(slot, nullptr, this, nullptr);
    slot = store;
    return true;
}

void ProgressTabModel::refresh()
{
    refreshProgress();
    refreshSounds();
}

void ProgressTabModel::refreshProgress()
{
    refreshFigures();
    refreshWorlds();
}

void ProgressTabModel::refreshFigures()
{
    const LearningStore *learning = m_learning;
    // The qualifier is needed: inside the class, the member regionShares() hides the free function
    // of that name.
    m_regionShares = quendal::regionShares(m_vocabulary ? m_vocabulary->vocabulary() : nullptr, learning);
    m_streak = learning ? learning->streak() : 0;
    m_learned = learning ? learning->learnedCount() : 0;
    m_mastered = learning ? learning->masteredCount() : 0;
    m_lessons = learning ? int(learning->lessons().size()) : 0;
    emit figuresChanged();
}

void ProgressTabModel::refreshWorlds()
{
    QList<QVariantMap> rows;
    // A world id may repeat; the rows need keys that do not, so they change in place.
    std::map<QString, int> seen;
    if (const Vocabulary *vocabulary = m_vocabulary ? m_vocabulary->vocabulary() : nullptr) {
        for (const ThemeWorld &world : vocabulary->worlds()) {
            QVariantMap row = worldRow(world, m_learning);
            const QString id = row.value(QStringLiteral("id")).toString();
            // Worlds with the ids a, b, a get the keys a, b and a#2.
            const int n = ++seen[id];
            row.insert(QStringLiteral("key"), n == 1 ? id : id + QLatin1Char('#') + QString::number(n));
            rows.append(row);
        }
    }
    m_worlds.setRows(rows);
}

void ProgressTabModel::refreshSounds()
{
    WordProgressStore::SoundFocus focus = m_wordProgress ? m_wordProgress->soundFocus() : WordProgressStore::SoundFocus{};
    // Cuts from the end: of eleven sounds the first eight stay, in the order soundFocus() gave
    // them.
    if (focus.size() > kMaxSounds)
        focus.resize(kMaxSounds);

    std::map<QString, std::unique_ptr<RecordListModel>> lists;
    QList<QVariantMap> rows;
    // The vocabulary's language; German before the stores come.
    const LearnLanguage language = m_vocabulary ? m_vocabulary->language() : LearnLanguage(LearnLanguage::de);
    for (const auto &[sound, words] : focus) {
        const QString key = QString::fromStdString(sound);
        auto kept = m_soundWords.find(key);
        // A sound that stays listed takes its old list along, so the pointer in its row stays the
        // same and the list changes in place. The move leaves a null entry in m_soundWords until
        // the new map replaces it, and soundWords() returns null for that sound meanwhile.
        std::unique_ptr<RecordListModel> list = kept != m_soundWords.end()
            ? std::move(kept->second)
            : std::make_unique<RecordListModel>(kWordRoles, "word");
        QList<QVariantMap> wordRows;
        for (const std::string &word : words) {
            // No null check is needed: without the store the focus is empty and the loop never
            // gets here.
            const auto trend = m_wordProgress->trend(word);
            const QString text = QString::fromStdString(word);
            const QString said = trendText(trend);
            // "Haus" with the trend better is read out as "Haus, better"; without a trend the
            // label is the word alone.
            wordRows.append({{"word", text},
                             {"symbol", trendSymbol(trend)},
                             {"accessibleLabel", said.isEmpty() ? text : text + QStringLiteral(", ") + said}});
        }
        list->setRows(wordRows);
        rows.append({{"sound", key},
                     {"label", soundLabel(sound, language)},
                     {"countText", QStringLiteral("%1 words").arg(words.size())},
                     {"words", QVariant::fromValue<QObject *>(list.get())}});
        // Moving the unique_ptr hands over ownership but leaves the list at its address, so the
        // pointer just put in the row stays valid.
        lists.emplace(key, std::move(list));
    }
    m_sounds.setRows(rows);
    // Lists of sounds no longer listed go only now that no row points at them.
    m_soundWords = std::move(lists);
}

} // namespace quendal
