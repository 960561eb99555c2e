#pragma once
// The spelling practice's model: one word to spell; the learner holds the record button and
// spells it aloud with the table's code words. The take is measured and judged; a good one is
// written to the take file, transcribed on the device with recognition narrowed to the table's
// code words, and checked letter by letter. "Hear the solution" says the code words, "New word"
// draws another practice word. The screen owns its recorder, transcriber and speaker; nothing
// of a take is kept but the take file, which the next take overwrites.
//
//   SpellingPracticeModel { env: view.env; kind: SpellingPageModel.GermanLegacy; word: typed }
//   Component.onCompleted: model.appear()
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

#include "app/freespeech/FreeSpeechEnvironment.h"
#include "app/freespeech/SpeakingTake.h"
#include "app/freespeech/SpellingPageModel.h"
#include "core/spelling/SpellingAlphabet.h"
#include "core/spelling/SpellingCheck.h"

namespace quendal {

class PackageTranscriber;
class ReferenceSpeaker;

class SpellingPracticeModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // Set once, with env last from C++ (QML sets them in any order): the screen is made with
    // them, its recorder, transcriber and speaker, and its word.
    Q_PROPERTY(quendal::SpellingPageModel::Table kind READ kindValue WRITE setKindValue NOTIFY tableChanged FINAL)
    // The word typed on the page; empty: a practice word is drawn.
    Q_PROPERTY(QString word READ word WRITE setWord NOTIFY tableChanged FINAL)
    Q_PROPERTY(quendal::FreeSpeechEnvironment *env READ env WRITE setEnv NOTIFY envChanged FINAL)
    // The take: its stage, verdict, level, recognition notice and errors.
    Q_PROPERTY(quendal::SpeakingTake *take READ take CONSTANT FINAL)

    Q_PROPERTY(QString target READ target NOTIFY changed FINAL)
    // How to spell, with an example in the chosen table's own code words.
    Q_PROPERTY(QString hint READ hint NOTIFY tableChanged FINAL)
    // What the result section shows.
    Q_PROPERTY(ResultCase resultCase READ resultCase NOTIFY changed FINAL)
    // The result panel: the words heard, one map per letter (letter, expected, heard, status),
    // the words of no letter, and the summary.
    Q_PROPERTY(QStringList heard READ heard NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed FINAL)
    Q_PROPERTY(QStringList extraWords READ extraWords NOTIFY changed FINAL)
    // "Heard: Martha, Ida, Anton" and "Not part of the table: …"; empty when there are none.
    Q_PROPERTY(QString heardLine READ heardLine NOTIFY changed FINAL)
    Q_PROPERTY(QString extraLine READ extraLine NOTIFY changed FINAL)
    Q_PROPERTY(bool perfect READ perfect NOTIFY changed FINAL)
    Q_PROPERTY(QString summary READ summary NOTIFY changed FINAL)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged FINAL)

public:
    using Table = SpellingPageModel::Table;
    // The result section: the letter panel, the quality banner, the transcription error, or
    // nothing heard. Capitalised: QML reads enum values only so (SpellingPracticeModel.Panel).
    enum class ResultCase { Panel, Quality, Error, Nothing };
    Q_ENUM(ResultCase)

    // Ten names and words, the same for every language and table.
    static const QStringList &practiceWords();
    static const char kNotWrittenLog[];

    // A draw below `count`; the system's random source unless a test gives its own.
    using Draw = std::function<qsizetype(qsizetype count)>;

    explicit SpellingPracticeModel(QObject *parent = nullptr);
    ~SpellingPracticeModel() override;

    Table kindValue() const { return SpellingPageModel::tableOf(m_kind); }
    // A number that names no table changes nothing.
    void setKindValue(Table table);
    QString word() const { return m_word; }
    void setWord(const QString &word);
    FreeSpeechEnvironment *env() const { return m_env; }
    void setEnv(FreeSpeechEnvironment *env);
    void classBegin() override { m_building = true; }
    void componentComplete() override;
    // Tests: where the take goes, and the random draw.
    void setTakeFile(const QString &path) { m_takeFile = path; }
    const QString &takeFile() const { return m_takeFile; }
    void setDraw(Draw draw) { m_draw = std::move(draw); }

    SpeakingTake *take() { return &m_take; }
    ReferenceSpeaker *speaker() const { return m_speaker.get(); }
    const SpellingAlphabet &table() const { return SpellingAlphabet::alphabet(m_kind); }

    QString target() const { return m_target; }
    const std::optional<SpellingCheck::Result> &result() const { return m_result; }
    ResultCase resultCase() const;
    QStringList heard() const { return m_heard; }
    QVariantList rows() const;
    QStringList extraWords() const;
    QString heardLine() const;
    QString extraLine() const;
    bool perfect() const { return m_result && m_result->isPerfect(); }
    QString summary() const;
    QString status() const;
    // The code words of the target, joined with ", ": "Martha, Ida, Anton".
    QString solution() const;
    QString hint() const;

    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    Q_INVOKABLE void startRecording();
    Q_INVOKABLE void finishRecording();
    // Transcribes the take file and checks it; also the transcription error's retry.
    Q_INVOKABLE void checkSpelling();
    Q_INVOKABLE void playSolution();
    Q_INVOKABLE void newWord();

signals:
    void tableChanged();
    void envChanged();
    void changed();
    void statusChanged();

private:
    void make();
    void clearResult();
    // A take that was not too short: an ok one is written and checked, another shows its verdict.
    void checkJudgedTake();

    SpellingAlphabet::Kind m_kind = SpellingAlphabet::Kind::germanLegacy;
    QString m_word;
    QPointer<FreeSpeechEnvironment> m_env;
    // Made from QML and its properties not all set yet.
    bool m_building = false;
    QString m_takeFile;
    Draw m_draw;
    // The recorder and the transcriber; a transcription under way may end after the screen.
    SpeakingTake m_take;
    std::unique_ptr<ReferenceSpeaker> m_speaker;
    QString m_target;
    std::optional<SpellingCheck::Result> m_result;
    QStringList m_heard;
    // Moves on with every check started: only the latest one lands.
    quint64 m_check = 0;
};

} // namespace quendal
