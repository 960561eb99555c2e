// The road list and the road editor over the road environment of the play screen's rig: the
// built-in German vocabulary, the learner's words and own roads in the test's folder.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/LearnerSettings.h"
#include "app/road/session/RoadProgressStore.h"
#include "app/road/session/screens/CustomRoadEditorModel.h"
#include "app/road/session/screens/RoadLevelsModel.h"
#include "tests/app/road/RoadScreenRig.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// The play screen's rig with the road list placed on its environment. A test changes settings,
// words or roads through the rig and reads what the list makes of them.
struct ListRig : RoadScreenRig {
    ListRig() : RoadScreenRig(roadLevel({"tante", "nass"}))
    {
        // The vocabulary loads in the background, and without it the list has no level or topic
        // roads to show. EXPECT is used because googletest's ASSERT macros cannot stand in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitFor([this] { return words.vocabulary->hasVocabulary(); }, 10000));
        list.setEnvironment(environment.get());
    }

    // The section has to exist, so tests check the number of sections first where it can change.
    // The rows are returned as a copy: keep a row by value, not as a reference into the temporary
    // list.
    QList<RoadListRow> rows(int section = 0) const { return list.sections().at(section).rows; }
    QStringList roadIds(int section = 0) const
    {
        QStringList out;
        for (const RoadListRow &row : rows(section))
            out.append(row.roadId);
        return out;
    }
    // Makes a road the way a learner does, through the editor, so its name and words pass the
    // editor's rules. It needs at least two different words, or nothing is saved. It returns the
    // first stored road, so call it while the store holds none.
    CustomRoad makeRoad(std::vector<std::string> roadWords)
    {
        CustomRoadEditorModel editor;
        editor.open(environment.get(), {});
        editor.setName(QStringLiteral("Kitchen"));
        QString text;
        for (const std::string &w : roadWords)
            text += QString::fromStdString(w) + '\n';
        editor.setText(text);
        editor.save();
        return words.customRoads->roads().front();
    }

    // A member of the derived struct, so it is destroyed before the rig's environment, which it
    // points to.
    RoadLevelsModel list;
};

} // namespace

TEST(RoadLevels, TheLearnersLevelLeadsTheLevelRoadsWithTheirWordCounts)
{
    ListRig rig;
    // The level goes into the same settings that the environment reads. The list does not take it
    // up until reloadProgress().
    LearnerSettings(rig.road.env.settings(), LearnLanguage::de).setLevel(QStringLiteral("A2"));
    rig.list.reloadProgress();
    const QStringList ids = rig.roadIds();
    ASSERT_FALSE(ids.isEmpty());
    EXPECT_EQ(ids.front(), "level-A2");
    EXPECT_EQ(rig.rows().front().symbol, "star.circle.fill");
    EXPECT_EQ(rig.rows().front().subtitle, "Random words of level A2");
    for (const RoadListRow &r : rig.rows()) {
        EXPECT_GE(r.words, 5) << r.roadId.toStdString();
        // Every row opens a road.
        EXPECT_TRUE(rig.environment->level(r.roadId)) << r.roadId.toStdString();
    }
    // The learner's own level is lifted out to the front and the others keep their order by id.
    // With A2 chosen, level-A1 therefore comes second, ahead of level-B1.
    QStringList rest = ids.mid(1);
    QStringList sorted = rest;
    sorted.sort();
    EXPECT_EQ(rest, sorted);
}

TEST(RoadLevels, FinishedRoadsShowTheirBestStarsAfterTheListIsShownAgain)
{
    ListRig rig;
    LearnerSettings(rig.road.env.settings(), LearnLanguage::de).setLevel(QStringLiteral("A1"));
    // Three cases: completed with 2 stars, run once but not completed, and completed with 0 stars.
    // A row shows -1 for no result, so 0 stars must stay distinct from never finished.
    RoadProgress done;
    done.completed = true;
    done.bestStars = 2;
    RoadProgress unfinished;
    unfinished.runs = 1;
    RoadProgress noStars = done;
    noStars.bestStars = 0;
    RoadProgressStore::save(rig.road.env.settings(), {{"level-A1", done}, {"level-A2", unfinished}, {"level-B1", noStars}});
    EXPECT_EQ(rig.rows().front().stars, -1) << "read only when the list shows again";
    rig.list.reloadProgress();
    for (const RoadListRow &r : rig.rows()) {
        const int expected = r.roadId == "level-A1" ? 2 : r.roadId == "level-B1" ? 0 : -1;
        EXPECT_EQ(r.stars, expected) << r.roadId.toStdString();
    }
    // Unreadable progress: no stars at all.
    rig.road.env.settings().setValue(RoadProgressStore::kKey, QByteArray("not json"));
    // The earlier stars must go as well: progress that cannot be read counts as none, and the rows
    // stay in the list.
    rig.list.reloadProgress();
    for (const RoadListRow &r : rig.rows())
        EXPECT_EQ(r.stars, -1);
}

