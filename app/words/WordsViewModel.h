#pragma once
// The Words tab's decisions: the four count tiles, the filter and the search, the listed words
// and the dictionary matches beside them (list models of WordRow rows), the own-lesson and
// own-practice sections, the empty state, and the launch sheet. Everything is derived again from
// the stores whenever one of them changes; the tab itself stores nothing. WordsView.qml lays it
// out. UI thread only.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/lists/RecordListModel.h"
#include "app/foundation/settings/LaunchHooks.h"
#include "app/words/WordsEnvironment.h"
#include "app/words/WordsFilter.h"
#include "app/words/WordsListing.h"
#include "app/words/WordsStoresFollower.h"

namespace quendal {

class WordsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quendal::WordsStores *stores READ stores WRITE setStores NOTIFY storesChanged FINAL)
    // The tab's environment, for the launch keys of this run; without one the model remembers them
    // itself.
    Q_PROPERTY(quendal::WordsEnvironment *env READ environment WRITE setEnvironment NOTIFY storesChanged FINAL)

    // A value outside the enum is refused.
    Q_PROPERTY(Filter filter READ filterValue WRITE setFilterValue NOTIFY filterChanged FINAL)
    Q_PROPERTY(int filterIndex READ filterIndex NOTIFY filterChanged FINAL)
    Q_PROPERTY(QStringList filterLabels READ filterLabels CONSTANT FINAL)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged FINAL)
    // "Search German or translation".
    Q_PROPERTY(QString searchPrompt READ searchPrompt NOTIFY storesChanged FINAL)

    Q_PROPERTY(int dueCount READ dueCount NOTIFY listChanged FINAL)
    Q_PROPERTY(int learningCount READ learningCount NOTIFY listChanged FINAL)
    Q_PROPERTY(int masteredCount READ masteredCount NOTIFY listChanged FINAL)
    Q_PROPERTY(int ownCount READ ownCount NOTIFY listChanged FINAL)

    // Rows: word, meaning (empty: none), reviewed, box, due. The listed words are lower-cased; the
    // dictionary's keep the vocabulary's spelling.
    Q_PROPERTY(quendal::RecordListModel *words READ words CONSTANT FINAL)
    Q_PROPERTY(quendal::RecordListModel *dictionary READ dictionary CONSTANT FINAL)
    // "12 words".
    Q_PROPERTY(QString wordsHeader READ wordsHeader NOTIFY listChanged FINAL)

    Q_PROPERTY(bool showsOwnLesson READ showsOwnLesson NOTIFY listChanged FINAL)
    // "Learn 3 new own words" (at most 10).
    Q_PROPERTY(QString ownLessonTitle READ ownLessonTitle NOTIFY listChanged FINAL)
    Q_PROPERTY(bool showsOwnPractice READ showsOwnPractice NOTIFY listChanged FINAL)

    Q_PROPERTY(EmptyState emptyState READ emptyState NOTIFY listChanged FINAL)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY listChanged FINAL)
    Q_PROPERTY(QString emptySymbol READ emptySymbol NOTIFY listChanged FINAL)
    Q_PROPERTY(QString emptyDetail READ emptyDetail NOTIFY listChanged FINAL)

public:
    // What the empty list says: None while something is listed, NoMatch for a search that found
    // nothing, else by the filter. Capitalised: QML reads enum values only so (WordsViewModel.Mine).
    enum class EmptyState { None, Mine, Due, Other, NoMatch };
    Q_ENUM(EmptyState)
    // The list's filter (WordsFilter, in its order) as the views read it.
    enum class Filter { All, Due, Learning, Mastered, Mine };
    Q_ENUM(Filter)

    static constexpr char kLaunchSheetKey[] = "QuendalSheet";

    explicit WordsViewModel(QObject *parent = nullptr);
    ~WordsViewModel() override;

    WordsStores *stores() const { return m_stores; }
    void setStores(WordsStores *stores);

    WordsFilter filter() const { return m_filter; }
    void setFilter(WordsFilter filter);
    Filter filterValue() const { return Filter(int(m_filter)); }
    void setFilterValue(Filter filter);
    int filterIndex() const { return int(m_filter); }
    QStringList filterLabels() const;
    QString search() const { return m_search; }
    void setSearch(const QString &search);
    QString searchPrompt() const;

    int dueCount() const { return m_stats.due; }
    int learningCount() const { return m_stats.learning; }
    int masteredCount() const { return m_stats.mastered; }
    int ownCount() const { return m_stats.own; }

    RecordListModel *words() { return &m_words; }
    RecordListModel *dictionary() { return &m_dictionary; }
    QString wordsHeader() const;
    bool showsOwnLesson() const;
    int ownLessonCount() const;
    QString ownLessonTitle() const;
    bool showsOwnPractice() const;
    EmptyState emptyState() const;
    QString emptyTitle() const;
    QString emptySymbol() const;
    QString emptyDetail() const;

    // The lesson of the newest new own words, made now: {id, topic, number, words}.
    Q_INVOKABLE QVariantMap ownLesson() const;
    // Every own word as stored, newest first.
    Q_INVOKABLE QStringList ownPracticeWords() const;
    // The filter for the filter's place in the picker.
    Q_INVOKABLE void chooseFilter(int index);
    // An AI-chat import was saved: show the own words.
    Q_INVOKABLE void importSaved();
    // Derives everything again (the list comes back on screen: due dates may have passed).
    Q_INVOKABLE void refresh();
    // The list comes on screen: the first time in the run, the setting "QuendalSheet" asks for
    // the add sheet ("add") or the import sheet ("import").
    Q_INVOKABLE void appear();

    WordsEnvironment *environment() const { return m_environment; }
    void setEnvironment(WordsEnvironment *environment);
    // The launch keys of the run and the store they are read from (tests give their own);
    // without them no key is read.
    void setLaunchHooks(LaunchHooks &hooks, const AppSettings &settings)
    {
        m_launch = &hooks;
        m_settings = &settings;
    }

signals:
    void storesChanged();
    void filterChanged();
    void searchChanged();
    void listChanged();
    void addWordRequested();
    void createWithAiRequested();

private:
    void follow();
    QVariantMap row(const QString &word, Instant now) const;

    WordsStoresFollower m_stores{this, [this] { follow(); }};
    QPointer<WordsEnvironment> m_environment;
    LaunchHooks *m_launch = nullptr;
    const AppSettings *m_settings = nullptr;
    LaunchHooks m_ownLaunch;
    WordsFilter m_filter = WordsFilter::all;
    QString m_search;
    WordsListing::Stats m_stats;
    std::vector<std::string> m_newOwn;
    RecordListModel m_words;
    RecordListModel m_dictionary;
};

} // namespace quendal
