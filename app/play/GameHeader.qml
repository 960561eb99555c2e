pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// Above a quiz question: the round counter, the streak from two right answers in a row, the
// score, and for a timed run the time bar, orange in its last 30 %.
Column {
    id: root
    objectName: "game.header"

    required property GameRun run
    property ThemePalette colors: Theme.colors
    readonly property bool hasTime: root.run.timeLeft !== undefined
    readonly property real timeLeft: root.hasTime ? root.run.timeLeft : 0

    spacing: 6
    leftPadding: 20
    rightPadding: 20
    topPadding: 8
    bottomPadding: 4

    Item {
        width: root.width - 40
        height: Math.max(counter.implicitHeight, score.height)

        Text {
            id: counter
            objectName: "game.round"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Round %1 of %2").arg(Math.min(root.run.round + 1, root.run.rounds)).arg(root.run.rounds)
            font.pixelSize: TextStyle.footnote
            font.weight: Font.DemiBold
            color: root.colors.inkSecondary
        }
        Row {
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            spacing: 10

            Row {
                objectName: "game.streak"
                visible: root.run.streak >= 2
                spacing: 4
                anchors.verticalCenter: parent.verticalCenter
                SymbolImage {
                    name: "flame.fill"
                    size: TextStyle.footnote
                    color: root.colors.gold
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: qsTr("%1 in a row").arg(root.run.streak)
                    font.pixelSize: TextStyle.footnote
                    font.weight: Font.DemiBold
                    color: root.colors.gold
                }
            }
            Rectangle {
                id: score
                width: points.implicitWidth + 16
                height: points.implicitHeight + 6
                radius: height / 2
                color: root.colors.accentSoft
                Text {
                    id: points
                    objectName: "game.points"
                    anchors.centerIn: parent
                    text: String(root.run.points)
                    font.pixelSize: TextStyle.footnote
                    font.weight: Font.Bold
                    color: root.colors.accent
                }
            }
        }
    }
    ProgressBar {
        objectName: "game.timeBar"
        visible: root.run.seconds > 0
        width: root.width - 40
        height: 6
        value: root.timeLeft
        tint: root.hasTime && root.timeLeft < 0.3 ? root.colors.warning : root.colors.accent
    }
}