TEST(RoadLevels, TopicsAndSoundsHaveTheirSections)
{
    ListRig rig;
    rig.list.setPart(RoadLevelsModel::Part::Topics);
    // Every world of the vocabulary has its section. The anyRow flag below makes sure that the
    // check of the ids has seen at least one row.
    ASSERT_EQ(rig.list.sections().size(), qsizetype(rig.words.vocabulary->vocabulary()->worlds().size()));
    bool anyRow = false;
    for (int i = 0; i < rig.list.sections().size(); ++i)
        for (const QString &id : rig.roadIds(i)) {
            EXPECT_TRUE(id.startsWith("vtopic-")) << id.toStdString();
            anyRow = true;
        }
    EXPECT_TRUE(anyRow);

    // Chooses by position, as a segmented control does: index 2 is Sounds.
    rig.list.choosePart(2);
    EXPECT_EQ(rig.list.part(), RoadLevelsModel::Part::Sounds);
    ASSERT_EQ(rig.list.sections().size(), 1);
    for (const RoadListRow &r : rig.rows()) {
        // The symbol tells the two kinds of sound road apart. Subtitle and tint must agree with
        // it, so a road without a check never looks like one that has it.
        const bool checked = r.symbol == "checkmark.circle";
        EXPECT_EQ(r.subtitle, checked ? "with check" : "listen and repeat");
        EXPECT_EQ(r.tint, checked ? "green" : "secondary");
    }
}

TEST(RoadLevels, OwnRoadsFollowTheStoreAndDeletingKeepsTheirProgress)
{
    ListRig rig;
    rig.list.setPart(RoadLevelsModel::Part::Custom);
    // No saved words, no own roads: only "My roads", empty.
    ASSERT_EQ(rig.list.sections().size(), 1);
    EXPECT_TRUE(rig.list.sections().front().ownRoads);
    EXPECT_TRUE(rig.rows().isEmpty());

    // Phrases alone make no saved-words road.
    rig.road.wordList.add("guten Morgen");
    EXPECT_EQ(rig.list.sections().size(), 1);
    rig.road.wordList.add("Tisch");
    // The saved words' section goes in front, so "My roads" moves from index 0 to index 1. The
    // rows of own roads are read from rows(1) from here on.
    ASSERT_EQ(rig.list.sections().size(), 2);
    EXPECT_EQ(rig.roadIds(0), QStringList{"mine"});

    // Six words, so that the row has more than it shows: the subtitle stops after the first four
    // while the count still says 6.
    const CustomRoad road = rig.makeRoad({"Topf", "Pfanne", "Teller", "Gabel", "Messer", "Löffel"});
    const QString roadId = QStringLiteral("custom-") + QString::fromStdString(road.id.text());
    ASSERT_EQ(rig.rows(1).size(), 1);
    const RoadListRow row = rig.rows(1).front();
    EXPECT_EQ(row.roadId, roadId);
    EXPECT_EQ(row.subtitle, "Topf, Pfanne, Teller, Gabel");
    EXPECT_EQ(row.words, 6);
    EXPECT_TRUE(rig.environment->level(roadId));

    RoadProgress done;
    done.completed = true;
    done.bestStars = 3;
    // Progress is kept under the full road id with its "custom-" prefix, whereas deleteRoad()
    // takes the row's ownId.
    RoadProgressStore::save(rig.road.env.settings(), {{roadId.toStdString(), done}});
    rig.list.deleteRoad(row.ownId);
    EXPECT_TRUE(rig.rows(1).isEmpty());
    EXPECT_TRUE(rig.words.customRoads->roads().empty());
    // Read back from the settings and not from the list, which no longer has a row for the road.
    // Deleting a road must leave its entry in place.
    const auto stored = RoadProgressStore::load(rig.road.env.settings());
    ASSERT_TRUE(stored.isOk());
    EXPECT_EQ(stored.value().count(roadId.toStdString()), 1u);
}

