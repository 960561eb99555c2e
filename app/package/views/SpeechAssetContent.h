#pragma once
// What the package screens say about the on-device speech recognition of the learning language
// (the transcriber's assets, needed by free speech and spelling): symbol, title, status line and
// the one action, by the transcriber's state. A value: SpeechAssetModel publishes it.
#include <QString>

#include "app/package/TranscriberState.h"

namespace quendal {

struct SpeechAssetContent {
    QString symbol;
    QString symbolColor = QStringLiteral("inkTertiary");
    // "German speech recognition".
    QString title;
    QString line;
    QString lineColor = QStringLiteral("inkSecondary");
    bool showsProgress = false;
    double progress = 0;
    // "Download now", "Retry", or empty: no button.
    QString action;

    // `languageName`: the learning language's display name; `fromThisDevice`: the package comes
    // from a folder on this device, so its assets are installed, not downloaded.
    static SpeechAssetContent make(const TranscriberState &state, const QString &languageName, bool fromThisDevice = false);

    friend bool operator==(const SpeechAssetContent &, const SpeechAssetContent &) = default;
};

} // namespace quendal
