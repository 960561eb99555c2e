pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The end of a quiz run: the points, the right answers and the longest streak, and the new
// best (points of at least 1 that reach the stored best) or the stored best.
Item {
    id: root
    objectName: "game.result"

    required property GameRun run
    // The stored best of the game at the level, this run included.
    property int best: 0
    property ThemePalette colors: Theme.colors
    readonly property bool newBest: root.run.points >= 1 && root.run.points >= root.best

    signal done()

    Column {
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; verticalCenterOffset: -30 }
        anchors.margins: 20
        spacing: 18

        SymbolImage {
            objectName: "game.result.symbol"
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.newBest ? "trophy.fill" : "checkmark.seal.fill"
            size: 56
            color: root.colors.gold
        }
        Text {
            objectName: "game.result.points"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: String(root.run.points)
            font.pixelSize: 56
            font.weight: Font.Black
            color: root.colors.ink
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("%1 of %2 right \u00B7 longest streak %3").arg(root.run.correct).arg(root.run.rounds).arg(root.run.best)
            font.pixelSize: TextStyle.subheadline
            color: root.colors.inkSecondary
        }
        Text {
            objectName: "game.result.best"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.newBest ? qsTr("New best score!") : qsTr("Best: %1").arg(root.best)
            font.pixelSize: root.newBest ? TextStyle.headline : TextStyle.subheadline
            font.weight: root.newBest ? Font.DemiBold : Font.Normal
            color: root.newBest ? root.colors.gold : root.colors.inkTertiary
        }
    }
    PrimaryButtonStyle {
        objectName: "game.done"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 20 }
        text: qsTr("Done")
        onClicked: root.done()
    }
}
