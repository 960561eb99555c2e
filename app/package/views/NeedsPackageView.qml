pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The full-screen notice in place of a screen whose feature area cannot open yet: what the area
// needs, the package's status (gate style) and, along the bottom, the download button with the
// cellular choice offered in place. When only the speech-recognition assets are missing (the
// package is ready), it speaks of those instead and offers their installation. Shows nothing
// without a readiness.
//
//   NeedsPackageView { anchors.fill: parent; readiness: app.readiness; area: "lesson" }
Rectangle {
    id: root

    property Readiness readiness: null
    // The feature area's raw text: "lesson", "freeSpeech", …
    property string area
    property ThemePalette colors: Theme.colors
    readonly property RequirementGateModel model: gate

    objectName: gate.identifier
    visible: gate.drawn
    color: colors.background
    implicitWidth: 390
    implicitHeight: 844
    Accessible.role: Accessible.Grouping
    Accessible.name: gate.title

    RequirementGateModel {
        id: gate
        readiness: root.readiness
        area: root.area
    }
    SpeechAssetModel {
        id: speech
        readiness: root.readiness
    }

    Flickable {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: bottomBar.top
        contentHeight: Math.max(height, notice.implicitHeight + 24)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: notice
            width: Math.min(520, parent.width - 40)
            x: (parent.width - width) / 2
            y: Math.max(12, (parent.height - implicitHeight) / 2)
            spacing: 16

            SymbolImage {
                objectName: "gate.symbol"
                anchors.horizontalCenter: parent.horizontalCenter
                name: gate.symbol
                size: 44
                font.weight: Font.DemiBold
                color: root.colors[gate.symbolColor] ?? root.colors.accent
            }
            Text {
                objectName: "gate.title"
                width: parent.width
                text: gate.title
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: TextStyle.title3
                font.weight: Font.Bold
                color: root.colors.ink
                Accessible.role: Accessible.Heading
            }
            PackageStatusView {
                visible: !gate.forSpeech
                width: parent.width
                readiness: root.readiness
                style: "gate"
            }
            Column {
                objectName: "gate.speech"
                visible: gate.forSpeech
                width: parent.width
                spacing: 12
                Text {
                    width: parent.width
                    text: speech.line
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.pixelSize: TextStyle.body
                    color: root.colors[speech.lineColor] ?? root.colors.inkSecondary
                }
                ProgressBar {
                    visible: speech.showsProgress
                    width: parent.width
                    height: 8
                    value: speech.progress
                    tint: root.colors.accent
                }
            }
            Text {
                objectName: "gate.hint"
                visible: gate.hint !== ""
                width: parent.width
                text: gate.hint
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: TextStyle.footnote
                color: root.colors.inkTertiary
            }
        }
    }

    Item {
        id: bottomBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.bottomMargin: 8
        height: gate.forSpeech ? (speechAction.visible ? speechAction.implicitHeight : 0) : packageAction.implicitHeight

        PackageActionButton {
            id: packageAction
            visible: !gate.forSpeech
            width: parent.width
            readiness: root.readiness
            look: "prominent"
            inPlaceCellularChoice: true
        }
        PrimaryButtonStyle {
            id: speechAction
            objectName: "gate.speech.action"
            visible: gate.forSpeech && speech.action !== ""
            width: parent.width
            compact: true
            text: speech.action
            onClicked: speech.download()
        }
    }
}
