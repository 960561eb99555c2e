#pragma once
// A transcriber whose state is set by hand. A refresh either answers at once with
// `refreshedState` or waits until finishRefresh() (to see who waits for it).
#include <optional>
#include <vector>

#include "app/package/Transcriber.h"

namespace quendal::testing {

// Needs no meta-object of its own: it only emits the signal it inherits.
class FakeTranscriber final : public Transcriber {
public:
    TranscriberState state() const override { return m_state; }

    void setState(const TranscriberState &state)
    {
        if (state == m_state)
            return;
        m_state = state;
        emit stateChanged();
    }

    void refreshStatus(Done done) override
    {
        ++refreshes;
        m_waiting.push_back(std::move(done));
        if (!holdRefresh)
            finishRefresh();
    }

    void finishRefresh()
    {
        setState(refreshedState);
        std::vector<Done> waiting = std::move(m_waiting);
        m_waiting.clear();
        for (Done &done : waiting)
            if (done)
                done();
    }

    void downloadAssets(Done done) override
    {
        setState(TranscriberState::ready());
        if (done)
            done();
    }

    TranscriberState refreshedState = TranscriberState::ready();
    bool holdRefresh = false;
    int refreshes = 0;

private:
    TranscriberState m_state = TranscriberState::unknown();
    std::vector<Done> m_waiting;
};

} // namespace quendal::testing
