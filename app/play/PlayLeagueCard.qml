pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The Play tab's league card: the league's rosette, "League <name> · <level>", the race points,
// how far the next league is, and the learner's race flag. Not tappable.
//
//   PlayLeagueCard { width: parent.width; model: tab }
CardModifier {
    id: root

    required property PlayTabModel model

    padding: 14
    radius: 20

    Row {
        width: root.width - 2 * root.padding
        spacing: 14

        Rectangle {
            width: 56
            height: 56
            radius: 28
            anchors.verticalCenter: parent.verticalCenter
            color: Qt.rgba(root.model.leagueColor.r, root.model.leagueColor.g, root.model.leagueColor.b, 0.18)
            SymbolImage {
                anchors.centerIn: parent
                name: "rosette"
                size: 26
                font.weight: Font.Bold
                color: root.model.leagueColor
            }
        }
        Column {
            width: parent.width - 56 - flag.width - 2 * 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            Text {
                objectName: "play.league.title"
                width: parent.width
                wrapMode: Text.WordWrap
                text: root.model.leagueTitle
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: root.colors.ink
            }
            Text {
                objectName: "play.league.points"
                width: parent.width
                wrapMode: Text.WordWrap
                text: root.model.pointsLine
                font.pixelSize: TextStyle.subheadline
                color: root.colors.inkSecondary
            }
            Text {
                objectName: "play.league.next"
                width: parent.width
                wrapMode: Text.WordWrap
                text: root.model.nextLeagueLine
                font.pixelSize: TextStyle.caption
                color: root.colors.inkTertiary
            }
        }
        Text {
            id: flag
            objectName: "play.league.flag"
            anchors.verticalCenter: parent.verticalCenter
            text: root.model.flag
            font.pixelSize: 30
        }
    }
}
