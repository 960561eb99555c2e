import QtQuick
import QtQuick.Templates as T
import Quendal

// The Learn tab: a stack whose root is the home (level, streak, counts, due review, next unit,
// path link, grammar) and over which the tab's screens are pushed with `push(item)` and leave
// with `pop()`: the level test, the theme worlds, a lesson, a unit, the level path, the review,
// the grammar topics and a grammar round. The requests stay signals too; a road, whose screen
// is not built yet, shows it as coming. A screen with its own silent-mode switch hands it to the tab's bar. Settings and the
// learning-language chooser open as sheets.
//
//   WayTabView {}
Rectangle {
    id: root
    objectName: "tab.way"

    property ThemePalette colors: Theme.colors
    readonly property WayViewModel model: way
    readonly property string title: "Learn"
    // Screens pushed over the home, the last on top.
    property var pages: []
    property bool showSettings: false
    property bool showLanguages: false

    // Screens of the lesson area the home asks for.
    signal lessonRequested(string lessonId)
    signal unitRequested(string unitId, string level)
    signal pathRequested(string level)
    signal reviewRequested()
    signal grammarRequested()
    signal grammarTopicRequested(string topicId)
    signal roadRequested(string roadId)

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    WayViewModel {
        id: way
        onReviewRequested: root.reviewRequested()
        onUnitRequested: (unitId, level) => root.unitRequested(unitId, level)
        onPathRequested: level => root.pathRequested(level)
        onGrammarRequested: root.grammarRequested()
        onGrammarTopicRequested: topicId => root.grammarTopicRequested(topicId)
        onLessonRequested: lessonId => root.lessonRequested(lessonId)
        onRoadRequested: roadId => root.roadRequested(roadId)
        onPlacementRequested: root.push(placementPage.createObject(stack, {}))
        onWorldRequested: worldId => root.push(worldPage.createObject(stack, { worldId: worldId }))
    }
    Component.onCompleted: {
        way.open()
        way.applyLaunchHooks()
    }
    onLessonRequested: lessonId => root.push(lessonPage.createObject(stack, { lessonId: lessonId }))
    onUnitRequested: (unitId, level) => root.push(unitPage.createObject(stack, { unitId: unitId, level: level }))
    onPathRequested: root.push(pathPage.createObject(stack, {}))
    onReviewRequested: root.push(reviewPage.createObject(stack, {}))
    onGrammarRequested: root.push(grammarPage.createObject(stack, {}))
    onGrammarTopicRequested: topicId => root.push(grammarTopicPage.createObject(stack, { topicId: topicId }))
    onRoadRequested: root.push(roadPage.createObject(stack, {}))
    onVisibleChanged: if (visible && pages.length === 0) way.applyLaunchHooks()

    // Puts a screen over the home; it fills the tab below the bar until pop().
    function push(page) {
        if (!page)
            return
        page.parent = stack
        page.anchors.fill = stack
        if (root.topPage)
            root.topPage.visible = false // only the top page is drawn
        root.pages = root.pages.concat([page])
        // The page's switch joins the bar while the page is on top; the page drops its own bar.
        if (page.silentToggle) {
            page.silentToggle.parent = trailing
            page.silentToggle.visible = Qt.binding(() => root.topPage === page)
        }
    }
    function pop() {
        if (root.pages.length === 0)
            return
        const page = root.pages[root.pages.length - 1]
        root.pages = root.pages.slice(0, -1)
        if (page.silentToggle)
            page.silentToggle.parent = page // leaves the bar with its page
        page.parent = null
        page.destroy()
        if (root.topPage)
            root.topPage.visible = true
        if (root.pages.length === 0)
            way.applyLaunchHooks()
    }
    readonly property Item topPage: pages.length > 0 ? pages[pages.length - 1] : null

    Component {
        id: placementPage
        PlacementView {
            colors: root.colors
            onDismissRequested: root.pop()
        }
    }
    SilentMode { id: silentMode }
    Component {
        id: lessonPage
        LessonFlowView {
            silent: silentMode.on
            readiness: way.readiness
            colors: root.colors
            onFinished: root.pop()
        }
    }
    Component {
        id: unitPage
        UnitRunnerView {
            readiness: way.readiness
            colors: root.colors
            onClosed: root.pop()
        }
    }
    Component {
        id: pathPage
        LevelPathView {
            content: way.content
            learning: way.learning
            colors: root.colors
            onUnitRequested: (unitId, level) => root.unitRequested(unitId, level)
        }
    }
    Component {
        id: reviewPage
        ReviewStandaloneView {
            readiness: way.readiness
            colors: root.colors
            onClosed: root.pop()
        }
    }
    Component {
        id: grammarPage
        GrammarListView {
            objectName: "grammar.topics"
            colors: root.colors
            onTopicChosen: topicId => root.grammarTopicRequested(topicId)
        }
    }
    Component {
        id: grammarTopicPage
        GrammarTopicPage {
            objectName: "grammar.topicPage"
            colors: root.colors
            onClosed: root.pop()
        }
    }
    Component {
        id: roadPage
        UnbuiltScreenView {
            objectName: "way.road"
            title: "Sound road"
            systemImage: "car.side.fill"
            colors: root.colors
        }
    }
    Component {
        id: worldPage
        WorldView {
            vocabulary: way.vocabulary
            learning: way.learning
            colors: root.colors
            onLessonRequested: lessonId => root.lessonRequested(lessonId)
        }
    }

    // The navigation bar: language and settings over the home, the way back over a pushed screen.
    Item {
        id: bar
        width: root.width
        height: 44

        T.AbstractButton {
            objectName: "learn.language"
            visible: root.pages.length === 0
            anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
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
            onClicked: root.showLanguages = true
        }
        SettingsToolbarButton {
            visible: root.pages.length === 0
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            colors: root.colors
            onClicked: root.showSettings = true
        }
        BackButton {
            objectName: "way.back"
            visible: root.pages.length > 0
            label: root.title
            colors: root.colors
            onClicked: root.pop()
        }
        // The top page's trailing item (its silent-mode switch).
        Item {
            id: trailing
            anchors { top: parent.top; bottom: parent.bottom; right: parent.right }
            width: 64
        }
        Text {
            // Any item may be a page; its title, when it has one, is read by name.
            readonly property var page: root.topPage
            objectName: "way.title"
            visible: root.pages.length > 0
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * trailing.width - 40)
            elide: Text.ElideRight
            text: page && page.title !== undefined ? page.title : ""
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            color: root.colors.ink
        }
    }

    ErrorBanner {
        anchors { top: bar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        visible: root.pages.length === 0
        center: ErrorCenter
        areas: ["package", "content", "storage"]

        WayHome {
            anchors.fill: parent
            model: way
            colors: root.colors
        }
    }

    Item {
        id: stack
        objectName: "way.stack"
        anchors { top: bar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        visible: root.pages.length > 0
    }

    // The settings sheet.
    Loader {
        objectName: "way.settings"
        anchors.fill: parent
        active: root.showSettings
        sourceComponent: VoiceSettingsView {
            models: way.models
            recordings: way.recordings
            vocabulary: way.vocabulary
            readiness: way.readiness
            colors: root.colors
            onDone: root.showSettings = false
            MouseArea { anchors.fill: parent; z: -1 }
        }
    }

    // The learning-language chooser; a choice closes it (and the new container rebuilds the tab).
    Loader {
        objectName: "way.languages"
        anchors.fill: parent
        active: root.showLanguages
        sourceComponent: LanguageChoiceSheet {
            closeName: "way.languages.close"
            colors: root.colors
            onClosed: root.showLanguages = false
        }
    }
}
