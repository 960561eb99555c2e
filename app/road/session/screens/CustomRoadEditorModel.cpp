/*
 * Edits one of the learner's own roads as a draft: open() copies a stored road, or nothing, into
 * text fields, the setters and the two word helpers change those fields, and save() parses them
 * back into a road for the store. The word count, the save check and the saved road work from the
 * same raw text, so there is no second word list to keep in step. The topic picker reads the
 * environment's vocabulary live and has just its first, empty-valued entry while there is none.
 */
#include "app/road/session/screens/CustomRoadEditorModel.h"

#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/stores/CustomRoadStore.h"
#include "app/foundation/stores/FollowedStore.h"
#include "app/foundation/stores/FreshId.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/foundation/text/Utf8.h"
#include "app/road/model/RoadCatalog.h"
#include "core/road/CustomRoadWords.h"
#include "core/road/RoadListRules.h"
#include "core/sounds/SpeakProfile.h"

namespace quendal {
namespace {

// The checked sounds of the environment's language; German's before the environment comes.
std::vector<SoundTopic> focusTopics(const RoadEnvironment *env)
{
    const LearnLanguage language = env ? env->services().readiness.language() : LearnLanguage(LearnLanguage::de);
    return RoadListRules::focusTopics(SpeakProfile::topicsFor(language.rawValue().toStdString()));
}

} // namespace

CustomRoadEditorModel::CustomRoadEditorModel(QObject *parent) : QObject(parent) {}

CustomRoadEditorModel::~CustomRoadEditorModel() = default;

// May be called again on a live form, also with a null environment: the fields are then reset as
// for a new road and hasSavedWords() turns false.
void CustomRoadEditorModel::open(RoadEnvironment *env, const QString &ownId)
{
    // The connections are to the environment's stores, not to the environment.
    if (m_env)
        unfollowStores(this, m_env->services().vocabulary, m_env->services().wordList);
    m_env = env;
    m_original.reset();
    if (env) {
        const RoadEnvironment::Services &s = env->services();
        connect(&s.vocabulary, &VocabularyStore::vocabularyChanged, this, &CustomRoadEditorModel::storesChanged);
        connect(&s.wordList, &WordListStore::wordsChanged, this, &CustomRoadEditorModel::storesChanged);
        // Text that is no UUID gives no id and skips the search, so m_original stays empty.
        if (const auto id = Uuid::parse(ownId.toStdString()))
            for (const CustomRoad &road : s.customRoads.roads())
                if (road.id == *id)
                    m_original = road;
    }
    m_name = m_original ? fromUtf8(m_original->name) : QString();
    m_text.clear();
    // One word per line with no break at the end: the words Haus and Baum give two lines and one
    // break between them.
    if (m_original)
        for (const std::string &word : m_original->words)
            m_text += (m_text.isEmpty() ? QString() : QStringLiteral("\n")) + fromUtf8(word);
    m_focusTopic = m_original && m_original->focusTopic ? fromUtf8(*m_original->focusTopic) : QString();
    m_suggestTopic.clear();
    // Three signals, because the properties are split among them: title and sound focus follow
    // opened, the topic picker and saved words storesChanged, the fields and counts changed.
    // Without one of them a view could keep the former road's values.
    emit opened();
    emit storesChanged();
    emit changed();
}

QString CustomRoadEditorModel::title() const { return m_original ? tr("Edit road") : tr("New road"); }

void CustomRoadEditorModel::setName(const QString &name)
{
    // An equal value returns without a signal, so a field bound both ways does not keep answering
    // its own change. The three setters below do the same.
    if (name == m_name)
        return;
    m_name = name;
    emit changed();
}

void CustomRoadEditorModel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit changed();
}

void CustomRoadEditorModel::setFocusTopic(const QString &topic)
{
    if (topic == m_focusTopic)
        return;
    m_focusTopic = topic;
    emit changed();
}

void CustomRoadEditorModel::setSuggestTopic(const QString &topic)
{
    if (topic == m_suggestTopic)
        return;
    m_suggestTopic = topic;
    emit changed();
}

