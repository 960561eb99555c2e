#pragma once
// Plays the language package's pre-rendered example sentences, one pack per learner level
// ("sentences-<level>.json" with "sentences-<level>.bin" in the library's folder). A pack is
// loaded at the first play of its level and again whenever its data file's size has changed;
// the data file is mapped, so a play costs one size check and one copy of the clip's bytes.
// When there is no clip, the caller speaks the sentence with the system voice and the library
// counts the fallback. One library per service container; UI thread only. No error is thrown:
// every request ends in a SentencePlayOutcome.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/audio/AudioOutput.h"
#include "app/audio/AudioPlayer.h"
#include "app/audio/sentences/SentenceDelegate.h"
#include "app/audio/sentences/SentenceKeys.h"
#include "app/audio/sentences/SentencePlayOutcome.h"
#include "app/audio/sentences/SentenceRecords.h"
#include "app/foundation/time/Scheduler.h"

namespace quendal {

class SentenceLibrary : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The service container owns the sentence library.")
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(int fallbacks READ fallbacks NOTIFY fallbacksChanged)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY statusLineChanged)

public:
    using Clip = SentenceClip;
    using Index = SentenceIndex;
    using Pack = SentencePack;
    using Delegate = SentenceDelegate;
    using PlayOutcome = SentencePlayOutcome;
    using Levels = std::set<QString>;

    // `output` is the speaker the sentences play on; `scheduler` drives the players' tickers.
    // Touches no file.
    SentenceLibrary(std::shared_ptr<AudioOutput> output, Scheduler &scheduler, QObject *parent = nullptr);
    // A play still waiting ends as played.
    ~SentenceLibrary() override;

    // What the service container does for the current learning language: the packs now come
    // from `folder`; the loaded packs and the missing levels are forgotten (unreadable levels
    // and the fallback count stay). Loads nothing.
    void pointAt(const QString &folder);

    const std::optional<QString> &folder() const { return m_folder; }
    const std::map<QString, Pack> &packs() const { return m_packs; }
    // Levels looked for and not found, or found unreadable.
    const Levels &missing() const { return m_missing; }
    // Levels whose files exist but could not be read or decoded.
    const Levels &unreadable() const { return m_unreadable; }
    // The player of the current or last sentence, until stop(). One player serves every
    // sentence, so its graph keeps the speaker.
    AudioPlayer *player() const { return m_player; }
    const std::shared_ptr<Delegate> &delegate() const { return m_delegate; }
    bool isPlaying() const { return m_isPlaying; }
    int fallbacks() const { return m_fallbacks; }

    // Plays the clip `key` of `level`'s pack at `rate` (1 = normal) after stopping any sentence
    // still playing; the future resolves on this thread when it has ended or was stopped. A
    // request that finds no clip stops nothing, counts a fallback and answers noClip.
    QFuture<PlayOutcome> playResult(const std::optional<QString> &key, const QString &level, float rate);
    // Stops the current sentence; its pending playResult answers played.
    void stop();

    // "loaded <levels> · missing <levels> · unreadable <levels> · fallbacks <n>", each list
    // sorted and joined with "," (a level that is unreadable is not listed as missing).
    QString statusLine() const;

    // The level's pack, loaded when it is not loaded yet or its data file's size has changed;
    // nullptr when there is no folder or the pack is missing or unreadable. Valid until the
    // next call.
    const Pack *pack(const QString &level);
    // The clip's bytes copied out of the pack, or nothing when the pack has no entry for the
    // key or the entry does not lie wholly within the data.
    static std::optional<QByteArray> clipBytes(const Pack &pack, const QString &key);

    static QString voice(const QString &text) { return sentenceVoice(text); }
    static QString clipKey(const QString &voice, const QString &text) { return sentenceClipKey(voice, text); }
    static std::optional<SentenceClipRef> exampleClip(const QString &word, const VocabEntry &entry)
    {
        return exampleSentenceClip(word, entry);
    }

signals:
    void folderChanged();
    void packsChanged();
    void missingChanged();
    void unreadableChanged();
    void playerChanged();
    void delegateChanged();
    void isPlayingChanged();
    void fallbacksChanged();
    void statusLineChanged();

private:
    struct PendingPlay;

    const Pack *loadPack(const QString &level, std::int64_t size);
    QFuture<PlayOutcome> noClip(const QString &key, const QString &level, bool packLoaded);
    QFuture<PlayOutcome> start(const QByteArray &bytes, const QString &level, float rate);
    void settle(const std::shared_ptr<PendingPlay> &play);
    void setFolder(const std::optional<QString> &folder);
    void clearPacks();
    void setLevel(Levels &levels, const QString &level, bool present, void (SentenceLibrary::*changed)());
    void setPlayer(AudioPlayer *player);
    void setDelegate(std::shared_ptr<Delegate> delegate);
    void setIsPlaying(bool value);
    void addFallback();

    std::map<QString, Pack> m_packs;
    Levels m_missing;
    Levels m_unreadable;
    std::optional<QString> m_folder;
    std::unique_ptr<AudioPlayer> m_engine;
    AudioPlayer *m_player = nullptr;
    std::shared_ptr<Delegate> m_delegate;
    std::shared_ptr<PendingPlay> m_pending;
    std::uint64_t m_plays = 0;
    bool m_isPlaying = false;
    int m_fallbacks = 0;
};

} // namespace quendal