TEST(CustomRoadEditor, TheCounterAndSaveFollowTheParse)
{
    ListRig rig;
    CustomRoadEditorModel editor;
    editor.open(rig.environment.get(), {});
    EXPECT_EQ(editor.title(), "New road");
    editor.setText(QStringLiteral("Topf"));
    editor.setName(QStringLiteral("Kitchen"));
    // One word is below the minimum of 2, so the road cannot be saved even though it has a name.
    EXPECT_EQ(editor.counter(), "1 words (2 to 30)");
    EXPECT_FALSE(editor.canSave());
    // Line breaks, semicolons and commas all separate words. The blank line gives none and TOPF
    // repeats Topf in another case, which leaves Topf, Pfanne and teller: 3.
    editor.setText(QStringLiteral("Topf\n\nTOPF; Pfanne, teller"));
    EXPECT_EQ(editor.wordCount(), 3);
    editor.setName(QStringLiteral("  \t"));
    EXPECT_FALSE(editor.canSave());
    // save() checks the rules itself and does not rely on the button being disabled. A name of
    // blanks counts as no name.
    editor.save();
    EXPECT_TRUE(rig.words.customRoads->roads().empty()) << "nothing stored without a name";

    // Wort0 to Wort34 are 35 words, five above the limit. The parse keeps the first 30, so the
    // road can be saved and its last word is Wort29.
    QString many;
    for (int i = 0; i < 35; ++i)
        many += QStringLiteral("Wort%1,").arg(i);
    editor.setText(many);
    // The blanks around the name are there to be trimmed at Save.
    editor.setName(QStringLiteral(" Many words "));
    EXPECT_EQ(editor.wordCount(), 30);
    ASSERT_TRUE(editor.canSave());
    editor.save();
    ASSERT_EQ(rig.words.customRoads->roads().size(), 1u);
    const CustomRoad saved = rig.words.customRoads->roads().front();
    EXPECT_EQ(saved.name, "Many words");
    EXPECT_EQ(saved.words.size(), 30u);
    EXPECT_EQ(saved.words.back(), "Wort29");
    EXPECT_FALSE(saved.focusTopic);
}

TEST(CustomRoadEditor, SavedAndSuggestedWordsAreAddedOnePerLine)
{
    ListRig rig;
    rig.road.wordList.add("Stuhl");
    rig.road.wordList.add("guten Abend");
    rig.road.wordList.add("Tisch");
    CustomRoadEditorModel editor;
    editor.open(rig.environment.get(), {});
    ASSERT_TRUE(editor.hasSavedWords());
    editor.setText(QStringLiteral(" tisch , Lampe"));
    // Of the three saved entries, Tisch is already there as "tisch" and "guten Abend" is a phrase,
    // so only Stuhl is added. Adding also rewrites the typed text with one word per line.
    editor.addSavedWords();
    EXPECT_EQ(editor.text(), "tisch\nLampe\nStuhl");
    editor.setText(QStringLiteral(" tisch , Lampe, stuhl"));
    editor.addSavedWords();
    EXPECT_EQ(editor.text(), " tisch , Lampe, stuhl") << "nothing new: the text stays as typed";

    // Suggestions from the first topic: words of its lessons only, none twice.
    ASSERT_GT(editor.topicValues().size(), 1);
    EXPECT_EQ(editor.topicLabels().front(), "Any topic");
    // Index 0 is "Any topic", so the first real topic stands at 1.
    const QString topicId = editor.topicValues().at(1);
    editor.setSuggestTopic(topicId);
    // Emptied so that all of the text afterwards comes from the suggestions.
    editor.setText({});
    editor.suggestWords();
    const QStringList suggested = editor.text().split('\n');
    EXPECT_GE(suggested.size(), 1);
    EXPECT_LE(suggested.size(), 10);
    const Topic *topic = rig.words.vocabulary->vocabulary()->topic(topicId.toStdString());
    ASSERT_NE(topic, nullptr);
    for (const QString &word : suggested) {
        bool inTopic = false;
        for (const Lesson &lesson : topic->lessons)
            inTopic = inTopic || std::find(lesson.words.begin(), lesson.words.end(), word.toStdString()) != lesson.words.end();
        EXPECT_TRUE(inTopic) << word.toStdString();
    }
    // A set drops repeats, so equal sizes mean that no word was suggested twice.
    EXPECT_EQ(suggested.size(), QSet<QString>(suggested.begin(), suggested.end()).size());
}

