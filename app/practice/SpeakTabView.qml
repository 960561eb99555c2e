import QtQuick
import Quendal

// The Speak tab: the practice screen at the root of a navigation stack. The sounds card pushes
// the sound topics, a topic and the practice of its words (the topic's session ends when its
// practice is left); the launch hook "QuendalTopic" opens its topic at once. A syllable's drill
// is a sheet over the practice screen; the gear asks for the settings sheet, which the root view
// opens. Free speech and spelling have their screens; the road card pushes the road list on its
// levels.
//
//   SpeakTabView { env: view.words; road: view.road }   // the root view's Speak tab over the container's environment
Rectangle {
    id: root
    objectName: "tab.speak"

    // The container's services: its practice, drill and sound topics work with them, its settings
    // sheet reads their stores. Null only in previews, where nothing records or plays.
    required property WordsEnvironment env
    // The road's play screen's environment, for the road list the road card opens.
    required property RoadEnvironment road
    // While the road runs, the root view hides its tab bar.
    readonly property bool hidesTabBar: navigation.topHidesTabBar
    property ThemePalette colors: Theme.colors
    readonly property NavigationStack stack: navigation
    readonly property PracticeView practice: practiceView
    // The drill sheet while it shows, else null.
    readonly property Item drill: drillSheet.sheet ? drillSheet.sheet.drill : null
    // The syllable range of the drill sheet; empty: no sheet.
    property var drillRange: null
    // The launch hook's topic once pushed: it opens once.
    property string launchedTopic

    // The settings sheet, which the root view opens.
    signal voiceSettingsRequested()

    function openSounds() { return navigation.push(soundsPage, {}) }
    function openTopic(topicId) { return navigation.push(topicPage, { topicId: topicId }) }
    function closeDrill() {
        if (!root.drillRange)
            return
        root.drillRange = null
        practiceView.model.closeDrill()
    }
    function openLaunchTopic() {
        const topicId = practiceView.model.autoTopicId
        if (topicId === "" || topicId === root.launchedTopic)
            return
        root.launchedTopic = topicId
        root.openTopic(topicId)
    }

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    Component {
        id: soundsPage
        SoundTopicsView {
            language: root.env ? root.env.learnLanguage : "de"
            onTopicRequested: topicId => root.openTopic(topicId)
        }
    }
    Component {
        id: topicPage
        SoundTopicView {
            env: root.env
            onPracticeRequested: (words, startIndex) => navigation.push(topicPracticePage, {
                words: words, startIndex: startIndex
            })
            // Back from the practice of its words (the stack shows it again): the session ends.
            onVisibleChanged: if (visible) model.endSession()
        }
    }
    Component {
        id: topicPracticePage
        TopicPracticeView { env: root.env }
    }
    Component {
        id: comingPage
        UnbuiltScreenView {}
    }
    Component {
        id: roadListPage
        RoadLevelsView {
            env: root.road
        }
    }
    Component {
        id: freeSpeechPage
        FreeSpeechView {}
    }
    Component {
        id: spellingPage
        SpellingView {}
    }

    Connections {
        target: practiceView.model
        function onEntryChanged() { root.openLaunchTopic() }
    }
    Component.onCompleted: {
        root.openLaunchTopic()
    }

    NavigationStack {
        id: navigation
        anchors.fill: parent
        name: "speak.stack"
        title: "Speak"
        // The practice screen has its heading and toolbar of its own.
        rootBar: false

        PracticeView {
            id: practiceView
            anchors.fill: parent
            env: root.env
            onOpenSounds: root.openSounds()
            onOpenRoad: navigation.push(roadListPage, { part: RoadLevelsModel.Levels })
            onOpenFreeSpeech: navigation.push(freeSpeechPage, { env: root.env.stores.freeSpeech })
            onOpenSpelling: navigation.push(spellingPage, { env: root.env.stores.freeSpeech })
            onOpenVoiceSettings: root.voiceSettingsRequested()
            onOpenDrill: (text, phones, lower, upper) => root.drillRange = [lower, upper]
        }
    }

    // The drill of a syllable over the practice screen, closed by its Done, "Now the whole word"
    // or the Escape key.
    Loader {
        id: drillSheet
        // The sheet below once made: its drill is read by name.
        readonly property var sheet: item
        objectName: "speak.drillSheet"
        anchors.fill: parent
        active: root.drillRange !== null
        focus: active
        sourceComponent: Rectangle {
            readonly property Item drill: drillView
            color: root.colors.background
            focus: true
            Keys.onEscapePressed: drillView.close()
            SyllableDrillView {
                id: drillView
                anchors.fill: parent
                env: root.env
                practice: practiceView.model
                lower: root.drillRange ? root.drillRange[0] : 0
                upper: root.drillRange ? root.drillRange[1] : 0
                onDone: root.closeDrill()
            }
            // Taps stay on the sheet.
            MouseArea { anchors.fill: parent; z: -1 }
        }
    }
}