int CustomRoadEditorModel::wordCount() const { return int(CustomRoadWords::parse(m_text.toStdString()).size()); }

QString CustomRoadEditorModel::counter() const { return tr("%1 words (2 to 30)").arg(wordCount()); }

bool CustomRoadEditorModel::canSave() const { return CustomRoadWords::canSave(m_name.toStdString(), m_text.toStdString()); }

bool CustomRoadEditorModel::hasSavedWords() const { return m_env && !m_env->services().wordList.words().empty(); }

QStringList CustomRoadEditorModel::topicLabels() const
{
    QStringList labels{tr("Any topic")};
    // Worlds and topics are walked in the same order as in topicValues(), since a picker pairs a
    // label with the value at the same index.
    if (const Vocabulary *vocabulary = m_env ? m_env->services().vocabulary.vocabulary() : nullptr) {
        const bool german = VocabularyStore::germanTitles();
        for (const ThemeWorld &world : vocabulary->worlds())
            for (const Topic &topic : world.topics)
                labels.append(fromUtf8(german ? topic.titleDE : topic.titleEN));
    }
    return labels;
}

QStringList CustomRoadEditorModel::topicValues() const
{
    QStringList values{QString()};
    if (const Vocabulary *vocabulary = m_env ? m_env->services().vocabulary.vocabulary() : nullptr)
        for (const ThemeWorld &world : vocabulary->worlds())
            for (const Topic &topic : world.topics)
                values.append(fromUtf8(topic.id));
    return values;
}

QStringList CustomRoadEditorModel::focusLabels() const
{
    // Must keep step with focusValues(): both lead with the entry for no focus and then take
    // focusTopics() in its order.
    QStringList labels{tr("All checked sounds")};
    for (const SoundTopic &topic : focusTopics(m_env))
        labels.append(fromUtf8(topic.title));
    return labels;
}

QStringList CustomRoadEditorModel::focusValues() const
{
    QStringList values{QString()};
    for (const SoundTopic &topic : focusTopics(m_env))
        values.append(fromUtf8(topic.id));
    return values;
}

void CustomRoadEditorModel::appendWords(const std::vector<std::string> &candidates)
{
    if (const auto text = CustomRoadWords::append(m_text.toStdString(), candidates))
        setText(fromUtf8(*text));
}

void CustomRoadEditorModel::addSavedWords()
{
    if (!m_env)
        return;
    std::vector<std::string> texts;
    for (const SavedWord &word : m_env->services().wordList.words())
        texts.push_back(word.text);
    appendWords(CustomRoadWords::singleWords(texts));
}

void CustomRoadEditorModel::suggestWords()
{
    if (!m_env)
        return;
    const RoadEnvironment::Services &s = m_env->services();
    // The field's empty string stands for no choice, which the catalogue takes as a missing value.
    const std::optional<std::string> topic =
        m_suggestTopic.isEmpty() ? std::nullopt : std::optional<std::string>(m_suggestTopic.toStdString());
    appendWords(s.catalog.suggestedWords(topic, kSuggested, s.vocabulary));
}

void CustomRoadEditorModel::save()
{
    // Checked here as well, since QML can call save() whatever the view has enabled; a refused
    // call emits no saved().
    if (!m_env || !canSave())
        return;
    CustomRoadStore &store = m_env->services().customRoads;
    // An edit starts from the copy taken in open(). The new road's values are built in either
    // case, as value_or evaluates its argument, and are dropped for an edit.
    CustomRoad road = m_original.value_or(CustomRoad{.id = freshId(), .name = {}, .words = {}, .focusTopic = {},
                                                     .created = m_env->clock().now()});
    road.name = CustomRoadWords::trimmedName(m_name.toStdString());
    road.words = CustomRoadWords::parse(m_text.toStdString());
    road.focusTopic = m_focusTopic.isEmpty() ? std::nullopt : std::optional<std::string>(m_focusTopic.toStdString());
    if (m_original)
        store.update(road);
    else
        store.add(road);
    emit saved();
}

} // namespace quendal