TEST(CustomRoadEditor, EditingKeepsTheRoadsIdDateAndAForeignFocus)
{
    ListRig rig;
    CustomRoad road = rig.makeRoad({"Topf", "Pfanne"});
    // A focus that the vocabulary does not offer, as a road may carry one from elsewhere. It is
    // written straight to the store because the editor could not pick it.
    road.focusTopic = "no-such-topic";
    rig.words.customRoads->update(road);
    // Time moves on between making and editing, so a creation date taken anew at Save would differ
    // from the first one.
    rig.advance(60);

    CustomRoadEditorModel editor;
    editor.open(rig.environment.get(), QString::fromStdString(road.id.text()));
    EXPECT_EQ(editor.title(), "Edit road");
    EXPECT_EQ(editor.name(), "Kitchen");
    EXPECT_EQ(editor.text(), "Topf\nPfanne");
    // The foreign focus is held although it is not among the choices. Saving without touching it
    // must write it back, not clear it.
    EXPECT_EQ(editor.focusValues().indexOf(editor.focusTopic()), -1);
    EXPECT_EQ(editor.focusValues().front(), QString());
    EXPECT_GT(editor.focusValues().size(), 1);
    editor.setText(QStringLiteral("Topf\nPfanne\nTasse"));
    editor.save();
    ASSERT_EQ(rig.words.customRoads->roads().size(), 1u);
    const CustomRoad saved = rig.words.customRoads->roads().front();
    EXPECT_EQ(saved.id, road.id);
    EXPECT_EQ(saved.created, road.created);
    EXPECT_EQ(saved.words.size(), 3u);
    EXPECT_EQ(saved.focusTopic, std::optional<std::string>("no-such-topic"));

    // A focus picked among the offered ones replaces it; a closed editor stores nothing more.
    CustomRoadEditorModel again;
    again.open(rig.environment.get(), QString::fromStdString(road.id.text()));
    // The first value is the empty one, for no focus, so index 1 is the first real topic.
    again.setFocusTopic(again.focusValues().at(1));
    again.setName(QStringLiteral("Changed"));
    EXPECT_EQ(rig.words.customRoads->roads().front().name, "Kitchen") << "nothing stored before Save";
    again.save();
    EXPECT_EQ(rig.words.customRoads->roads().front().focusTopic,
              std::optional<std::string>(again.focusValues().at(1).toStdString()));
}

// An editor opened again hears each change of the stores once, and opened without an environment
// hears none of the one before.
TEST(RoadEditorFollowsItsEnvironment, StoresOfAnEnvironmentLeftBehindReachNothing)
{
    ListRig rig;
    CustomRoadEditorModel editor;
    editor.open(rig.environment.get(), {});
    // Opened twice on the same environment on purpose. If the first opening's connections stayed,
    // one added word would be signalled twice and the count would be 2.
    editor.open(rig.environment.get(), {});
    QSignalSpy stores(&editor, &CustomRoadEditorModel::storesChanged);
    // Asserting that the word was really added gives the counts their meaning: a refused word
    // would change no store and prove nothing.
    ASSERT_TRUE(rig.road.wordList.add("Kaffee").has_value());
    EXPECT_EQ(stores.count(), 1);

    editor.open(nullptr, {});
    // Cleared after the editor has let go of its environment, so that any signal from the opening
    // itself is not counted against the store.
    stores.clear();
    ASSERT_TRUE(rig.road.wordList.add("Tee").has_value());
    EXPECT_EQ(stores.count(), 0);
}
