/*
 * Drives a page that shows a spelling table, spells typed text with it and plays the words aloud.
 * The chosen table decides the letters and words shown, and the text, once trimmed, decides
 * whether its own letters or the whole alphabet are played. Playback runs through one sequencer,
 * whose current index highlights the matching chip or grid letter, so the lists shown and the
 * lists played must count alike. setEnv brings the voice and the table stored for the language;
 * until then the language's default table applies.
 */
#include "app/freespeech/SpellingPageModel.h"

#include "app/audio/AudioDevices.h"
#include "app/audio/voice/ReferenceSpeaker.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/text/Utf8.h"
#include "app/foundation/time/AppTime.h"
#include "core/sounds/SpeakProfile.h"

namespace quendal {
namespace {

using Kind = SpellingAlphabet::Kind;

// The menu's order.
constexpr std::array<Kind, 3> kMenu{Kind::germanLegacy, Kind::nato, Kind::germanDIN2022};

// Table and Kind are converted into each other by number, so their values must agree. A new kind
// breaks the build here until Table and this check know it.
static_assert(int(SpellingPageModel::Table::GermanLegacy) == int(Kind::germanLegacy)
              && int(SpellingPageModel::Table::GermanDIN2022) == int(Kind::germanDIN2022)
              && int(SpellingPageModel::Table::Nato) == int(Kind::nato) && SpellingAlphabet::allKinds.size() == 3);

} // namespace

// The sequencer made here has no speaker. It gives the getters something to ask before setEnv has
// run.
SpellingPageModel::SpellingPageModel(QObject *parent)
    : QObject(parent),
      m_kind(defaultKind(m_language)),
      m_sequencer(std::make_unique<SpellingSequencer>(nullptr, AppTime::scheduler())),
      m_practiceOpen(false)
{
    connect(m_sequencer.get(), &SpellingSequencer::changed, this, &SpellingPageModel::playingChanged);
    connect(m_sequencer.get(), &SpellingSequencer::changed, this, &SpellingPageModel::spellingChanged);
}

SpellingPageModel::~SpellingPageModel()
{
    // The sequencer goes before the speaker it says its letters with.
    m_sequencer.reset();
}

void SpellingPageModel::setEnv(FreeSpeechEnvironment *env)
{
    // Null is ignored, and so is another env while one is held.
    if (!env || m_env)
        return;
    m_env = env;
    m_language = env->language();
    // The first sequencer's connections go with it, so the two signals are connected again below.
    // Without a voice catalog the new one gets a null speaker too.
    m_sequencer.reset();
    if (std::shared_ptr<VoiceCatalog> voices = env->devices().voices())
        m_speaker = std::make_unique<ReferenceSpeaker>(std::move(voices));
    m_sequencer = std::make_unique<SpellingSequencer>(m_speaker.get(), AppTime::scheduler());
    connect(m_sequencer.get(), &SpellingSequencer::changed, this, &SpellingPageModel::playingChanged);
    connect(m_sequencer.get(), &SpellingSequencer::changed, this, &SpellingPageModel::spellingChanged);
    const Kind stored = storedKind(env->settings(), m_language);
    // Set directly and not through setKind, which would write a mere default into the settings as
    // if the learner had chosen it.
    if (stored != m_kind) {
        m_kind = stored;
        emit kindChanged();
        emit spellingChanged();
    }
    emit envChanged();
    // The launch flag: the view opens the practice once the page is on its stack.
    if (env->settings().value(QString::fromLatin1(kLaunchFlag), false).toBool())
        setPracticeOpen(true);
}

void SpellingPageModel::setText(const QString &text)
{
    // An equal text emits nothing, so a bound field that writes the value back causes no further
    // round.
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
    emit spellingChanged();
}

// Reading and writing both build the key here. The suffix lets each language keep its own table.
QString SpellingPageModel::settingKey(const LearnLanguage &language)
{
    return QStringLiteral("spellingTable") + language.suffix();
}

// A missing setting and a stored name that is no longer known both end at the language's default.
SpellingAlphabet::Kind SpellingPageModel::storedKind(const AppSettings &settings, const LearnLanguage &language)
{
    if (const auto raw = settings.string(settingKey(language)))
        if (const auto kind = spellingKindFromRaw(raw->toStdString()))
            return *kind;
    return defaultKind(language);
}

SpellingAlphabet::Kind SpellingPageModel::defaultKind(const LearnLanguage &language)
{
    // A language whose profile names no spelling table gets the international one.
    return SpeakProfile::profile(language.rawValue().toStdString()).spelling.value_or(Kind::nato);
}

// Playback stops first because its queued words come from the old table. The choice is stored even
// when it equals the current kind: picking the table that is already the default still turns it
// into a stored choice.
void SpellingPageModel::setKind(Kind kind)
{
    stopPlaying();
    if (m_env)
        m_env->settings().setValue(settingKey(m_language),
                                   QString::fromLatin1(rawValue(kind).data(), qsizetype(rawValue(kind).size())));
    if (kind == m_kind)
        return;
    m_kind = kind;
    emit kindChanged();
    emit spellingChanged();
}

std::optional<Kind> SpellingPageModel::kindOf(Table table)
{
    // Guards the cast against numbers from the view that are no table: with three kinds 0 to 2
    // pass, while -1 and 3 give none. The negative test comes first, before the conversion to an
    // unsigned size.
    if (int(table) < 0 || std::size_t(table) >= SpellingAlphabet::allKinds.size())
        return std::nullopt;
    return Kind(int(table));
}

void SpellingPageModel::setKindValue(Table table)
{
    if (const std::optional<Kind> kind = kindOf(table))
        setKind(*kind);
}

QString SpellingPageModel::labelOf(Kind kind)
{
    switch (kind) {
    case Kind::germanLegacy: return tr("German (Anton, Berta, Cäsar)");
    case Kind::nato: return tr("International (Alfa, Bravo, Charlie)");
    case Kind::germanDIN2022: return tr("German official 2022 (Aachen, Berlin)");
    }
    return {};
}

QVariantList SpellingPageModel::tables() const
{
    QVariantList out;
    for (const Kind kind : kMenu)
        out.append(QVariantMap{{QStringLiteral("kind"), QVariant::fromValue(tableOf(kind))},
                               {QStringLiteral("name"), fromUtf8(std::string(rawValue(kind)))},
                               {QStringLiteral("label"), labelOf(kind)}});
    return out;
}

QString SpellingPageModel::label() const { return labelOf(m_kind); }

QString SpellingPageModel::description() const
{
    switch (m_kind) {
    case Kind::germanLegacy:
        return tr("The table Germans actually use on the phone: Anton, Berta, Cäsar … For S and Z you will also "
                  "hear Siegfried and Zeppelin.");
    case Kind::nato:
        return tr("International radiotelephony alphabet (ICAO/NATO): Alfa, Bravo, Charlie. Used in aviation, "
                  "shipping and many call centres.");
    case Kind::germanDIN2022:
        return tr("New official German table since 2022 with city names. Rarely used in everyday life; included "
                  "for completeness.");
    }
    return {};
}

std::vector<SpellingAlphabet::Letter> SpellingPageModel::spelled() const
{
    return table().spell(m_text.trimmed().toStdString());
}

// Gives the grid its fixed order, A to Z and then the extras, leaving out what the table has no
// word for. letters() and togglePlaying() rely on both: the position is the highlight index, and
// looking up a returned letter with at() finds its word.
std::vector<QString> SpellingPageModel::gridLetters() const
{
    std::vector<QString> out;
    for (char c = 'A'; c <= 'Z'; ++c)
        if (table().words.contains(std::string(1, c)))
            out.push_back(QString(QChar(c)));
    for (const char *extra : {"Ä", "Ö", "Ü", "ß", "CH", "SCH"})
        if (table().words.contains(extra))
            out.push_back(QString::fromUtf8(extra));
    return out;
}

QVariantList SpellingPageModel::chips() const
{
    QVariantList out;
    int index = 0;
    for (const SpellingAlphabet::Letter &l : spelled()) {
        out.append(QVariantMap{{QStringLiteral("letter"), fromUtf8(l.character).toUpper()},
                               {QStringLiteral("word"), l.word ? fromUtf8(*l.word) : QString()},
                               {QStringLiteral("highlighted"), m_sequencer->isHighlighted(SpellingTarget::word, index)}});
        // Letters without a word are counted too, which keeps this index equal to the one
        // togglePlaying() hands to the sequencer.
        ++index;
    }
    return out;
}

QVariantList SpellingPageModel::letters() const
{
    QVariantList out;
    int index = 0;
    for (const QString &letter : gridLetters()) {
        out.append(QVariantMap{{QStringLiteral("letter"), letter},
                               {QStringLiteral("word"), fromUtf8(table().words.at(letter.toStdString()))},
                               {QStringLiteral("highlighted"), m_sequencer->isHighlighted(SpellingTarget::alphabet, index)}});
        ++index;
    }
    return out;
}

SpellingPageModel::Playing SpellingPageModel::playing() const
{
    const auto &playing = m_sequencer->playing();
    if (!playing)
        return Playing::Nothing;
    return *playing == SpellingTarget::word ? Playing::Word : Playing::Alphabet;
}

QString SpellingPageModel::playTitle() const
{
    if (m_sequencer->playing())
        return tr("Stop");
    return m_text.trimmed().isEmpty() ? tr("Play the whole alphabet") : tr("Spell it out");
}

QString SpellingPageModel::playSymbol() const
{
    return m_sequencer->playing() ? QStringLiteral("stop.fill") : QStringLiteral("play.fill");
}

// The grid position to scroll to, or -1 when the alphabet is not playing, no letter is current or
// the index lies outside the grid. With 26 letters, 25 is the last position returned.
int SpellingPageModel::scrollTarget() const
{
    const auto &current = m_sequencer->current();
    if (m_sequencer->playing() != SpellingTarget::alphabet || !current)
        return -1;
    return *current >= 0 && std::size_t(*current) < gridLetters().size() ? *current : -1;
}

void SpellingPageModel::setPracticeOpen(bool open)
{
    if (open == m_practiceOpen)
        return;
    m_practiceOpen = open;
    emit practiceOpenChanged();
}

void SpellingPageModel::togglePlaying()
{
    if (m_sequencer->playing()) {
        stopPlaying();
        return;
    }
    std::vector<SpellingSequencer::Item> items;
    std::vector<int> indices;
    // Text of nothing but white space counts as empty, as in playTitle(), so the button does what
    // its title says.
    if (!m_text.trimmed().isEmpty()) {
        int index = 0;
        for (const SpellingAlphabet::Letter &l : spelled()) {
            // A letter without a word is not played but still uses up its index. If the second of
            // three letters has none, two items are played with indices 0 and 2, and the highlight
            // skips the middle chip.
            if (l.word) {
                items.push_back({fromUtf8(l.character).toUpper(), fromUtf8(*l.word)});
                indices.push_back(index);
            }
            ++index;
        }
        m_sequencer->play(std::move(items), std::move(indices), SpellingTarget::word);
        return;
    }
    int index = 0;
    for (const QString &letter : gridLetters()) {
        items.push_back({letter, fromUtf8(table().words.at(letter.toStdString()))});
        indices.push_back(index++);
    }
    m_sequencer->play(std::move(items), std::move(indices), SpellingTarget::alphabet);
}

void SpellingPageModel::stopPlaying() { m_sequencer->stop(); }

// Uses the page's sequencer as well, so single letters and whole runs share one voice.
void SpellingPageModel::speakLetter(const QString &letter, const QString &word)
{
    m_sequencer->speakOne({letter, word});
}

void SpellingPageModel::openPractice()
{
    // Stopped before the practice opens, so that the spelling does not go on playing beneath it.
    stopPlaying();
    setPracticeOpen(true);
}

} // namespace quendal
