/*
 * Runs the play screen of a road: it makes a session from the given level, feeds it stores,
 * settings and cards, and turns the game's state into texts and flags a view can read. Control
 * goes down through startSession(), which makes and configures the session and begins it, after
 * the package check if one is running. News comes back through watch(), whose handler updates the
 * sound rows and then calls refresh(), which emits the signals of the groups that changed.
 * keepGoing() swaps the session in m_box, so handlers look it up anew instead of keeping a
 * pointer.
 */
#include "app/road/session/screens/RoadGameViewModel.h"

#include <algorithm>
#include <utility>
#include <variant>

#include <QGuiApplication>
#include <QWindow>

#include "app/audio/AudioDevices.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/foundation/values/ReplaceIfChanged.h"
#include "app/package/ModelStore.h"
#include "app/road/model/RoadCatalog.h"
#include "app/road/session/RoadWindowState.h"
#include "app/road/session/screens/RoadPlayTexts.h"
#include "app/road/session/screens/RoadSettings.h"
#include "app/speech/SpeechSettings.h"
#include "app/speech/views/SoundRowText.h"
#include "app/speech/views/ViewText.h"
#include "core/review/ReviewScheduler.h"

namespace quendal {

using roadplay::Label;
using viewtext::localized;

namespace {

bool isReview(const RoadLevel &level) { return std::holds_alternative<RoadKind::Review>(level.kind); }

QString text(const std::optional<std::string> &value) { return value ? QString::fromStdString(*value) : QString(); }

} // namespace

// Both callbacks look up the game or session when they run, so after keepGoing() the reveal counts
// and sounds the new road's stars.
RoadGameViewModel::RoadGameViewModel(QObject *parent)
    : QObject(parent),
      m_reveal([this] { return game() ? std::optional<int>(game()->stars()) : std::nullopt; },
               [this](int star) { m_box.stored->sounds().play(GameSounds::Effect::star(star)); })
{
    // content() depends on m_reveal.showSummary(), so a step of the reveal has to refresh the
    // announced state as well.
    connect(&m_reveal, &RoadSummaryReveal::changed, this, [this] {
        emit revealChanged();
        refresh();
    });
    m_soundRow.setLarge(true);
    m_drillRow.setLarge(true);
    // Without a QGuiApplication there is no application state to follow. With one, its changes
    // count once a window is set, because the session's window state is worked out from both.
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this] {
            if (m_window)
                windowStateChanged(int(QGuiApplication::applicationState()), int(m_window->visibility()));
        });
}

RoadGameViewModel::~RoadGameViewModel()
{
    // Pauses in the destructor's body, while the members that the session's signals reach are
    // still alive.
    if (m_box.stored)
        m_box.stored->pause();
}

void RoadGameViewModel::open(RoadEnvironment *env, RoadLevel level, Finish onFinish)
{
    m_env = env;
    m_level = std::move(level);
    m_onFinish = std::move(onFinish);
    if (env) {
        ModelStore &models = env->services().models;
        // Qt can recognise a repeated connection to a member function, so opening again with the
        // same store does not double the handler. Lambdas cannot be matched that way, which is why
        // followSettings() and configure() keep their handles and cut them by hand.
        connect(&models, &ModelStore::stateChanged, this, &RoadGameViewModel::modelStateChanged, Qt::UniqueConnection);
        // The starting point for modelStateChanged(): a model that is already there now will not
        // count as arriving later.
        m_modelAvailable = modelAvailable();
        followSettings(env->services());
        const std::string language = env->services().readiness.language().rawValue().toStdString();
        m_soundRow.setLanguage(language);
        m_drillRow.setLanguage(language);
        if (SyllableSource *syllables = env->services().syllables) {
            m_soundRow.setSyllableSource(syllables);
            m_drillRow.setSyllableSource(syllables);
        }
    }
    emit sessionChanged();
    refresh();
    // A screen shown before its road was given starts it now.
    if (m_shown)
        startSession();
}

void RoadGameViewModel::openRoad(RoadEnvironment *env, const QString &roadId)
{
    if (!env)
        return;
    if (std::optional<RoadLevel> level = env->level(roadId))
        open(env, std::move(*level));
}

RoadSession *RoadGameViewModel::session()
{
    if (!m_box.stored && m_level && m_env) {
        // Made on first use; nothing observed changes.
        m_box.stored = m_env->makeSession(*m_level);
        watch(*m_box.stored);
    }
    return m_box.stored.get();
}

