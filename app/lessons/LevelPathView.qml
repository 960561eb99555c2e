pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// The level path ("Path"): the five level chips under "Your level" (a level without units is
// dimmed and cannot be picked) and the level's units in order, a green check on done units and
// the accent number on the next one. A row asks for its unit (`unitRequested`); the Learn tab
// pushes the unit runner for it.
//
//   LevelPathView { content: app.content; learning: app.learning; settings: app.settings; onUnitRequested: (id, level) => … }
Rectangle {
    id: root
    objectName: "levelPath"

    required property QtObject content
    required property QtObject learning
    // The settings store the level is kept in.
    required property QtObject settings
    property ThemePalette colors: Theme.colors
    readonly property string title: qsTr("Path")
    readonly property LevelPathModel model: path

    signal unitRequested(string unitId, string level)

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    LevelPathModel {
        id: path
        content: root.content
        learning: root.learning
        settings: root.settings
        onUnitRequested: (unitId, level) => root.unitRequested(unitId, level)
    }

    Flickable {
        id: flick
        objectName: "path.scroll"
        anchors.fill: parent
        contentHeight: page.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: page
            y: 20
            width: Math.min(flick.width - 32, 640)
            x: (flick.width - width) / 2
            spacing: 8

            Text {
                text: qsTr("Your level")
                font.pixelSize: TextStyle.footnote
                font.weight: Font.DemiBold
                color: root.colors.inkSecondary
                leftPadding: 4
            }
            Rectangle {
                width: parent.width
                height: chips.implicitHeight + 24
                radius: 14
                color: root.colors.card
                Row {
                    id: chips
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Repeater {
                        model: path.levels
                        T.AbstractButton {
                            id: levelButton
                            required property string code
                            required property bool selected
                            required property bool available
                            objectName: "path.level." + code
                            implicitWidth: chip.width
                            implicitHeight: chip.height
                            enabled: available
                            opacity: available ? 1 : 0.4
                            Accessible.name: code
                            onClicked: path.chooseLevel(code)
                            Chip {
                                id: chip
                                title: levelButton.code
                                selected: levelButton.selected
                            }
                        }
                    }
                }
            }

            Text {
                objectName: "path.doneLine"
                topPadding: 12
                leftPadding: 4
                text: path.doneLine
                font.pixelSize: TextStyle.footnote
                font.weight: Font.DemiBold
                color: root.colors.inkSecondary
            }
            Repeater {
                model: path.units
                T.AbstractButton {
                    id: row
                    required property string unitId
                    required property string title
                    required property int number
                    required property string mark
                    required property string blocksLine
                    objectName: "path.unit." + unitId
                    width: page.width
                    implicitHeight: Math.max(34, texts.implicitHeight) + 20
                    Accessible.name: title
                    onClicked: path.openUnit(unitId)
                    background: Rectangle {
                        radius: 14
                        color: root.colors.card
                    }
                    contentItem: Item {
                        Rectangle {
                            id: circle
                            objectName: "path.mark." + row.mark
                            x: 12
                            anchors.verticalCenter: parent.verticalCenter
                            width: 34
                            height: 34
                            radius: 17
                            color: row.mark === "done" ? root.colors.success
                                 : row.mark === "current" ? root.colors.accentFill : root.colors.secondaryFill
                            SymbolImage {
                                visible: row.mark === "done"
                                anchors.centerIn: parent
                                name: "checkmark"
                                size: TextStyle.footnote
                                color: "white"
                            }
                            Text {
                                visible: row.mark !== "done"
                                anchors.centerIn: parent
                                text: row.number
                                font.pixelSize: TextStyle.footnote
                                font.weight: Font.Bold
                                color: row.mark === "current" ? "white" : root.colors.inkSecondary
                            }
                        }
                        Column {
                            id: texts
                            anchors { left: circle.right; leftMargin: 12; right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                            spacing: 2
                            Text {
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: row.title
                                font.pixelSize: TextStyle.body
                                font.weight: Font.DemiBold
                                color: root.colors.ink
                            }
                            Text {
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: row.blocksLine
                                font.pixelSize: TextStyle.footnote
                                color: root.colors.inkSecondary
                            }
                        }
                    }
                }
            }
        }
    }
}
