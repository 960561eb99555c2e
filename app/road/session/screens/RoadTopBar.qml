pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The play screen's heads-up display: the top bar (Back, the road's title over "Gate n of m ·
// zone", Pause while the road runs, Options) and the status row (hearts, the streak badge from
// two gates in a row, the road's mini map).
//
//   RoadTopBar { model: roadModel; onOptionsRequested: … }
Column {
    id: root

    required property RoadGameViewModel model
    property ThemePalette colors: Theme.colors
    readonly property RoadGame game: model.game
    // What the hearts capsule and the round buttons blur; none draws them on a plain fill.
    property MaterialBackdrop backdrop: null

    signal optionsRequested()

    spacing: 8
    topPadding: 2
    bottomPadding: 6
    leftPadding: 14
    rightPadding: 14

    Item {
        width: root.width - 28
        height: 44

        Row {
            id: leading
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            RoadCircleIcon {
                objectName: "road.back"
                symbol: "chevron.left"
                label: "Back"
                backdrop: root.backdrop
                onClicked: root.model.leave()
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, root.width - 28 - 44 - 10 - trailing.width - 16)
                Text {
                    objectName: "road.title"
                    width: parent.width
                    text: root.game ? root.game.title : ""
                    textFormat: Text.PlainText
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.Bold
                    color: "white"
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: Math.round(TextStyle.headline * 0.7)
                    elide: Text.ElideRight
                    style: Text.Raised
                    styleColor: Qt.rgba(0, 0, 0, 0.35)
                }
                // The gate line carries the title's shadow too: the block reads over a light sky.
                Row {
                    spacing: 4
                    GateText {
                        objectName: "road.status"
                        text: root.model.gateLine
                    }
                    GateText { text: "·" }
                    GateText { text: root.model.zoneName }
                }
            }
        }
        Row {
            id: trailing
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            spacing: 10
            RoadCircleIcon {
                objectName: "road.pause"
                visible: root.game !== null && root.game.running
                symbol: "pause.fill"
                label: "Pause"
                backdrop: root.backdrop
                onClicked: root.model.pause()
            }
            RoadCircleIcon {
                objectName: "road.options"
                symbol: "ellipsis"
                label: "Options"
                backdrop: root.backdrop
                onClicked: root.optionsRequested()
            }
        }
    }

    Item {
        width: root.width - 28
        height: Math.max(hearts.height, map.height)

        Row {
            anchors.top: parent.top
            spacing: 8
            // Three hearts, the last filled ones empty first.
            Item {
                id: hearts
                objectName: "road.hearts"
                width: heartRow.implicitWidth + 20
                height: heartRow.implicitHeight + 12
                Accessible.role: Accessible.StaticText
                Accessible.name: root.model.heartsLabel
                MaterialBackground {
                    anchors.fill: parent
                    radius: height / 2
                    backdrop: root.backdrop
                    tint: Qt.rgba(0, 0, 0, 0.28)
                    fill: Qt.rgba(0, 0, 0, 0.3)
                }
                Row {
                    id: heartRow
                    anchors.centerIn: parent
                    spacing: 3
                    Repeater {
                        model: 3
                        Item {
                            id: heart
                            required property int index
                            objectName: "road.heart" + index
                            readonly property int heartsLeft: root.game ? root.game.hearts : 3
                            readonly property bool full: index < heartsLeft
                            readonly property string name: full ? "heart.fill" : "heart"
                            // 1 full, 0 empty: colour and size follow it with a critically damped
                            // spring of 0.4 s (see PressStyle for Qt's spring).
                            property real fullness: full ? 1 : 0
                            property real bounce: 1
                            readonly property color color: Qt.rgba(1, 1 - 0.64 * fullness, 1 - 0.55 * fullness,
                                                                   0.6 + 0.4 * fullness)
                            // The symbol swaps by replacing: the one going shrinks and fades while
                            // the one coming grows in; 1 when it rests.
                            property real swap: 1
                            readonly property string previous: full ? "heart" : "heart.fill"
                            width: shown.implicitWidth
                            height: shown.implicitHeight
                            scale: (0.85 + 0.15 * fullness) * bounce
                            Behavior on fullness { SpringAnimation { spring: 3.948; damping: 0.503; epsilon: 0.001 } }
                            // Only a change the learner sees swaps; the first value just shows.
                            property bool settled: false
                            Component.onCompleted: settled = true
                            onNameChanged: if (settled) replace.restart()
                            // Every heart bounces when the count changes.
                            onHeartsLeftChanged: pop.restart()
                            SymbolBounce { id: pop; item: heart }
                            NumberAnimation {
                                id: replace
                                target: heart
                                property: "swap"
                                from: 0
                                to: 1
                                duration: 300
                            }
                            SymbolImage {
                                objectName: heart.objectName + ".leaving"
                                anchors.centerIn: parent
                                name: heart.previous
                                size: TextStyle.subheadline
                                color: heart.color
                                visible: heart.swap < 0.6
                                opacity: Math.max(0, 1 - heart.swap / 0.6)
                                scale: 1 - 0.6 * Math.min(1, heart.swap / 0.6)
                            }
                            SymbolImage {
                                id: shown
                                objectName: heart.objectName + ".symbol"
                                anchors.centerIn: parent
                                name: heart.name
                                size: TextStyle.subheadline
                                color: heart.color
                                opacity: Math.max(0, Math.min(1, (heart.swap - 0.3) / 0.7))
                                scale: 0.4 + 0.6 * Math.max(0, Math.min(1, (heart.swap - 0.3) / 0.7))
                            }
                        }
                    }
                }
            }
            // Comes and goes growing from its centre and fading, on the row's spring; it keeps the
            // last streak it showed while it leaves.
            Rectangle {
                id: streak
                objectName: "road.streak"
                readonly property bool shown: root.game !== null && root.game.streak >= 2
                property int count: 2
                property real presence: shown ? 1 : 0
                visible: presence > 0.001
                opacity: Math.min(1, presence)
                scale: 0.01 + 0.99 * presence
                width: streakRow.implicitWidth + 18
                height: streakRow.implicitHeight + 12
                radius: height / 2
                antialiasing: true
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(1, 0.62, 0.25, 1) }
                    GradientStop { position: 1; color: Qt.rgba(0.93, 0.40, 0.20, 1) }
                }
                Accessible.role: Accessible.StaticText
                Accessible.name: root.model.streakLabel
                Behavior on presence { SpringAnimation { spring: 5.156; damping: 0.575; epsilon: 0.001 } }
                Behavior on width { SpringAnimation { spring: 5.156; damping: 0.575; epsilon: 0.25 } }
                Binding on count {
                    when: streak.shown
                    value: root.game ? root.game.streak : 2
                    restoreMode: Binding.RestoreNone
                }
                Row {
                    id: streakRow
                    anchors.centerIn: parent
                    spacing: 4
                    SymbolImage { name: "flame.fill"; size: TextStyle.caption; color: "white" }
                    Text {
                        text: streak.count
                        font.pixelSize: TextStyle.caption
                        font.weight: Font.Bold
                        color: "white"
                    }
                }
            }
        }
        RoadMiniMap {
            id: map
            objectName: "road.minimap"
            anchors.right: parent.right
            width: 132
            height: 78
            region: root.model.zone
            gateCount: root.game ? root.game.gateCount : 0
            attempts: root.model.attempts
            index: root.game ? root.game.index : 0
            finished: root.model.phase === RoadGame.Finished
            colors: root.colors
        }
    }

    component GateText: Text {
        font.pixelSize: TextStyle.caption
        font.weight: Font.DemiBold
        color: Qt.rgba(1, 1, 1, 0.8)
        style: Text.Raised
        styleColor: Qt.rgba(0, 0, 0, 0.35)
    }
}
