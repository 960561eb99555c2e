pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// What the app still has to fetch before every feature works, and the means to fetch it: the
// language package (the status view's row) and, unless only the package is wanted, the
// on-device speech recognition that free speech and spelling need. Each time it is shown it
// lets the package check finish and installs missing speech assets without a tap. A block of
// content for a page (the settings sheet): give it its width.
//
//   SetupView { width: parent.width; readiness: app.readiness; intro: false; packageOnly: false }
Column {
    id: root

    property Readiness readiness: null
    property bool intro: false
    property bool packageOnly: false
    property ThemePalette colors: Theme.colors
    readonly property SetupModel model: setup

    spacing: 16

    SetupModel {
        id: setup
        readiness: root.readiness
        intro: root.intro
        packageOnly: root.packageOnly
    }
    SpeechAssetModel {
        id: speech
        readiness: root.readiness
    }

    function shown() {
        if (visible)
            setup.appear()
    }
    Component.onCompleted: shown()
    onVisibleChanged: shown()
    onReadinessChanged: shown()

    Text {
        objectName: "settings.intro"
        visible: root.intro
        width: root.width
        text: setup.introText
        wrapMode: Text.Wrap
        font.pixelSize: TextStyle.subheadline
        color: root.colors.inkSecondary
    }

    PackageStatusView {
        objectName: "settings.package"
        width: root.width
        readiness: root.readiness
        style: "row"
    }

    Item {
        objectName: "settings.speech"
        visible: setup.showsSpeech
        width: root.width
        implicitHeight: Math.max(speechSymbol.implicitHeight + 2, speechTexts.implicitHeight, speechButton.visible ? speechButton.implicitHeight : 0)
        Accessible.role: Accessible.Grouping
        Accessible.name: speech.title

        SymbolImage {
            id: speechSymbol
            y: 2
            width: 24
            name: speech.symbol
            size: TextStyle.body
            color: root.colors[speech.symbolColor] ?? root.colors.inkTertiary
        }
        Column {
            id: speechTexts
            x: 36
            width: parent.width - x - (speechButton.visible ? speechButton.implicitWidth + 8 : 0)
            spacing: 4

            Text {
                width: parent.width
                text: speech.title
                font.pixelSize: TextStyle.body
                color: root.colors.ink
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "settings.speech.line"
                width: parent.width
                text: speech.line
                font.pixelSize: TextStyle.caption
                color: root.colors[speech.lineColor] ?? root.colors.inkSecondary
                wrapMode: Text.Wrap
            }
            Item {
                width: parent.width
                height: 8
                visible: speech.showsProgress
                ProgressBar {
                    objectName: "settings.speech.progress"
                    y: 2
                    width: parent.width
                    height: 6
                    value: speech.progress
                    tint: root.colors.accent
                }
            }
        }
        PackageSmallButton {
            id: speechButton
            objectName: "settings.speech.action"
            anchors.right: parent.right
            visible: speech.action !== ""
            text: speech.action
            onClicked: speech.download()
        }
    }
}
