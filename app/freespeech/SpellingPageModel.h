#pragma once
// The spelling page's model: the chosen spelling table (kept per learning language), the typed
// word spelled as chips, the table's letter grid, and the sequencer that says the word or the
// whole table letter by letter in the page's own voice, highlighting what it says. Opening the
// practice stops any speech.
//
//   SpellingPageModel { id: page; env: view.env }
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "app/freespeech/FreeSpeechEnvironment.h"
#include "app/freespeech/SpellingSequencer.h"
#include "core/spelling/SpellingAlphabet.h"

namespace quendal {

class AppSettings;
class ReferenceSpeaker;

class SpellingPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // Set once; the table setting, the launch flag, the voice and the language come from it.
    Q_PROPERTY(quendal::FreeSpeechEnvironment *env READ env WRITE setEnv NOTIFY envChanged FINAL)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    // The chosen table; choosing one stores its raw name (once the environment has come) and stops any speech.
    Q_PROPERTY(Table kind READ kindValue WRITE setKindValue NOTIFY kindChanged FINAL)
    // One map per table in menu order: kind (a Table), name (its raw name), label.
    Q_PROPERTY(QVariantList tables READ tables CONSTANT FINAL)
    Q_PROPERTY(QString label READ label NOTIFY kindChanged FINAL)
    Q_PROPERTY(QString description READ description NOTIFY kindChanged FINAL)
    // The typed word's chips: letter, word ("" when the table has none), highlighted.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY spellingChanged FINAL)
    // The grid's cells: letter, word, highlighted.
    Q_PROPERTY(QVariantList letters READ letters NOTIFY spellingChanged FINAL)
    // What the page's voice says now.
    Q_PROPERTY(Playing playing READ playing NOTIFY playingChanged FINAL)
    Q_PROPERTY(QString playTitle READ playTitle NOTIFY spellingChanged FINAL)
    Q_PROPERTY(QString playSymbol READ playSymbol NOTIFY playingChanged FINAL)
    // The grid cell to centre while the alphabet plays, else -1.
    Q_PROPERTY(int scrollTarget READ scrollTarget NOTIFY playingChanged FINAL)
    Q_PROPERTY(bool practiceOpen READ practiceOpen WRITE setPracticeOpen NOTIFY practiceOpenChanged FINAL)

public:
    // The launch flag that opens the practice at once.
    static constexpr char kLaunchFlag[] = "QuendalSpellPractice";

    // A spelling table as QML reads it, in the order of SpellingAlphabet::Kind; also the
    // practice's. Capitalised: QML reads enum values only so (SpellingPageModel.Nato).
    enum class Table { GermanLegacy, GermanDIN2022, Nato };
    Q_ENUM(Table)
    static Table tableOf(SpellingAlphabet::Kind kind) { return Table(int(kind)); }
    // None for a number QML set that names no table.
    static std::optional<SpellingAlphabet::Kind> kindOf(Table table);
    // Silent, the typed word, or the whole table. Capitalised: QML reads enum values only so.
    enum class Playing { Nothing, Word, Alphabet };
    Q_ENUM(Playing)

    explicit SpellingPageModel(QObject *parent = nullptr);
    ~SpellingPageModel() override;

    FreeSpeechEnvironment *env() const { return m_env; }
    void setEnv(FreeSpeechEnvironment *env);
    QString text() const { return m_text; }
    void setText(const QString &text);
    SpellingAlphabet::Kind kind() const { return m_kind; }
    void setKind(SpellingAlphabet::Kind kind);
    Table kindValue() const { return tableOf(m_kind); }
    // A number that names no table changes nothing.
    void setKindValue(Table table);
    QVariantList tables() const;
    QString label() const;
    QString description() const;
    QVariantList chips() const;
    QVariantList letters() const;
    Playing playing() const;
    QString playTitle() const;
    QString playSymbol() const;
    int scrollTarget() const;
    bool practiceOpen() const { return m_practiceOpen; }
    void setPracticeOpen(bool open);

    const SpellingAlphabet &table() const { return SpellingAlphabet::alphabet(m_kind); }
    // The typed word as the chips show it.
    std::vector<SpellingAlphabet::Letter> spelled() const;
    // The grid's letters: A–Z, then Ä, Ö, Ü, ß, CH, SCH, each only when the table has it.
    std::vector<QString> gridLetters() const;
    const SpellingSequencer &sequencer() const { return *m_sequencer; }
    ReferenceSpeaker *speaker() const { return m_speaker.get(); }

    // The setting that holds the table of a learning language.
    static QString settingKey(const LearnLanguage &language);
    // The stored table of the language, else its profile's, else the international one.
    static SpellingAlphabet::Kind storedKind(const AppSettings &settings, const LearnLanguage &language);
    // The language's profile's table, else the international one.
    static SpellingAlphabet::Kind defaultKind(const LearnLanguage &language);
    static QString labelOf(SpellingAlphabet::Kind kind);

    // The Play button and the field's submit: stops what plays, else says the word, else the table.
    Q_INVOKABLE void togglePlaying();
    Q_INVOKABLE void stopPlaying();
    // A chip or a grid cell: stops what plays and says that letter alone.
    Q_INVOKABLE void speakLetter(const QString &letter, const QString &word);
    // The practice link.
    Q_INVOKABLE void openPractice();
    // The page goes away: silent.
    Q_INVOKABLE void disappear() { stopPlaying(); }

signals:
    void envChanged();
    void textChanged();
    void kindChanged();
    void spellingChanged();
    void playingChanged();
    void practiceOpenChanged();

private:
    QPointer<FreeSpeechEnvironment> m_env;
    // The environment's language; German until the environment comes.
    LearnLanguage m_language = LearnLanguage::de;
    QString m_text;
    SpellingAlphabet::Kind m_kind;
    std::unique_ptr<ReferenceSpeaker> m_speaker;
    std::unique_ptr<SpellingSequencer> m_sequencer;
    bool m_practiceOpen;
};

} // namespace quendal