// Hooks this object to a session's changes. The handlers read the current state through m_box and
// ignore which session sent the signal, so a late signal from one that keepGoing() has replaced
// does no more than refresh.
void RoadGameViewModel::watch(RoadSession &session)
{
    const auto follow = [this] {
        // The rows are brought up to date before refresh() emits, so a view that reads them in
        // answer finds the new phones.
        updateRows();
        refresh();
    };
    // The former game's connection is cut first, so that it cannot restart the reveal of the new
    // road.
    disconnect(m_gameConnection);
    m_gameConnection = connect(&session.game(), &RoadGame::changed, this, [this, follow] {
        follow();
        // The phase belongs to the game, so the reveal is checked here and not on the session's
        // own signals below.
        restartReveal();
    });
    for (auto signal : {&RoadSession::micDeniedChanged, &RoadSession::holdingChanged, &RoadSession::autoListenChanged,
                        &RoadSession::playbackRateChanged, &RoadSession::drillActiveChanged})
        connect(&session, signal, this, follow);
}

// Gives a session its stores, settings, lookups and cards before it begins. It runs again at each
// startSession(), so its steps must bear repetition, and it works on its argument because
// keepGoing() configures a session that is not in m_box yet.
void RoadGameViewModel::configure(RoadSession &session)
{
    if (!m_env)
        return;
    const RoadEnvironment::Services &s = m_env->services();
    session.attach(s.package, &s.recordings, &s.wordList);
    session.setWordProgress(&s.wordProgress);
    // The catalogue's word bank at the time of the call: it may load after the road began.
    QPointer<RoadCatalog> catalog(&s.catalog);
    session.setIpaLookup([catalog](const QString &word) -> std::optional<QString> {
        const auto bank = catalog ? catalog->wordBank() : nullptr;
        // No catalogue, no loaded bank and a word the bank has no entry for come out alike, as no
        // value.
        if (!bank)
            return std::nullopt;
        const auto ipa = bank->ipa(word.toStdString());
        return ipa ? std::optional(QString::fromStdString(*ipa)) : std::nullopt;
    });
    session.setAutoListen(s.speechSettings.autoListen());
    const RoadSettings *road = &s.roadSettings;
    session.sounds().setEnabled(road->soundsOn());
    session.sounds().setAmbienceEnabled(road->ambienceOn());
    session.sounds().fadeAmbience(0.3);
    session.setPlaybackRate(float(s.speechSettings.playbackRate()));
    session.game().setCards(s.catalog.cards(session.game().level(), s.vocabulary));
    // A road begun before the vocabulary or its translations arrived gets its cards once they do.
    disconnect(m_vocabularyConnection);
    disconnect(m_translationsConnection);
    const auto refreshCards = [this] {
        if (m_env && m_box.stored)
            m_box.stored->game().setCards(m_env->services().catalog.cards(m_box.stored->game().level(), m_env->services().vocabulary));
    };
    // The handler serves whichever session is in m_box when the signal comes, not `session`, which
    // may be gone by then.
    m_vocabularyConnection = connect(&s.vocabulary, &VocabularyStore::vocabularyChanged, this, refreshCards);
    m_translationsConnection = connect(&s.vocabulary, &VocabularyStore::translationsChanged, this, refreshCards);
    // Just the review road reports its gate results to the learning store. The callback lives in
    // the session, which keepGoing() may leave waiting for deleteLater(), hence the guarded
    // pointer to this object.
    if (isReview(session.game().level())) {
        QPointer<RoadGameViewModel> self(this);
        session.setOnGateResult([self](const QString &word, bool correct, bool pronunciationOK) {
            if (self)
                self->recordReviewResult(word, correct, pronunciationOK);
        });
    }
}

void RoadGameViewModel::followSettings(const RoadEnvironment::Services &s)
{
    for (const QMetaObject::Connection &connection : m_settingsConnections)
        disconnect(connection);
    SpeechSettings *speech = &s.speechSettings;
    RoadSettings *road = &s.roadSettings;
    m_settingsConnections = {
        connect(speech, &SpeechSettings::autoListenChanged, this, [this, speech] {
            if (m_box.stored)
                m_box.stored->setAutoListen(speech->autoListen());
            // Refreshes even without a session, because holdHint() reads the setting itself
            // through autoListen().
            refresh();
        }),
        connect(speech, &SpeechSettings::playbackRateChanged, this, [this, speech] {
            if (m_box.stored)
                m_box.stored->setPlaybackRate(float(speech->playbackRate()));
            refresh();
        }),
        connect(road, &RoadSettings::soundsOnChanged, this, [this, road] {
            if (m_box.stored)
                m_box.stored->sounds().setEnabled(road->soundsOn());
        }),
        connect(road, &RoadSettings::ambienceOnChanged, this, [this, road] {
            if (!m_box.stored)
                return;
            m_box.stored->sounds().setAmbienceEnabled(road->ambienceOn());
            m_box.stored->sounds().fadeAmbience(0.3);
        })};
}

