pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The play screen's panel: by the road's state the microphone refusal card, "Starting…", the
// waiting note with the package's status, the gate card, or (once revealed) the summary. Dark
// and translucent over the road; it fades out and drops when the road finishes until the
// summary springs in.
//
//   RoadPanel { width: …; model: roadModel }
Rectangle {
    id: root
    objectName: "road.panel"

    required property RoadGameViewModel model
    property ThemePalette colors: Theme.colors
    // The most height the summary may take before it scrolls.
    property real maxHeight: 600
    readonly property bool finished: model.phase === RoadGame.Finished
    readonly property bool hidden: finished && !model.showSummary

    implicitHeight: Math.min(content.implicitHeight + 32, maxHeight)
    radius: 26
    color: Qt.rgba(0.09, 0.08, 0.08, finished ? 0.86 : 0.72)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.14)
    opacity: hidden ? 0 : 1
    transform: Translate { y: root.hidden ? 40 : 0 }
    Behavior on opacity { NumberAnimation { duration: 250 } }

    Flickable {
        anchors.fill: parent
        anchors.margins: 16
        contentHeight: content.implicitHeight
        // Only content that scrolls is cut at the panel's margins: what fits is drawn whole, the
        // summary stars' glow too, which reaches out over the road above the panel.
        clip: interactive
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds

        BoundLoader {
            id: content
            width: root.width - 32
            readonly property int kind: root.model.content
            sourceComponent: kind === RoadPlay.MicRefused ? micCard
                           : kind === RoadPlay.Starting ? starting
                           : kind === RoadPlay.Waiting ? waiting
                           : kind === RoadPlay.Gate ? gate
                           : kind === RoadPlay.Summary ? summary : null
        }
    }

    Component {
        id: micCard
        Column {
            objectName: "road.micRefused"
            spacing: 12
            Row {
                spacing: 8
                SymbolImage { name: "mic.slash"; size: TextStyle.subheadline; color: "white" }
                Text {
                    width: content.width - 30
                    text: "The road needs the microphone to hear you."
                    wrapMode: Text.WordWrap
                    font.pixelSize: TextStyle.subheadline
                    font.weight: Font.DemiBold
                    color: "white"
                }
            }
            Text {
                width: content.width
                text: "Allow the microphone for this app in your system's sound or privacy settings, then try again."
                wrapMode: Text.WordWrap
                font.pixelSize: TextStyle.subheadline
                color: Qt.rgba(1, 1, 1, 0.8)
            }
            PrimaryButtonStyle {
                objectName: "road.micRetry"
                width: content.width
                text: "Try again"
                systemImage: "arrow.counterclockwise"
                colors: root.colors
                onClicked: root.model.tryMicrophoneAgain()
            }
        }
    }
    Component {
        id: starting
        Row {
            objectName: "road.starting"
            spacing: 10
            BusyIndicatorDots { anchors.verticalCenter: parent.verticalCenter }
            Text {
                text: "Starting…"
                font.pixelSize: TextStyle.subheadline
                color: Qt.rgba(1, 1, 1, 0.8)
            }
        }
    }
    Component {
        id: waiting
        Column {
            objectName: "road.waiting"
            spacing: 12
            Rectangle {
                width: content.width
                height: status.height + 24
                radius: 12
                color: Qt.rgba(1, 1, 1, 0.12)
                PackageStatusView {
                    id: status
                    x: 12
                    y: 12
                    width: parent.width - 24
                    readiness: root.model.env ? root.model.env.readiness : null
                    style: "inline"
                    colors: Theme.darkColors
                }
            }
            Text {
                width: content.width
                text: "As soon as the pronunciation check is ready, the road starts by itself."
                wrapMode: Text.WordWrap
                font.pixelSize: TextStyle.subheadline
                color: Qt.rgba(1, 1, 1, 0.8)
            }
        }
    }
    Component {
        id: gate
        RoadGateCard { width: content.width; model: root.model; colors: root.colors }
    }
    Component {
        id: summary
        RoadSummary { width: content.width; model: root.model; colors: root.colors }
    }

    // A spinner of three dots: the platform's activity indicator.
    component BusyIndicatorDots: Row {
        spacing: 4
        Repeater {
            model: 3
            Rectangle {
                id: dot
                required property int index
                width: 7
                height: 7
                radius: 3.5
                color: "white"
                SequentialAnimation on opacity {
                    loops: Animation.Infinite
                    PauseAnimation { duration: dot.index * 150 }
                    NumberAnimation { from: 1; to: 0.3; duration: 450 }
                    NumberAnimation { from: 0.3; to: 1; duration: 450 }
                }
            }
        }
    }
}
