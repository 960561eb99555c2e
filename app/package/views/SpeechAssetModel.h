#pragma once
// The speech-recognition part of the setup screen and of the speech notice of free speech and
// spelling: SpeechAssetContent for the readiness's transcriber, and the asset installation
// behind its button. UI thread only.
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/package/views/ReadinessViewModel.h"
#include "app/package/views/SpeechAssetContent.h"

namespace quendal {

class SpeechAssetModel : public quendal::ReadinessViewModel {
    Q_OBJECT
    QML_ELEMENT

    // --- Input: readiness (ReadinessViewModel). Outputs:
    // The transcriber is not ready (the part shows); false without a readiness.
    Q_PROPERTY(bool needed READ needed NOTIFY changed FINAL)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed FINAL)
    Q_PROPERTY(QString symbolColor READ symbolColor NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    Q_PROPERTY(QString line READ line NOTIFY changed FINAL)
    Q_PROPERTY(QString lineColor READ lineColor NOTIFY changed FINAL)
    Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY changed FINAL)
    Q_PROPERTY(double progress READ progress NOTIFY changed FINAL)
    Q_PROPERTY(QString action READ action NOTIFY changed FINAL)

public:
    explicit SpeechAssetModel(QObject *parent = nullptr);

    SpeechAssetContent content() const;
    bool needed() const;
    QString symbol() const { return content().symbol; }
    QString symbolColor() const { return content().symbolColor; }
    QString title() const { return content().title; }
    QString line() const { return content().line; }
    QString lineColor() const { return content().lineColor; }
    bool showsProgress() const { return content().showsProgress; }
    double progress() const { return content().progress; }
    QString action() const { return content().action; }

    // The button: installs the assets; runs on when the view goes.
    Q_INVOKABLE void download();
};

} // namespace quendal
