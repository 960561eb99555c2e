#pragma once
// Sentence clips that play the keys a test makes available until the test ends them; every other
// request answers "no clip" at once.
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <QPromise>
#include <QStringList>

#include "app/exercises/SentenceClips.h"

namespace quendal::testing {

// Clips for the keys in `available`; every other request answers "no clip" at once.
struct FakeClips {
    SentenceClips clips()
    {
        SentenceClips clips;
        clips.play = [this](const std::optional<QString> &key, const QString &level, float rate) {
            requests.push_back(key.value_or(QStringLiteral("-")));
            levels.push_back(level);
            rates.push_back(rate);
            if (!key || !available.contains(*key))
                return QtFuture::makeReadyFuture(SentencePlayOutcome::noClip(true));
            stop();
            pending = std::make_shared<QPromise<SentencePlayOutcome>>();
            pending->start();
            return pending->future();
        };
        clips.stop = [this] {
            ++stops;
            stop();
        };
        return clips;
    }
    // The clip playing now ends (also when it was stopped).
    void stop()
    {
        if (const auto promise = std::exchange(pending, nullptr)) {
            promise->addResult(SentencePlayOutcome::played());
            promise->finish();
        }
    }
    bool playing() const { return static_cast<bool>(pending); }

    std::set<QString> available;
    QStringList requests;
    QStringList levels;
    std::vector<float> rates;
    int stops = 0;
    std::shared_ptr<QPromise<SentencePlayOutcome>> pending;
};

} // namespace quendal::testing
