/*
 * Supplies the real devices behind the AudioDevices interface. Each call to output() makes a new
 * object, the voices come from the catalog SystemVoices keeps, and one translator made at first
 * use serves the whole process.
 */
#include "app/shell/SystemAudioDevices.h"

#include "app/shell/Microphones.h"
#include "app/audio/QtAudioOutput.h"
#include "app/audio/voice/VoiceCatalog.h"
#include "app/shell/SystemVoices.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/shell/QuendalApp.h"
#include "app/words/DictionaryTranslator.h"

namespace quendal {

std::shared_ptr<AudioInput> SystemAudioDevices::input() { return Microphones::make(); }
std::shared_ptr<AudioOutput> SystemAudioDevices::output() { return std::make_shared<QtAudioOutput>(); }
std::shared_ptr<VoiceCatalog> SystemAudioDevices::voices() { return SystemVoices::catalog(m_settings); }
std::shared_ptr<Translator> SystemAudioDevices::translator()
{
    // The typed word's forms, with the base forms the current container's vocabulary knows when
    // it is the vocabulary of the word's language.
    static const std::shared_ptr<Translator> translator = [] {
        DictionaryTranslator::Setup setup; // the system's dictionaries
        // Looks up the application and its services at each call instead of capturing them, since
        // the translator is static and a captured container could be replaced meanwhile.
        setup.forms = [](const QString &text, const QString &from) {
            const Vocabulary *vocabulary = nullptr;
            if (const QuendalApp *app = QuendalApp::instance(); app && app->services()) {
                const AppServices &services = *app->services();
                // Base forms of one language must not be applied to a word of another. On a
                // mismatch, as with no application or no services, lookupForms() gets a null
                // vocabulary.
                if (services.language().rawValue() == from)
                    vocabulary = services.vocabulary()->vocabulary();
            }
            return lookupForms(text.toStdString(), vocabulary);
        };
        return std::make_shared<DictionaryTranslator>(std::move(setup));
    }();
    return translator;
}

} // namespace quendal
