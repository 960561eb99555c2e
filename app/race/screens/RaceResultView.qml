pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The results of a round in place of the race: "Finish!", the finish table (place, car colour,
// name, mistakes, time or stations passed), the legend, the room's notes, the race points the
// server awarded, and "Another round" (when the round may start one) and "Done".
Item {
    id: root
    objectName: "race.result"

    required property RaceViewModel race
    property ThemePalette colors: Theme.colors

    Flickable {
        anchors { fill: parent; bottomMargin: buttons.height + 24 }
        contentHeight: content.height + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            y: 24
            x: 20
            width: parent.width - 40
            spacing: 16

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Finish!")
                font.pixelSize: TextStyle.largeTitle
                font.weight: Font.Bold
                color: root.colors.ink
            }
            Column {
                objectName: "race.result.table"
                width: parent.width
                spacing: 8

                Repeater {
                    model: root.race.resultRows
                    delegate: Rectangle {
                        id: row
                        required property raceResultRow modelData
                        objectName: "race.result.row." + row.modelData.place
                        width: parent ? parent.width : 0
                        height: rowContent.implicitHeight + 20
                        radius: 14
                        color: row.modelData.isSelf ? root.colors.accentSoft : root.colors.card

                        Row {
                            id: rowContent
                            anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
                            spacing: 12
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 34
                                text: row.modelData.place + "."
                                font.pixelSize: TextStyle.title3
                                font.weight: Font.Bold
                                color: row.modelData.place === 1 ? root.colors.gold : root.colors.inkTertiary
                            }
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 12
                                height: 12
                                radius: 6
                                color: row.modelData.color
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: row.modelData.name
                                textFormat: Text.PlainText
                                font.pixelSize: TextStyle.body
                                font.weight: row.modelData.isSelf ? Font.Bold : Font.DemiBold
                                color: root.colors.ink
                            }
                        }
                        Row {
                            anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                            spacing: 12
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                visible: row.modelData.mistakes > 0
                                text: "✕" + row.modelData.mistakes
                                font.pixelSize: TextStyle.footnote
                                font.weight: Font.Bold
                                color: root.colors.danger
                            }
                            Text {
                                objectName: "race.result.time." + row.modelData.place
                                anchors.verticalCenter: parent.verticalCenter
                                text: row.modelData.time
                                font.pixelSize: TextStyle.body
                                color: root.colors.inkSecondary
                            }
                        }
                    }
                }
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: root.race.legend
                font.pixelSize: TextStyle.footnote
                color: root.colors.inkTertiary
            }
            Text {
                visible: root.race.hostStarts
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTr("Only the host can start another round.")
                font.pixelSize: TextStyle.footnote
                color: root.colors.inkTertiary
            }
            Text {
                visible: root.race.alone
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTr("Nobody else is in the room anymore. Share the code again for a new round.")
                font.pixelSize: TextStyle.footnote
                color: root.colors.inkTertiary
            }
            Rectangle {
                objectName: "race.points"
                visible: root.race.pointsLine !== ""
                width: parent.width
                height: pointsRow.implicitHeight + 20
                radius: 14
                color: root.colors.card
                Row {
                    id: pointsRow
                    anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
                    spacing: 8
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "rosette"
                        size: TextStyle.subheadline
                        color: root.race.pointsColor
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.race.pointsLine
                        font.pixelSize: TextStyle.subheadline
                        font.weight: Font.DemiBold
                        color: root.colors.ink
                    }
                }
            }
        }
    }

    Row {
        id: buttons
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 20; rightMargin: 20; bottomMargin: 12 }
        spacing: 10
        readonly property int count: root.race.canAgain ? 2 : 1

        SecondaryButtonStyle {
            objectName: "race.again"
            visible: root.race.canAgain
            width: (buttons.width - (buttons.count - 1) * buttons.spacing) / buttons.count
            text: qsTr("Another round")
            onClicked: root.race.again()
        }
        PrimaryButtonStyle {
            objectName: "race.done"
            width: (buttons.width - (buttons.count - 1) * buttons.spacing) / buttons.count
            text: qsTr("Done")
            onClicked: root.race.done()
        }
    }
}
