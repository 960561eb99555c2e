/*
 * Loads two sets of word recordings, encoded voices and 16-bit PCM clips, and plays a whole
 * recording or a segment of it. Lookups go through the normalized key, and play() tries the voice
 * before the clip. Both ways end in schedule(), which numbers each playback, so that a late
 * completion cannot end a newer one, and starts the ticker that publishes the position. Decoded
 * voices are cached until the next successful voice load or until the cache is full.
 */
#include "app/audio/ReferenceLibrary.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QVariantMap>

#include "app/audio/ByteRange.h"
#include "app/audio/M4aDecoder.h"
#include "app/audio/Pcm16.h"
#include "app/audio/PositionTicker.h"
#include "app/audio/ReferenceKey.h"
#include "app/audio/Resampler.h"
#include "app/foundation/files/WholeFile.h"

namespace quendal {

namespace {

// 2^32 samples, about 74 hours at 16000 Hz; buffers of this length or more are refused.
constexpr std::int64_t kBufferLimit = std::int64_t(1) << 32;

// The integer part of seconds × 16000; non-finite or huge times are held to a range in which
// later arithmetic cannot overflow.
std::int64_t sampleIndex(double seconds)
{
    // The cast below cuts toward zero: 0.5 s gives 8000, and a tiny negative time gives 0.
    const double v = seconds * ReferenceLibrary::kSampleRate;
    // Must come before the clamp, which lets NaN through; casting NaN to an integer is undefined.
    if (std::isnan(v))
        return 0;
    // Well inside the 64-bit range of about 9.2e18, so even the distance between both limits,
    // 8e18, still fits.
    constexpr double kLimit = 4.0e18;
    return static_cast<std::int64_t>(std::clamp(v, -kLimit, kLimit));
}

// The tables are ordered by key, not by what a reader expects, so the records are copied out and
// sorted by their display word in the given locale. The member pointer names the field holding
// that word, which differs between the two record types.
template <class Record>
std::vector<Record> sortedForCredits(const std::map<std::string, Record> &table, const QLocale &locale,
                                     std::string Record::*word)
{
    std::vector<Record> out;
    out.reserve(table.size());
    for (const auto &[key, record] : table)
        out.push_back(record);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Words that compare equal, such as two that differ only in case, come in no particular order.
    std::sort(out.begin(), out.end(), [&](const Record &a, const Record &b) {
        return collator.compare(QString::fromStdString(a.*word), QString::fromStdString(b.*word)) < 0;
    });
    return out;
}

// These names have to match the keys creditMap() writes.
QList<QByteArray> creditRoles() { return {"word", "author", "license", "url"}; }

QVariantMap creditMap(const std::string &word, const std::string &author, const std::string &license,
                      const std::string &url)
{
    return {{QStringLiteral("word"), QString::fromStdString(word)},
            {QStringLiteral("author"), QString::fromStdString(author)},
            {QStringLiteral("license"), QString::fromStdString(license)},
            {QStringLiteral("url"), QString::fromStdString(url)}};
}

} // namespace

// The graph is set to kSampleRate, so whatever is scheduled on it must already be at that rate.
ReferenceLibrary::ReferenceLibrary(std::shared_ptr<AudioOutput> output, Scheduler &scheduler, QObject *parent)
    : QObject(parent),
      m_scheduler(scheduler),
      m_graph(std::move(output), kSampleRate),
      m_clipCreditModel(creditRoles(), "word"),
      m_voiceCreditModel(creditRoles(), "word")
{
    // Connected before anyone outside can connect, so the credit rows are already rebuilt when
    // other direct listeners hear of the change.
    connect(this, &ReferenceLibrary::clipsChanged, this, &ReferenceLibrary::updateClipCredits);
    connect(this, &ReferenceLibrary::voicesChanged, this, &ReferenceLibrary::updateVoiceCredits);
}

ReferenceLibrary::~ReferenceLibrary() = default;

std::string ReferenceLibrary::normalizedKey(std::string_view word) { return normalizedReferenceKey(word); }

void ReferenceLibrary::load(const QString &folder)
{
    // The two sets load independently: a missing or broken file in one does not keep the other
    // from loading.
    loadVoices(folder);
    loadClips(folder);
}

// Reads and decodes everything into locals first. A missing file, a document that does not decode
// or a data file that does not open returns early and leaves the previous set in use.
void ReferenceLibrary::loadVoices(const QString &folder)
{
    const QDir dir(folder);
    const auto text = readWholeFile(dir.filePath(QStringLiteral("voices.json")));
    if (!text)
        return;
    ReferenceVoiceTable voices;
    bool synthetic = false;
    try {
        auto document = decodeVoiceDocument(std::string_view(text->constData(), static_cast<std::size_t>(text->size())));
        voices = std::move(document.clips);
        synthetic = document.synthetic;
    } catch (const json::DecodeError &) {
        return;
    }
    auto bytes = PackData::open(dir.filePath(QStringLiteral("voices.bin")));
    if (!bytes)
        return;
    if (voices != m_voices || synthetic != m_syntheticVoices) {
        m_voices = std::move(voices);
        m_syntheticVoices = synthetic;
        emit voicesChanged();
    }
    // Equal content keeps the current object and sends no signal, so reloading the same folder
    // stays silent here.
    if (!sameContent(bytes, m_voiceData)) {
        m_voiceData = std::move(bytes);
        emit voiceDataChanged();
    }
    // Cached samples may come from the table or bytes just replaced, so each successful load drops
    // them. Clips are read afresh for each play and need no such step.
    clearDecoded();
}

// Same order as loadVoices(): members change only after the document has decoded and the data file
// has opened.
void ReferenceLibrary::loadClips(const QString &folder)
{
    const QDir dir(folder);
    const auto text = readWholeFile(dir.filePath(QStringLiteral("references.json")));
    if (!text)
        return;
    ReferenceClipTable clips;
    bool synthetic = false;
    try {
        auto document = decodeReferenceDocument(std::string_view(text->constData(), static_cast<std::size_t>(text->size())));
        clips = std::move(document.clips);
        synthetic = document.synthetic;
    } catch (const json::DecodeError &) {
        return;
    }
    auto bytes = PackData::open(dir.filePath(QStringLiteral("references.bin")));
    if (!bytes)
        return;
    if (clips != m_clips || synthetic != m_syntheticClips) {
        m_clips = std::move(clips);
        m_syntheticClips = synthetic;
        emit clipsChanged();
    }
    if (!sameContent(bytes, m_data)) {
        m_data = std::move(bytes);
        emit dataChanged();
    }
}

std::vector<ReferenceClip> ReferenceLibrary::clipCredits(const QLocale &locale) const
{
    return sortedForCredits(m_clips, locale, &ReferenceClip::word);
}

std::vector<ReferenceVoice> ReferenceLibrary::voiceCredits(const QLocale &locale) const
{
    return sortedForCredits(m_voices, locale, &ReferenceVoice::w);
}

void ReferenceLibrary::updateClipCredits()
{
    QList<QVariantMap> rows;
    for (const auto &c : clipCredits())
        rows.append(creditMap(c.word, c.author, c.license, c.url));
    m_clipCreditModel.setRows(rows);
}

void ReferenceLibrary::updateVoiceCredits()
{
    QList<QVariantMap> rows;
    for (const auto &v : voiceCredits())
        rows.append(creditMap(v.w, v.a, v.l, v.u));
    m_voiceCreditModel.setRows(rows);
}

// The pointer leads into m_clips and is null for an unknown word. Don't keep it across a load,
// which may replace the table.
const ReferenceClip *ReferenceLibrary::clip(std::string_view word) const
{
    const auto it = m_clips.find(normalizedKey(word));
    return it == m_clips.end() ? nullptr : &it->second;
}

// As with clip(), the pointer is good only until the voice table is replaced.
const ReferenceVoice *ReferenceLibrary::voice(std::string_view word) const
{
    const auto it = m_voices.find(normalizedKey(word));
    return it == m_voices.end() ? nullptr : &it->second;
}

bool ReferenceLibrary::isSynthetic(std::string_view word) const
{
    // A word with both recordings is judged by its voice, the one play() tries first.
    if (voice(word))
        return m_syntheticVoices;
    return clip(word) && m_syntheticClips;
}

// Decodes a voice on first use and caches it under the normalized key, so "Haus" and "haus" share
// an entry. An unknown word, missing data, a range outside the data or undecodable audio gives
// nullopt; failures are not cached, so the next call tries again.
std::optional<std::vector<float>> ReferenceLibrary::samples(std::string_view word)
{
    const std::string key = normalizedKey(word);
    if (const auto hit = m_decoded.find(key); hit != m_decoded.end())
        return hit->second;
    const auto entry = m_voices.find(key);
    if (entry == m_voices.end() || !m_voiceData)
        return std::nullopt;
    const ReferenceVoice &voice = entry->second;
    // Offset and length come from the document and have to be checked first, since subspan()
    // beyond the end is undefined.
    if (!byteRangeFits(voice.o, voice.b, m_voiceData->size()))
        return std::nullopt;
    std::vector<float> samples;
    try {
        auto file = decodeM4a(m_voiceData->bytes().subspan(static_cast<std::size_t>(voice.o), static_cast<std::size_t>(voice.b)));
        if (static_cast<std::int64_t>(file.samples.size()) >= kBufferLimit)
            return std::nullopt;
        // The graph plays at kSampleRate only, so a file at another rate is converted: one second
        // at 48000 Hz shrinks to about 16000 samples.
        samples = file.sampleRate == kSampleRate ? std::move(file.samples) : resampleLinear(file.samples, file.sampleRate, kSampleRate);
    } catch (const AudioDecodeError &) {
        return std::nullopt;
    }
    // A full cache is emptied at once rather than evicting one word.
    if (m_decoded.size() >= kDecodedLimit)
        clearDecoded();
    // The cache keeps a copy, as playVoice() cuts or moves away the vector it receives.
    m_decoded[key] = samples;
    emit decodedChanged();
    return samples;
}

bool ReferenceLibrary::play(std::string_view word, std::optional<Segment> segment, float rate)
{
    // Set here because playClip() takes no rate.
    setRate(rate);
    // A voice that cannot be played, for instance because its bytes do not decode, gives way to
    // the clip of the same word.
    if (voice(word) && playVoice(word, segment, rate))
        return true;
    const ReferenceClip *found = clip(word);
    if (found && m_data)
        return playClip(*found, segment);
    return playVoice(word, segment, rate);
}

bool ReferenceLibrary::playClip(const ReferenceClip &clip, std::optional<Segment> segment)
{
    // Playback stops before the request is checked, so a refused clip also ends the current sound.
    // playVoice() checks first and leaves it playing on refusal.
    m_graph.stop();
    setIsPlaying(false);
    stopTicker();
    const std::int64_t count = clip.sampleCount();
    std::int64_t first = 0;
    std::int64_t n = count;
    if (segment) {
        // The segment is widened by the margin on both sides, then cut to the clip: a start before
        // zero becomes 0, and an end beyond a 16000-sample clip becomes 16000. Nothing left
        // between them means no playback.
        first = std::max<std::int64_t>(0, sampleIndex(segment->start - kSegmentMargin));
        const std::int64_t end = std::min(count, sampleIndex(segment->end + kSegmentMargin));
        if (end - first < 1)
            return false;
        n = end - first;
    } else if (clip.bytes < 2) {
        return false;
    }
    if (n >= kBufferLimit)
        return false;
    auto buffer = pcm16Samples(m_data->bytes(), clip, first, n);
    if (!buffer)
        return false;
    // Back to seconds for tick(): a first sample of 8000 becomes 0.5. Set before scheduling, so
    // the first tick already uses it.
    setSegmentStart(static_cast<double>(first) / kSampleRate);
    return schedule(std::move(*buffer));
}

bool ReferenceLibrary::playVoice(std::string_view word, std::optional<Segment> segment, float rate)
{
    auto s = samples(word);
    if (!s)
        return false;
    if (segment) {
        const auto length = static_cast<std::int64_t>(s->size());
        const std::int64_t lo = std::max<std::int64_t>(0, sampleIndex(segment->start - kSegmentMargin));
        // hi is exclusive. With 16000 samples, a segment reaching past the end stops at 16000, and
        // one lying wholly outside leaves lo >= hi and is refused.
        const std::int64_t hi = std::min(length, sampleIndex(segment->end + kSegmentMargin));
        if (lo >= hi)
            return false;
        // Copies only when something is really cut off; a segment covering everything plays the
        // vector as it is.
        if (lo > 0 || hi < length)
            s = std::vector<float>(s->begin() + lo, s->begin() + hi);
    }
    return play(std::move(*s), rate);
}

bool ReferenceLibrary::play(std::vector<float> samples, float rate)
{
    setRate(rate);
    // Refused before anything is stopped, so the current sound goes on.
    if (samples.empty() || static_cast<std::int64_t>(samples.size()) >= kBufferLimit)
        return false;
    m_graph.stop();
    setIsPlaying(false);
    stopTicker();
    // Clears the offset an earlier clip segment may have left, which tick() would otherwise go on
    // using.
    setSegmentStart(0);
    return schedule(std::move(samples));
}

// Last step of both play paths. The caller has already stopped the graph and set m_segmentStart;
// false means the graph could not be started.
bool ReferenceLibrary::schedule(std::vector<float> buffer)
{
    // The platform's audio-session category has no counterpart here, managed or not.
    if (!m_graph.isRunning() && !m_graph.start())
        return false;
    // If playback 1 is replaced by playback 2, the completion still carrying 1 finds m_generation
    // at 2 and is ignored.
    const std::uint64_t generation = ++m_generation;
    const auto count = static_cast<std::int64_t>(buffer.size());
    // The completion may arrive after the library is gone; the QPointer is null by then.
    QPointer<ReferenceLibrary> self(this);
    // The count is taken above because the buffer is moved from here; shared ownership keeps the
    // samples alive for as long as a holder needs them.
    m_graph.schedule(std::make_shared<const std::vector<float>>(std::move(buffer)), 0, count, [self, generation] {
        if (self)
            self->playbackFinished(generation);
    });
    m_graph.play();
    setIsPlaying(true);
    stopTicker();
    m_ticker = m_scheduler.every(kPositionTickInterval, [this] { tick(); });
    return true;
}

void ReferenceLibrary::playbackFinished(std::uint64_t generation)
{
    // The late completion of a buffer that a newer play replaced.
    if (generation != m_generation)
        return;
    setIsPlaying(false);
    stopTicker();
}

void ReferenceLibrary::tick()
{
    if (!m_isPlaying)
        return;
    // Without a position from the graph, the last published time stays.
    if (const auto position = m_graph.position(m_segmentStart))
        setCurrentTime(position);
}

void ReferenceLibrary::stopTicker()
{
    m_ticker.cancel();
    // Cleared along with the job, so no frozen position remains once playback has ended.
    setCurrentTime(std::nullopt);
}

void ReferenceLibrary::setIsPlaying(bool value)
{
    if (value == m_isPlaying)
        return;
    m_isPlaying = value;
    // Sent after the member is stored, so a slot reading it back sees the new value; the setters
    // below do the same.
    emit isPlayingChanged();
}

void ReferenceLibrary::setCurrentTime(std::optional<double> value)
{
    if (value == m_currentTime)
        return;
    m_currentTime = value;
    emit currentTimeChanged();
}

void ReferenceLibrary::setSegmentStart(double value)
{
    if (value == m_segmentStart)
        return;
    m_segmentStart = value;
    emit segmentStartChanged();
}

void ReferenceLibrary::setRate(float rate)
{
    // The graph gets the rate each time, even an unchanged one; only the signal depends on a
    // difference.
    m_graph.setRate(rate);
    if (rate == m_rate)
        return;
    m_rate = rate;
    emit rateChanged();
}

void ReferenceLibrary::setManagesSession(bool value)
{
    if (value == m_managesSession)
        return;
    m_managesSession = value;
    emit managesSessionChanged();
}

void ReferenceLibrary::clearDecoded()
{
    if (m_decoded.empty())
        return;
    m_decoded.clear();
    emit decodedChanged();
}

QVariant ReferenceLibrary::currentTimeForViews() const
{
    // Without a position the variant is invalid, which QML sees as undefined, distinct from a real
    // time of 0.
    return m_currentTime ? QVariant(*m_currentTime) : QVariant();
}

} // namespace quendal