bool RoadGameViewModel::autoListen() const { return m_env ? m_env->services().speechSettings.autoListen() : true; }

double RoadGameViewModel::playbackRate() const
{
    return m_env ? m_env->services().speechSettings.playbackRate() : 1.0;
}

// ---- Lifecycle

void RoadGameViewModel::appear()
{
    // Set before startSession(), whose last step begins nothing on a screen that is not shown.
    // With no road yet, open() sees the flag and starts it.
    m_shown = true;
    startSession();
}

void RoadGameViewModel::startSession()
{
    RoadSession *current = session();
    if (!current)
        return;
    // A ticket for this showing. If it takes 5, disappear() makes the count 6 and the next
    // appear() 7, so a package check started under 5 finds a different number and begins nothing,
    // although m_shown is true again.
    const int appearance = ++m_appearance;
    configure(*current);
    restartReveal();
    ModelStore &models = m_env->services().models;
    if (models.state().is(ModelStoreState::Case::checking)) {
        QPointer<RoadGameViewModel> self(this);
        m_env->checkPackage([self, appearance] {
            // A screen that left (or appeared again) while the check ran begins nothing here.
            if (self && self->m_appearance == appearance && self->m_shown)
                self->beginIfShown();
        });
        return;
    }
    beginIfShown();
}

void RoadGameViewModel::disappear()
{
    m_shown = false;
    ++m_appearance;
    m_reveal.stop();
    // The session is paused but stays in m_box, so the next appear() works on the same road.
    if (m_box.stored)
        m_box.stored->pause();
}

// The common gate of four callers: the start, the end of the check, the arrival of a model and a
// window turned active. One session may thus get begin() several times.
void RoadGameViewModel::beginIfShown()
{
    if (m_shown && m_box.stored)
        m_box.stored->begin();
}

bool RoadGameViewModel::modelAvailable() const
{
    const SpeechModels *speech = m_env ? m_env->services().package.speech : nullptr;
    return speech && speech->model();
}

void RoadGameViewModel::modelStateChanged()
{
    const bool available = modelAvailable();
    // Acts on the step from absent to present: false then true begins, true then true does not. A
    // model that goes away resets the flag, so its return counts as an arrival.
    const bool arrived = available && !m_modelAvailable;
    m_modelAvailable = available;
    if (arrived)
        beginIfShown();
}

void RoadGameViewModel::followWindow(QWindow *window)
{
    // The old window is let go before the new one is stored; with null, no window is followed and
    // the application's own changes are ignored too.
    disconnect(m_windowVisibility);
    m_window = window;
    if (!window)
        return;
    // Changes only: the screen opens in a window the learner is looking at.
    m_windowVisibility = connect(window, &QWindow::visibilityChanged, this, [this](QWindow::Visibility visibility) {
        windowStateChanged(int(QGuiApplication::applicationState()), int(visibility));
    });
}

void RoadGameViewModel::windowStateChanged(int applicationState, int visibility)
{
    windowStateChanged(roadWindowState(Qt::ApplicationState(applicationState), QWindow::Visibility(visibility)));
}

void RoadGameViewModel::windowStateChanged(RoadSessionRules::WindowState state)
{
    // One user action can arrive twice: minimising may change the window's visibility and then the
    // application's state, and both come out as minimised. The second is dropped here.
    if (m_windowState == state)
        return;
    m_windowState = state;
    if (!m_box.stored)
        return;
    // The session hears of the state first, and then gets its begin() when the window is active
    // again.
    m_box.stored->windowStateChanged(state);
    if (state == RoadSessionRules::WindowState::active)
        beginIfShown();
}

// ---- Actions

void RoadGameViewModel::pause()
{
    if (RoadSession *s = sessionObject())
        s->pause();
}

