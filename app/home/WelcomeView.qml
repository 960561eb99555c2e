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

    // Each page is a file of its own, compiled the first time it is pushed: none of them is part
    // of the start.
    function push(key) {
        if (key === "language") {
            navigation.push(Qt.createComponent("WelcomeNativePage.qml"), { welcome: welcome })
        } else if (key === "level") {
            const page = navigation.push(Qt.createComponent("WelcomeLevelPage.qml"), { welcome: welcome })
            if (page)
                page.placementRequested.connect(() => root.push("placement"))
        } else if (key === "placement") {
            const stores = root.env ? root.env.stores : null
            const page = navigation.push(Qt.createComponent("PlacementView.qml"), {
                content: stores ? stores.content : null,
                sentences: stores ? stores.sentences : null,
                reportsDone: true
            })
            if (!page)
                return
            // Made with the current stores; later ones follow (Qt 6.4 takes no binding as an
            // initial property).
            page.content = Qt.binding(() => root.env ? root.env.stores.content : null)
            page.sentences = Qt.binding(() => root.env ? root.env.stores.sentences : null)
            page.done.connect(() => root.push("setup"))
        } else {
            navigation.push(Qt.createComponent("WelcomeSetupPage.qml"), { welcome: welcome })
        }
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
            onContinueRequested: root.push("language")
        }
    }
}
