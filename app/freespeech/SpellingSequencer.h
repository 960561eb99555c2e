#pragma once
// Says a row of letters one after the other, "A wie Anton", in the reference voice, and tells
// which one is being said. After each letter it waits until the voice has finished, but never
// longer than kVoiceLimit: a voice that never reports its end cannot hold the row up. stop()
// always leaves it silent and idle. UI thread only.
//
//   sequencer.play({{"M", "Martha"}, {"I", "Ida"}}, {0, 2}, SpellingTarget::word);
#include <chrono>
#include <optional>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>

#include "app/foundation/time/Scheduler.h"

namespace quendal {

class ReferenceSpeaker;

// What a row plays: the typed word's chips or the table's letter grid.
enum class SpellingTarget { word, alphabet };

class SpellingSequencer final : public QObject {
    Q_OBJECT

public:
    struct Item {
        QString letter;
        QString word;
    };

    static constexpr std::chrono::milliseconds kSettle{150};
    static constexpr std::chrono::milliseconds kPoll{40};
    static constexpr std::chrono::milliseconds kPause{220};
    static constexpr std::chrono::milliseconds kVoiceLimit{12000};

    // The speaker may be null: the row then runs its waits silently.
    SpellingSequencer(ReferenceSpeaker *speaker, Scheduler &scheduler, QObject *parent = nullptr);

    // "M wie Martha".
    static QString spoken(const Item &item);

    // Stops what plays, then says the items in turn; item i shows at position indices[i].
    // No items: stays silent.
    void play(std::vector<Item> items, std::vector<int> indices, SpellingTarget target);
    // Stops what plays and says one item, highlighting nothing.
    void speakOne(const Item &item);
    void stop();

    const std::optional<SpellingTarget> &playing() const { return m_playing; }
    const std::optional<int> &current() const { return m_current; }
    bool isHighlighted(SpellingTarget target, int index) const { return m_playing == target && m_current == index; }

signals:
    void changed();

private:
    void sayNext();
    void waitForVoice(std::chrono::milliseconds waited);
    void finish();

    QPointer<ReferenceSpeaker> m_speaker;
    Scheduler &m_scheduler;
    std::vector<Item> m_items;
    std::vector<int> m_indices;
    std::size_t m_next = 0;
    std::optional<SpellingTarget> m_playing;
    std::optional<int> m_current;
    // The one pending wait; replacing or resetting it cancels it.
    ScheduledJob m_wait;
};

} // namespace quendal
