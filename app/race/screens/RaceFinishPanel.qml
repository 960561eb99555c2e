pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The task area once the own car is through: the medal and place, whom the race still waits
// for, the rematch vote while its poll is open (a chip per racer with their vote, the own
// buttons or the wait for the others, the outcome), and "Show result".
Column {
    id: root

    required property RaceViewModel race
    property ThemePalette colors: Theme.colors
    readonly property raceFinishContent panel: root.race.finish

    objectName: "race.finish"
    visible: root.panel.shown
    spacing: 10

    Row {
        width: root.width
        spacing: 12

        Text {
            objectName: "race.finish.medal"
            anchors.verticalCenter: parent.verticalCenter
            text: root.panel.medal
            font.pixelSize: 34
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: root.width - 60
            spacing: 4
            Text {
                objectName: "race.finish.title"
                text: root.panel.title
                font.pixelSize: TextStyle.title3
                font.weight: Font.Bold
                color: root.colors.ink
            }
            Text {
                objectName: "race.finish.status"
                width: parent.width
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
                text: root.panel.status
                font.pixelSize: TextStyle.footnote
                font.weight: root.panel.statusStrong ? Font.DemiBold : Font.Normal
                color: root.colors.inkSecondary
            }
        }
    }

    Flow {
        objectName: "race.voters"
        visible: root.panel.pollOpen
        width: root.width
        spacing: 6

        Repeater {
            model: root.panel.pollOpen ? root.panel.voters : []
            delegate: Rectangle {
                id: voter
                required property raceVoter modelData
                objectName: "race.voter." + voter.modelData.id
                width: voterRow.implicitWidth + 14
                height: voterRow.implicitHeight + 8
                radius: height / 2
                color: root.colors.secondaryFill

                Row {
                    id: voterRow
                    anchors.centerIn: parent
                    spacing: 4
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 8
                        radius: 4
                        color: voter.modelData.color
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: voter.modelData.name
                        textFormat: Text.PlainText
                        font.pixelSize: TextStyle.caption2
                        font.weight: Font.DemiBold
                        color: root.colors.ink
                    }
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        name: voter.modelData.mark === "yes" ? "checkmark.circle.fill"
                            : voter.modelData.mark === "no" ? "xmark.circle.fill" : "ellipsis.circle"
                        size: TextStyle.caption2
                        color: voter.modelData.mark === "yes" ? root.colors.success
                             : voter.modelData.mark === "no" ? root.colors.danger : root.colors.inkTertiary
                    }
                }
            }
        }
    }

    Text {
        objectName: "race.decision"
        visible: root.panel.pollOpen && root.panel.decision !== ""
        text: root.panel.decision === "yes" ? qsTr("New round starts …") : qsTr("No new round")
        font.pixelSize: TextStyle.subheadline
        font.weight: Font.DemiBold
        color: root.panel.decision === "yes" ? root.colors.success : root.colors.inkSecondary
    }
    SecondaryButtonStyle {
        visible: root.panel.pollOpen && root.panel.decision === "no"
        width: root.width
        text: qsTr("Show result")
        onClicked: root.race.showResults()
    }
    Text {
        objectName: "race.voteWait"
        visible: root.panel.pollOpen && root.panel.decision === "" && root.panel.ownVote
        text: qsTr("Waiting for the others' votes …")
        font.pixelSize: TextStyle.footnote
        color: root.colors.inkTertiary
    }
    Row {
        visible: root.panel.pollOpen && root.panel.decision === "" && !root.panel.ownVote
        width: root.width
        spacing: 10
        PrimaryButtonStyle {
            objectName: "race.vote.yes"
            width: (root.width - 10) / 2
            text: qsTr("Yes, again")
            onClicked: root.race.vote(true)
        }
        SecondaryButtonStyle {
            objectName: "race.vote.no"
            width: (root.width - 10) / 2
            text: qsTr("No")
            onClicked: root.race.vote(false)
        }
    }

    SecondaryButtonStyle {
        objectName: "race.showResult"
        visible: !root.panel.pollOpen
        width: root.width
        text: qsTr("Show result")
        onClicked: root.race.showResults()
    }
}
