/*
 * Turns the passed text and the launch settings into the screen's starting state: read() collects
 * the hooks, make() decides without touching the settings.
 */
#include "app/practice/PracticeEntry.h"

#include "app/foundation/settings/AppSettings.h"
#include "core/sounds/SpeakProfile.h"

namespace quendal {

PracticeLaunchHooks PracticeLaunchHooks::read(const AppSettings &settings)
{
    return {settings.string(QStringLiteral("QuendalWord")), settings.string(QStringLiteral("QuendalTopic")),
            settings.string(QStringLiteral("QuendalTab"))};
}

PracticeEntry PracticeEntry::make(const std::optional<QString> &passedText, const PracticeLaunchHooks &hooks,
                                  std::string_view language)
{
    PracticeEntry entry;
    // An empty passed text still counts as passed: the screen is embedded and ready, and the word
    // hook is ignored.
    if (passedText) {
        entry.text = *passedText;
        entry.embedded = true;
        entry.stage = PracticeStage::ready;
    } else if (hooks.word) {
        entry.text = *hooks.word;
        entry.stage = PracticeStage::ready;
    }
    if (hooks.topic)
        entry.autoTopic = SpeakProfile::topic(hooks.topic->toStdString(), language);
    // An unset tab equals neither name, so both stay false.
    entry.openFree = hooks.tab == QStringLiteral("freeSpeech");
    entry.openSpell = hooks.tab == QStringLiteral("spelling");
    return entry;
}

} // namespace quendal