void RoadGameViewModel::resume()
{
    if (RoadSession *s = sessionObject())
        s->resume();
}

void RoadGameViewModel::hearAgain()
{
    // Asks canHearAgain() itself, so a call made in an unsuitable phase does nothing, whatever the
    // view has enabled.
    if (RoadSession *s = sessionObject(); s && canHearAgain())
        s->hearAgain();
}

void RoadGameViewModel::toggleSaved()
{
    if (!m_env || !available())
        return;
    WordListStore &list = m_env->services().wordList;
    const QString word = currentWord();
    // Decided by the word's text, the same test saved() uses, so the action matches the state
    // shown.
    if (list.hasText(word))
        list.removeText(word);
    else
        list.add(word.toStdString(), std::string("road"));
    // Neither watch() nor configure() follows the word list, so the new saved() has to be
    // announced by hand.
    refresh();
}

void RoadGameViewModel::cycleTempo()
{
    if (m_env) {
        SpeechSettings &speech = m_env->services().speechSettings;
        // Changes the shared setting alone; the playbackRateChanged handler of followSettings()
        // then passes the rate to the session and refreshes.
        speech.setPlaybackRate(roadplay::nextTempo(speech.playbackRate()));
    }
}

void RoadGameViewModel::holdBegan()
{
    if (RoadSession *s = sessionObject())
        s->holdBegan();
}

void RoadGameViewModel::holdEnded()
{
    if (RoadSession *s = sessionObject())
        s->holdEnded();
}

void RoadGameViewModel::retryGate()
{
    RoadSession *s = sessionObject();
    if (!s)
        return;
    s->setNoteCount(0);
    s->presentGate();
}

void RoadGameViewModel::moveOn()
{
    if (RoadSession *s = sessionObject())
        s->skip();
}

// Leaving a syllable drill takes the same path as a retry: the gate is presented again with a note
// count of zero.
void RoadGameViewModel::backToWholeWord() { retryGate(); }

void RoadGameViewModel::restartRoad()
{
    RoadSession *s = sessionObject();
    if (!s)
        return;
    s->stopAudio(false);
    s->start();
}

std::optional<RoadLevel> RoadGameViewModel::nextLevel() const
{
    const RoadGame *current = game();
    // Roads other than the review have no successor here. A review level is built from the
    // learning store as it stands at the call, so two calls can give different results.
    if (!m_env || !current || !isReview(current->level()))
        return std::nullopt;
    const RoadEnvironment::Services &s = m_env->services();
    return s.catalog.reviewLevel(s.learning, s.vocabulary);
}

void RoadGameViewModel::keepGoing()
{
    std::optional<RoadLevel> next = nextLevel();
    if (!next) {
        restartRoad();
        return;
    }
    // The old session is paused before the new one is made, since sessions share the environment's
    // devices.
    if (m_box.stored)
        m_box.stored->pause();
    std::unique_ptr<RoadSession> fresh = m_env->makeSession(*next);
    configure(*fresh);
    watch(*fresh);
    // The views may still hold the old session until they have looked again.
    if (std::unique_ptr<RoadSession> old = std::exchange(m_box.stored, std::move(fresh)))
        old.release()->deleteLater();
    m_box.setGeneration(m_box.generation() + 1);
    // Emitted after the swap, so views that look again get the new session; begin() comes last,
    // when the cards, connections and rows are set.
    emit sessionChanged();
    updateRows();
    refresh();
    restartReveal();
    m_box.stored->begin();
}

void RoadGameViewModel::continueLesson()
{
    if (m_onFinish && game())
        m_onFinish(game()->stars());
}

void RoadGameViewModel::tryMicrophoneAgain()
{
    RoadSession *s = sessionObject();
    if (!s)
        return;
    // A refused start is undone (not started, idle), then begun anew: the permission is asked again.
    s->pause();
    s->begin();
}

void RoadGameViewModel::speakExample()
{
    const RoadGame *current = game();
    const RoadGateCard *gate = current ? current->currentCard() : nullptr;
    if (!gate || !gate->example || !m_env)
        return;
    // One speaker is kept for a gate and replaced when the index differs, so hearing the same
    // example again makes no new one.
    if (!m_stripSpeaker || m_stripGate != current->index()) {
        m_stripSpeaker = std::make_unique<ReferenceSpeaker>(m_env->services().devices.voices());
        m_stripGate = current->index();
    }
    m_stripSpeaker->speak(QString::fromStdString(*gate->example), std::nullopt, 1.0F);
}

