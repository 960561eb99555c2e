import QtQuick
import Quendal

// The Speak tab: the practice screen at the root of a navigation stack. The sounds card pushes
// the sound topics, a topic and the practice of its words (the topic's session ends when its
// practice is left); the launch hook "QuendalTopic" opens its topic at once. A syllable's drill
// is a sheet over the practice screen, the gear opens the settings sheet. The road, free speech
// and spelling have no screens yet: their cards push them as coming.
//
//   SpeakTabView { stores: words.stores }   // the root view's Speak tab over the container's stores
Rectangle {
    id: root
    objectName: "tab.speak"

    // The stores its sound topics and the settings sheet read.
    required property WordsStores stores
    property ThemePalette colors: Theme.colors
    readonly property NavigationStack stack: navigation
    readonly property PracticeView practice: practiceView
    // The drill sheet while it shows, else null.
    readonly property Item drill: drillSheet.sheet ? drillSheet.sheet.drill : null
    property bool showSettings: false
    // The syllable range of the drill sheet; empty: no sheet.
    property var drillRange: null
    // The launch hook's topic once pushed: it opens once.
    property string launchedTopic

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
            onTopicRequested: topicId => root.openTopic(topicId)
        }
    }
    Component {
        id: topicPage
        SoundTopicView {
            models: root.stores.models
            vocabulary: root.stores.vocabulary
            onPracticeRequested: (words, startIndex) => navigation.push(topicPracticePage, {
                words: words, startIndex: startIndex
            })
            // Back from the practice of its words (the stack shows it again): the session ends.
            onVisibleChanged: if (visible) model.endSession()
        }
    }
    Component {
        id: topicPracticePage
        TopicPracticeView {}
    }
    Component {
        id: comingPage
        UnbuiltScreenView {}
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
        colors: root.colors

        PracticeView {
            id: practiceView
            anchors.fill: parent
            colors: root.colors
            onOpenSounds: root.openSounds()
            onOpenRoad: navigation.push(comingPage, { title: "Sound road", systemImage: "car.side.fill" })
            onOpenFreeSpeech: navigation.push(comingPage, { title: "Free Speech", systemImage: "text.bubble.fill" })
            onOpenSpelling: navigation.push(comingPage, { title: "Spelling", systemImage: "textformat.abc" })
            onOpenVoiceSettings: root.showSettings = true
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
                practice: practiceView.model
                lower: root.drillRange ? root.drillRange[0] : 0
                upper: root.drillRange ? root.drillRange[1] : 0
                colors: root.colors
                onDone: root.closeDrill()
            }
            // Taps stay on the sheet.
            MouseArea { anchors.fill: parent; z: -1 }
        }
    }

    // The settings sheet over the tab, closed by its Done.
    VoiceSettingsSheet {
        objectName: "speak.settings"
        shown: root.showSettings
        stores: root.stores
        colors: root.colors
        onClosed: root.showSettings = false
    }
}
