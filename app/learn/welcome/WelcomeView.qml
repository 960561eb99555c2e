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
        settings: root.env ? root.env.learn.settings : null
        onPushRequested: key => root.push(key)
        onFinished: root.closed()
    }

    // The pages by type, so that the QML tools check what each is given.
    function push(key) {
        const pages = { language: nativePage, level: levelPage, placement: placementPage }
        navigation.push(pages[key] || setupPage)
    }
    Component {
        id: nativePage
        WelcomeNativePage { welcome: root.model }
    }
    Component {
        id: levelPage
        WelcomeLevelPage {
            welcome: root.model
            onPlacementRequested: root.push("placement")
        }
    }
    Component {
        id: placementPage
        // The current container's stores: a new learning language replaces them.
        PlacementView {
            content: root.env ? root.env.stores.content : null
            sentences: root.env ? root.env.stores.sentences : null
            settings: root.env ? root.env.learn.settings : null
            readiness: root.env ? root.env.stores.readiness : null
            reportsDone: true
            onDone: root.push("setup")
        }
    }
    Component {
        id: setupPage
        WelcomeSetupPage { welcome: root.model }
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

        LanguageChoiceView {
            anchors.fill: parent
            mode: LanguageChoiceModel.Welcome
            settings: root.env ? root.env.learn.settings : null
            onContinueRequested: root.push("language")
        }
    }
}
