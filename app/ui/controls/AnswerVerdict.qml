pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The verdict strip under an answer: "Right!" in `success` or "Not quite" in `danger`, on the same
// colour at 12 %. Give it the full width.
Rectangle {
    id: root

    property bool correct: false
    property ThemePalette colors: Theme.colors
    readonly property color tint: correct ? colors.success : colors.danger
    readonly property string text: correct ? qsTr("Right!") : qsTr("Not quite")

    objectName: "answer.verdict"
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight + 20
    radius: 14
    antialiasing: true
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)

    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8

        SymbolImage {
            name: root.correct ? "checkmark.circle.fill" : "xmark.circle.fill"
            size: TextStyle.title3
            font.weight: Font.Bold
            color: root.tint
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: root.text
            font.pixelSize: TextStyle.title3
            font.weight: Font.Bold
            color: root.tint
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
