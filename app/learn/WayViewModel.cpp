/*
 * Reads the home's state from the stores handed to open() and turns button presses and launch keys
 * into requests for screens. The getters keep no results of their own: they work from the settings
 * and stores on each read. Signals from those sources run into announce(), which tells the view to
 * read again. The getters cope with stores that are null, as they are before open().
 */
#include "app/learn/WayViewModel.h"

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/time/AppTime.h"
#include "app/package/ModelStore.h"

namespace quendal {

WayViewModel::WayViewModel(QObject *parent) : QObject(parent) {}

void WayViewModel::open()
{
    if (!m_env)
        return;
    Setup setup;
    setup.vocabulary = m_env->vocabulary();
    setup.learning = m_env->learning();
    setup.content = m_env->content();
    setup.readiness = m_env->readiness();
    setup.models = m_env->models();
    setup.recordings = m_env->recordings();
    setup.language = m_env->learner().language();
    setup.clock = m_env->services().clock.get();
    setup.launch = &m_env->launch();
    open(m_env->settings(), setup);
}

void WayViewModel::open(AppSettings &settings, Setup setup)
{
    // Replaced before anything else, since connectStores() and the getters read the stores from
    // here.
    m_setup = setup;
    // Without this, opening a second time would leave the former settings announcing too. On the
    // first call the connection is empty and nothing happens.
    disconnect(m_settingsConnection);
    m_settings = &settings;
    // An empty key counts as a change to anything. The learner can be dereferenced because
    // m_settings is set before this connection is made and points to the sender.
    m_settingsConnection = connect(&settings, &AppSettings::changed, this, [this](const QString &key) {
        if (key.isEmpty() || key == learner()->levelKey() || key == QLatin1String(LearnLanguage::kSettingKey))
            announce();
    });
    connectStores();
    emit servicesChanged();
    announce();
}

void WayViewModel::announce()
{
    emit changed();
    // Finishing one of several open units leaves the form at Next, so only changed() goes out;
    // finishing the last moves it to AllDone and emits both. The remembered form starts as None,
    // so opening on a level without units emits no unitFormChanged().
    const UnitForm form = unitForm();
    if (form == m_shownUnitForm)
        return;
    m_shownUnitForm = form;
    emit unitFormChanged();
}

void WayViewModel::connectStores()
{
    // The former stores may live on after a second open(); their connections go first so that they
    // no longer announce here and a store used again is not connected twice.
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    if (LearningStore *learning = m_setup.learning) {
        for (auto signal : {&LearningStore::wordsChanged, &LearningStore::daysChanged, &LearningStore::unitsChanged})
            m_connections << connect(learning, signal, this, &WayViewModel::announce);
    }
    // Reading a level's units loads them, which announces itself: queued, so that a view reading
    // the card is not told of a change while it reads.
    if (ContentStore *content = m_setup.content)
        m_connections << connect(content, &ContentStore::unitsChanged, this, &WayViewModel::announce, Qt::QueuedConnection);
    if (Readiness *readiness = m_setup.readiness)
        m_connections << connect(readiness, &Readiness::capabilitiesChanged, this, &WayViewModel::announce);
    if (VocabularyStore *vocabulary = m_setup.vocabulary) {
        // Launch keys are refused until a vocabulary is there, so this is where a call that came
        // too early gets its second chance.
        m_connections << connect(vocabulary, &VocabularyStore::vocabularyChanged, this, [this] {
            applyLaunchHooks();
            announce();
        });
    }
}

// Defined here because converting the pointer to QObject needs the full AppSettings class, which
// the header forward-declares.
QObject *WayViewModel::settingsObject() const { return m_settings; }

std::optional<LearnerSettings> WayViewModel::learner() const
{
    if (!m_settings)
        return std::nullopt;
    return LearnerSettings(*m_settings, m_setup.language);
}

CEFRLevel WayViewModel::level() const
{
    const std::optional<LearnerSettings> learner = this->learner();
    // Both a missing learner and a code that yields no level end at A1.
    return levelFromRaw(learner ? learner->level().toStdString() : std::string())
        .value_or(CEFRLevel::a1);
}

int WayViewModel::streak() const { return m_setup.learning ? m_setup.learning->streak() : 0; }
int WayViewModel::learnedCount() const { return m_setup.learning ? m_setup.learning->learnedCount() : 0; }
int WayViewModel::masteredCount() const { return m_setup.learning ? m_setup.learning->masteredCount() : 0; }

int WayViewModel::dueCount() const
{
    if (!m_setup.learning)
        return 0;
    // Taken once, so every word is judged against the same moment. The count walks all words on
    // each read, and dueTitle() and startUnitPrimary() each trigger their own walk.
    const Instant now = (m_setup.clock ? *m_setup.clock : AppTime::clock()).now();
    int due = 0;
    for (const auto &[word, state] : m_setup.learning->words())
        due += LearningStore::isDue(state, now) ? 1 : 0;
    return due;
}

const LevelUnits *WayViewModel::levelUnits() const
{
    return m_setup.content ? m_setup.content->units(level()) : nullptr;
}

const LearningUnit *WayViewModel::nextUnit() const
{
    // Without a learning store nothing counts as done, so the first unit is offered. With one, the
    // list order decides: if the first and third units are done, the second comes next. The result
    // points into the content store's list, so use it at once and do not keep it.
    const LevelUnits *units = levelUnits();
    if (!units || !m_setup.learning)
        return units && !units->units.empty() ? &units->units.front() : nullptr;
    for (const LearningUnit &unit : units->units)
        if (!m_setup.learning->units().contains(unit.id))
            return &unit;
    return nullptr;
}

WayViewModel::UnitForm WayViewModel::unitForm() const
{
    const LevelUnits *units = levelUnits();
    // Checked first because nextUnit() returns null both for an empty level and for a finished
    // one; only after this test does null mean AllDone.
    if (!units || units->units.empty())
        return UnitForm::None;
    return nextUnit() ? UnitForm::Next : UnitForm::AllDone;
}

QString WayViewModel::nextUnitId() const
{
    const LearningUnit *unit = nextUnit();
    return unit ? QString::fromStdString(unit->id) : QString();
}

QString WayViewModel::nextUnitTitle() const
{
    const LearningUnit *unit = nextUnit();
    return unit ? QString::fromStdString(unit->title) : QString();
}

QString WayViewModel::nextUnitLine() const
{
    const LevelUnits *units = levelUnits();
    if (!units)
        return {};
    // Only this level's ids are passed on. With 5 of 12 done at B1 the line reads "Level B1 · 5 of
    // 12 units".
    std::vector<std::string> ids;
    for (const LearningUnit &unit : units->units)
        ids.push_back(unit.id);
    const int done = m_setup.learning ? m_setup.learning->unitsDone(ids) : 0;
    return QStringLiteral("Level %1 \u00B7 %2 of %3 units").arg(levelCode()).arg(done).arg(ids.size());
}

QString WayViewModel::unitNote() const
{
    const UnitForm form = unitForm();
    if (form == UnitForm::AllDone)
        return QStringLiteral("All units of level %1 done").arg(levelCode());
    // What remains below this line is a level without units.
    if (form != UnitForm::None)
        return {};
    // The content is ready and still has nothing for this level, so waiting for the package would
    // not help; otherwise the package itself is what is awaited.
    if (m_setup.readiness && m_setup.readiness->capabilities().contains(LearnCapability::content))
        return QStringLiteral("Units for level %1 come with the next update. Pick another level in the settings.")
            .arg(levelCode());
    return QStringLiteral("Units appear as soon as the language package is here.");
}

QString WayViewModel::grammarCountText() const
{
    const auto count = m_setup.content ? m_setup.content->grammarIndex().size() : 0;
    return QStringLiteral("%1 topics").arg(count);
}

QString WayViewModel::languageName() const
{
    // Anything but "en" and "fa", absent included, is German.
    const QString raw = m_settings ? m_settings->value(QLatin1String(LearnLanguage::kSettingKey)).toString() : QString();
    if (raw == QLatin1String("en"))
        return QStringLiteral("English");
    if (raw == QLatin1String("fa"))
        return QStringLiteral("\u0641\u0627\u0631\u0633\u06CC");
    return QStringLiteral("Deutsch");
}

void WayViewModel::startUnit()
{
    if (const LearningUnit *unit = nextUnit())
        emit unitRequested(QString::fromStdString(unit->id), levelCode());
}

const LearningUnit *WayViewModel::findUnit(const std::string &id) const
{
    if (!m_setup.content)
        return nullptr;
    // Reading a level can load it, so an id that no level has makes this go through the units of
    // all of them.
    for (const CEFRLevel level : kAllLevels)
        if (const LevelUnits *units = m_setup.content->units(level))
            for (const LearningUnit &unit : units->units)
                if (unit.id == id)
                    return &unit;
    return nullptr;
}

bool WayViewModel::applyLaunchHooks()
{
    const VocabularyStore *vocabulary = m_setup.vocabulary;
    // With a shared launch object, models of the same run use up the keys together; with
    // m_ownLaunch the flag holds for this model alone.
    LaunchHooks &launch = m_setup.launch ? *m_setup.launch : m_ownLaunch;
    // Returning here leaves the flag down, so the keys can still fire later.
    if (!m_settings || !vocabulary || !vocabulary->hasVocabulary() || launch.learnHooksApplied)
        return false;
    const auto hook = [this](const char *key) { return m_settings->value(QLatin1String(key)).toString(); };
    const QString sheet = hook("QuendalSheet");
    // The flag goes up before the screen is asked for, so a screen that opens at once and comes
    // back cannot fire it again.
    auto fire = [&launch](auto &&emitIt) {
        launch.learnHooksApplied = true;
        emitIt();
        return true;
    };
    // The order of the tests is the priority, and at most one screen opens: "placement" wins over
    // a unit key set beside it, while a unit that is found wins over the sheet "grammar".
    if (sheet == QLatin1String("placement"))
        return fire([this] { emit placementRequested(); });
    if (sheet == QLatin1String("path"))
        return fire([this] { emit pathRequested(levelCode()); });
    // An id that is not found falls through to the keys below. The lambda holds a copy of the id,
    // not the pointer into the store.
    if (const QString unit = hook("QuendalUnit"); !unit.isEmpty())
        if (const LearningUnit *found = findUnit(unit.toStdString()))
            return fire([this, id = QString::fromStdString(found->id)] { emit unitRequested(id, levelCode()); });
    if (sheet == QLatin1String("grammar"))
        return fire([this] { emit grammarRequested(); });
    if (const QString topic = hook("QuendalGrammar"); !topic.isEmpty() && m_setup.content
        && m_setup.content->topic(topic.toStdString()))
        return fire([this, topic] { emit grammarTopicRequested(topic); });
    // An unknown road still uses up the keys: the road screens resolve it, or open nothing.
    if (const QString road = hook("QuendalRoad"); !road.isEmpty() && road != QLatin1String("list"))
        return fire([this, road] { emit roadRequested(road); });
    if (const QString lesson = hook("QuendalLesson"); !lesson.isEmpty() && vocabulary->vocabulary()->lesson(lesson.toStdString()))
        return fire([this, lesson] { emit lessonRequested(lesson); });
    if (const QString world = hook("QuendalWorld"); !world.isEmpty() && vocabulary->world(world))
        return fire([this, world] { emit worldRequested(world); });
    // Nothing matched and the flag is still down, so the next call tests the keys again.
    return false;
}

} // namespace quendal
