/*
 * Drives a level test for a QML screen: it gathers grammar cards into a PlacementQuiz, reads all
 * display values off that quiz and plays a sentence for each item. appear() fixes the inputs in
 * m_setup and builds once; pick() and advance() then move the quiz, and one changed() signal
 * refreshes every displayed property. Sound runs beside this through m_playJob, a single scheduled
 * job that is replaced or cancelled whenever the item changes. When the quiz ends, finish() writes
 * the level to the settings before changed() is emitted, and complete() reports it to the host.
 */
#include "app/learn/welcome/PlacementViewModel.h"

#include <algorithm>
#include <random>

#include "app/audio/sentences/SentenceLibrary.h"
#include "app/exercises/GrammarCardFace.h"
#include "app/foundation/content/ContentStore.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/time/AppTime.h"

namespace quendal {
namespace {

// The device is kept across calls, and each call seeds a fresh engine from it, so every level gets
// its own order.
void systemShuffle(std::vector<GrammarCard> &cards)
{
    static std::random_device device;
    std::mt19937 engine(device());
    std::shuffle(cards.begin(), cards.end(), engine);
}

} // namespace

PlacementViewModel::PlacementViewModel(QObject *parent) : QObject(parent)
{
    // A test built over content that had no card (a container about to be replaced by the one
    // the package's content brings) is built again over the host's next content.
    connect(this, &PlacementViewModel::inputsChanged, this, [this] {
        // Content alone triggers a rebuild; new sentences or a new readiness leave an unavailable
        // test as it is. A test that has questions or a result is never thrown away here.
        if (stage() != Stage::Unavailable || m_content == m_setup.content)
            return;
        // appear() does nothing while this flag is set, so it is cleared first.
        m_built = false;
        appear();
    });
}

PlacementViewModel::~PlacementViewModel() { m_playJob.cancel(); }

void PlacementViewModel::setSettings(AppSettings *settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    emit settingsChanged();
}

QObject *PlacementViewModel::settingsObject() const { return m_settings; }

void PlacementViewModel::setSettingsObject(QObject *o) { setSettings(qobject_cast<AppSettings *>(o)); }

// Made anew on each call from the language the test was built with, so the level is stored under
// that language even if the host's content has changed since.
std::optional<LearnerSettings> PlacementViewModel::learner() const
{
    if (!m_settings)
        return std::nullopt;
    return LearnerSettings(*m_settings, m_setup.language);
}

PlacementViewModel::Stage PlacementViewModel::stage() const
{
    // The order matters: current() is null both after the end and when there are no items, so the
    // finished case has to be ruled out before m_built decides between the last two.
    if (m_quiz.finished())
        return Stage::Result;
    if (m_quiz.current())
        return Stage::Question;
    return m_built ? Stage::Unavailable : Stage::Waiting;
}

// The index does not move when the test ends, so this stays below 1. With 24 items the seventh
// question gives 6 / 24 = 0.25.
double PlacementViewModel::progress() const { return double(m_quiz.index()) / double(std::max(count(), 1)); }

QString PlacementViewModel::counter() const
{
    return QStringLiteral("Question %1 of %2").arg(index() + 1).arg(count());
}

QString PlacementViewModel::level() const
{
    const auto *item = m_quiz.current();
    return item ? QString::fromLatin1(rawValue(item->level)) : QString();
}

QString PlacementViewModel::text() const
{
    const auto *item = m_quiz.current();
    if (!item)
        return {};
    const QString text = QString::fromStdString(item->card.text.value_or(std::string()));
    // A true-or-false card shows its sentence as written, since the sentence itself is what the
    // learner judges; the other kinds have their gaps drawn.
    return item->card.type != GrammarCardKind::truefalse ? GrammarCardFace::withGaps(text) : text;
}

QString PlacementViewModel::prompt() const
{
    const auto *item = m_quiz.current();
    if (!item)
        return {};
    switch (item->card.type) {
    case GrammarCardKind::ending:
        return QStringLiteral("Which ending fits?");
    case GrammarCardKind::truefalse:
        return QStringLiteral("Is this sentence correct?");
    default:
        return QStringLiteral("Which form fits?");
    }
}

QStringList PlacementViewModel::options() const
{
    QStringList list;
    if (const auto *item = m_quiz.current())
        for (const std::string &choice : item->card.choices())
            list.append(QString::fromStdString(choice));
    return list;
}

bool PlacementViewModel::pickedRight() const
{
    const auto *item = m_quiz.current();
    // Compares an optional with a plain index, so an unanswered item gives false.
    return item && m_quiz.picked() == PlacementQuiz::key(item->card);
}

QString PlacementViewModel::resultCode() const
{
    return m_quiz.result() ? QString::fromLatin1(rawValue(*m_quiz.result())) : QString();
}

QString PlacementViewModel::resultTitle() const
{
    return m_quiz.result() ? QStringLiteral("You start at %1").arg(resultCode()) : QString();
}

QString PlacementViewModel::resultDetail() const
{
    if (!m_quiz.result())
        return {};
    if (*m_quiz.result() == CEFRLevel::a1)
        return QStringLiteral("The first units take you through the basics step by step.");
    return QStringLiteral("Your path starts with the units of this level. You can change the level any time in the settings.");
}

void PlacementViewModel::appear()
{
    if (m_built)
        return appear(m_setup);
    Setup setup;
    setup.content = m_content;
    setup.sentences = m_sentences;
    setup.language = m_content ? m_content->language() : LearnLanguage(LearnLanguage::de);
    // The lambda holds its own weak pointer, so a readiness deleted during the test turns the
    // fetch into a no-op.
    if (m_readiness)
        setup.ensureLevel = [readiness = m_readiness](const QString &level) {
            if (readiness)
                readiness->models().ensureLevel(level);
        };
    appear(std::move(setup));
}

void PlacementViewModel::appear(Setup setup)
{
    if (m_built)
        return; // coming back neither rebuilds nor replays
    m_setup = std::move(setup);
    if (!m_setup.scheduler)
        m_setup.scheduler = &AppTime::scheduler();
    build();
}

void PlacementViewModel::disappear() { stopPlayback(); }

QString PlacementViewModel::optionState(int n) const
{
    const auto *item = m_quiz.current();
    if (!item || !m_quiz.picked())
        return QStringLiteral("idle");
    const auto option = std::size_t(std::max(n, 0));
    // The key is tested before the pick, so the right option is shown whatever was picked. With
    // key 1 and pick 2, option 1 is "right", 2 is "wrong" and 0 is "dimmed".
    if (option == PlacementQuiz::key(item->card))
        return QStringLiteral("right");
    return option == *m_quiz.picked() ? QStringLiteral("wrong") : QStringLiteral("dimmed");
}

void PlacementViewModel::pick(int n)
{
    // Haptics have no counterpart here.
    if (n >= 0 && m_quiz.pick(std::size_t(n)))
        emit changed();
}

void PlacementViewModel::advance()
{
    if (!m_quiz.picked())
        return;
    // The quiz already holds its result when this returns true, which finish() needs in order to
    // store it.
    if (m_quiz.advance())
        finish();
    else
        playCurrentItem();
    emit changed();
}

void PlacementViewModel::complete()
{
    const std::optional<LearnerSettings> learner = this->learner();
    // Without a result the stored level is passed on, and without settings A1, so the host gets a
    // code in each case.
    const QString code = m_quiz.result() ? resultCode() : learner ? learner->level() : QStringLiteral("A1");
    emit completed(code);
}

void PlacementViewModel::build()
{
    std::map<CEFRLevel, std::vector<GrammarCard>> cards;
    if (ContentStore *content = m_setup.content) {
        // Goes through the levels and their index entries in order, skipping entries whose topic
        // is not found. Without content the map stays empty, and the quiz built from it has no
        // items.
        for (const CEFRLevel level : kAllLevels)
            for (const GrammarIndexEntry &entry : content->grammarEntries(level))
                if (const GrammarTopic *topic = content->topic(entry.id))
                    cards[level].insert(cards[level].end(), topic->cards.begin(), topic->cards.end());
    }
    m_quiz = PlacementQuiz(cards, m_setup.shuffle ? m_setup.shuffle : PlacementQuiz::Shuffle(systemShuffle));
    // Set even when no card was found: this is what turns Waiting into Unavailable.
    m_built = true;
    emit changed();
    playCurrentItem();
}

void PlacementViewModel::playCurrentItem()
{
    // Drops the job of the item before, which may still be waiting for its delay or its pack.
    m_playJob.cancel();
    const auto *item = m_quiz.current();
    if (!item)
        return;
    // Comes before the check for a library, so packs are requested even while there is nothing to
    // play them with.
    fetchAhead(item->level);
    if (!library() || !m_setup.scheduler)
        return;
    QPointer<PlacementViewModel> self(this);
    // The index is captured so that a job that outlives its question can tell, and plays nothing
    // over the next one.
    m_playJob = m_setup.scheduler->after(kPlayDelay, [self, index = m_quiz.index()] {
        if (self)
            self->playWhenPresent(index, false);
    });
}

void PlacementViewModel::playWhenPresent(std::size_t index, bool waited)
{
    const auto *item = m_quiz.current();
    SentenceLibrary *sentences = library();
    // This also ends the polling: once the test has moved on or finished, no further job is
    // scheduled.
    if (!item || m_quiz.index() != index || !sentences)
        return;
    // Answered while its pack was on its way: the sentence would come after the verdict.
    if (waited && m_quiz.picked())
        return;
    const QString level = QString::fromLatin1(rawValue(item->level));
    // A library without a folder has no pack to wait for.
    if (sentences->folder() && !sentences->pack(level)) {
        QPointer<PlacementViewModel> self(this);
        // From here on the call counts as waited, so an answer given meanwhile keeps the clip
        // silent. On the first call, 250 ms after the item appears, an early answer does not.
        m_playJob = m_setup.scheduler->after(kPackPoll, [self, index] {
            if (self)
                self->playWhenPresent(index, true);
        });
        return;
    }
    // No system-voice stand-in here: a missing clip is silence.
    const std::optional<std::string> clip = item->card.solutionAudio();
    const std::optional<QString> key = clip ? std::optional(QString::fromStdString(*clip)) : std::nullopt;
    (void)sentences->playResult(key, level, 1.0f);
}

void PlacementViewModel::fetchAhead(CEFRLevel level)
{
    if (!m_setup.ensureLevel)
        return;
    const auto at = std::size_t(std::find(kAllLevels.begin(), kAllLevels.end(), level) - kAllLevels.begin());
    // Covers the current level and the one after it, stopping at the end of the list: at the last
    // level just that one is left.
    for (std::size_t i = at; i < kAllLevels.size() && i < at + 2; ++i) {
        const CEFRLevel wanted = kAllLevels[i];
        const bool asked = std::any_of(m_quiz.items().begin(), m_quiz.items().end(),
                                       [&](const auto &item) { return item.level == wanted; });
        // A level without items is neither fetched nor remembered. The insert reports true the
        // first time only, which keeps each level to one request although this runs for every
        // item.
        if (asked && m_fetched.insert(wanted).second)
            m_setup.ensureLevel(QString::fromLatin1(rawValue(wanted)));
    }
}

void PlacementViewModel::finish()
{
    // Silences the last item's clip and cancels a pending one, so that nothing sounds over the
    // result.
    stopPlayback();
    // Stored before the result shows, whether or not Continue is ever tapped.
    if (const std::optional<LearnerSettings> learner = this->learner()) {
        learner->setLevel(resultCode());
        m_settings->setValue(QLatin1String(kPlacementDoneKey), true);
    }
}

void PlacementViewModel::stopPlayback()
{
    m_playJob.cancel();
    if (SentenceLibrary *sentences = library())
        sentences->stop();
}

SentenceLibrary *PlacementViewModel::library() const
{
    // The weak pointer in m_setup becomes null when its library is deleted, and m_sentences, which
    // the host can replace at any time, takes over.
    return m_setup.sentences ? m_setup.sentences.data() : m_sentences.data();
}

} // namespace quendal
