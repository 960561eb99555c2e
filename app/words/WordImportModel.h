#pragma once
// The word import sheet's model: the learner says what to learn, the sheet builds a German
// prompt for an outside AI chat, copies it and opens the chat; the pasted answer is parsed into
// words, compared with the dictionary, reviewed (a tap leaves a word out) and stored as own
// words, optionally with a sound road of them.
//
//   WordImportModel { id: model }
//   Component.onCompleted: model.open(env)
//
// The three choices that outlive the sheet are settings: "importLevel" (until chosen, the
// learner's level), "importCount", "importChat" (the last chat opened).
#include <memory>
#include <set>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/lists/RecordListModel.h"
#include "core/wordimport/WordImport.h"
#include "app/words/WordsEnvironment.h"

namespace quendal {

class AppSettings;
class Clipboard;
class Clock;
class CustomRoadStore;
class SpellingWords;
class UrlOpener;
class VocabularyStore;
class WordListStore;

class WordImportModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // Step 1: Topic (a number of words on a topic) or Own (the learner's own words).
    Q_PROPERTY(Source source READ source WRITE setSource NOTIFY requestChanged FINAL)
    Q_PROPERTY(QString request READ request WRITE setRequest NOTIFY requestChanged FINAL)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY requestChanged FINAL)
    Q_PROPERTY(QString level READ level WRITE setLevel NOTIFY requestChanged FINAL)
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY requestChanged FINAL)
    Q_PROPERTY(QStringList levelOptions READ levelOptions CONSTANT FINAL)
    Q_PROPERTY(QVariantList countOptions READ countOptions CONSTANT FINAL)
    Q_PROPERTY(QString requestPlaceholder READ requestPlaceholder NOTIFY requestChanged FINAL)
    Q_PROPERTY(QString languageFooter READ languageFooter NOTIFY languageChanged FINAL)
    Q_PROPERTY(bool hasRequest READ hasRequest NOTIFY requestChanged FINAL)
    Q_PROPERTY(QString prompt READ prompt NOTIFY promptChanged FINAL)

    // Step 2: the chats (rows: raw, name, symbol, highlighted) and the copy button.
    Q_PROPERTY(quendal::RecordListModel *chats READ chats CONSTANT FINAL)
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged FINAL)
    Q_PROPERTY(QString copyLabel READ copyLabel NOTIFY copiedChanged FINAL)
    Q_PROPERTY(QString copySymbol READ copySymbol NOTIFY copiedChanged FINAL)

    // Step 3 and the review. Rows of `items`: key (the word lower-cased), word, article, plural,
    // translation, example, kept, notes (a list of texts).
    Q_PROPERTY(QString pasted READ pasted WRITE setPasted NOTIFY pastedChanged FINAL)
    Q_PROPERTY(quendal::RecordListModel *items READ items CONSTANT FINAL)
    Q_PROPERTY(int keptCount READ keptCount NOTIFY itemsChanged FINAL)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY itemsChanged FINAL)
    Q_PROPERTY(QString reviewHeader READ reviewHeader NOTIFY itemsChanged FINAL)
    Q_PROPERTY(bool overLimit READ overLimit NOTIFY itemsChanged FINAL)
    Q_PROPERTY(bool noWordsFound READ noWordsFound NOTIFY itemsChanged FINAL)
    Q_PROPERTY(bool canSave READ canSave NOTIFY itemsChanged FINAL)
    Q_PROPERTY(QString limitWarning READ limitWarning CONSTANT FINAL)
    Q_PROPERTY(bool makeRoad READ makeRoad WRITE setMakeRoad NOTIFY roadChanged FINAL)
    Q_PROPERTY(QString roadName READ roadName WRITE setRoadName NOTIFY roadChanged FINAL)

