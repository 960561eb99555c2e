#pragma once
// The on-device speech transcriber of a service container, as far as the container, the
// readiness and the setup screen use it: the state of its recognition assets, a refresh of that
// state and the installation of the assets. It lives with the package so that the readiness
// needs nothing of speech; speech implements it (PackageTranscriber transcribes with the
// language package; without a model runtime the container holds an UnsupportedTranscriber).
// UI thread only.
#include <functional>

#include <QObject>

#include "app/package/TranscriberState.h"

namespace quendal {

class Transcriber : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void()>;
    using QObject::QObject;

    // Starts unknown; a new transcriber loads nothing.
    virtual TranscriberState state() const = 0;
    // Finds out whether the learning language's recognition is unsupported, ready or needs its
    // assets; `done` runs once the state says so.
    virtual void refreshStatus(Done done) = 0;
    // Installs the assets of the learning language; `done` runs when that has ended.
    virtual void downloadAssets(Done done) = 0;

signals:
    void stateChanged();
};

} // namespace quendal