void RoadGameViewModel::recordReviewResult(const QString &word, bool correct, bool pronunciationOK)
{
    if (!m_env)
        return;
    LearningStore &learning = m_env->services().learning;
    const Clock &clock = m_env->clock();
    const Instant now = clock.now();
    const Calendar calendar = clock.calendar();
    // Lower case makes "Haus" and "haus" share one review state. A word without a state is
    // introduced first and then reviewed at the same instant.
    const std::string key = word.toLower().toStdString();
    const ReviewState state = learning.wordState(key).value_or(ReviewScheduler::introduce(now, calendar));
    learning.setWordState(key, ReviewScheduler::review(state, correct, pronunciationOK, now, calendar));
    learning.markDay(now);
    learning.save();
}

// ---- The reveal of the summary

void RoadGameViewModel::restartReveal()
{
    const RoadGame *current = game();
    // Told at each game change, so the reveal also learns when the road leaves the finished phase,
    // as after a restart.
    m_reveal.follow(current && current->phase() == RoadPhase::finished, m_env ? &m_env->scheduler() : nullptr);
}

// ---- Layout

bool RoadGameViewModel::isLandscape(double width, double height) { return roadplay::landscape(width, height); }

double RoadGameViewModel::portraitInset(double safeBottom, double panelHeight)
{
    return roadplay::portraitBottomInset(safeBottom, panelHeight);
}

// ---- Rows

void RoadGameViewModel::updateRows()
{
    const RoadGame *current = game();
    if (!current)
        return;
    const QString word = currentWord();
    m_soundRow.setWord(word);
    m_soundRow.setPhones(current->lastPhones());
    m_soundRow.setHighlight(current->drillRange());
    // A missing result leaves the drill row's old word and phones in place; hasDrillResult() is
    // what says whether they count.
    if (const auto result = current->drillResult()) {
        m_drillRow.setWord(drillSyllable());
        m_drillRow.setPhones(*result);
    }
}

// ---- What the view reads

void RoadGameViewModel::refresh()
{
    // Seven groups, each compared as a tuple with what was announced last. Going from tempo 1.0 to
    // 0.8 alters tempoSlow() and so emits promptChanged() but none of the others. A getter that is
    // to be announced here belongs in its group's tuple, or its change goes unnoticed.
    if (replaceIfChanged(m_announced.status,
                         std::tuple{content(), phase(), gateLine(), heartsLabel(), streakLabel(), attempts()}))
        emit statusChanged();
    if (replaceIfChanged(m_announced.prompt,
                         std::tuple{currentWord(), promptText(), promptSymbol(), promptTone(), badgeActive(),
                                    tempoLabel(), tempoSlow(), canHearAgain(), showsAnswerButton(), saved()}))
        emit promptChanged();
    if (replaceIfChanged(m_announced.strip,
                         std::tuple{showsStrip(), card(), showsSoundRow(), comparisonText(), comparisonSymbol()}))
        emit stripChanged();
    if (replaceIfChanged(m_announced.hints,
                         std::tuple{showsHint(), showsNote(), showsHoldHint(), holdHint(), showsListeningHint()}))
        emit hintsChanged();
    if (replaceIfChanged(m_announced.actions, std::tuple{moveOnText(), moveOnSymbol(), skipText(), skipSymbol()}))
        emit actionsChanged();
    if (replaceIfChanged(m_announced.drill, std::tuple{drilling(), drillSyllable(), hasDrillResult(), drillVerdict()}))
        emit drillChanged();
    if (replaceIfChanged(m_announced.summary,
                         std::tuple{starsLabel(), countLine(), bestStreakLine(), savedForLater(), finishSet()}))
        emit summaryChanged();
}

RoadPlay::Content RoadGameViewModel::content() const
{
    const RoadGame *current = game();
    if (!current)
        return RoadPlay::Content::None;
    return roadplay::content(current->phase(), m_box.stored->micDenied(), m_reveal.showSummary());
}

RoadGame::Phase RoadGameViewModel::phase() const { return game() ? game()->phaseValue() : RoadGame::Phase::Idle; }

QString RoadGameViewModel::gateLine() const
{
    return game() ? roadplay::gateLine(game()->index(), game()->gateCount()) : QString();
}

