/*
 * Turns a topic id and a language into what one sound topic's screen shows, and plays its words. A
 * changed environment, outputs, topic id or language leads to refresh(), which looks the topic up
 * again, rebuilds the words and pair rows and emits topicChanged. The rows ask the outputs whether
 * a word has a recording, so refreshing a found topic can build the outputs, which play() then
 * reuses. Starting a practice stops playback, stores the start index as the session and emits
 * practiceRequested; endSession() clears the session.
 */
#include "app/practice/SoundTopicModel.h"

#include <map>

#include "app/foundation/settings/LearnLanguage.h"
#include "app/practice/PracticeDevices.h"
#include "app/practice/PracticeOutputs.h"
#include "app/speech/SpeechPackage.h"
#include "app/speech/SpeechSettings.h"
#include "app/speech/views/ViewText.h"
#include "core/sounds/SoundTopics.h"
#include "core/sounds/SpeakProfile.h"

namespace quendal {

namespace {

QString text(const std::string &s) { return QString::fromStdString(s); }

} // namespace

std::optional<QString> SoundTopicModel::videoFor(const QString &topicId)
{
    // Topics can share a video: "u-ue" and "i-ue" both lead to "laut-ue". An id missing here gives
    // no value, which videoId() turns into an empty string.
    static const std::map<QString, QString> videos{
        {QStringLiteral("u-ue"), QStringLiteral("laut-ue")},
        {QStringLiteral("i-ue"), QStringLiteral("laut-ue")},
        {QStringLiteral("ich-ach"), QStringLiteral("laut-ich")},
    };
    const auto it = videos.find(topicId);
    return it == videos.end() ? std::nullopt : std::optional(it->second);
}

int SoundTopicModel::startIndex(const QStringList &words, const QString &word)
{
    // indexOf returns -1 for an absent word, and max lifts that to 0. Among the words x, y, z, z
    // gives 2 and an unknown word gives 0.
    return std::max<int>(0, int(words.indexOf(word)));
}

SoundTopicModel::SoundTopicModel(QObject *parent)
    : QObject(parent),
      m_language(LearnLanguage(LearnLanguage::de).rawValue()),
      m_pairs({"index", "a", "b", "aSymbol", "bSymbol", "aLabel", "bLabel", "practiseLabel", "startIndex"}, "index")
{
}

SoundTopicModel::~SoundTopicModel() = default;

void SoundTopicModel::setOutputs(PracticeOutputs *outputs)
{
    // The pointer is kept without ownership. The rows are rebuilt because their symbols depend on
    // which recordings these outputs have.
    m_outputs = outputs;
    refresh();
}

PracticeOutputs *SoundTopicModel::outputs()
{
    // Built on first use and then kept, so later calls return the same object until setEnv() drops
    // it or setOutputs() replaces it.
    if (m_outputs)
        return m_outputs;
    // The screen's own system voice over the package's reference library; without an
    // environment (previews) nothing plays.
    if (m_env) {
        m_devices = std::make_unique<PracticeDevices>(m_env->devices(), m_env->references());
        m_outputs = m_devices->outputs.get();
    } else {
        m_silent = std::make_unique<PracticeOutputs>(nullptr, nullptr, nullptr, nullptr);
        m_outputs = m_silent.get();
    }
    return m_outputs;
}

void SoundTopicModel::setEnv(WordsEnvironment *env)
{
    if (m_env == env)
        return;
    m_env = env;
    // Clearing the environment leaves the language as it was.
    if (env)
        m_language = env->learnLanguage();
    // What played over the previous environment goes with it; outputs handed in stay.
    const bool own = m_outputs && (m_outputs == m_silent.get() || (m_devices && m_outputs == m_devices->outputs.get()));
    if (own) {
        // Playback stops while m_outputs still points to a live object; it is cleared before its
        // owner is destroyed, so it never dangles. The next outputs() call builds anew from the
        // new environment.
        disappear();
        m_outputs = nullptr;
        m_devices.reset();
        m_silent.reset();
    }
    refresh();
}

void SoundTopicModel::setTopicId(const QString &id)
{
    if (m_topicId == id)
        return;
    m_topicId = id;
    refresh();
}

void SoundTopicModel::setLanguage(const QString &language)
{
    if (m_language == language)
        return;
    m_language = language;
    refresh();
}

QString SoundTopicModel::title() const { return m_topic ? text(m_topic->title) : QString(); }

QString SoundTopicModel::explanation() const
{
    // The app's own texts are English: so is the explanation wherever the content has it.
    return m_topic ? text(SoundTopics::explanation(*m_topic, "en")) : QString();
}

QString SoundTopicModel::videoId() const { return videoFor(m_topicId).value_or(QString()); }

void SoundTopicModel::refresh()
{
    // An unknown id leaves the topic empty: found turns false, and the words and rows are emptied
    // rather than kept from the previous topic.
    m_topic = SpeakProfile::topic(m_topicId.toStdString(), m_language.toStdString());
    m_words.clear();
    QList<QVariantMap> rows;
    if (m_topic) {
        for (const std::string &word : m_topic->words())
            m_words << text(word);
        PracticeOutputs *out = outputs();
        const auto symbol = [out](const QString &word) {
            return out->hasRecordedReference(word) ? QStringLiteral("person.wave.2.fill")
                                                   : QStringLiteral("speaker.wave.2.fill");
        };
        const QString listen = viewtext::localized("Listen to %@");
        const QString practise = viewtext::localized("Practise %@ and %@");
        for (std::size_t i = 0; i < m_topic->pairs.size(); ++i) {
            // A pair's row index and start index can differ: with the words x, y, z, the pair x
            // and z in row 1 still starts at 0, the place of x.
            const QString a = text(m_topic->pairs[i].a), b = text(m_topic->pairs[i].b);
            rows.append({{"index", int(i)},
                         {"a", a},
                         {"b", b},
                         {"aSymbol", symbol(a)},
                         {"bSymbol", symbol(b)},
                         {"aLabel", viewtext::filled(listen, {a})},
                         {"bLabel", viewtext::filled(listen, {b})},
                         {"practiseLabel", viewtext::filled(practise, {a, b})},
                         {"startIndex", startIndex(m_words, a)}});
        }
    }
    // Rows, words and topic are all replaced before the signal, so its handlers read one
    // consistent state.
    m_pairs.setRows(rows);
    emit topicChanged();
}

void SoundTopicModel::play(const QString &word)
{
    // Without an environment (previews, tests that give the outputs) at normal speed.
    outputs()->playReference(word, m_env ? m_env->speechSettings().playbackRate() : 1.0);
}

void SoundTopicModel::practisePair(int pairIndex)
{
    const QVariantMap row = m_pairs.get(pairIndex);
    // An empty row starts nothing; without this check its missing start index would read as 0 and
    // start at the first word.
    if (!row.isEmpty())
        startSession(row.value(QStringLiteral("startIndex")).toInt());
}

void SoundTopicModel::practiseAll() { startSession(0); }

void SoundTopicModel::startSession(int index)
{
    if (m_words.isEmpty())
        return;
    disappear(); // the practice covers this screen
    // Set before both signals, so handlers that read session see the new index.
    m_session = index;
    emit sessionChanged();
    emit practiceRequested(m_words, index);
}

void SoundTopicModel::endSession()
{
    // A repeated call is harmless: the signal is emitted only when a session was open.
    if (m_session < 0)
        return;
    m_session = -1;
    emit sessionChanged();
}

void SoundTopicModel::disappear()
{
    // Reads the member rather than calling outputs(), so leaving the screen doesn't build devices
    // just to stop them.
    if (!m_outputs)
        return;
    m_outputs->stopSystemVoice();
    m_outputs->stopReferencePlayback();
}

} // namespace quendal
