/*
 * Maps a transcriber state to a finished set of texts and flags, starting from the struct's
 * defaults and changing just what the state needs. A field a case leaves alone keeps its default,
 * so an empty action means no button and showsProgress stays false outside downloading.
 */
#include "app/package/views/SpeechAssetContent.h"

namespace quendal {

SpeechAssetContent SpeechAssetContent::make(const TranscriberState &state, const QString &languageName, bool fromThisDevice)
{
    using Case = TranscriberState::Case;
    SpeechAssetContent c;
    c.symbol = state.is(Case::unsupported) ? QStringLiteral("xmark.circle") : QStringLiteral("waveform");
    c.title = languageName + QStringLiteral(" speech recognition");
    switch (state.which()) {
    // The one state that uses fromThisDevice: the flag changes the wording, while the progress is
    // the state's fraction either way.
    case Case::downloading:
        c.line = fromThisDevice ? QStringLiteral("Installing …") : QStringLiteral("Downloading …");
        c.showsProgress = true;
        c.progress = state.fraction();
        break;
    // A state message of "timed out" gives the line "Download failed: timed out", in the warning
    // colour and with a Retry button.
    case Case::failed:
        c.line = QStringLiteral("Download failed: ") + state.message();
        c.lineColor = QStringLiteral("warning");
        c.action = QStringLiteral("Retry");
        break;
    case Case::unknown:
        c.line = QStringLiteral("Checking …");
        break;
    case Case::needsDownload:
        // Here the recognition runs on the language package's own model and lexicon.
        c.line = QStringLiteral("On-device speech recognition for %1 comes with the language package. "
                                "Needed for Free Speech and Spelling.")
                     .arg(languageName);
        c.action = QStringLiteral("Download now");
        break;
    // No action is set, as a download could not help here.
    case Case::unsupported:
        c.line = QStringLiteral("There is no on-device speech recognition for %1. The pronunciation check works "
                                "without it; only Free Speech and Spelling are missing.")
                     .arg(languageName);
        break;
    // The line stays empty, but symbol and title are already set above the switch.
    case Case::ready:
        break;
    }
    return c;
}

} // namespace quendal
