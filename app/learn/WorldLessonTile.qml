pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// One lesson of a theme world: its number (a check once done), the level most of its words
// belong to, up to three stars and its first words. A row of WorldViewModel's tiles.
CardPressStyle {
    id: root

    required property string id
    required property int number
    required property bool done
    required property int stars
    required property string level
    required property string preview
    required property string accessibleLabel

    objectName: "lesson." + id
    cornerRadius: 12
    implicitHeight: Math.max(86, content.implicitHeight + 24)

    Accessible.role: Accessible.Button
    Accessible.name: accessibleLabel

    contentItem: Rectangle {
        radius: 12
        color: root.colors.secondaryFill
        antialiasing: true

        Column {
            id: content
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 8

            Row {
                width: parent.width
                spacing: 8

                Rectangle {
                    objectName: "lesson.badge"
                    width: 28
                    height: 28
                    radius: 14
                    antialiasing: true
                    color: root.done ? Qt.rgba(root.colors.success.r, root.colors.success.g, root.colors.success.b, 0.18)
                                     : root.colors.accentSoft
                    SymbolImage {
                        anchors.centerIn: parent
                        visible: root.done
                        name: "checkmark"
                        size: 13
                        font.weight: Font.Black
                        color: root.colors.success
                    }
                    Text {
                        anchors.centerIn: parent
                        visible: !root.done
                        text: root.number
                        font.pixelSize: TextStyle.subheadline
                        font.weight: Font.Bold
                        color: root.colors.accent
                    }
                }
                Rectangle {
                    objectName: "lesson.level"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.level !== ""
                    width: levelText.implicitWidth + 12
                    height: levelText.implicitHeight + 4
                    radius: height / 2
                    antialiasing: true
                    color: root.colors.card
                    Text {
                        id: levelText
                        anchors.centerIn: parent
                        text: root.level
                        font.pixelSize: 11
                        font.weight: Font.Bold
                        color: root.colors.inkTertiary
                    }
                }
                Item {
                    width: Math.max(0, parent.width - 28 - 8 - (root.level !== "" ? levelText.implicitWidth + 12 + 8 : 0)
                                    - stars.width - 8)
                    height: 1
                }
                Row {
                    id: stars
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1
                    Repeater {
                        model: 3
                        delegate: SymbolImage {
                            required property int index
                            objectName: "lesson.star" + index
                            readonly property bool filled: index < root.stars
                            name: filled ? "star.fill" : "star"
                            size: 10
                            font.weight: Font.Bold
                            color: filled ? root.colors.gold : root.colors.inkTertiary
                            opacity: filled ? 1 : 0.6
                        }
                    }
                }
            }
            Text {
                objectName: "lesson.preview"
                width: parent.width
                text: root.preview
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: TextStyle.footnote
                color: root.colors.inkSecondary
            }
        }
    }
}
