import QtQuick
import Quendal

// The first-run welcome: the learning language, the native language, the level (a card, or the
// level test), then the package step, which asks for the language package at once and ends the
// welcome through its bottom bar. Pages are pushed on one stack with a way back; the welcome
// itself cannot be closed any other way.
//
//   WelcomeView { env: view.words; onClosed: root.dismissWelcome() }   // the current container's services
Rectangle {
    id: root
    objectName: "welcome"

    // The current container's services: a new learning language replaces them while the welcome
    // stays up. Null only in previews.
    required property WordsEnvironment env
    property ThemePalette colors: Theme.colors
    readonly property WelcomeViewModel model: welcome
    readonly property NavigationStack stack: navigation

    // The welcome has ended.
    signal closed()

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    WelcomeViewModel {
        id: welcome
        vocabulary: root.env ? root.env.stores.vocabulary : null
        readiness: root.env ? root.env.stores.readiness : null
        models: root.env ? root.env.stores.models : null
        onPushRequested: key => root.push(key)
        onFinished: root.closed()
    }

    function push(key) {
        navigation.push(key === "language" ? languagePage
                        : key === "level" ? levelPage
                        : key === "placement" ? placementPage : setupPage, {})
    }
    function pop() {
        navigation.pop()
    }

    // The learning-language page at the root, without a bar; the pushed pages show the way back
    // and their title.
    NavigationStack {
        id: navigation
        anchors.fill: parent
        name: "welcome"
        rootBar: false
        backLabel: ""
        colors: root.colors

        LanguageChoiceView {
            anchors.fill: parent
            mode: "welcome"
            colors: root.colors
            onContinueRequested: root.push("language")
        }
    }

    Component {
        id: languagePage
        WelcomePage {
            objectName: "welcome.page.language"
            title: "Native language"
            colors: root.colors
            bottomBar: PrimaryButtonStyle {
                objectName: "welcome.language.next"
                text: welcome.continueText
                enabled: welcome.canContinue
                colors: root.colors
                onClicked: welcome.confirmNativeLanguage()
            }
            ListSection {
                width: parent.width
                header: "Your native language"
                footer: "Words, example sentences and explanations are translated into it. You can change it later in the settings."
                colors: root.colors
                LanguagePickerList {
                    width: parent.width
                    vocabulary: welcome.vocabulary
                    colors: root.colors
                }
            }
        }
    }

    Component {
        id: levelPage
        WelcomePage {
            objectName: "welcome.page.level"
            title: "Your level"
            colors: root.colors
            ListSection {
                width: parent.width
                header: "Your level"
                footer: "Tap your level to continue. Only the content for your level is loaded; you can change the level later in the settings."
                colors: root.colors
                Repeater {
                    model: welcome.levels
                    delegate: WelcomeLevelCard {
                        required property string code
                        required property string title
                        required property string detail
                        required property string identifier
                        required property bool current
                        required property int index
                        objectName: identifier
                        levelCode: code
                        cardTitle: title
                        cardDetail: detail
                        marked: current
                        separator: index < 4
                        colors: root.colors
                        onClicked: welcome.chooseLevel(code)
                    }
                }
            }
            ListSection {
                width: parent.width
                colors: root.colors
                ListRow {
                    objectName: "welcome.placement"
                    symbol: "checklist"
                    title: "Not sure? Take the level test"
                    detail: "About five minutes, tapping only, no microphone"
                    tappable: true
                    chevron: true
                    separator: false
                    colors: root.colors
                    onClicked: root.push("placement")
                }
            }
        }
    }

    Component {
        id: placementPage
        PlacementView {
            content: root.env ? root.env.stores.content : null
            sentences: root.env ? root.env.stores.sentences : null
            reportsDone: true
            colors: root.colors
            onDone: root.push("setup")
        }
    }

    Component {
        id: setupPage
        WelcomePage {
            objectName: "welcome.page.setup"
            title: "Setup"
            colors: root.colors
            Component.onCompleted: packageAction.model.ask()
            bottomBar: Column {
                spacing: 8
                PackageActionButton {
                    id: packageAction
                    objectName: "welcome.package.action"
                    width: parent.width
                    visible: welcome.offersPackageAction
                    height: visible ? implicitHeight : 0
                    readiness: welcome.readiness
                    look: "prominent"
                    inPlaceCellularChoice: true
                    colors: root.colors
                }
                SecondaryButtonStyle {
                    objectName: visible ? "welcome.done" : ""
                    visible: welcome.offersPackageAction
                    width: parent.width
                    compact: true
                    text: welcome.doneTitle
                    colors: root.colors
                    onClicked: welcome.finish(true)
                }
                PrimaryButtonStyle {
                    objectName: visible ? "welcome.done" : ""
                    visible: !welcome.offersPackageAction
                    width: parent.width
                    text: welcome.doneTitle
                    colors: root.colors
                    onClicked: welcome.finish(false)
                }
            }
            ListSection {
                width: parent.width
                header: "What Quendal does"
                footer: "Everything stays on your device. No account, no subscription."
                colors: root.colors
                Column {
                    x: 16
                    width: parent.width - 32
                    topPadding: 14
                    bottomPadding: 14
                    spacing: 16
                    WelcomeFeatureRow {
                        width: parent.width
                        symbol: "map.fill"
                        title: "Learn words"
                        text: "Lessons with article, translation and example; drive them on the sound road."
                        colors: root.colors
                    }
                    WelcomeFeatureRow {
                        width: parent.width
                        symbol: "mic.fill"
                        title: "Say it yourself"
                        text: "Speak every word. Quendal marks sounds that differ from native speakers."
                        colors: root.colors
                    }
                    WelcomeFeatureRow {
                        width: parent.width
                        symbol: "arrow.triangle.2.circlepath"
                        title: "Keep them"
                        text: "Words come back at the right time until they stick."
                        colors: root.colors
                    }
                }
            }
            ListSection {
                width: parent.width
                header: "One download"
                footer: welcome.packageFooter
                colors: root.colors
                SetupView {
                    x: 16
                    width: parent.width - 32
                    topPadding: 14
                    bottomPadding: 14
                    readiness: welcome.readiness
                    intro: true
                    packageOnly: false
                    colors: root.colors
                }
            }
            ListSection {
                width: parent.width
                footer: "Optional. A short tour in your language."
                colors: root.colors
                visible: video.visible
                Item {
                    width: parent.width
                    height: video.visible ? video.height + 16 : 0
                    VideoButton {
                        id: video
                        x: 8
                        y: 8
                        width: parent.width - 16
                        models: welcome.models
                        vocabulary: welcome.vocabulary
                        videoId: "willkommen"
                        title: "How Quendal works"
                        colors: root.colors
                    }
                }
            }
        }
    }
}
