pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC
import Quendal

// The horn with the horns left, and the four reactions; each blocked while the round says so.
Row {
    id: root

    required property RaceViewModel race
    property ThemePalette colors: Theme.colors

    leftPadding: 20
    rightPadding: 20
    topPadding: 4
    bottomPadding: 4
    spacing: 10

    QQC.Button {
        objectName: "race.horn"
        anchors.verticalCenter: parent.verticalCenter
        enabled: root.race.hornEnabled
        opacity: enabled ? 1 : 0.45
        padding: 0
        Accessible.name: qsTr("Horn")
        contentItem: Row {
            leftPadding: 12
            rightPadding: 12
            topPadding: 7
            bottomPadding: 7
            spacing: 6
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: "horn.fill"
                size: TextStyle.subheadline
                color: root.colors.background
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Horn")
                font.pixelSize: TextStyle.subheadline
                font.weight: Font.DemiBold
                color: root.colors.background
            }
            Text {
                objectName: "race.hornsLeft"
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 6
                rightPadding: 6
                topPadding: 2
                bottomPadding: 2
                text: root.race.hornsLeft
                font.pixelSize: TextStyle.caption
                font.weight: Font.Bold
                color: root.colors.ink
                Rectangle {
                    anchors.fill: parent
                    z: -1
                    radius: height / 2
                    color: root.colors.gold
                }
            }
        }
        background: Rectangle {
            radius: height / 2
            color: root.colors.ink
        }
        onClicked: root.race.honk()
    }

    Repeater {
        model: root.race.reactions
        delegate: QQC.Button {
            id: reaction
            required property string modelData
            required property int index
            objectName: "race.reaction." + reaction.index
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            enabled: root.race.reactionsEnabled
            opacity: enabled ? 1 : 0.5
            padding: 0
            Accessible.name: reaction.modelData
            contentItem: Text {
                text: reaction.modelData
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                // In colour: the text fonts draw some of these faces in ink, unseen on a dark card.
                font.family: "Noto Color Emoji"
                font.pixelSize: TextStyle.body
            }
            background: Rectangle {
                implicitWidth: 34
                implicitHeight: 34
                radius: 17
                color: root.colors.card
                border.width: 1
                border.color: root.colors.secondaryFill
            }
            onClicked: root.race.react(reaction.modelData)
        }
    }
}
