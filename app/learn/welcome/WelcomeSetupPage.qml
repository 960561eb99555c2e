import QtQuick
import Quendal

// The welcome's last page: what the app does, the package (asked for at once) and the way into
// the app. WelcomeView pushes it by file, so nothing of it is compiled before the learner gets
// here.
//
//   stack.push(Qt.createComponent("WelcomeSetupPage.qml"), { welcome: model })
WelcomePage {
    id: page

    required property WelcomeViewModel welcome

    objectName: "welcome.page.setup"
    title: "Setup"
    Component.onCompleted: packageAction.model.ask()
    bottomBar: Column {
        spacing: 8
        PackageActionButton {
            id: packageAction
            objectName: "welcome.package.action"
            width: parent.width
            visible: page.welcome.offersPackageAction
            height: visible ? implicitHeight : 0
            readiness: page.welcome.readiness
            look: "prominent"
            inPlaceCellularChoice: true
        }
        SecondaryButtonStyle {
            objectName: visible ? "welcome.done" : ""
            visible: page.welcome.offersPackageAction
            width: parent.width
            compact: true
            text: page.welcome.doneTitle
            onClicked: page.welcome.finish(true)
        }
        PrimaryButtonStyle {
            objectName: visible ? "welcome.done" : ""
            visible: !page.welcome.offersPackageAction
            width: parent.width
            text: page.welcome.doneTitle
            onClicked: page.welcome.finish(false)
        }
    }
    ListSection {
        width: parent.width
        header: "What Quendal does"
        footer: "Everything stays on your device. No account, no subscription."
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
            }
            WelcomeFeatureRow {
                width: parent.width
                symbol: "mic.fill"
                title: "Say it yourself"
                text: "Speak every word. Quendal marks sounds that differ from native speakers."
            }
            WelcomeFeatureRow {
                width: parent.width
                symbol: "arrow.triangle.2.circlepath"
                title: "Keep them"
                text: "Words come back at the right time until they stick."
            }
        }
    }
    ListSection {
        width: parent.width
        header: "One download"
        footer: page.welcome.packageFooter
        SetupView {
            x: 16
            width: parent.width - 32
            topPadding: 14
            bottomPadding: 14
            readiness: page.welcome.readiness
            intro: true
            packageOnly: false
        }
    }
    ListSection {
        width: parent.width
        footer: "Optional. A short tour in your language."
        visible: video.visible
        Item {
            width: parent.width
            height: video.visible ? video.height + 16 : 0
            VideoButton {
                id: video
                x: 8
                y: 8
                width: parent.width - 16
                models: page.welcome.models
                vocabulary: page.welcome.vocabulary
                videoId: "willkommen"
                title: "How Quendal works"
            }
        }
    }
}
