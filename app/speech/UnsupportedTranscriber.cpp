/*
 * Settles on the unsupported state at the first refresh or download request, signalling that
 * change once, and runs any given callback before returning.
 */
#include "app/speech/UnsupportedTranscriber.h"

namespace quendal {

void UnsupportedTranscriber::refreshStatus(Done done)
{
    if (!m_state.is(TranscriberState::Case::unsupported)) {
        m_state = TranscriberState::unsupported();
        emit stateChanged();
    }
    if (done)
        done();
}

void UnsupportedTranscriber::downloadAssets(Done done) { refreshStatus(std::move(done)); }

} // namespace quendal
