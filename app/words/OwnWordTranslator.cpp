#include "app/words/OwnWordTranslator.h"

#include "app/foundation/content/VocabularyStore.h"
#include "app/shell/AppServices.h"
#include "app/shell/QuendalApp.h"
#include "app/words/DictionaryTranslator.h"

namespace quendal {

namespace {

// The typed word's forms, with the base forms the app's vocabulary knows when it is the
// vocabulary of the word's language.
std::vector<LookupForm> appLookupForms(const QString &text, const QString &from)
{
    const Vocabulary *vocabulary = nullptr;
    if (QuendalApp *app = QuendalApp::instance(); app && app->services() && LearnLanguage::current().rawValue() == from)
        vocabulary = app->services()->vocabulary()->vocabulary();
    return lookupForms(text.toStdString(), vocabulary);
}

} // namespace

std::shared_ptr<Translator> Translator::system()
{
    static const std::shared_ptr<Translator> translator = [] {
        DictionaryTranslator::Setup setup; // the system's dictionaries
        setup.forms = appLookupForms;
        return std::make_shared<DictionaryTranslator>(std::move(setup));
    }();
    return translator;
}

} // namespace quendal