QString RoadGameViewModel::zoneName() const
{
    // The running game's level goes first, because keepGoing() brings in a new level without
    // changing m_level. m_level fills in before the session exists, so that the zone is known at
    // once. zone() below chooses alike.
    const RoadLevel *level = game() ? &game()->level() : m_level ? &*m_level : nullptr;
    return level ? roadplay::zoneName(roadZone(*level)) : QString();
}

QString RoadGameViewModel::zone() const
{
    const RoadLevel *level = game() ? &game()->level() : m_level ? &*m_level : nullptr;
    if (!level)
        return {};
    const std::string_view raw = rawValue(roadZone(*level));
    return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
}

QString RoadGameViewModel::heartsLabel() const
{
    return game() ? viewtext::filled(localized("%@ hearts"), {QString::number(game()->hearts())}) : QString();
}

QString RoadGameViewModel::streakLabel() const
{
    return game() ? viewtext::filled(localized("%@ in a row"), {QString::number(game()->streak())}) : QString();
}

QVariantList RoadGameViewModel::attempts() const
{
    QVariantList out;
    if (const RoadGame *current = game())
        for (const RoadAttempt &attempt : current->attempts())
            out.append(QVariantMap{{QStringLiteral("passed"), attempt.passed},
                                   {QStringLiteral("heartSpent"), attempt.heartSpent}});
    return out;
}

QString RoadGameViewModel::currentWord() const { return m_box.stored ? m_box.stored->currentWord() : QString(); }

namespace {

Label promptOf(const RoadGame *game, bool autoListen, const QString &languageName)
{
    // promptText(), promptSymbol() and promptTone() go through here, so the three parts follow
    // from the same state. Without a game the default state is used.
    if (!game)
        return roadplay::prompt({});
    roadplay::PromptState state;
    state.phase = game->phase();
    state.mode = game->currentMode();
    state.autoListen = autoListen;
    state.heardSpeech = game->heardSpeech();
    state.passedBySkip = game->passedBySkip();
    state.languageName = languageName;
    return roadplay::prompt(state);
}

} // namespace

QString RoadGameViewModel::languageName() const
{
    // The container's language; German before the environment comes.
    return (m_env ? m_env->services().readiness.language() : LearnLanguage(LearnLanguage::de)).displayName();
}

QString RoadGameViewModel::promptText() const { return promptOf(game(), autoListen(), languageName()).text; }
QString RoadGameViewModel::promptSymbol() const { return promptOf(game(), autoListen(), languageName()).symbol; }
RoadPlay::Tone RoadGameViewModel::promptTone() const { return promptOf(game(), autoListen(), languageName()).tone; }

bool RoadGameViewModel::badgeActive() const
{
    return game() && roadplay::badgeActive(game()->phase(), autoListen());
}

QString RoadGameViewModel::tempoLabel() const { return roadplay::tempoLabel(playbackRate()); }
// The bound itself is not slow: 0.9 gives false, 0.8 true.
bool RoadGameViewModel::tempoSlow() const { return playbackRate() < 0.9; }

bool RoadGameViewModel::canHearAgain() const
{
    return game() && roadplay::canHearAgain(game()->phase(), game()->drillRange().has_value());
}

bool RoadGameViewModel::showsAnswerButton() const { return game() && game()->currentMode() != RoadGateMode::repeatAfter; }

bool RoadGameViewModel::saved() const
{
    return m_env && available() && m_env->services().wordList.hasText(currentWord());
}

bool RoadGameViewModel::showsStrip() const
{
    const RoadGame *current = game();
    if (!current || current->phase() != RoadPhase::passed)
        return false;
    const RoadGateCard *gate = current->currentCard();
    // An article or a translation is needed; a card with just a plural or an example shows no
    // strip, though card() would still return it.
    return gate && (gate->article || gate->translation);
}

RoadWordCard RoadGameViewModel::card() const
{
    const RoadGame *current = game();
    const RoadGateCard *gate = current ? current->currentCard() : nullptr;
    if (!gate)
        return {};
    // Parts the card lacks become empty strings, so a view tests for emptiness and not for null.
    return {.article = gate->article ? QString::fromStdString(std::string(rawValue(*gate->article))) : QString(),
            .translation = text(gate->translation),
            .plural = text(gate->plural),
            .example = text(gate->example),
            .exampleTranslation = text(gate->exampleTranslation),
            .rightToLeft = gate->rightToLeft};
}

bool RoadGameViewModel::showsSoundRow() const
{
    return game() && roadplay::showsSoundRow(game()->phase(), !game()->lastPhones().empty());
}

