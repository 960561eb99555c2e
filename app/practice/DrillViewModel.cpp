/*
 * Opens a drill in a fixed order: build the services, replace the old session, connect its
 * signals, fill the two sound rows, announce everything, then start the first try. From then on
 * the session drives the sheet: its signals are passed on, and the properties read its current
 * state at each call. The services come from env or ready-made from the caller. The written
 * syllable can change later, when the syllable source becomes ready.
 */
#include "app/practice/DrillViewModel.h"

#include "app/audio/ReferenceLibrary.h"
#include "app/audio/voice/SpeechRenderer.h"
#include "app/foundation/time/AppTime.h"
#include "app/foundation/time/FutureReply.h"
#include "app/package/ModelStore.h"
#include "app/package/model/ModelWorker.h"
#include "app/practice/PracticeDevices.h"
#include "app/practice/PracticeViewModel.h"
#include "app/road/model/RoadCatalog.h"
#include "app/speech/DrillRules.h"
#include "app/speech/SpeechPackage.h"
#include "app/speech/views/ViewText.h"
#include "core/lexicon/PronunciationHints.h"

namespace quendal {

DrillViewModel::DrillViewModel(QObject *parent) : QObject(parent) {}

DrillViewModel::~DrillViewModel()
{
    // Runs while the devices still exist. The members are destroyed in reverse order, so the
    // session also goes before the renderer and the devices it works with.
    if (m_session)
        m_session->end();
}

void DrillViewModel::open(const QString &text, PhoneResults phones, IndexRange syllable)
{
    WordsEnvironment *env = m_env;
    if (!env)
        return;
    Setup setup = appSetup(SpeechPackage{nullptr, env->speech(), env->references()}, env->devices());
    // The session asks for the IPA during its tries, long after this call, so the catalogue is
    // held by a guarded pointer. No catalogue, no bank or an unknown word all mean no IPA.
    setup.session.ipa = [catalog = QPointer<RoadCatalog>(&env->catalog())](const QString &word) -> std::optional<QString> {
        const auto bank = catalog ? catalog->wordBank() : nullptr;
        const auto ipa = bank ? bank->ipa(word.toStdString()) : std::nullopt;
        return ipa ? std::optional(QString::fromStdString(*ipa)) : std::nullopt;
    };
    setup.syllables = &env->syllables();
    setup.session.speech = &env->speechSettings();
    m_wordRow.setLanguage(env->learnLanguage().toStdString());
    m_resultRow.setLanguage(env->learnLanguage().toStdString());
    open(std::move(setup), text, std::move(phones), syllable);
}

DrillViewModel::Setup DrillViewModel::appSetup(const SpeechPackage &package, AudioDevices &devices)
{
    m_devices = std::make_unique<PracticeDevices>(devices, package.references);
    // Only the clock and the scheduler are taken from these services.
    const PracticeSession::Services times = m_devices->services(nullptr, nullptr);
    Setup setup{.session = {.clock = times.clock,
                            .scheduler = times.scheduler,
                            .input = m_devices->input,
                            .speaker = *m_devices->speaker}};
    setup.session.library = package.references;
    setup.session.models = package.speech;
    m_renderer = std::make_unique<SpeechRenderer>(m_devices->voices, AppTime::scheduler());
    // The renderer is captured as a bare pointer; this view model owns both it and the session
    // that calls the function.
    setup.session.render = [this, renderer = m_renderer.get()](const QString &word, const std::optional<QString> &ipa,
                                                               std::function<void(std::optional<DrillSession::Samples>)> done) {
        onFutureResult(renderer->render(word, ipa), this,
                       [done = std::move(done)](SpeechRenderer::Result samples) { done(std::move(samples)); });
    };
    return setup;
}

void DrillViewModel::open(Setup setup, const QString &text, PhoneResults phones, IndexRange syllable)
{
    // The upper index is left out of the range: with five phones {2, 5} fits, while {2, 6} and {3,
    // 3} do not. The check comes before the old session ends, so a range that does not fit leaves
    // an open drill as it is.
    if (syllable.lower >= syllable.upper || syllable.upper > phones.size())
        return; // no syllable of this take: nothing to drill
    if (m_session)
        m_session->end();
    m_session = std::make_unique<DrillSession>(std::move(setup.session), text.trimmed(), std::move(phones), syllable);
    connect(m_session.get(), &DrillSession::stateChanged, this, &DrillViewModel::stateChanged);
    connect(m_session.get(), &DrillSession::micLevelChanged, this, &DrillViewModel::micLevelChanged);
    connect(m_session.get(), &DrillSession::succeeded, this, &DrillViewModel::succeeded);
    // A new try clears the result, which arrives here as an empty list and empties the row.
    connect(m_session.get(), &DrillSession::resultChanged, this, [this] {
        m_resultRow.setPhones(m_session->result().value_or(PhoneResults{}));
        emit resultChanged();
    });
    // The source can outlive a drill. Without this, a second open over the same source would run
    // updateSyllable twice for each signal.
    disconnect(m_syllablesReady);
    m_syllables = setup.syllables;
    if (m_syllables)
        m_syllablesReady = connect(m_syllables, &SyllableSource::readyChanged, this, &DrillViewModel::updateSyllable);
    m_wordRow.setSyllableSource(m_syllables);
    m_wordRow.setPhones(m_session->phones());
    m_wordRow.setWord(m_session->word());
    m_wordRow.setHighlight(syllable);
    m_resultRow.setPhones({});
    updateSyllable();
    emit openedChanged();
    // Announced by hand: a new session already stands at preparing, so startTry setting that state
    // sends no signal.
    emit stateChanged();
    emit resultChanged();
    // Comes last, because a try can change state within this call and the connections, rows and
    // syllable text must be in place by then.
    m_session->startTry();
}

void DrillViewModel::openTake(QObject *practice, int lower, int upper)
{
    const auto *screen = qobject_cast<PracticeViewModel *>(practice);
    // Negative indices are caught before the cast, which would turn -1 into a huge unsigned
    // number. Whether the range fits is left to open.
    if (!screen || !screen->session()->results() || lower < 0 || upper < 0)
        return;
    PhoneResults phones;
    // Words without phones add nothing, so the indices count only the phones present: after words
    // with three phones and none, the next word starts at 3.
    for (const auto &word : *screen->session()->results())
        if (word.phones)
            phones.insert(phones.end(), word.phones->begin(), word.phones->end());
    open(screen->trimmedText(), std::move(phones), IndexRange{std::size_t(lower), std::size_t(upper)});
}

void DrillViewModel::updateSyllable()
{
    if (!m_session)
        return;
    const QString syllable = QString::fromStdString(
        syllableText(m_session->word().toStdString(), m_session->phones(), m_session->range(), m_syllables));
    // The session and the row get the text before the comparison, because a new session starts
    // without one even when the syllable is the same as before.
    m_session->setSyllableText(syllable);
    m_resultRow.setWord(syllable);
    if (syllable == m_syllable)
        return;
    m_syllable = syllable;
    emit syllableChanged();
}

QString DrillViewModel::word() const { return m_session ? m_session->word() : QString(); }

QString DrillViewModel::hint() const
{
    if (!m_session)
        return {};
    const auto &phone = m_session->phones().at(m_session->focusIndex());
    // Advice needs a flagged, checkable sound and the sound heard in its place. It is read from
    // the phones the drill was opened with, so it stays the same from try to try.
    if (phone.verdict != PhonemeScoring::Verdict::flagged || !phone.checkable || !phone.competitor)
        return {};
    const std::string language = m_env ? m_env->learnLanguage().toStdString() : std::string();
    const auto advice = PronunciationHints::hint(phone.phoneClass, *phone.competitor, language);
    return advice ? viewtext::localized(QString::fromStdString(*advice)) : QString();
}

DrillViewModel::State DrillViewModel::state() const
{
    // Closed takes 0 and shifts the rest by one: notYet is 7 there and 8 here. Comparing the last
    // values catches an added state, but not two that changed places.
    static_assert(int(State::NotYet) == int(DrillState::notYet) + 1, "State follows Closed with DrillState's order");
    return m_session ? State(int(m_session->state()) + 1) : State::Closed;
}

QString DrillViewModel::stateText() const
{
    return m_session ? DrillStates::text(m_session->state(), m_session->quality()) : QString();
}

QString DrillViewModel::stateSymbol() const { return m_session ? DrillStates::symbol(m_session->state()) : QString(); }

DrillViewModel::Tone DrillViewModel::stateTone() const
{
    static_assert(int(Tone::Success) == int(DrillTone::success), "Tone follows DrillTone's order");
    return m_session ? Tone(int(DrillStates::tone(m_session->state()))) : Tone::Secondary;
}

bool DrillViewModel::listening() const { return m_session && m_session->state() == DrillState::listening; }

bool DrillViewModel::canTryAgain() const { return m_session && DrillStates::canTryAgain(m_session->state()); }

void DrillViewModel::tryAgain()
{
    // Asked again here, since the state may have moved on since the view last read the property.
    if (canTryAgain())
        m_session->startTry();
}

void DrillViewModel::disappear()
{
    // The session is ended but kept, so the word and the last result stay readable until the next
    // open replaces it.
    if (m_session)
        m_session->end();
}

} // namespace quendal
