pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// Listen and choose: the play button, the verdict and the word after a pick, the meanings to
// choose from and Next. Binds to a ListenChooseModel.
Rectangle {
    id: root

    required property ListenChooseModel step
    property ThemePalette colors: Theme.colors

    implicitWidth: 390
    implicitHeight: 720
    color: colors.background

    Column {
        visible: !root.step.finished
        x: 16
        y: 8
        width: parent.width - 32
        spacing: 16

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Listen and choose the meaning")
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            color: root.colors.ink
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("%1 of %2").arg(root.step.index + 1).arg(root.step.count)
            font.pixelSize: TextStyle.footnote
            font.weight: Font.DemiBold
            color: root.colors.inkTertiary
        }
        Rectangle {
            objectName: "listen.play"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 120
            height: 120
            radius: 60
            color: root.colors.accentFill
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Listen again")
            SymbolImage { anchors.centerIn: parent; name: "speaker.wave.3.fill"; size: 40; color: "white" }
            TapHandler { onTapped: root.step.playWord() }
        }
        AnswerVerdict {
            visible: root.step.picked
            width: parent.width
            correct: root.step.pickedRight
        }
        ArticleWord {
            maximumWidth: parent.width
            visible: root.step.picked
            anchors.horizontalCenter: parent.horizontalCenter
            vocabulary: root.step.vocabulary
            word: root.step.word
            font: Qt.font({ pixelSize: TextStyle.title2 })
        }
    }

    Column {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 16 }
        spacing: 10
        visible: !root.step.finished

        Repeater {
            model: root.step.options
            AnswerButtonStyle {
                id: option
                required property int index
                required property var modelData
                objectName: "listen.option" + option.index
                width: parent.width
                text: option.modelData
                font.pixelSize: TextStyle.title3
                font.weight: Font.DemiBold
                enabled: !root.step.picked
                answerState: root.step.picked ? root.step.optionState(option.modelData) : "idle"
                onClicked: root.step.pick(option.modelData)
            }
        }
        AutoAdvanceButton {
            objectName: "lesson.next"
            visible: root.step.picked
            width: parent.width
            title: qsTr("Next")
            armed: root.step.picked
            duration: root.step.advanceSeconds
            onTriggered: root.step.next()
        }
    }
}