public:
    // Capitalised: QML reads enum values only so (WordImportModel.Own).
    enum class Source { Topic, Own };
    Q_ENUM(Source)

    static constexpr int kMaxWords = 200;
    static constexpr int kMinRoadWords = 3;

    struct Setup {
        VocabularyStore *vocabulary = nullptr;
        WordListStore *wordList = nullptr;
        CustomRoadStore *customRoads = nullptr;
        std::shared_ptr<Clipboard> clipboard; // default: the system's
        std::shared_ptr<UrlOpener> opener;    // default: the system's
        const Clock *clock = nullptr;         // default: the app's; dates words and the road
        std::shared_ptr<const SpellingWords> spelling; // default: the system's German word list
    };

    explicit WordImportModel(QObject *parent = nullptr);
    ~WordImportModel() override;

    // From QML: the stores of the tab's environment.
    Q_INVOKABLE void open(quendal::WordsEnvironment *env);
    // The choices that outlive the sheet are kept in `settings`, which must outlive the model.
    void open(AppSettings &settings, Setup setup);

    Source source() const { return m_ownWords ? Source::Own : Source::Topic; }
    void setSource(Source source);
    QString request() const { return m_request; }
    void setRequest(const QString &request);
    QString notes() const { return m_notes; }
    void setNotes(const QString &notes);
    QString level() const;
    void setLevel(const QString &level);
    int count() const;
    void setCount(int count);
    static QStringList levelOptions();
    static QVariantList countOptions();
    QString requestPlaceholder() const;
    QString languageFooter() const;
    bool hasRequest() const { return !m_request.trimmed().isEmpty(); }
    QString prompt() const;

    RecordListModel *chats() { return &m_chats; }
    // The raw value of the chat opened last ("chatgpt" until one is).
    QString lastChat() const;
    bool copied() const { return m_copied; }
    QString copyLabel() const;
    QString copySymbol() const;

    QString pasted() const { return m_pasted; }
    void setPasted(const QString &pasted);
    RecordListModel *items() { return &m_itemRows; }
    const std::vector<WordImport::Item> &parsedItems() const { return m_items; }
    bool isKept(const WordImport::Item &item) const;
    std::vector<WordImport::Item> keptItems() const;
    int keptCount() const;
    int totalCount() const { return int(m_items.size()); }
    QString reviewHeader() const;
    bool overLimit() const { return keptCount() > kMaxWords; }
    bool noWordsFound() const { return m_items.empty() && !m_pasted.trimmed().isEmpty(); }
    bool canSave() const { return keptCount() >= 1 && !overLimit(); }
    static QString limitWarning();
    bool makeRoad() const { return m_makeRoad; }
    void setMakeRoad(bool on);
    QString roadName() const { return m_roadName; }
    void setRoadName(const QString &name);

    // Puts the prompt on the clipboard; nothing without a request.
    Q_INVOKABLE void copyPrompt();
    // Copies the prompt, remembers the chat and opens its address; nothing without a request or
    // for an unknown raw value.
    Q_INVOKABLE void openChat(const QString &raw);
    // "Paste": the clipboard's text items replace the answer, and every word is kept again.
    Q_INVOKABLE void paste();
    void pasteTexts(const QStringList &texts);
    // A tap on a word (its key or its text): leaves it out, or takes it in.
    Q_INVOKABLE void toggle(const QString &word);
    // "Add": merges the kept words into the own words and makes the road when asked; false,
    // and nothing stored, with no kept word or more than kMaxWords.
    Q_INVOKABLE bool save();

signals:
    void requestChanged();
    void promptChanged();
    void languageChanged();
    void copiedChanged();
    void pastedChanged();
    void itemsChanged();
    void roadChanged();
    // The words were stored; the sheet closes.
    void saved();

private:
    // Takes the setup's stores, the system's devices where it has none.
    void start(Setup setup);
    bool isKeptKey(const QString &key) const;
    void setCopied(bool copied);
    void refreshChats();
    void refreshItems();

    Setup m_setup;
    // None until opened over an environment: the defaults, and a choice is not kept.
    AppSettings *m_settings = nullptr;
    bool m_ownWords = false;
    QString m_request;
    QString m_notes;
    QString m_pasted;
    bool m_copied = false;
    std::vector<WordImport::Item> m_items;
    // Left-out words, lower-cased: they stay out when the answer is edited.
    std::set<QString> m_excluded;
    // Words the answer offers without selecting them (lines beside its rows), and those of them
    // the learner took in; lower-cased.
    std::set<QString> m_offered;
    std::set<QString> m_included;
    bool m_makeRoad = true;
    QString m_roadName;
    RecordListModel m_chats;
    RecordListModel m_itemRows;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace quendal
