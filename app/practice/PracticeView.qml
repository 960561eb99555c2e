pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The practice screen: the Speak tab's start page (choose) and, once a text is chosen or when
// another screen embeds it for a word, the practice content with the word header, the prompts
// and the bottom bar with the record button.
//
//   PracticeView { env: tab.env }                                   // the Speak tab
//   PracticeView { env: page.env; text: "Haus"; progress: [2, 10]; hasNext: true; onNext: … }
Rectangle {
    id: root
    objectName: "tab.practice"

    // The services it records, plays and checks with; null: nothing records or plays (previews).
    required property WordsEnvironment env
    // The word to practise; empty: the screen chooses.
    property string text
    // The place in a series of words, when shown inside one: [n, m].
    property var progress: null
    // A further word follows: the result stage offers "Next word".
    property bool hasNext: false
    // The bottom safe-area inset the host leaves to the screen: the bottom bars' material reaches
    // under it, their content stays above it.
    property real safeBottom: 0
    property ThemePalette colors: Theme.colors
    readonly property PracticeViewModel model: practice
    readonly property string title: practice.choosing ? "Speak" : practice.title

    // The learner asks for the next word of the series.
    signal next()
    // Cards of the start page whose screens the host pushes.
    signal openRoad()
    signal openSounds()
    signal openFreeSpeech()
    signal openSpelling()
    // The voice settings sheet.
    signal openVoiceSettings()
    // The syllable drill for the practised text, the take's sounds (PhoneResults) and the
    // syllable's sound range [lower, upper); call model.closeDrill() when it is dismissed.
    signal openDrill(string text, var phones, int lower, int upper)

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    PracticeViewModel {
        id: practice
        env: root.env
        settings: SpeechSettings
        passedText: root.text
        progressIndex: root.progress ? root.progress[0] : 0
        progressCount: root.progress ? root.progress[1] : 0
        hasNext: root.hasNext
        onFreeSpeechRequested: root.openFreeSpeech()
        onSpellingRequested: root.openSpelling()
        onDrillRequested: (text, phones, lower, upper) => root.openDrill(text, phones, lower, upper)
    }
    Component.onCompleted: practice.open()
    Component.onDestruction: practice.disappear()

    ErrorBanner {
        anchors.fill: parent
        center: ErrorCenter
        areas: ["speech", "storage"]

        PracticeChoosePage {
            anchors.fill: parent
            visible: practice.choosing
            model: practice
            safeBottom: root.safeBottom
            onOpenRoad: root.openRoad()
            onOpenSounds: root.openSounds()
            onOpenSettings: root.openVoiceSettings()
        }
        PracticeContent {
            anchors.fill: parent
            visible: !practice.choosing
            model: practice
            safeBottom: root.safeBottom
            onNext: root.next()
            onOpenVoiceSettings: root.openVoiceSettings()
        }
    }
}
