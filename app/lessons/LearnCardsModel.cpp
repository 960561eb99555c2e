/*
 * Leads the learner through word cards: show() clears the old result and announces the card, then
 * playAndListen() sounds the word and, unless the lesson is silent, listens for it. The verdict
 * arrives in handleOutcome(), which asks for another try or arms the advance. next() and move()
 * change the card and go through show() again, and next() on the last card calls the done
 * callback. The example sentence plays from a recorded clip where one exists, otherwise through
 * the speaking voice.
 */
#include "app/lessons/LearnCardsModel.h"

#include <utility>

#include "app/audio/sentences/SentenceLibrary.h"
#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/log/Log.h"
#include "app/foundation/time/FutureReply.h"
#include "app/speech/SpeechSettings.h"
#include "app/speech/views/AssessmentHints.h"
#include "app/speech/views/SoundRowModel.h"

namespace quendal {
LearnCardsModel::LearnCardsModel(Services services, QStringList words, bool silent, std::function<void()> done,
                                 QObject *parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_words(std::move(words)),
      m_silent(silent),
      m_done(std::move(done)),
      m_mic(new LessonMic(m_services.step.mic, this)),
      m_dock(LessonStep::makeDock(m_services.step, *m_mic, [this] { return LessonMicDockModel::Target{checkWord(), {}}; },
                                  handler(), this)),
      m_sounds(LessonStep::makeSoundRow(m_services.step, this))
{
    m_dock->setShowsMic(!m_silent);
    // Speaking again calls an armed advance off.
    connect(&m_mic->check(), &SpeakCheck::stateChanged, this, [this] {
        if (m_mic->check().state() == SpeakCheckState::listening)
            setAdvancing(false);
    });
}

// ---- The card

QString LearnCardsModel::word() const { return m_words.value(m_index); }

// Speech and the sound row work with the vocabulary's display spelling, while lookups use word(),
// the spelling the lesson lists.
QString LearnCardsModel::checkWord() const { return m_words.isEmpty() ? QString() : vocabulary()->displayWord(word()); }

QString LearnCardsModel::pluralLine() const
{
    if (m_words.isEmpty())
        return {};
    const auto plural = vocabulary()->plural(word());
    // A plural equal to the listed word would add nothing, so the line stays empty. Otherwise a
    // German plural such as Häuser becomes “die Häuser”.
    if (!plural || plural->isEmpty() || *plural == word())
        return {};
    // Only German plurals take an article of their own.
    return vocabulary()->language() == LearnLanguage::de ? QStringLiteral("die ") + *plural : *plural;
}

QString LearnCardsModel::meaning() const
{
    return m_words.isEmpty() ? QString() : vocabulary()->meaning(word()).value_or(QString());
}

QString LearnCardsModel::example() const
{
    return m_words.isEmpty() ? QString() : vocabulary()->example(word()).value_or(QString());
}

QString LearnCardsModel::exampleTransliteration() const
{
    const VocabEntry *entry = m_words.isEmpty() ? nullptr : LessonStep::entry(*vocabulary(), word());
    return entry && entry->exampleTransliteration ? QString::fromStdString(*entry->exampleTransliteration) : QString();
}

QString LearnCardsModel::exampleTranslation() const
{
    return m_words.isEmpty() ? QString() : vocabulary()->exampleTranslation(word()).value_or(QString());
}

bool LearnCardsModel::exampleRightToLeft() const { return vocabulary()->language().rightToLeft(); }

QString LearnCardsModel::resultLabel() const
{
    if (!m_result)
        return {};
    return m_result->flagged() ? flaggedLabel(m_result->flaggedCount()) : rightLabel();
}

QString LearnCardsModel::flaggedLabel(std::size_t flagged)
{
    return soundsStoodOut(flagged) + QStringLiteral(". Listen again and repeat.");
}

QString LearnCardsModel::nextTitle() const
{
    // With three cards, index 2 gives 2 + 1 >= 3 and so “Continue”; the earlier ones give “Next
    // word”.
    return m_index + 1 >= count() ? QStringLiteral("Continue") : QStringLiteral("Next word");
}

void LearnCardsModel::setAdvancing(bool advancing)
{
    if (m_advancing == advancing)
        return;
    m_advancing = advancing;
    emit advancingChanged();
}

void LearnCardsModel::setResult(std::optional<SpeakOutcome> result)
{
    // An equal result changes nothing and emits no signal, so clearing an already empty result is
    // free.
    if (m_result == result)
        return;
    m_result = std::move(result);
    // The sound row is brought up to date before resultChanged, so whoever reacts to the signal
    // finds both in step.
    LessonStep::showSounds(*m_sounds, m_result, checkWord());
    emit resultChanged();
}

LessonMic::OnResult LearnCardsModel::handler()
{
    QPointer<LearnCardsModel> self(this);
    return [self](const SpeakOutcome &outcome) {
        if (self)
            self->handleOutcome(outcome);
    };
}

// ---- Operations

void LearnCardsModel::appear()
{
    if (m_words.isEmpty()) {
        if (m_done)
            m_done();
        return;
    }
    if (!m_silent)
        m_mic->warm();
    show();
}

void LearnCardsModel::disappear() { m_mic->stopAll(m_services.step.models); }

void LearnCardsModel::show()
{
    setAdvancing(false);
    // The index has already moved when this runs. The old verdict and the microphone session are
    // cleared before cardChanged, so the new card does not appear with the previous word's result.
    setResult(std::nullopt);
    m_mic->reset();
    emit cardChanged();
    playAndListen();
}

void LearnCardsModel::playAndListen()
{
    if (m_words.isEmpty())
        return;
    // Replaying the word also calls off an armed advance, which would otherwise carry the learner
    // away in the middle of it.
    setAdvancing(false);
    const auto ipa = LessonStep::ipa(m_services.step, word());
    if (m_silent) {
        // Nothing listens: the armed Next carries the learner on once the word has sounded.
        QPointer<LearnCardsModel> self(this);
        // The callback can come after the model is gone, hence the guarded pointer.
        m_mic->voice().playAndWait(checkWord(), m_services.step.models.references, ipa, false, nullptr, [self] {
            if (self)
                self->setAdvancing(true);
        });
        return;
    }
    m_mic->sayThenListen(word(), ipa, checkWord(), std::nullopt, m_services.step.models, handler());
}

void LearnCardsModel::handleOutcome(const SpeakOutcome &outcome)
{
    // No phones: the model or lexicon could not judge the word, so there is nothing to praise.
    if (outcome.phones.empty()) {
        setResult(std::nullopt);
        m_mic->finish();
        return;
    }
    setResult(outcome);
    // An incomplete utterance counts as a missed try even when none of its sounds was flagged.
    if (outcome.flagged() || outcome.incomplete) {
        // The try is counted before the choice below. Starting from 0 with automatic listening,
        // the first two misses make 1 and 2 and repeat the word; the third makes 3, ends the
        // session and arms the advance. Without automatic listening a miss ends with the
        // hold-again note and does not arm the advance, however many there were.
        m_mic->setTries(m_mic->tries() + 1);
        if (!m_mic->speech().autoListen()) {
            m_mic->finish(LessonMic::holdAgainNote());
        } else if (m_mic->tries() < 3) {
            m_mic->repeatThenListen(repeatNote(), word(), LessonStep::ipa(m_services.step, word()), checkWord(),
                                    std::nullopt, m_services.step.models, handler());
        } else {
            m_mic->finish(threeTriesNote());
            setAdvancing(true);
        }
        return;
    }
    // The session ends with its note first and the advance is armed last, because a check that
    // enters listening disarms it.
    m_mic->finish(rightNote());
    setAdvancing(true);
}

void LearnCardsModel::next()
{
    setAdvancing(false);
    if (m_index + 1 < count()) {
        move(1);
        return;
    }
    // On the last card the microphone session is reset before done hands control back to the
    // lesson.
    m_mic->reset();
    if (m_done)
        m_done();
}

void LearnCardsModel::move(int delta)
{
    // With no words the upper bound below would be -1, under the lower bound 0, which std::clamp
    // does not allow.
    if (m_words.isEmpty())
        return;
    // At either end the index stays put: a delta of -1 on card 0 gives 0 again, and show() starts
    // that same card afresh.
    m_index = std::clamp(m_index + delta, 0, count() - 1);
    show();
}

void LearnCardsModel::playExample()
{
    const QString text = example();
    if (text.isEmpty())
        return;
    setAdvancing(false);
    // The running session ends before the example sounds; passing the current note back keeps the
    // learner's last feedback in place.
    m_mic->finish(m_mic->note());
    const VocabEntry *entry = LessonStep::entry(*vocabulary(), word());
    // A clip needs both a vocabulary entry and a sentence library. Lacking either, or a clip for
    // this entry, the sentence is spoken by the voice instead.
    const auto clip = entry && m_services.sentences ? SentenceLibrary::exampleClip(word(), *entry) : std::nullopt;
    if (!clip) {
        sayExample(text);
        return;
    }
    // The level is copied out because the clip is local to this call, while the reply below may
    // arrive after it has returned.
    const QString level = clip->level;
    QPointer<LearnCardsModel> self(this);
    onFutureResult(
        m_services.sentences->playResult(clip->key, level, static_cast<float>(m_mic->speech().playbackRate())),
        this, [self, text, level](const SentencePlayOutcome &outcome) {
            if (!self)
                return;
            // A played clip ends here. The other two cases leave the switch and fall back to the
            // voice, so the learner still hears the sentence.
            switch (outcome.kind) {
            case SentencePlayOutcome::Case::played:
                return;
            case SentencePlayOutcome::Case::playFailed:
                Log::warn(Log::Area::voice, QStringLiteral("sentence ") + level + QStringLiteral(" not playable (")
                                                + outcome.reason + QStringLiteral(") → fallback"));
                break;
            case SentencePlayOutcome::Case::noClip:
                // A missing clip is reported to the learner only when the level's pack is not
                // loaded; a gap in a loaded pack goes quietly to the voice.
                if (!outcome.packLoaded) {
                    ErrorCenter &errors = self->m_services.errors ? *self->m_services.errors : ErrorCenter::shared();
                    // The key carries the level, so B1 posts under “voice.B1” and each level has a
                    // key of its own.
                    errors.postHere(AppError(ErrorArea::voice, AppErrorKind::sentenceAudioMissing(level), std::nullopt,
                                             true),
                                    QStringLiteral("voice.") + level);
                }
                break;
            }
            self->sayExample(text);
        });
}

void LearnCardsModel::sayExample(const QString &text) { m_mic->say(text, m_services.step.models); }

} // namespace quendal
