/*
 * Drives the practice screen: it holds the text and builds the session, ribbon, pipeline, result
 * stage and band that do the work. open() gathers services from the environment, and open(Setup)
 * puts the parts together, replacing those of an earlier opening. After that, user actions go
 * largely to the session, whose signals come back through connectSession() as property changes for
 * the views. The parts refer to one another, so the order in which they are built and released
 * matters. A session exists from the constructor on, and getters such as micPrompt() rely on it
 * without a check.
 */
#include "app/practice/PracticeViewModel.h"

#include <QCoreApplication>

#include "app/audio/AudioPlayer.h"
#include "app/audio/AudioRecorder.h"
#include "app/audio/ReferenceLibrary.h"
#include "app/audio/voice/VoiceCatalog.h"
#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/stores/OwnWordRemoval.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/package/ModelStore.h"
#include "app/package/Readiness.h"
#include "app/shell/ShellForQml.h"
#include "app/speech/SpeechSettings.h"
#include "app/practice/PracticeTexts.h"
#include "core/sounds/SpeakProfile.h"

namespace quendal {

PracticeViewModel::PracticeViewModel(QObject *parent) : PracticeViewModel(ShellForQml::shared().settings, parent) {}

PracticeViewModel::PracticeViewModel(AppSettings &settings, QObject *parent) : QObject(parent), m_store(settings)
{
    // A session with empty services stands in until open(), so that the getters and buildStage()
    // have one to refer to.
    m_session = std::make_unique<PracticeSession>(PracticeSession::Services{}, PracticeStage::choose);
    buildStage();
}

PracticeViewModel::~PracticeViewModel()
{
    if (m_session)
        m_session->teardown();
}

// Fills a Setup from the environment and passes it to open(Setup). Without an environment the
// devices, models and word list stay unset, and the methods that use them test for that.
void PracticeViewModel::open()
{
    Setup setup;
    setup.hooks = PracticeLaunchHooks::read(m_store);
    // Without an environment (tests): German.
    const LearnLanguage language = m_env ? m_env->learner().language() : LearnLanguage(LearnLanguage::de);
    setup.language = language.rawValue().toStdString();
    setup.languageName = language.displayName();
    if (WordsEnvironment *env = m_env) {
        m_devices = std::make_unique<PracticeDevices>(env->devices(), env->references());
        setup.session = m_devices->services(&env->recordings(), &ErrorCenter::shared());
        setup.wordList = &env->wordList();
        setup.outputs = m_devices->outputs.get();
        setup.voiceName = m_devices->voices->displayName();
        setup.models = env->speech();
        setup.progress = env->wordProgress();
        setup.playback = m_devices->outputs.get();
        setup.syllables = &env->syllables();
        setup.references = env->references();
        setup.player = m_devices->player.get();
        setup.render = [devices = m_devices.get(), this](const QString &text) { return devices->render(text, this); };
        connect(&env->models(), &ModelStore::stateChanged, this, &PracticeViewModel::packageChanged);
        m_devices->player->setRate(float(env->speechSettings().playbackRate()));
        setup.readiness = &env->readiness();
        Transcriber *speech = &env->readiness().speech();
        auto follow = [this, speech] { setRecognitionMissing(speech->state().is(TranscriberState::Case::unsupported)); };
        connect(speech, &Transcriber::stateChanged, this, follow);
        // The signal reports changes only, so the state the transcriber already has is read once
        // by hand.
        follow();
    }
    // The speech settings come from the environment when there is one, else from m_settings.
    setup.session.speech = m_env ? &m_env->speechSettings() : m_settings;
    open(std::move(setup));
    if (m_devices) {
        // This has to follow open(Setup), which creates the session and the band used here. The
        // band is the receiver of these connections, so they end with it when a later opening
        // replaces it.
        m_session->recorder()->prepareSession();
        connect(m_devices->player.get(), &AudioPlayer::currentTimeChanged, m_band.get(), &PracticeBand::refreshPlayhead);
        connect(m_devices->player.get(), &AudioPlayer::isPlayingChanged, m_band.get(), &PracticeBand::refreshPlayhead);
        if (ReferenceLibrary *library = m_setup.references) {
            connect(library, &ReferenceLibrary::currentTimeChanged, m_band.get(), &PracticeBand::refreshPlayhead);
            connect(library, &ReferenceLibrary::isPlayingChanged, m_band.get(), &PracticeBand::refreshPlayhead);
        }
    }
}

// Swaps the whole set of parts for one built from the new setup. The sequence is: stop the old
// session, take over the setup, work out the entry, set the old parts aside, build and wire the
// new ones, and only then tell the views.
void PracticeViewModel::open(Setup setup)
{
    if (m_session)
        m_session->teardown();
    // The word list and the speech settings are not owned here and can outlive a setup. Without
    // these two calls, a second opening with the same objects would answer each of their changes
    // twice.
    disconnect(m_wordsConnection);
    disconnect(m_speechConnection);
    m_setup = std::move(setup);
    // The switch is shared with the road and the lessons: a change there shows here.
    if (m_setup.session.speech)
        m_speechConnection = connect(m_setup.session.speech, &SpeechSettings::autoListenChanged, this, [this] {
            emit autoListenChanged();
            emit promptsChanged();
        });
    // Text of nothing but spaces counts as not passed; other text goes on untrimmed.
    const std::optional<QString> passed = m_passedText.trimmed().isEmpty() ? std::nullopt : std::optional(m_passedText);
    m_entry = PracticeEntry::make(passed, m_setup.hooks, m_setup.language);
    m_text = m_entry.text;
    // The views still hold the previous parts: they go once the views were told of the new ones.
    const auto oldRibbon = std::move(m_ribbon);
    const auto oldPipeline = std::move(m_pipeline);
    const auto oldSession = std::move(m_session);
    const auto oldResult = std::move(m_result);
    // Locals are destroyed in reverse order when this method returns, so the old band goes before
    // the result, session and ribbon it refers to.
    const auto oldBand = std::move(m_band);
    // A language code that fromRaw() does not know falls back to German; buildStage() does the
    // same for the result stage.
    m_ribbon = std::make_unique<RibbonEngine>(RibbonEngine::Services{
        m_setup.worker, m_setup.session.clock,
        LearnLanguage::fromRaw(QString::fromStdString(m_setup.language)).value_or(LearnLanguage::de)});
    // A copy, because it is changed and moved into the session below, while m_setup.session is
    // still read for the clock, store and scheduler.
    PracticeSession::Services sessionServices = m_setup.session;
    if (!sessionServices.worker)
        sessionServices.worker = m_setup.worker;
    // The assessment runs on the session's turn: made once the session is.
    if (m_setup.models && sessionServices.input)
        sessionServices.assess = [this](PracticeTake take, PracticeAssessHooks hooks) {
            m_pipeline->assess(std::move(take), std::move(hooks));
        };
    // The assess callback looks up m_pipeline when it is called, not when it is made. That lets
    // the session come first and the pipeline, which needs the session's turn, come second.
    m_session = std::make_unique<PracticeSession>(std::move(sessionServices), m_entry.stage);
    if (m_setup.models && m_session->turn())
        m_pipeline = std::make_unique<PracticePipeline>(PracticePipeline::Services{
            *m_session->turn(), *m_setup.models, m_setup.progress, m_setup.session.store, m_ribbon.get(), m_setup.session.clock});
    m_session->setText(m_text);
    buildStage();
    connectSession();
    // The session got its stage in its constructor, before connectSession() was listening, so the
    // first outline has to be requested by hand.
    loadTemplate();
    if (m_setup.wordList)
        m_wordsConnection = connect(m_setup.wordList, &WordListStore::wordsChanged, this, &PracticeViewModel::savedChanged);
    // The new parts are all in place by now, because a directly connected slot runs during the
    // emit and may read any property back.
    emit entryChanged();
    if (m_entry.openFree)
        emit freeSpeechRequested();
    if (m_entry.openSpell)
        emit spellingRequested();
    emit textChanged();
    emit titleChanged();
    emit stageChanged();
    emit savedChanged();
    emit promptsChanged();
    emit recognitionChanged();
}

// Shared by the constructor and open(Setup). Only the constructor's call finds no ribbon and makes
// a plain one. The result stage comes before the band, which takes a reference to it.
void PracticeViewModel::buildStage()
{
    if (!m_ribbon)
        m_ribbon = std::make_unique<RibbonEngine>();
    m_result = std::make_unique<PracticeResultStage>(PracticeResultStage::Services{
        *m_session, m_setup.playback, m_setup.models, m_setup.session.scheduler, m_setup.syllables},
        LearnLanguage::fromRaw(QString::fromStdString(m_setup.language)).value_or(LearnLanguage::de));
    m_band = std::make_unique<PracticeBand>(
        PracticeBand::Services{*m_session, *m_result, *m_ribbon, m_store, m_setup.playback});
    connect(m_result.get(), &PracticeResultStage::drillRequested, this, &PracticeViewModel::drillRequested);
}

// Safe to call after any change of text, stage or package: it returns early when there are no
// models or there is nothing to outline.
void PracticeViewModel::loadTemplate()
{
    // The outline belongs to the practice content: not while the start page is typed on.
    if (!m_setup.models || choosing() || trimmedText().isEmpty())
        return;
    // The template is asked for with trimmed text, so outer spaces do not matter. Without a render
    // service an empty Render is passed.
    m_ribbon->loadTemplate(trimmedText(), *m_setup.models, m_setup.references,
                           m_setup.render ? m_setup.render(trimmedText()) : RibbonEngine::Render());
}

void PracticeViewModel::packageChanged()
{
    // The outline load keeps its own conditions, so on the start page it does nothing, while the
    // result is refreshed in either case.
    loadTemplate();
    m_result->refresh();
}

// Runs once per opening, on a fresh session and ribbon. The connections made from those objects
// end when they are destroyed, so they need no stored handles.
void PracticeViewModel::connectSession()
{
    PracticeSession *session = m_session.get();
    connect(session, &PracticeSession::stageChanged, this, [this] {
        // Text typed on the start page has no outline yet, because loadTemplate() refuses there.
        // Leaving that page is what loads it, before the views hear of the new stage.
        loadTemplate();
        emit stageChanged();
        emit promptsChanged();
    });
    connect(m_ribbon.get(), &RibbonEngine::templateChanged, this, &PracticeViewModel::promptsChanged);
    // A new take empties the learner's ribbon; while it records, the ribbon grows with it.
    connect(session, &PracticeSession::takeStarting, m_ribbon.get(), &RibbonEngine::resetLive);
    // The list holds member pointers of one type, so a signal with a different signature has to be
    // connected separately.
    for (auto signal : {&PracticeSession::handsFreeChanged, &PracticeSession::assessingChanged,
                        &PracticeSession::takeChanged, &PracticeSession::soundHintChanged})
        connect(session, signal, this, &PracticeViewModel::promptsChanged);
    if (AudioRecorder *recorder = session->recorder()) {
        // Only a held take shows the elapsed time. The hands-free prompt is fixed, so the
        // recorder's ticks would refresh it for nothing.
        connect(recorder, &AudioRecorder::elapsedChanged, this, [this] {
            if (recording() && !m_session->handsFree())
                emit promptsChanged();
        });
        // The ribbon gets the recorder's samples only during a take and only with models; changes
        // at other times are dropped.
        connect(recorder, &AudioRecorder::samplesChanged, this, [this, recorder] {
            if (recording() && m_setup.models)
                m_ribbon->appendLive(recorder->samples(), *m_setup.models);
        });
    }
}

// ---- State

PracticeStage PracticeViewModel::stageValue() const { return m_session->stage(); }

PracticeViewModel::Stage PracticeViewModel::stage() const
{
    // The cast needs equal numbers in both enums. PracticeStage::result is 3, so the views' Result
    // has to be 3 too, and a new stage has to go into both at the same place.
    static_assert(int(Stage::Result) == int(PracticeStage::result), "Stage follows PracticeStage's order");
    return Stage(int(stageValue()));
}

void PracticeViewModel::setText(const QString &text)
{
    // The raw text is compared, so an added trailing space still counts as a change, although
    // title and outline use the trimmed text. Setting the same text again emits nothing, which
    // also stops a two-way binding from going round.
    if (m_text == text)
        return;
    m_text = text;
    m_session->setText(text);
    loadTemplate();
    emit textChanged();
    emit titleChanged();
    emit savedChanged();
}

QString PracticeViewModel::title() const
{
    std::optional<std::pair<int, int>> progress;
    // A count of zero means there is no series to show. The index is displayed as it stands: 3
    // with a count of 10 reads "3 of 10".
    if (m_progressCount > 0)
        progress = std::pair(m_progressIndex, m_progressCount);
    return PracticeTexts::title(progress, m_entry.embedded, trimmedText());
}

QString PracticeViewModel::autoTopicId() const
{
    return m_entry.autoTopic ? QString::fromStdString(m_entry.autoTopic->id) : QString();
}

// ---- The choose page

QStringList PracticeViewModel::examples() const
{
    QStringList list;
    for (const std::string &example : SpeakProfile::profile(m_setup.language).examples)
        list << QString::fromStdString(example);
    return list;
}

QString PracticeViewModel::soundsDetail() const
{
    return QString::fromStdString(SpeakProfile::profile(m_setup.language).soundsDetail);
}

void PracticeViewModel::setRecognitionMissing(bool missing)
{
    // Called on each state change of the transcriber; only a real flip reaches the views.
    if (m_recognitionMissing == missing)
        return;
    m_recognitionMissing = missing;
    emit recognitionChanged();
}

QString PracticeViewModel::noRecognitionNote() const { return PracticeTexts::noRecognitionNote(m_setup.languageName); }

bool PracticeViewModel::showsSpelling() const { return SpeakProfile::profile(m_setup.language).spelling.has_value(); }

// ---- Header, prompts, bottom bar

bool PracticeViewModel::largeTitle() const { return PracticeTexts::largeTitle(trimmedText()); }

bool PracticeViewModel::saved() const
{
    // Looks up the trimmed text, the same key that toggleSaved() adds and removes.
    return m_setup.wordList && !trimmedText().isEmpty() && m_setup.wordList->contains(trimmedText().toStdString());
}

QString PracticeViewModel::outlinePrompt() const
{
    return PracticeTexts::outlinePrompt(stageValue(), hasTemplate(), m_session->handsFree(), autoListen());
}

QString PracticeViewModel::micPrompt() const
{
    const AudioRecorder *recorder = m_session->recorder();
    // A time set in the setup wins over the recorder's; with neither, the prompt counts from 0.
    const double elapsed = m_setup.elapsedOverride.value_or(recorder ? recorder->elapsed() : 0);
    return PracticeTexts::micPrompt(stageValue(), m_session->handsFree(), autoListen(), elapsed);
}

QString PracticeViewModel::soundHint() const { return m_session->soundHint().value_or(QString()); }

bool PracticeViewModel::tooShort() const { return m_session->quality() == RecordingQuality::tooShort; }

bool PracticeViewModel::canRecord() const { return m_session->hasMicrophone() && m_session->canRecord(); }

bool PracticeViewModel::autoListen() const { return m_session->autoListen(); }

void PracticeViewModel::setAutoListen(bool on)
{
    // No signal is emitted here: the settings object reports the change, and the connection made
    // in open(Setup) passes it on to the views.
    if (SpeechSettings *speech = m_session->speech())
        speech->setAutoListen(on);
}

bool PracticeViewModel::nextArmed() const { return PracticeTexts::nextWordArmed(m_session->results()); }

// ---- Actions

void PracticeViewModel::start()
{
    // The old take is cleared before the stage becomes ready. With auto listen the session starts
    // listening at once; otherwise it waits for the microphone button.
    if (trimmedText().isEmpty())
        return;
    m_session->resetTake();
    m_session->setStage(PracticeStage::ready);
    if (autoListen())
        m_session->listen(true);
}

void PracticeViewModel::pickExample(const QString &example)
{
    setText(example);
    start();
}

void PracticeViewModel::newWord()
{
    // m_text is left alone, so the start page still has the last text until it is edited or an
    // example is picked.
    m_session->setStage(PracticeStage::choose);
    m_session->resetTake();
    if (AudioRecorder *recorder = m_session->recorder())
        recorder->reset();
}

void PracticeViewModel::toggleSaved()
{
    if (!m_setup.wordList || trimmedText().isEmpty())
        return;
    // One trimmed copy serves the check and the change. A missing word is added, a word without
    // details to lose is removed at once, and one with details only opens the question that
    // confirmRemoval() or cancelRemoval() answers.
    const std::string text = trimmedText().toStdString();
    if (!m_setup.wordList->contains(text))
        m_setup.wordList->add(text);
    else if (ownwords::removalLosesDetails(*m_setup.wordList, text))
        setConfirmingRemoval(true); // the typed translation, plural or example would go with one tap
    else
        m_setup.wordList->remove(text);
    // Also emitted when only the question was opened; the views then read the same value again.
    emit savedChanged();
}

QString PracticeViewModel::removalQuestion() const { return ownwords::removalQuestion(trimmedText()); }

void PracticeViewModel::confirmRemoval()
{
    // Without an open question nothing is removed, so a stray or repeated confirmation has no
    // effect.
    if (!m_confirmingRemoval)
        return;
    // The question closes before the word goes, so listeners to the list's change no longer see it
    // open.
    setConfirmingRemoval(false);
    if (m_setup.wordList)
        m_setup.wordList->remove(trimmedText().toStdString());
    emit savedChanged();
}

void PracticeViewModel::cancelRemoval() { setConfirmingRemoval(false); }

void PracticeViewModel::setConfirmingRemoval(bool confirming)
{
    if (m_confirmingRemoval == confirming)
        return;
    m_confirmingRemoval = confirming;
    emit confirmingRemovalChanged();
}

bool PracticeViewModel::hasRecordedReference() const
{
    return m_setup.outputs && m_setup.outputs->hasRecordedReference(trimmedText());
}

QString PracticeViewModel::referenceLabel() const
{
    // This test also covers missing outputs, which is why m_setup.outputs is used below without a
    // check of its own.
    if (!hasRecordedReference())
        return {};
    return m_setup.outputs->referenceIsSynthetic(trimmedText()) ? QStringLiteral("Synthetic voice")
                                                                : QStringLiteral("Real speaker");
}

void PracticeViewModel::playReference()
{
    // The rate is read from the session at each call, so a changed rate applies from the next
    // playback.
    if (m_setup.outputs)
        m_setup.outputs->playReference(trimmedText(), m_session->playbackRate());
}

void PracticeViewModel::micPressed() { m_session->micPressed(); }

void PracticeViewModel::micReleased() { m_session->micReleased(); }

// The session is stopped but kept, since the getters still refer to it. A later open() or the
// destructor calls teardown() on it again, so teardown() has to bear being repeated.
void PracticeViewModel::disappear() { m_session->teardown(); }

void PracticeViewModel::closeDrill() { m_result->closeDrill(); }

} // namespace quendal
