#pragma once
// What the free speech and spelling screens work with, made by the service container from its
// members and handed to the screens through the Speak tab: the app-wide recording store, the
// devices each screen's own recorder, player and voice open, and a maker of the recogniser its
// own transcriber runs. Made from references: it cannot be built with a service missing. Lives
// as long as its container; UI thread only.
//
//   FreeSpeechView { env: stores.freeSpeech }
#include <functional>
#include <memory>

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/settings/LearnLanguage.h"

namespace quendal {

class AppSettings;
class AudioDevices;
class RecordingStore;
class SerialQueue;
class SpeechSettings;
class SpeechRecognizer;

class FreeSpeechEnvironment final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the service container")

public:
    // A new recogniser for one screen's transcriber; never null.
    using RecognizerMaker = std::function<std::shared_ptr<SpeechRecognizer>()>;

    struct Services {
        RecordingStore &recordings;
        AudioDevices &devices;
        // The learner's speaking and listening settings, shared by every screen.
        SpeechSettings &speechSettings;
        // The spelling page's table and launch flag.
        AppSettings &settings;
        RecognizerMaker recognizer;
        LearnLanguage language;
        // Where transcriptions run; the model worker when null.
        SerialQueue *worker = nullptr;
    };

    explicit FreeSpeechEnvironment(Services services, QObject *parent = nullptr);

    RecordingStore &recordings() const { return m_services.recordings; }
    AudioDevices &devices() const { return m_services.devices; }
    SpeechSettings &speechSettings() const { return m_services.speechSettings; }
    AppSettings &settings() const { return m_services.settings; }
    std::shared_ptr<SpeechRecognizer> makeRecognizer() const;
    LearnLanguage language() const { return m_services.language; }
    SerialQueue &worker() const;

private:
    Services m_services;
};

} // namespace quendal
