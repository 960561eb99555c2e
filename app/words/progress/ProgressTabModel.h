#pragma once
// The decisions of the Progress tab: the map's region shares and the streak, the four tiles,
// one row per theme world, the sounds that stood out in each word's latest attempt (the first
// eight, each with its words and their trends) and the word being practised. Everything follows
// the stores; appear() reads it all again (the day may have turned) and runs the launch hook
// "QuendalSheet" = "settings", which asks for the settings sheet once per process.
// ProgressTabView.qml lays it out. UI thread only.
//
//   ProgressTabModel { id: model; vocabulary: …; learning: …; wordProgress: … }
//   Component.onCompleted: { model.open(env); model.appear() }
#include <map>
#include <memory>

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/lists/RecordListModel.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/stores/WordProgressStore.h"
#include "app/foundation/settings/LaunchHooks.h"
#include "app/words/WordsEnvironment.h"

namespace quendal {

class ProgressTabModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The stores read; open() takes the environment's for those not given.
    Q_PROPERTY(QObject *vocabulary READ vocabularyObject WRITE setVocabularyObject NOTIFY storesChanged)
    Q_PROPERTY(QObject *learning READ learningObject WRITE setLearningObject NOTIFY storesChanged)
    Q_PROPERTY(QObject *wordProgress READ wordProgressObject WRITE setWordProgressObject NOTIFY storesChanged)

    // The map and the tiles.
    Q_PROPERTY(QVariantMap regionShares READ regionShares NOTIFY figuresChanged)
    Q_PROPERTY(int streak READ streak NOTIFY figuresChanged)
    Q_PROPERTY(int learnedCount READ learnedCount NOTIFY figuresChanged)
    Q_PROPERTY(int masteredCount READ masteredCount NOTIFY figuresChanged)
    Q_PROPERTY(int lessonCount READ lessonCount NOTIFY figuresChanged)
    // Rows: key (the id, "#2" added for its second world, …), id, title, lessonsText, value,
    // wordsText, accessibleLabel (see worldRow).
    Q_PROPERTY(quendal::RecordListModel *worlds READ worlds CONSTANT)
    // Rows: sound, label, countText ("3 words"), words (a list model with rows word, symbol,
    // accessibleLabel, in the entry's order).
    Q_PROPERTY(quendal::RecordListModel *sounds READ sounds CONSTANT)

    // The words of the practice screen pushed over the tab; empty when none is.
    Q_PROPERTY(QStringList session READ session NOTIFY sessionChanged)
    // The learner's recordings, for the recordings pages; null outside the app.
    Q_PROPERTY(QObject *recordings READ recordings NOTIFY storesChanged)

public:
    // Sounds listed at most.
    static constexpr std::size_t kMaxSounds = 8;
    static constexpr char kSheetHookKey[] = "QuendalSheet";

    explicit ProgressTabModel(QObject *parent = nullptr);
    ~ProgressTabModel() override;

    void setVocabulary(VocabularyStore *vocabulary);
    void setLearning(LearningStore *learning);
    void setWordProgress(WordProgressStore *wordProgress);
    // The recordings (the app's, or a test's).
    void setRecordings(QObject *recordings);

    // Takes the environment's stores for those not set; nothing without one.
    Q_INVOKABLE void open(quendal::WordsEnvironment *env);
    // The list comes on screen: every figure is read again, and the launch hook may ask for the
    // settings sheet.
    Q_INVOKABLE void appear();
    // A word of the sound list was tapped: practise that one word.
    Q_INVOKABLE void practise(const QString &word);
    // The practice screen was left.
    Q_INVOKABLE void endSession();

    QVariantMap regionShares() const { return m_regionShares; }
    int streak() const { return m_streak; }
    int learnedCount() const { return m_learned; }
    int masteredCount() const { return m_mastered; }
    int lessonCount() const { return m_lessons; }
    RecordListModel *worlds() { return &m_worlds; }
    RecordListModel *sounds() { return &m_sounds; }
    // The words of a listed sound; null for a sound not listed.
    RecordListModel *soundWords(const QString &sound) const;
    QStringList session() const { return m_session; }
    QObject *recordings() const { return m_recordings; }

    // The launch keys of the run and the store they are read from (open() takes the
    // environment's; tests give their own); without them no key is read.
    void setLaunchHooks(LaunchHooks &hooks, const AppSettings &settings)
    {
        m_launch = &hooks;
        m_settings = &settings;
    }

signals:
    void storesChanged();
    void figuresChanged();
    void sessionChanged();
    // The launch hook asks for the settings sheet.
    void voiceSettingsRequested();
    // A word of the sound list is to be practised (the session now holds it).
    void practiceWordRequested(const QString &word);

private:
    QObject *vocabularyObject() const { return m_vocabulary; }
    void setVocabularyObject(QObject *o) { setVocabulary(qobject_cast<VocabularyStore *>(o)); }
    QObject *learningObject() const { return m_learning; }
    void setLearningObject(QObject *o) { setLearning(qobject_cast<LearningStore *>(o)); }
    QObject *wordProgressObject() const { return m_wordProgress; }
    void setWordProgressObject(QObject *o) { setWordProgress(qobject_cast<WordProgressStore *>(o)); }

    // Points the slot at the store, following it no longer; false when it already was.
    template <class Store> bool replace(QPointer<Store> &slot, Store *store);
    void refresh();
    // The figures and the world rows: the vocabulary or the learner's record changed.
    void refreshProgress();
    void refreshFigures();
    void refreshWorlds();
    void refreshSounds();

    QPointer<VocabularyStore> m_vocabulary;
    QPointer<LearningStore> m_learning;
    QPointer<WordProgressStore> m_wordProgress;
    QPointer<QObject> m_recordings;
    LaunchHooks *m_launch = nullptr;
    const AppSettings *m_settings = nullptr;
    LaunchHooks m_ownLaunch;

    QVariantMap m_regionShares;
    int m_streak = 0;
    int m_learned = 0;
    int m_mastered = 0;
    int m_lessons = 0;
    RecordListModel m_worlds;
    RecordListModel m_sounds;
    // One list of words per listed sound; a sound keeps its list while it stays listed.
    std::map<QString, std::unique_ptr<RecordListModel>> m_soundWords;
    QStringList m_session;
};

} // namespace quendal
