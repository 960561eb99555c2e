#pragma once
// The one store of the package's recorded words: the speaker recordings ("voices.json" with the
// M4A files of "voices.bin") and the reference clips ("references.json" with the 16-bit samples
// of "references.bin"). It answers which recordings a word has, decodes a speaker recording to
// 16 kHz mono floats (48 words cached), and plays a word, a stretch of it or given samples at a
// chosen rate through a graph of its own, publishing whether it plays and where it is.
// UI thread only. Nothing here reports an error: every failure is an absent result or false.
//
// To silence it, users stop graph(), set isPlaying false and call stopTicker(), in this order.
// Every buffer's completion carries the generation of its play, so the late completion of a
// buffer that a newer play replaced does not end the newer one.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QLocale>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "app/audio/AudioOutput.h"
#include "app/audio/PackData.h"
#include "app/audio/PlaybackGraph.h"
#include "app/audio/ReferenceRecords.h"
#include "app/foundation/lists/RecordListModel.h"
#include "app/foundation/time/Scheduler.h"

namespace quendal {

class ReferenceLibrary : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The package store owns the reference library.")
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    // Seconds into the word, or undefined while no position is known.
    Q_PROPERTY(QVariant currentTime READ currentTimeForViews NOTIFY currentTimeChanged)
    Q_PROPERTY(double segmentStart READ segmentStart NOTIFY segmentStartChanged)
    Q_PROPERTY(float rate READ rate WRITE setRate NOTIFY rateChanged)
    Q_PROPERTY(bool managesSession READ managesSession WRITE setManagesSession NOTIFY managesSessionChanged)
    // Credits, one row per clip (voice) with the roles word, author, license and url, sorted for
    // the user's locale and keyed by word; they follow every load.
    Q_PROPERTY(quendal::RecordListModel *clipCredits READ clipCreditModel CONSTANT)
    Q_PROPERTY(quendal::RecordListModel *voiceCredits READ voiceCreditModel CONSTANT)

public:
    // A stretch of a word's recording in seconds, start ≤ end.
    struct Segment {
        double start = 0;
        double end = 0;
    };
    static constexpr int kSampleRate = 16000;
    static constexpr std::size_t kDecodedLimit = 48;
    // Widening of a played segment at each end, in seconds.
    static constexpr double kSegmentMargin = 0.08;

    ReferenceLibrary(std::shared_ptr<AudioOutput> output, Scheduler &scheduler, QObject *parent = nullptr);
    ~ReferenceLibrary() override;

    // Loads both halves from the folder, each all-or-nothing: a half whose index or data cannot
    // be read or decoded keeps what it had. Never fails.
    void load(const QString &folder);
    static std::string normalizedKey(std::string_view word);

    const ReferenceClipTable &clips() const { return m_clips; }
    const ReferenceVoiceTable &voices() const { return m_voices; }
    const std::shared_ptr<const PackData> &voiceData() const { return m_voiceData; }
    const std::shared_ptr<const PackData> &data() const { return m_data; }
    const std::map<std::string, std::vector<float>> &decoded() const { return m_decoded; }
    // All clips (voices) sorted by word, case ignored, in the locale's order.
    std::vector<ReferenceClip> clipCredits(const QLocale &locale = QLocale()) const;
    std::vector<ReferenceVoice> voiceCredits(const QLocale &locale = QLocale()) const;
    RecordListModel *clipCreditModel() { return &m_clipCreditModel; }
    RecordListModel *voiceCreditModel() { return &m_voiceCreditModel; }

    // The entry under the word's key, or nullptr; valid until the next load.
    const ReferenceClip *clip(std::string_view word) const;
    const ReferenceVoice *voice(std::string_view word) const;
    // Whether the word's recording, else its clip, was rendered by a speech engine rather than
    // spoken by a person (the pack's own mark); false for a word with neither.
    bool isSynthetic(std::string_view word) const;
    // The reference clips as a whole carry the pack's mark of a speech engine's renders.
    bool clipsAreSynthetic() const { return m_syntheticClips; }
    bool voicesAreSynthetic() const { return m_syntheticVoices; }
    // The word's speaker recording at 16 kHz mono, decoded once and cached; absent when there is
    // none or it cannot be decoded.
    std::optional<std::vector<float>> samples(std::string_view word);

    // Plays the word's speaker recording, else its clip (a segment widened by 0.08 s at each end
    // and clipped to the recording); true when playback started.
    bool play(std::string_view word, std::optional<Segment> segment, float rate);
    // Plays 16 kHz mono samples; true when playback started.
    bool play(std::vector<float> samples, float rate);

    PlaybackGraph &graph() { return m_graph; }
    bool isPlaying() const { return m_isPlaying; }
    void setIsPlaying(bool value);
    std::optional<double> currentTime() const { return m_currentTime; }
    bool isTicking() const { return m_ticker.isActive(); }
    void stopTicker();
    double segmentStart() const { return m_segmentStart; }
    float rate() const { return m_rate; }
    // Also sets the graph's rate, even when unchanged.
    void setRate(float rate);
    bool managesSession() const { return m_managesSession; }
    void setManagesSession(bool value);

signals:
    void clipsChanged();
    void voicesChanged();
    void voiceDataChanged();
    void dataChanged();
    void decodedChanged();
    void isPlayingChanged();
    void currentTimeChanged();
    void segmentStartChanged();
    void rateChanged();
    void managesSessionChanged();

private:
    void loadVoices(const QString &folder);
    void loadClips(const QString &folder);
    bool playVoice(std::string_view word, std::optional<Segment> segment, float rate);
    bool playClip(const ReferenceClip &clip, std::optional<Segment> segment);
    bool schedule(std::vector<float> buffer);
    void playbackFinished(std::uint64_t generation);
    void tick();
    void setCurrentTime(std::optional<double> value);
    void setSegmentStart(double value);
    void clearDecoded();
    QVariant currentTimeForViews() const;
    void updateClipCredits();
    void updateVoiceCredits();

    Scheduler &m_scheduler;
    PlaybackGraph m_graph;
    ReferenceClipTable m_clips;
    ReferenceVoiceTable m_voices;
    bool m_syntheticClips = false;
    bool m_syntheticVoices = false;
    std::shared_ptr<const PackData> m_voiceData;
    std::shared_ptr<const PackData> m_data;
    std::map<std::string, std::vector<float>> m_decoded;
    ScheduledJob m_ticker;
    std::optional<double> m_currentTime;
    double m_segmentStart = 0;
    std::uint64_t m_generation = 0;
    float m_rate = 1.0f;
    bool m_isPlaying = false;
    bool m_managesSession = true;
    RecordListModel m_clipCreditModel;
    RecordListModel m_voiceCreditModel;
};

} // namespace quendal
