/*
 * Drives one quiz game from building its questions to storing its best score. start() makes the
 * questions, a GameRun with one round per question and a GameAudio; the run's round() then indexes
 * the question list, so no second position has to be kept in step. choose() and advance() change
 * the run, and the run's signals come back here to rebuild the option rows and to reveal the
 * answer when time is up. The screen's state is not stored but derived from the run and the
 * question list on each read.
 */
#include "app/play/GamePlayModel.h"

#include <algorithm>

#include <QCoreApplication>

#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/text/Utf8.h"
#include "app/play/QuizContentSource.h"
#include "core/review/ReviewScheduler.h"
#include "core/text/UnicodeText.h"

namespace quendal {
namespace {

QString fromOptional(const std::optional<std::string> &text) { return text ? QString::fromStdString(*text) : QString(); }

// The longest option a two-column grid still takes.
constexpr qsizetype kGridOptionLength = 14;

} // namespace

GamePlayModel::GamePlayModel(QObject *parent)
    : QObject(parent), m_options({"option", "text", "state", "stripe"}, "option")
{
}

GamePlayModel::~GamePlayModel() = default;

void GamePlayModel::setEnvironment(PlayEnvironment *env)
{
    if (m_env == env)
        return;
    m_env = env;
    emit environmentChanged();
    // best() reads through the environment, so a new one can change the score shown.
    emit bestChanged();
}

QString GamePlayModel::gameRaw() const { return fromUtf8(rawValue(m_game)); }

void GamePlayModel::setGameRaw(const QString &raw)
{
    const Game game = gameFromRaw(raw.toStdString()).value_or(Game::blitz);
    // A run's questions belong to one game, and finishRun() files its points under m_game and
    // m_level, so neither may change once the run exists.
    if (m_run || game == m_game)
        return;
    m_game = game;
    emit gameChanged();
    emit bestChanged();
}

QString GamePlayModel::levelRaw() const { return fromUtf8(rawValue(m_level)); }

void GamePlayModel::setLevelRaw(const QString &raw)
{
    const CEFRLevel level = levelFromRaw(raw.toStdString()).value_or(CEFRLevel::a1);
    if (m_run || level == m_level)
        return;
    m_level = level;
    emit gameChanged();
    emit bestChanged();
}

QString GamePlayModel::title() const
{
    return QCoreApplication::translate("GamesView", std::string(gameTitle(m_game)).c_str());
}

GamePlayModel::State GamePlayModel::state() const
{
    if (!m_run)
        return State::Building;
    if (m_run->finished())
        return State::Finished;
    // A run over no questions has zero rounds and never finishes, because advance() acts only in
    // Question; it stays in Empty.
    return m_questions.empty() ? State::Empty : State::Question;
}

const GameQuestion *GamePlayModel::current() const
{
    if (state() != State::Question)
        return nullptr;
    // In range because the run got m_questions.size() rounds and next() never moves round() past
    // the last: 10 questions give indexes 0 to 9.
    return &m_questions[std::size_t(m_run->round())];
}

QString GamePlayModel::hint() const
{
    const GameQuestion *q = current();
    return q && q->hint ? QCoreApplication::translate("GameQuestions", q->hint->c_str()) : QString();
}

QString GamePlayModel::prompt() const { return current() ? QString::fromStdString(current()->prompt) : QString(); }
QString GamePlayModel::subtitle() const { return current() ? fromOptional(current()->subtitle) : QString(); }
bool GamePlayModel::rightToLeft() const
{
    const GameQuestion *q = current();
    if (!q)
        return false;
    // A blitz prompt is a meaning, an odd-one-out prompt a category: neither is in the learning language.
    const bool learningPrompt = m_game == Game::article || m_game == Game::gap || m_game == Game::trueFalse;
    return q->rightToLeft || (learningPrompt && learningRightToLeft());
}

bool GamePlayModel::optionsRightToLeft() const
{
    // Articles and "Richtig"/"Falsch" are no words of the learning language.
    const bool learningOptions = m_game == Game::blitz || m_game == Game::gap || m_game == Game::oddOne;
    return current() && learningOptions && learningRightToLeft();
}

bool GamePlayModel::learningRightToLeft() const { return m_env && m_env->learner().language().rightToLeft(); }

GamePlayModel::OptionsLayout GamePlayModel::optionsLayout() const
{
    if (m_game == Game::article)
        return OptionsLayout::Row;
    const GameQuestion *q = current();
    // Four options of up to 14 UTF-16 units each make a grid; a single one of 15, or any other
    // number of options, gives the column.
    const bool grid = q && q->options.size() == 4 && std::all_of(q->options.begin(), q->options.end(), [](const std::string &o) {
                          return QString::fromStdString(o).size() <= kGridOptionLength;
                      });
    return grid ? OptionsLayout::Grid : OptionsLayout::Column;
}

bool GamePlayModel::showsCorrection() const
{
    const GameQuestion *q = current();
    return q && m_run->answered() && q->correctionBase && q->resolvedSpoken && !q->isWord;
}

QString GamePlayModel::correctionBase() const { return current() ? fromOptional(current()->correctionBase) : QString(); }
QString GamePlayModel::correctionRight() const { return current() ? fromOptional(current()->resolvedSpoken) : QString(); }
bool GamePlayModel::showsWrongSentence() const { return current() && current()->showsWrongSentence; }

int GamePlayModel::best() const
{
    if (!m_env)
        return 0;
    return int(m_env->learning().gameBest(rawValue(m_game), rawValue(m_level)));
}

QString GamePlayModel::optionState(int option) const
{
    const GameQuestion *q = current();
    if (!q || !m_run->answered())
        return QStringLiteral("idle");
    // Tested before the pick, so a correct tap reads "right". After a timeout nothing is picked:
    // one option is "right" and the others are "dimmed".
    if (option == q->answer)
        return QStringLiteral("right");
    if (m_picked == option)
        return QStringLiteral("wrong");
    return QStringLiteral("dimmed");
}

void GamePlayModel::updateOptions()
{
    QList<QVariantMap> rows;
    if (const GameQuestion *q = current()) {
        for (std::size_t i = 0; i < q->options.size(); ++i) {
            const std::string &text = q->options[i];
            // Only the article game fills the stripe, and only for a text that parses as an
            // article; an article offered in another game gets an empty one.
            const bool article = m_game == Game::article && articleFromRaw(text).has_value();
            rows.append({{QStringLiteral("option"), int(i)},
                         {QStringLiteral("text"), QString::fromStdString(text)},
                         {QStringLiteral("state"), optionState(int(i))},
                         {QStringLiteral("stripe"), article ? QString::fromStdString(text) : QString()}});
        }
    }
    m_options.setRows(rows);
}

void GamePlayModel::start()
{
    // A call without an environment builds nothing, so start() can be called again once there is
    // one.
    if (m_run || !m_env)
        return;
    SeededGenerator random(m_env->seed());
    m_questions = makeQuestions(m_game, quizContent(m_level, m_env->vocabulary(), m_env->content()), random);
    m_run = new GameRun(gameRaw(), m_level, int(m_questions.size()), gameSeconds(m_game), m_env->haptics(), m_env->clock(),
                        m_env->scheduler(), this);
    m_audio = new GameAudio({m_env->clips(), m_env->voices(), m_env->references(), m_env->clock(), m_env->scheduler()},
                            m_env->speechSettings(), m_level, this);
    connect(m_run, &GameRun::timedOut, this, &GamePlayModel::handleTimeout);
    connect(m_run, &GameRun::answeredChanged, this, [this] {
        updateOptions();
        emit answerChanged();
    });
    connect(m_audio, &GameAudio::answerDoneChanged, this, &GamePlayModel::answerDoneChanged);
    // Without questions the countdown must stay off, or tick() would score a question that does
    // not exist.
    if (!m_questions.empty())
        m_run->startRound();
    updateOptions();
    emit stateChanged();
    emit questionChanged();
    if (!m_questions.empty())
        m_audio->playPrompt(m_questions.front());
}

void GamePlayModel::choose(int option)
{
    const GameQuestion *q = current();
    if (!q || m_run->answered() || option < 0 || std::size_t(option) >= q->options.size())
        return;
    // Set before m_run->answer(), which emits answeredChanged at once: updateOptions() then
    // already needs the pick to mark it "wrong".
    m_picked = option;
    const bool right = option == q->answer;
    m_run->answer(right);
    if (!right && q->reviewWord)
        reviewMissed(*q->reviewWord);
    m_audio->revealAnswer(*q);
}

void GamePlayModel::reviewMissed(const std::string &word)
{
    LearningStore &learning = m_env->learning();
    const Clock &clock = *m_env->clock();
    const Instant now = clock.now();
    const Calendar calendar = clock.calendar();
    // Lower-casing lets "Haus" and "haus" share one review state. A word without a state is
    // introduced first and then reviewed at the same instant, so a first miss takes the same path
    // as a later one.
    const std::string key = text::toLower(word);
    const ReviewState state = learning.wordState(key).value_or(ReviewScheduler::introduce(now, calendar));
    learning.setWordState(key, ReviewScheduler::review(state, false, true, now, calendar));
    learning.markDay(now);
    learning.save();
}

void GamePlayModel::handleTimeout()
{
    // GameRun scores the question wrong before it emits timedOut, so only the reveal is left. The
    // run has not moved on, hence current() is still the expired question.
    if (const GameQuestion *q = current())
        m_audio->revealAnswer(*q);
}

void GamePlayModel::advance()
{
    if (state() != State::Question)
        return;
    // A pick left from the last question would mark the same index "wrong" if the next question
    // ran out of time.
    m_picked.reset();
    m_run->next();
    if (m_run->finished()) {
        finishRun();
        emit stateChanged();
        return;
    }
    // next() emits answeredChanged only when the old question had been answered; this call also
    // rebuilds the rows after an unanswered one.
    updateOptions();
    emit questionChanged();
    emit answerChanged();
    m_audio->playPrompt(*current());
}

void GamePlayModel::finishRun()
{
    LearningStore &learning = m_env->learning();
    const std::string key = LearningStore::gameKey(rawValue(m_game), rawValue(m_level));
    const std::int64_t stored = learning.gameBest(rawValue(m_game), rawValue(m_level));
    // With 120 stored, a run of 90 points writes 120 again, so a weaker run never lowers the best.
    learning.setGame(key, std::max<std::int64_t>(stored, m_run->points()));
    learning.markDay(m_env->clock()->now());
    learning.save();
    emit bestChanged();
}

void GamePlayModel::stopAll()
{
    // Run and audio are null until start() has built them, and the screen may go before that.
    if (m_run)
        m_run->stopClock();
    if (m_audio)
        m_audio->stop();
}

} // namespace quendal
