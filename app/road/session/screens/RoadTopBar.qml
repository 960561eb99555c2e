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
                Row {
                    spacing: 4
                    Text {
                        objectName: "road.status"
                        text: root.model.gateLine
                        font.pixelSize: TextStyle.caption
                        font.weight: Font.DemiBold
                        color: Qt.rgba(1, 1, 1, 0.8)
                    }
                    Text {
                        text: "·"
                        font.pixelSize: TextStyle.caption
                        color: Qt.rgba(1, 1, 1, 0.8)
                    }
                    Text {
                        text: root.model.zoneName
                        font.pixelSize: TextStyle.caption
                        font.weight: Font.DemiBold
                        color: Qt.rgba(1, 1, 1, 0.8)
                    }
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
                onClicked: root.model.pause()
            }
            RoadCircleIcon {
                objectName: "road.options"
                symbol: "ellipsis"
                label: "Options"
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
            Rectangle {
                id: hearts
                objectName: "road.hearts"
                width: heartRow.implicitWidth + 20
                height: heartRow.implicitHeight + 12
                radius: height / 2
                color: Qt.rgba(0, 0, 0, 0.3)
                Accessible.role: Accessible.StaticText
                Accessible.name: root.model.heartsLabel
                Row {
                    id: heartRow
                    anchors.centerIn: parent
                    spacing: 3
                    Repeater {
                        model: 3
                        SymbolImage {
                            required property int index
                            readonly property bool full: root.game !== null && index < root.game.hearts
                            name: full ? "heart.fill" : "heart"
                            size: TextStyle.subheadline
                            color: full ? Qt.rgba(1, 0.36, 0.45, 1) : Qt.rgba(1, 1, 1, 0.6)
                            scale: full ? 1 : 0.85
                            Behavior on scale { SpringAnimation { spring: 5; damping: 0.5 } }
                        }
                    }
                }
            }
            Rectangle {
                objectName: "road.streak"
                visible: root.game !== null && root.game.streak >= 2
                width: streakRow.implicitWidth + 18
                height: streakRow.implicitHeight + 12
                radius: height / 2
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(1, 0.62, 0.25, 1) }
                    GradientStop { position: 1; color: Qt.rgba(0.93, 0.40, 0.20, 1) }
                }
                Accessible.role: Accessible.StaticText
                Accessible.name: root.model.streakLabel
                Row {
                    id: streakRow
                    anchors.centerIn: parent
                    spacing: 4
                    SymbolImage { name: "flame.fill"; size: TextStyle.caption; color: "white" }
                    Text {
                        text: root.game ? root.game.streak : ""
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
}
