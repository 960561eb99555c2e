import QtQuick
import QtQuick.Templates as T
import Quendal

// The Learn tab: a stack whose root is the home (level, streak, counts, due review, next unit,
// path link, grammar) and over which the tab's screens are pushed with `push(item)` and leave
// with `pop()`: the level test, the theme worlds, a lesson, a unit, the level path, the review,
// the grammar topics, a grammar round and a sound road. The requests stay signals too. A screen
// with its own silent-mode switch hands it to the tab's bar. The bar's gear and language button
// ask for the settings and the learning-language chooser, which the root view opens as sheets.
//
//   WayTabView { env: view.learn; road: view.road; onVoiceSettingsRequested: …; onLanguageChoiceRequested: … }
Rectangle {
    id: root
    objectName: "tab.way"

    // The service container's Learn environment; the tab and every screen it opens work with it.
    required property LearnEnvironment env
    // The road's play screen's environment, for the roads the tab opens.
    required property RoadEnvironment road
    // While the road runs, the root view hides its tab bar.
    readonly property bool hidesTabBar: navigation.topHidesTabBar

    property ThemePalette colors: Theme.colors
    readonly property WayViewModel model: way
    readonly property string title: "Learn"
    // Screens pushed over the home, the last on top.
    readonly property var pages: navigation.pages
    readonly property Item topPage: navigation.topPage

    // Screens of the lesson area the home asks for.
    signal lessonRequested(string lessonId)
    signal unitRequested(string unitId, string level)
    signal pathRequested(string level)
    signal reviewRequested()
    signal grammarRequested()
    signal grammarTopicRequested(string topicId)
    signal roadRequested(string roadId)
    // The settings sheet and the learning-language chooser, which the root view opens.
    signal voiceSettingsRequested()
    signal languageChoiceRequested()

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    WayViewModel {
        id: way
        env: root.env
        onReviewRequested: root.reviewRequested()
        onUnitRequested: (unitId, level) => root.unitRequested(unitId, level)
        onPathRequested: level => root.pathRequested(level)
        onGrammarRequested: root.grammarRequested()
        onGrammarTopicRequested: topicId => root.grammarTopicRequested(topicId)
        onLessonRequested: lessonId => root.lessonRequested(lessonId)
        onRoadRequested: roadId => root.roadRequested(roadId)
        onPlacementRequested: root.push(placementPage, {})
        onWorldRequested: worldId => root.push(worldPage, { worldId: worldId })
    }
    Component.onCompleted: {
        way.open()
        way.applyLaunchHooks()
    }
    onLessonRequested: lessonId => root.push(lessonPage, { lessonId: lessonId })
    onUnitRequested: (unitId, level) => root.push(unitPage, { unitId: unitId, level: level })
    onPathRequested: root.push(pathPage, {})
    onReviewRequested: root.push(reviewPage, {})
    onGrammarRequested: root.push(grammarPage, {})
    onGrammarTopicRequested: topicId => root.push(grammarTopicPage, { topicId: topicId })
    onRoadRequested: roadId => root.push(roadPage, { roadId: roadId })
    onVisibleChanged: if (visible && navigation.depth === 0) way.applyLaunchHooks()

    // Puts a screen over the home; it fills the tab below the bar until pop().
    function push(component, properties) {
        const page = navigation.push(component, properties)
        // The page's switch joins the bar while the page is on top; the page drops its own bar.
        if (page && page.silentToggle) {
            page.silentToggle.parent = navigation.pageTrailing
            page.silentToggle.visible = Qt.binding(() => navigation.topPage === page)
        }
        return page
    }
    function pop() {
        const frame = navigation.topPage as SoundScreenFrame
        if (frame)
            frame.silentToggle.parent = frame // leaves the bar with its page
        navigation.pop()
    }

    Component {
        id: placementPage
        PlacementView {
            content: root.env.content
            sentences: root.env.sentences
            settings: root.env.settings
            readiness: way.readiness
            onDismissRequested: root.pop()
        }
    }
    SilentMode {
        id: silentMode
        settings: root.env ? root.env.settings : null
    }
    Component {
        id: lessonPage
        LessonFlowView {
            env: root.env
            silent: silentMode.on
            readiness: way.readiness
            onFinished: root.pop()
        }
    }
    Component {
        id: unitPage
        UnitRunnerView {
            env: root.env
            readiness: way.readiness
            onClosed: root.pop()
        }
    }
    Component {
        id: pathPage
        LevelPathView {
            content: way.content
            learning: way.learning
            settings: way.settings
            onUnitRequested: (unitId, level) => root.unitRequested(unitId, level)
        }
    }
    Component {
        id: reviewPage
        ReviewStandaloneView {
            env: root.env
            readiness: way.readiness
            onClosed: root.pop()
        }
    }
    Component {
        id: grammarPage
        GrammarListView {
            objectName: "grammar.topics"
            env: root.env
            onTopicChosen: topicId => root.grammarTopicRequested(topicId)
        }
    }
    Component {
        id: grammarTopicPage
        GrammarTopicPage {
            objectName: "grammar.topicPage"
            env: root.env
            onClosed: root.pop()
        }
    }
    Component {
        id: roadPage
        RoadPage {
            env: root.road
            onDismissRequested: root.pop()
        }
    }
    Component {
        id: worldPage
        WorldView {
            vocabulary: way.vocabulary
            learning: way.learning
            onLessonRequested: lessonId => root.lessonRequested(lessonId)
        }
    }

    // The navigation bar: language and settings over the home, the way back over a pushed screen.
    NavigationStack {
        id: navigation
        anchors.fill: parent
        name: "way"
        title: root.title
        titleOnRoot: false
        backLabel: root.title
        leading: [
            T.AbstractButton {
                objectName: "learn.language"
                implicitWidth: languageRow.implicitWidth
                implicitHeight: 44
                Accessible.name: "Learning language"
                contentItem: Row {
                    id: languageRow
                    spacing: 6
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "globe"
                        size: TextStyle.subheadline
                        color: root.colors.accent
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: way.languageName
                        font.pixelSize: TextStyle.subheadline
                        font.weight: Font.DemiBold
                        color: root.colors.accent
                    }
                }
                onClicked: root.languageChoiceRequested()
            }
        ]
        trailing: [
            SettingsToolbarButton {
                onClicked: root.voiceSettingsRequested()
            }
        ]
        onRootShown: way.applyLaunchHooks()

        ErrorBanner {
            anchors.fill: parent
            center: ErrorCenter
            areas: ["package", "content", "storage"]

            WayHome {
                anchors.fill: parent
                model: way
            }
        }
    }
}