QString RoadGameViewModel::comparisonText() const
{
    const auto label = game() ? roadplay::comparison(game()->lastTrend(), game()->phase()) : std::nullopt;
    return label ? label->text : QString();
}

QString RoadGameViewModel::comparisonSymbol() const
{
    const auto label = game() ? roadplay::comparison(game()->lastTrend(), game()->phase()) : std::nullopt;
    return label ? label->symbol : QString();
}

bool RoadGameViewModel::showsHint() const
{
    const RoadGame *current = game();
    // Shown when a gate is blocked or waits for a decision. In the decide phase showsNote() can
    // hold as well, so both may appear; a drill hides both.
    return current && current->hint() && !drilling()
        && (current->phase() == RoadPhase::blocked || current->phase() == RoadPhase::decide);
}

bool RoadGameViewModel::showsNote() const
{
    const RoadGame *current = game();
    return current && current->note() && !drilling()
        && (current->phase() == RoadPhase::note || current->phase() == RoadPhase::decide);
}

bool RoadGameViewModel::showsHoldHint() const
{
    const RoadGame *current = game();
    return current && !drilling() && (current->phase() == RoadPhase::armed || current->phase() == RoadPhase::listening);
}

QString RoadGameViewModel::holdHint() const
{
    return roadplay::holdHint(autoListen(), m_box.stored && m_box.stored->holding());
}

bool RoadGameViewModel::showsListeningHint() const
{
    const RoadGame *current = game();
    // Meant for the first gate, index 0, of a road that is not assessable; from index 1 on it
    // stays away, and a drill hides it.
    if (!current || drilling() || current->level().assessable || current->index() != 0)
        return false;
    const RoadPhase p = current->phase();
    return p == RoadPhase::announcing || p == RoadPhase::armed || p == RoadPhase::listening;
}

// Without a game, these four labels are the ones for zero hearts.
QString RoadGameViewModel::moveOnText() const { return roadplay::moveOnLabel(game() ? game()->hearts() : 0).text; }
QString RoadGameViewModel::moveOnSymbol() const { return roadplay::moveOnLabel(game() ? game()->hearts() : 0).symbol; }
QString RoadGameViewModel::skipText() const { return roadplay::skipLabel(game() ? game()->hearts() : 0).text; }
QString RoadGameViewModel::skipSymbol() const { return roadplay::skipLabel(game() ? game()->hearts() : 0).symbol; }

// A set drill range is what makes a drill; its result may still be missing.
bool RoadGameViewModel::drilling() const { return game() && game()->drillRange().has_value(); }

QString RoadGameViewModel::drillSyllable() const
{
    const RoadGame *current = game();
    const auto range = current ? current->drillRange() : std::nullopt;
    if (!range)
        return {};
    const SyllableSource *syllables = m_env ? m_env->services().syllables : nullptr;
    return QString::fromStdString(
        syllableText(currentWord().toStdString(), current->lastPhones(), *range, syllables));
}

bool RoadGameViewModel::hasDrillResult() const { return game() && game()->drillResult().has_value(); }

QString RoadGameViewModel::drillVerdict() const
{
    if (!hasDrillResult())
        return {};
    return game()->drillPassed() ? localized("Good. Now the whole word.") : localized("Not yet. Once more.");
}

QString RoadGameViewModel::starsLabel() const { return game() ? roadplay::starsLabel(game()->stars()) : QString(); }

QString RoadGameViewModel::countLine() const
{
    const RoadGame *current = game();
    return current ? roadplay::countLine(current->passedCount(), current->gateCount(), current->firstTryCount())
                   : QString();
}

QString RoadGameViewModel::bestStreakLine() const { return game() ? roadplay::bestStreakLine(game()->bestStreak()) : QString(); }

QString RoadGameViewModel::savedForLater() const { return game() ? roadplay::savedForLater(game()->attempts()) : QString(); }

bool RoadGameViewModel::listeningRoad() const { return game() && !game()->level().assessable; }

RoadPlay::FinishSet RoadGameViewModel::finishSet() const
{
    // The review road is built only when the summary can show it.
    const bool summary = game() && game()->phase() == RoadPhase::finished && !lessonWaits();
    // refresh() reads this at each game change, so stopping before nextLevel() spares building a
    // review level again and again during play.
    return roadplay::finishSet(lessonWaits(), summary && nextLevel().has_value());
}

} // namespace quendal
