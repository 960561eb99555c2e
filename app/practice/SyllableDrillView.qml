pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// The sheet "Only this syllable": the word's sounds with the syllable marked, the syllable in
// large letters, a hint for the sound in focus, the status of the try (a ring follows the
// microphone while listening), the sounds of the last take, "Again" and "Now the whole word".
// DrillViewModel decides; `done` asks the host to close the sheet.
//
//   SyllableDrillView { env: tab.env; practice: practiceModel; lower: 2; upper: 5; onDone: sheet.close() }
Rectangle {
    id: root
    objectName: "drill"

    // The services the drill listens and speaks with; null: the drill opens nothing (previews).
    required property WordsEnvironment env
    // The practice screen's view model whose result holds the syllable; none: the host opens
    // `model` itself.
    property QtObject practice: null
    // The syllable's phone indices over all words of the result, upper bound excluded.
    property int lower: 0
    property int upper: 0
    property ThemePalette colors: Theme.colors
    readonly property DrillViewModel model: drill
    readonly property string title: qsTr("Only this syllable")

    // "Done" or "Now the whole word": back to the practice screen.
    signal done()

    function toneColor(tone: int): color {
        return tone === DrillViewModel.Accent ? colors.accent
             : tone === DrillViewModel.Warning ? colors.warning
             : tone === DrillViewModel.Success ? colors.success
             : colors.inkSecondary
    }
    function close() {
        drill.disappear()
        root.done()
    }

    color: colors.background
    implicitWidth: 390
    implicitHeight: 844

    DrillViewModel {
        id: drill
        env: root.env
    }
    Component.onCompleted: if (practice) drill.openTake(practice, lower, upper)
    Component.onDestruction: drill.disappear()

    Item {
        id: toolbar
        width: parent.width
        height: 44
        T.Button {
            objectName: "drill.close"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            contentItem: Text {
                text: qsTr("Done")
                font.pixelSize: TextStyle.body
                color: root.colors.accent
            }
            background: null
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            onClicked: root.close()
        }
        Text {
            anchors.centerIn: parent
            text: root.title
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            color: root.colors.ink
        }
    }

    Column {
        anchors.top: toolbar.bottom
        anchors.topMargin: 20
        x: 20
        width: parent.width - 40
        spacing: 18

        SoundRowView {
            objectName: "drill.word"
            width: parent.width
            row: drill.wordRow
        }
        Text {
            objectName: "drill.syllable"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: drill.syllable
            font.pixelSize: 54
            font.bold: true
            color: root.colors.ink
        }
        Text {
            objectName: "drill.hint"
            visible: drill.hint !== ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: drill.hint
            font.pixelSize: TextStyle.subheadline
            color: root.colors.ink
        }
        Row {
            objectName: "drill.status"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10
            Item {
                width: 44
                height: 44
                anchors.verticalCenter: parent.verticalCenter
                Rectangle {
                    objectName: "drill.ring"
                    visible: drill.listening
                    anchors.centerIn: parent
                    width: 30 + 22 * drill.micLevel
                    height: width
                    radius: width / 2
                    color: "transparent"
                    border.width: 2
                    border.color: root.toneColor(drill.stateTone)
                    opacity: 0.6
                    antialiasing: true
                }
                SymbolImage {
                    anchors.centerIn: parent
                    name: drill.stateSymbol
                    size: TextStyle.title3
                    color: root.toneColor(drill.stateTone)
                }
            }
            Text {
                objectName: "drill.stateText"
                anchors.verticalCenter: parent.verticalCenter
                text: drill.stateText
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: root.toneColor(drill.stateTone)
            }
        }
        SoundRowView {
            objectName: "drill.result"
            visible: drill.hasResult
            width: parent.width
            row: drill.resultRow
        }
        Row {
            id: buttons
            width: parent.width
            spacing: 10
            SecondaryButtonStyle {
                objectName: "drill.again"
                width: (buttons.width - buttons.spacing) / 2
                text: qsTr("Again")
                systemImage: "arrow.counterclockwise"
                enabled: drill.canTryAgain
                onClicked: drill.tryAgain()
            }
            PrimaryButtonStyle {
                id: wholeWord
                objectName: "drill.wholeWord"
                width: (buttons.width - buttons.spacing) / 2
                leftPadding: 12
                rightPadding: 12
                text: qsTr("Now the whole word")
                systemImage: "checkmark"
                onClicked: root.close()
            }
        }
    }
}
