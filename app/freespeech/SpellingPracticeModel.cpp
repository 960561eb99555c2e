/*
 * Runs a round of spelling practice: picks a target word, judges a held-button take, writes it to
 * a file, has it transcribed and compares the words heard with the table's code words. Control
 * passes from startRecording() through finishRecording() and checkJudgedTake() to checkSpelling(),
 * whose callback fills m_heard and m_result; the display getters work out their text from these on
 * every call. The stage kept in m_take says how far a take has come. Table and word must be set
 * before make() opens the take, because their setters do nothing once it is open.
 */
#include "app/freespeech/SpellingPracticeModel.h"

#include <QDir>
#include <QRandomGenerator>

#include "app/audio/AudioDevices.h"
#include "app/audio/AudioRecorder.h"
#include "app/audio/voice/ReferenceSpeaker.h"
#include "app/foundation/errors/ErrorMapping.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/text/Utf8.h"
#include "app/speech/PackageTranscriber.h"
#include "app/speech/SpeechRecognizer.h"

namespace quendal {

const char SpellingPracticeModel::kNotWrittenLog[] = "spelling recording not written: ";

const QStringList &SpellingPracticeModel::practiceWords()
{
    // Built on the first call and shared from then on. It must not become empty: make() uses a
    // draw below its size as an index.
    static const QStringList words{QStringLiteral("Müller"), QStringLiteral("Schmidt"), QStringLiteral("Vantrel"),
                                   QStringLiteral("Mayer"),  QStringLiteral("Özdemir"), QStringLiteral("Nguyen"),
                                   QStringLiteral("Kowalski"), QStringLiteral("Berlin"), QStringLiteral("Kaiser"),
                                   QStringLiteral("Wagner")};
    return words;
}

// The default draw gives an index from 0 to count - 1, so count must be above zero.
SpellingPracticeModel::SpellingPracticeModel(QObject *parent)
    : QObject(parent),
      m_takeFile(QDir(QDir::tempPath()).filePath(QStringLiteral("spelling.wav"))),
      m_draw([](qsizetype count) { return qsizetype(QRandomGenerator::global()->bounded(qint64(count))); })
{
    connect(&m_take, &SpeakingTake::changed, this, &SpellingPracticeModel::changed);
    connect(&m_take, &SpeakingTake::statusChanged, this, &SpellingPracticeModel::statusChanged);
}

SpellingPracticeModel::~SpellingPracticeModel()
{
    // The take drops a take under way after this screen is gone: nothing of it reaches the screen.
    disconnect(&m_take, nullptr, this, nullptr);
}

void SpellingPracticeModel::setKindValue(Table table)
{
    // The table is fixed once the take is open: by then make() has narrowed the recognizer to this
    // table's words, and another table would no longer match it.
    const std::optional<SpellingAlphabet::Kind> kind = SpellingPageModel::kindOf(table);
    if (!kind || *kind == m_kind || m_take.isOpen())
        return;
    m_kind = *kind;
    emit tableChanged();
}

void SpellingPracticeModel::setWord(const QString &word)
{
    // make() alone reads m_word, so a word set after the take is open could not become the target.
    if (word == m_word || m_take.isOpen())
        return;
    m_word = word;
    emit tableChanged();
}

void SpellingPracticeModel::setEnv(FreeSpeechEnvironment *env)
{
    // A null environment is ignored, and so is another one while the first still lives.
    if (!env || m_env)
        return;
    m_env = env;
    // From C++ nothing sets m_building, so the screen is made right here; from QML it waits for
    // componentComplete(), when kind and word are set too.
    if (!m_building)
        make();
}

void SpellingPracticeModel::componentComplete()
{
    m_building = false;
    // If no environment has come yet, a later setEnv() makes the screen, since m_building is now
    // false.
    if (m_env && !m_take.isOpen())
        make();
}

void SpellingPracticeModel::make()
{
    FreeSpeechEnvironment *env = m_env;
    std::shared_ptr<SpeechRecognizer> recognizer = env->makeRecognizer();
    // Only the table's words can be heard: a spelling is code words, never free speech.
    recognizer->setClosedVocabulary(SpellingCheck::vocabulary(table()));
    // The take gets the recognizer by move, so its vocabulary has to be set before this call.
    m_take.open(*env, std::move(recognizer));
    // Without a voice catalog m_speaker stays null, which is why each use of it checks first.
    if (std::shared_ptr<VoiceCatalog> voices = env->devices().voices())
        m_speaker = std::make_unique<ReferenceSpeaker>(std::move(voices));
    // A typed word wins. Otherwise one of the ten practice words is drawn: 0 gives "Müller", 9
    // gives "Wagner".
    m_target = !m_word.isEmpty() ? m_word : practiceWords().at(m_draw(practiceWords().size()));
    emit envChanged();
    emit changed();
}

// ---- What the screen shows

SpellingPracticeModel::ResultCase SpellingPracticeModel::resultCase() const
{
    // The order decides: a result hides everything else, and a verdict other than ok comes before
    // an error the transcriber may still hold.
    if (m_result)
        return ResultCase::Panel;
    if (m_take.quality() && *m_take.quality() != RecordingQuality::ok)
        return ResultCase::Quality;
    if (m_take.transcriber() && m_take.transcriber()->lastError())
        return ResultCase::Error;
    return ResultCase::Nothing;
}

QVariantList SpellingPracticeModel::rows() const
{
    QVariantList out;
    if (!m_result)
        return out;
    // A letter with no word heard gets an empty "heard" text, so every row has the same four keys.
    for (const SpellingCheck::Item &item : m_result->items)
        out.append(QVariantMap{{QStringLiteral("letter"), fromUtf8(item.letter)},
                               {QStringLiteral("expected"), fromUtf8(item.expectedWord)},
                               {QStringLiteral("heard"), item.heardWord ? fromUtf8(*item.heardWord) : QString()},
                               {QStringLiteral("status"), fromUtf8(std::string(SpellingCheck::rawValue(item.status)))}});
    return out;
}

QStringList SpellingPracticeModel::extraWords() const
{
    QStringList out;
    if (m_result)
        for (const std::string &word : m_result->extraWords)
            out << fromUtf8(word);
    return out;
}

QString SpellingPracticeModel::heardLine() const
{
    return m_heard.isEmpty() ? QString() : tr("Heard: %1").arg(m_heard.join(QStringLiteral(", ")));
}

QString SpellingPracticeModel::extraLine() const
{
    const QStringList extra = extraWords();
    return extra.isEmpty() ? QString() : tr("Not part of the table: %1").arg(extra.join(QStringLiteral(", ")));
}

QString SpellingPracticeModel::summary() const
{
    if (!m_result)
        return {};
    if (m_result->isPerfect())
        return tr("All letters correct");
    // With two correct out of three items this reads "2 of 3 letters correct".
    return tr("%1 of %2 letters correct").arg(m_result->correctCount()).arg(m_result->items.size());
}

QString SpellingPracticeModel::status() const { return m_take.status(tr("Hold to spell"), tr("Hold to try again")); }

namespace {

// The code words of `text` in `table`, joined with ", ".
QString codeWords(const SpellingAlphabet &table, const QString &text)
{
    QStringList words;
    // Letters the table has no word for are left out, so the line can hold fewer words than the
    // text has letters.
    for (const SpellingAlphabet::Letter &l : table.spell(text.toStdString()))
        if (l.word)
            words << fromUtf8(*l.word);
    return words.join(QStringLiteral(", "));
}

} // namespace

QString SpellingPracticeModel::solution() const { return codeWords(table(), m_target); }

QString SpellingPracticeModel::hint() const
{
    // M, I, A: in every table's own words ("Martha, Ida, Anton", "Mike, India, Alfa").
    return tr("Hold the button and spell the word out loud with the table, e.g. “%1”. Release when you are done.")
        .arg(codeWords(table(), QStringLiteral("MIA")));
}

// ---- Appearing and going

void SpellingPracticeModel::appear() { m_take.appear(); }

void SpellingPracticeModel::disappear()
{
    m_take.drop();
    if (m_speaker)
        m_speaker->stop();
}

// ---- A take

void SpellingPracticeModel::clearResult()
{
    m_result.reset();
    m_heard.clear();
}

void SpellingPracticeModel::startRecording()
{
    // Checked before anything is touched, so a refused press leaves the last result on screen and
    // the voice speaking.
    if (!m_take.canStart())
        return;
    // The voice stops before recording starts, so the take does not pick up the solution being
    // read out.
    if (m_speaker)
        m_speaker->stop();
    clearResult();
    m_take.start();
}

void SpellingPracticeModel::finishRecording()
{
    // The take may call back after the screen is destroyed; the QPointer is null by then and the
    // call does nothing.
    m_take.finish(m_target, [self = QPointer(this)] {
        if (self)
            self->checkJudgedTake();
    });
}

void SpellingPracticeModel::checkJudgedTake()
{
    // Needs a verdict and a transcriber to be present. A poor take, or a transcriber that is not
    // ready, goes straight to the result stage; with m_result cleared at the start, resultCase()
    // picks the verdict, the error or nothing.
    if (*m_take.quality() != RecordingQuality::ok || !m_take.transcriber()->state().is(TranscriberState::Case::ready)) {
        m_take.setStage(SpeakingStage::result);
        emit changed();
        return;
    }
    // A failed write must not leave the screen waiting: it is logged by domain and code, and the
    // take still reaches the result stage, without a transcription.
    try {
        m_take.recorder()->write(m_takeFile);
    } catch (...) {
        const ErrorForm form = ErrorMapping::formOf(std::current_exception());
        Log::error(Log::Area::store,
                   QString::fromLatin1(kNotWrittenLog) + form.domain + QLatin1Char(' ') + QString::number(form.code));
        m_result.reset();
        m_take.setStage(SpeakingStage::result);
        emit changed();
        return;
    }
    checkSpelling();
}

void SpellingPracticeModel::checkSpelling()
{
    if (!m_take.isOpen())
        return;
    m_take.setStage(SpeakingStage::checking);
    // Each check remembers its own number. If check 1 is still running when a retry makes m_check
    // 2, the answer to 1 no longer matches and is dropped.
    const quint64 check = ++m_check;
    const QPointer self(this);
    // The callback holds a share of the transcriber, which keeps it alive until the answer comes
    // even if the screen has gone.
    m_take.transcriber()->transcribe(m_takeFile, [self, check, keep = m_take.sharedTranscriber()](const Transcription &done) {
        // A later check, or a take now recording, keeps the screen: this one is dropped.
        if (!self || self->m_check != check || self->m_take.stage() != SpeakingStage::checking)
            return;
        self->m_heard.clear();
        std::vector<std::string> heard;
        for (const TranscriberWord &word : done.words) {
            self->m_heard << word.text;
            heard.push_back(word.text.toStdString());
        }
        // On an error m_result stays empty, so resultCase() goes on to the transcriber's last
        // error instead of showing a panel.
        if (done.error)
            self->m_result.reset();
        else
            self->m_result = SpellingCheck::check(self->m_target.toStdString(), heard, self->table());
        self->m_take.setStage(SpeakingStage::result);
        emit self->changed();
    });
}

// ---- The header's buttons

void SpellingPracticeModel::playSolution()
{
    if (m_speaker)
        m_speaker->speak(solution(), std::nullopt, 1.0F);
}

void SpellingPracticeModel::newWord()
{
    // The current target is left out, so the new word always differs from it: "Berlin" leaves nine
    // candidates, a typed word outside the list leaves all ten.
    QStringList candidates;
    for (const QString &word : practiceWords())
        if (word != m_target)
            candidates << word;
    if (!candidates.isEmpty())
        m_target = candidates.at(m_draw(candidates.size()));
    clearResult();
    m_take.forget();
    // Leaving the checking stage also makes a transcription still under way drop its answer when
    // it arrives.
    m_take.setStage(SpeakingStage::ready);
    emit changed();
}

} // namespace quendal
