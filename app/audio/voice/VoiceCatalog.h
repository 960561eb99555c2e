#pragma once
// The installed voices of the learning language and the choice among them, shared by every
// speaker and rendering of one service container. The list is read once per learning
// language and kept; loadVoices() reads it afresh (the voice settings do so when they open).
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QFuture>
#include <QObject>
#include <QString>

#include "app/audio/voice/SystemVoice.h"
#include "app/audio/voice/VoiceBackend.h"
#include "app/foundation/settings/LearnLanguage.h"

namespace quendal {

class AppSettings;

class VoiceCatalog final : public QObject {
    Q_OBJECT
public:
    // The setting holding the learner's chosen voice (an identifier; empty: none chosen).
    static constexpr char kVoiceSetting[] = "referenceVoiceID";

    // The learner's choice is read from `settings`, which must outlive the catalog.
    VoiceCatalog(AppSettings &settings, std::shared_ptr<VoiceBackend> backend, QObject *parent = nullptr);

    VoiceBackend &backend() const { return *m_backend; }

    // The learning language whose voices the catalog gives (German until set). The catalog is
    // the process's; each service container sets its own language when it is built.
    LearnLanguage language() const { return m_language; }
    void setLanguage(LearnLanguage language) { m_language = language; }

    // All of these run on the user-interface thread and follow the language set.

    // The voices of the learning language, read from the backend the first time it is asked.
    std::vector<SystemVoice> voices();
    // Reads the list afresh on a worker and, back on this object's thread, keeps it for the
    // language it was read for; the future resolves after that.
    QFuture<std::vector<SystemVoice>> loadVoices();
    // The best voice of the learning language (see VoiceRules::defaultVoice).
    std::optional<SystemVoice> defaultVoice();
    // The learner's chosen voice when it is one of the language's, else the default voice.
    std::optional<SystemVoice> selectedVoice();
    // The selected voice's display name; empty when there is no voice.
    QString displayName();

private:
    AppSettings &m_settings;
    std::shared_ptr<VoiceBackend> m_backend;
    LearnLanguage m_language = LearnLanguage::de;
    // One list per learning language, so a switch of language never speaks with the old one's voices.
    std::map<LearnLanguage::Value, std::vector<SystemVoice>> m_voices;
};

} // namespace quendal
