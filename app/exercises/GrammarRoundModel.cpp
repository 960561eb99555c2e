/*
 * Runs one practice round of a grammar topic, from the rule through the cards to the summary, and
 * speaks the texts on the way. open() takes the topic, start() draws the round and picks rule or
 * cards, pick() and placeChunk() take the answer, and advance() scores it and moves on until the
 * round is finished. The card on show follows from the round's position through current(), while
 * the answer beside it lives in members that showCard() clears. Read-outs run as tasks of one job,
 * which stopAudio() cancels before it silences the voice.
 */
#include "app/exercises/GrammarRoundModel.h"

#include <algorithm>
#include <random>
#include <utility>

#include <QPointer>

#include "app/exercises/GrammarCardFace.h"
#include "app/foundation/content/ContentStore.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/LearnerSettings.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/text/Utf8.h"
#include "app/foundation/time/AppTime.h"
#include "core/vocabulary/NativeLanguage.h"

namespace quendal {

namespace {

// An example names no clip with an empty key.
std::optional<std::string> clipKey(const std::string &audio)
{
    return audio.empty() ? std::nullopt : std::optional(audio);
}

GrammarRound::RandomSource systemRandom()
{
    // The generator is shared, so a copy of the returned source goes on with the same sequence
    // instead of repeating it.
    auto engine = std::make_shared<std::mt19937_64>(std::random_device{}());
    return [engine] { return (*engine)(); };
}

} // namespace

GrammarRoundModel::GrammarRoundModel(QObject *parent)
    : QObject(parent),
      m_ruleLines({"position", "text", "translation"}, "position"),
      m_examples({"position", "text", "span", "translation"}, "position"),
      m_options({"option", "text", "state"}, "option"),
      m_placed({"slot", "piece", "text"}, "piece"),
      m_offered({"piece", "text"}, "piece")
{
}

// The read-out steps capture a plain this. Cancelling the job keeps their continuations from
// running once the model is going away, since ExerciseVoice drops the continuation of a cancelled
// task.
GrammarRoundModel::~GrammarRoundModel() { m_job.cancel(); }

void GrammarRoundModel::open()
{
    if (!m_env)
        return;
    Setup setup{ExerciseServices::from(*m_env), {}, {}};
    // An id the content store does not know leaves the model as it was. A topic that is found is
    // copied into the parameter of the other open(), so the model keeps its own.
    const GrammarTopic *topic = setup.services.content->topic(m_topicId.toStdString());
    if (topic)
        open(std::move(setup), *topic);
}

void GrammarRoundModel::open(Setup setup, GrammarTopic topic)
{
    // The job ends before the voice that its steps use is deleted. The voice is made anew because
    // it takes its sentence pack from the topic's level.
    m_job.cancel();
    m_setup = std::move(setup);
    if (!m_setup->random)
        m_setup->random = systemRandom();
    delete m_voice;
    m_voice = new ExerciseVoice(m_setup->services.voice, topic.level, kVoiceCap, this);
    // Read before m_topic is assigned, so the check at the end goes by the state this call found
    // and not by the one it made.
    const bool wasLoaded = loaded();
    m_topic = std::move(topic);
    // start() does nothing while a round exists, so dropping the old one is what lets it draw a
    // new round for this topic.
    m_round.reset();
    m_recorded = false;
    m_phase = Phase::Rule;

    m_translations.clear();
    m_translationsRightToLeft = false;
    const bool wanted = LearnerSettings::grammarTranslations(*m_setup->services.settings);
    ContentStore *content = m_setup->services.content;
    // The setting, the level and both stores must all agree. A topic above B1 therefore leaves the
    // map empty, and translation() then answers with empty strings.
    if (wanted && m_topic->level <= CEFRLevel::b1 && content && m_setup->services.vocabulary) {
        const std::string code = m_setup->services.vocabulary->languageCode().toStdString();
        for (const auto &[key, text] : content->translations(m_topic->id, code))
            m_translations[fromUtf8(key)] = fromUtf8(text);
        m_translationsRightToLeft = NativeLanguage::isRightToLeft(code);
    }
    m_sentenceRightToLeft = m_setup->services.learningRightToLeft();

    // The rows are built after the translations because they look them up here. Keys count from 0:
    // the second rule line asks for "rule.line.1".
    QList<QVariantMap> lines;
    for (std::size_t i = 0; i < m_topic->rule.lines.size(); ++i)
        lines.append({{"position", int(i)},
                      {"text", fromUtf8(m_topic->rule.lines[i])},
                      {"translation", translation(QStringLiteral("rule.line.%1").arg(i))}});
    m_ruleLines.setRows(lines);
    QList<QVariantMap> examples;
    for (std::size_t i = 0; i < m_topic->rule.examples.size(); ++i) {
        const RuleCard::Example &example = m_topic->rule.examples[i];
        examples.append({{"position", int(i)},
                         {"text", fromUtf8(example.text)},
                         {"span", fromUtf8(example.span)},
                         {"translation", translation(QStringLiteral("rule.ex.%1").arg(i))}});
    }
    m_examples.setRows(examples);
    emit phaseChanged();
    emit cardChanged();
    emit answerChanged();
    if (!wasLoaded)
        emit loadedChanged();
}

// --- Reading

QString GrammarRoundModel::title() const { return m_topic ? fromUtf8(m_topic->title) : QString(); }
QString GrammarRoundModel::ruleTitle() const { return m_topic ? fromUtf8(m_topic->rule.title) : QString(); }

QString GrammarRoundModel::translation(const QString &key) const
{
    const auto found = m_translations.find(key);
    return found == m_translations.end() ? QString() : found->second;
}

const GrammarCard *GrammarRoundModel::current() const
{
    // Null before start() and after the last card, so callers check it first. The pointer reaches
    // into the round's queue; steps that run after a wait copy the card instead of keeping the
    // pointer.
    if (!m_round || m_round->isFinished())
        return nullptr;
    return &m_round->queue()[m_round->position()];
}

QString GrammarRoundModel::cardKey() const
{
    // The position tells two showings of one card apart: id "a" at position 3 gives "a3", and at
    // position 7 "a7".
    const GrammarCard *card = current();
    return card ? fromUtf8(card->id) + QString::number(m_round->position()) : QString();
}

GrammarRoundModel::Kind GrammarRoundModel::kind() const
{
    // Adding one leaves 0 for None. The cast relies on both enums listing the kinds in the same
    // order, so a new kind has to go in the same place in both.
    static_assert(int(Kind::Compare) == int(GrammarCardKind::compare) + 1, "Kind follows None with GrammarCardKind's order");
    const GrammarCard *card = current();
    return card ? Kind(int(card->type) + 1) : Kind::None;
}

int GrammarRoundModel::total() const { return m_round ? int(m_round->total()) : 0; }
int GrammarRoundModel::cardNumber() const
{
    // Position 3 in a round of 10 is card 4. The upper bound keeps the number from passing the
    // total once the position has reached the end.
    return m_round ? std::min(total(), int(m_round->position()) + 1) : 0;
}
double GrammarRoundModel::progress() const
{
    // Counts the cards already behind the learner: position 3 of 10 gives 0.3. The lower bound of
    // 1 avoids a division by zero in a round without cards.
    return m_round ? double(m_round->position()) / std::max(total(), 1) : 0.0;
}

QString GrammarRoundModel::sentence() const
{
    const GrammarCard *card = current();
    return card ? GrammarCardFace::sentence(*card) : QString();
}

QString GrammarRoundModel::sentenceSpan() const
{
    const GrammarCard *card = current();
    return card ? GrammarCardFace::sentenceSpan(*card) : QString();
}

QString GrammarRoundModel::sentenceTranslation() const
{
    const GrammarCard *card = current();
    return card ? translation(GrammarCardFace::sentenceKey(GrammarCardFace::cardIndex(*m_topic, *card))) : QString();
}

QString GrammarRoundModel::prompt() const
{
    const GrammarCard *card = current();
    return card ? GrammarCardFace::prompt(card->type) : QString();
}

bool GrammarRoundModel::optionsInGrid() const
{
    const GrammarCard *card = current();
    return card && GrammarCardFace::optionsInGrid(*card);
}

bool GrammarRoundModel::orderComplete() const
{
    const GrammarCard *card = current();
    return card && card->type == GrammarCardKind::order &&
           m_orderPicked.size() == card->chunks.value_or(std::vector<std::string>{}).size();
}

bool GrammarRoundModel::answered() const { return m_picked.has_value() || orderComplete(); }

bool GrammarRoundModel::correct() const
{
    const GrammarCard *card = current();
    if (!card)
        return false;
    // m_orderWrong is judged when the last piece is placed and is false until then, so an
    // unfinished order has to be ruled out separately.
    if (card->type == GrammarCardKind::order)
        return orderComplete() && !m_orderWrong;
    return GrammarCardFace::pickedRight(*card, m_picked);
}

QString GrammarRoundModel::solutionText() const
{
    const GrammarCard *card = current();
    return card ? GrammarCardFace::solution(*card).text : QString();
}
bool GrammarRoundModel::solutionAsCorrection() const
{
    const GrammarCard *card = current();
    return card && GrammarCardFace::solution(*card).asCorrection;
}
QString GrammarRoundModel::correctionBase() const
{
    const GrammarCard *card = current();
    return card ? GrammarCardFace::solution(*card).correctionBase : QString();
}
bool GrammarRoundModel::correctionShowsBase() const
{
    const GrammarCard *card = current();
    return card && GrammarCardFace::solution(*card).showsBase;
}

QString GrammarRoundModel::solutionTranslation() const
{
    const GrammarCard *card = current();
    return card ? translation(GrammarCardFace::solutionKey(*card, GrammarCardFace::cardIndex(*m_topic, *card)))
                : QString();
}

QString GrammarRoundModel::why() const
{
    const GrammarCard *card = current();
    // The reason appears after a wrong answer; before an answer and after a right one the text is
    // empty.
    return card && answered() && !correct() ? fromUtf8(card->why) : QString();
}

QString GrammarRoundModel::whyTranslation() const
{
    const GrammarCard *card = current();
    return card && answered() && !correct()
               ? translation(GrammarCardFace::whyKey(GrammarCardFace::cardIndex(*m_topic, *card)))
               : QString();
}

double GrammarRoundModel::advanceSeconds() const
{
    return std::chrono::duration<double>(correct() ? kAdvanceRight : kAdvanceWrong).count();
}

QString GrammarRoundModel::answerState(int option) const
{
    const GrammarCard *card = current();
    if (!card || !m_picked)
        return QStringLiteral("idle");
    // The right option is tested first, so a correct pick shows as right. With option 1 right and
    // option 2 picked, 1 is "right", 2 is "wrong" and the others are "dimmed".
    const std::optional<std::size_t> right = card->rightChoice();
    if (right && int(*right) == option)
        return QStringLiteral("right");
    return option == *m_picked ? QStringLiteral("wrong") : QStringLiteral("dimmed");
}

std::int64_t GrammarRoundModel::cleanRounds() const
{
    if (!m_topic || !m_setup->services.learning)
        return 0;
    const auto &grammar = m_setup->services.learning->grammar();
    const auto found = grammar.find(m_topic->id);
    return found == grammar.end() ? 0 : found->second.cleanRounds;
}

QString GrammarRoundModel::summaryHeadline() const
{
    if (!m_round)
        return {};
    return QStringLiteral("%1 of %2 right on the first try")
        .arg(m_round->correctCount())
        .arg(m_round->answeredCount());
}

QString GrammarRoundModel::summaryDetail() const
{
    const std::int64_t clean = cleanRounds();
    if (clean >= kSolidRounds)
        return QStringLiteral("Topic solid: three rounds without mistakes.");
    return QStringLiteral("Clean rounds: %1 of 3").arg(clean);
}

bool GrammarRoundModel::allRight() const { return m_round && m_round->correctCount() == m_round->answeredCount(); }

QString GrammarRoundModel::highlightedHtml(const QString &text, const QString &span, const QString &accent)
{
    // The text is split before it is escaped, so the span is matched against the raw text.
    // Escaping first would lengthen an "&" in the text, and a span containing it would no longer
    // be found.
    const GrammarCardFace::Marked parts = GrammarCardFace::marked(text, span);
    if (parts.part.isEmpty())
        return parts.before.toHtmlEscaped();
    return parts.before.toHtmlEscaped() + QStringLiteral("<u><font color=\"%1\">").arg(accent) +
           parts.part.toHtmlEscaped() + QStringLiteral("</font></u>") + parts.after.toHtmlEscaped();
}

// --- Flow

void GrammarRoundModel::setPhase(Phase phase)
{
    m_phase = phase;
    emit phaseChanged();
}

void GrammarRoundModel::setResolvedDone(bool done)
{
    if (m_resolvedDone == done)
        return;
    m_resolvedDone = done;
    emit resolvedDoneChanged();
}

void GrammarRoundModel::start()
{
    // One round per open(): a repeated call keeps the running round and its answers.
    if (!m_topic || m_round)
        return;
    LearningStore *learning = m_setup->services.learning;
    const std::set<std::string> seen = learning ? learning->seenCards(m_topic->id) : std::set<std::string>{};
    // The round is drawn before the rule is shown, because startCards() needs it when the learner
    // moves on from there.
    m_round.emplace(*m_topic, seen, GrammarRound::standardCount, m_setup->random);
    std::int64_t rounds = 0;
    if (learning) {
        const auto found = learning->grammar().find(m_topic->id);
        rounds = found == learning->grammar().end() ? 0 : found->second.rounds;
    }
    const bool skipRule = m_setup->services.settings->value(QString::fromLatin1(kSkipRuleKey), false).toBool();
    // A learner with at least one recorded round on this topic goes straight to the cards, as does
    // one who has set the rule to be skipped.
    if (rounds > 0 || skipRule) {
        startCards();
        return;
    }
    setPhase(Phase::Rule);
    readExamples();
}

void GrammarRoundModel::startCards()
{
    if (!m_round)
        return;
    stopAudio();
    // A topic without cards would leave the learner on an empty card with no way on.
    if (m_round->isFinished()) {
        toSummary();
        return;
    }
    // The first card's rows and cleared answer are in place before the phase changes, so a screen
    // reacting to phaseChanged finds them ready.
    showCard();
    setPhase(Phase::Card);
    readCard();
}

void GrammarRoundModel::disappear() { stopAudio(); }

void GrammarRoundModel::stopAudio()
{
    // Cancelling comes first: if stopping the clip sets off its continuation, that finds the task
    // cancelled and does not start the next sentence.
    m_job.cancel();
    if (m_voice)
        m_voice->stop();
}

void GrammarRoundModel::readExamples()
{
    if (!m_topic)
        return;
    readExample(m_job.start(), 0);
}

void GrammarRoundModel::readExample(const std::shared_ptr<LessonTask> &task, std::size_t index)
{
    if (index >= m_topic->rule.examples.size())
        return;
    const RuleCard::Example &example = m_topic->rule.examples[index];
    // The examples form a chain on one task: speak, pause, then the next index, until the index
    // passes the end. Cancelling the task breaks the chain at whichever step it has reached.
    m_voice->play(task, clipKey(example.audio), example.text, [this, task, index] {
        m_voice->wait(task, kExampleGap, [this, task, index] { readExample(task, index + 1); });
    });
}

void GrammarRoundModel::playExample(int index)
{
    if (!m_topic || index < 0 || std::size_t(index) >= m_topic->rule.examples.size())
        return;
    const RuleCard::Example &example = m_topic->rule.examples[std::size_t(index)];
    // The empty continuation makes this a single sentence; it does not go on to the next example.
    m_voice->play(m_job.start(), clipKey(example.audio), example.text, [] {});
}

void GrammarRoundModel::readCard()
{
    const GrammarCard *card = current();
    if (!card)
        return;
    const auto task = m_job.start();
    // Copied because the steps below run after waits, and the comparison needs its two sentences
    // long after this call has returned.
    const GrammarCard shown = *card;
    // A comparison is read in three parts: the prompt, then sentence a, then sentence b, with a
    // pause before each of the two. Other kinds end after the prompt.
    m_voice->wait(task, kCardLead, [this, task, shown] {
        m_voice->play(task, shown.promptAudio(), shown.promptText(), [this, task, shown] {
            if (shown.type != GrammarCardKind::compare)
                return;
            m_voice->wait(task, kCompareGap, [this, task, shown] {
                m_voice->play(task, shown.audioA, shown.a.value_or(""), [this, task, shown] {
                    m_voice->wait(task, kCompareGap, [this, task, shown] { m_voice->play(task, shown.audioB, shown.b.value_or(""), [] {}); });
                });
            });
        });
    });
}

void GrammarRoundModel::replaySentence()
{
    const GrammarCard *card = current();
    if (!card)
        return;
    m_voice->play(m_job.start(), card->promptAudio(), card->promptText(), [] {});
}

void GrammarRoundModel::pick(int option)
{
    const GrammarCard *card = current();
    // The first pick counts and later ones are ignored until showCard() clears it. Ordering cards
    // are answered through placeChunk() instead.
    if (!card || m_picked || card->type == GrammarCardKind::order)
        return;
    if (option < 0 || std::size_t(option) >= card->choices().size())
        return;
    // Haptics have no counterpart here.
    m_picked = option;
    updateAnswer();
    resolve();
}

void GrammarRoundModel::placeChunk(int piece)
{
    const GrammarCard *card = current();
    if (!card || card->type != GrammarCardKind::order)
        return;
    const std::size_t pieces = card->chunks.value_or(std::vector<std::string>{}).size();
    if (pieces == 0 || m_orderPicked.size() >= pieces || piece < 0 || std::size_t(piece) >= pieces)
        return;
    // A piece can be placed once. A second tap on it would otherwise fill the count while another
    // piece was still missing.
    if (std::find(m_orderPicked.begin(), m_orderPicked.end(), piece) != m_orderPicked.end())
        return;
    m_orderPicked.push_back(piece);
    const bool complete = m_orderPicked.size() == pieces;
    // Judged before updateAnswer(), since a screen that reacts to answerChanged reads correct(),
    // which depends on this flag. With three pieces, 0, 2, 1 is wrong.
    if (complete)
        m_orderWrong = !GrammarCardFace::orderRight(m_orderPicked, pieces);
    updateAnswer();
    if (complete)
        resolve();
}

void GrammarRoundModel::removePlaced(int slot)
{
    // A complete order is final. Until then `slot` is a place in the learner's row, not a piece
    // number: removing slot 0 from {2, 0, 1} on a four-piece card leaves {0, 1} and offers piece 2
    // again.
    if (orderComplete() || slot < 0 || std::size_t(slot) >= m_orderPicked.size())
        return;
    m_orderPicked.erase(m_orderPicked.begin() + slot);
    updateAnswer();
}

void GrammarRoundModel::resolve()
{
    const GrammarCard *card = current();
    if (!card)
        return;
    const auto task = m_job.start();
    // Stays false while the solution is being read and turns true when the voice has finished or
    // reached its cap.
    setResolvedDone(false);
    const GrammarCard answered = *card;
    m_voice->wait(task, kSolutionLead, [this, task, answered] {
        m_voice->play(task, answered.solutionAudio(), answered.solutionText(), [this] { setResolvedDone(true); });
    });
}

void GrammarRoundModel::advance()
{
    if (!current())
        return;
    // The verdict is taken here, while the answer still belongs to this card; showCard() clears it
    // afterwards. A card left without a pick or with pieces still unplaced counts as wrong.
    m_round->answer(correct());
    if (!m_round->isFinished()) {
        showCard();
        readCard();
        return;
    }
    // Progress is written once, at the end of the round, so a round left early records nothing.
    if (LearningStore *learning = m_setup->services.learning; learning && !m_recorded) {
        std::vector<std::string> ids;
        // The ids of all results are handed over, whether right or wrong; the verdict on the round
        // travels separately as `clean`, which one wrong card out of ten makes false.
        for (const auto &[id, right] : m_round->results())
            ids.push_back(id);
        const bool clean = m_round->correctCount() == m_round->answeredCount();
        const Clock &clock = m_setup->services.voice.clock ? *m_setup->services.voice.clock : AppTime::clock();
        learning->recordGrammarRound(m_topic->id, ids, clean, clock.now());
        m_recorded = true;
    }
    toSummary();
}

void GrammarRoundModel::toSummary()
{
    stopAudio();
    // The round is finished by now, so there is no current card, and this empties the option and
    // piece lists before the summary appears.
    showCard();
    setPhase(Phase::Summary);
}

void GrammarRoundModel::close() { emit finished(); }

void GrammarRoundModel::showCard()
{
    m_picked.reset();
    m_orderPicked.clear();
    m_orderWrong = false;
    m_shuffledOrder.clear();
    setResolvedDone(false);
    if (const GrammarCard *card = current(); card && card->type == GrammarCardKind::order) {
        const std::size_t pieces = card->chunks.value_or(std::vector<std::string>{}).size();
        // The pieces are shuffled once per showing and the order is kept in m_shuffledOrder, so
        // those still on offer do not change places as the learner taps.
        for (std::size_t i = 0; i < pieces; ++i)
            m_shuffledOrder.push_back(int(i));
        if (m_setup->shuffle) {
            m_setup->shuffle(m_shuffledOrder);
        } else {
            std::mt19937 engine(std::random_device{}());
            std::shuffle(m_shuffledOrder.begin(), m_shuffledOrder.end(), engine);
        }
    }
    emit cardChanged();
    updateAnswer();
}

void GrammarRoundModel::updateAnswer()
{
    const GrammarCard *card = current();
    QList<QVariantMap> options;
    QList<QVariantMap> placed;
    QList<QVariantMap> offered;
    // The three lists are rebuilt from the answer members on each change, and without a card they
    // all end up empty. Piece numbers index this card's chunks directly, which is why showCard()
    // clears them when the card changes.
    if (card) {
        const std::vector<std::string> choices = card->choices();
        for (std::size_t i = 0; i < choices.size(); ++i)
            options.append({{"option", int(i)}, {"text", fromUtf8(choices[i])}, {"state", answerState(int(i))}});
        const std::vector<std::string> chunks = card->chunks.value_or(std::vector<std::string>{});
        for (std::size_t slot = 0; slot < m_orderPicked.size(); ++slot) {
            const int piece = m_orderPicked[slot];
            placed.append({{"slot", int(slot)}, {"piece", piece}, {"text", fromUtf8(chunks[std::size_t(piece)])}});
        }
        // Offered pieces are the shuffled ones minus those placed: from {2, 0, 1} with piece 0
        // placed, 2 and 1 remain in that order.
        for (const int piece : m_shuffledOrder)
            if (std::find(m_orderPicked.begin(), m_orderPicked.end(), piece) == m_orderPicked.end())
                offered.append({{"piece", piece}, {"text", fromUtf8(chunks[std::size_t(piece)])}});
    }
    m_options.setRows(options);
    m_placed.setRows(placed);
    m_offered.setRows(offered);
    emit answerChanged();
}

} // namespace quendal
