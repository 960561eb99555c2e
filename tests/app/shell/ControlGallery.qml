import QtQuick
import QtQuick.Window
import Quendal

// Every shared control once, for the offscreen rendering test.
Window {
    id: window
    width: 390
    height: 1140
    visible: true
    title: "Control gallery"
    color: Theme.colors.background

    property int advanced: 0
    property int idleTaps: 0

    Column {
        id: page
        objectName: "gallery.page"
        x: 16
        y: 16
        width: window.width - 32
        spacing: 12

        CardModifier {
            objectName: "gallery.card"
            width: page.width
            SectionTitle {
                width: parent.width
                title: "Shared controls"
                detail: "Der Bär läuft über die Straße. [ˈʃtʁaːsə] ç ʁ ə · فارسی می‌خوانم"
            }
        }

        Row {
            spacing: 8
            PrimaryButtonStyle { objectName: "gallery.primary"; text: "Start unit"; systemImage: "arrow.right" }
            PrimaryButtonStyle { objectName: "gallery.primaryCompact"; text: "Go"; compact: true }
            PrimaryButtonStyle { objectName: "gallery.primaryDisabled"; text: "Off"; enabled: false }
        }
        Row {
            spacing: 8
            SecondaryButtonStyle { objectName: "gallery.secondary"; text: "Listen"; systemImage: "speaker.wave.2.fill" }
            SecondaryButtonStyle { text: "Skip"; compact: true }
            // As the lessons' "Previous": a symbol alone in a narrow button.
            SecondaryButtonStyle { objectName: "gallery.symbolOnly"; width: 52; systemImage: "chevron.left" }
            IconButtonStyle { objectName: "gallery.icon32"; size: 32; systemImage: "xmark"; anchors.verticalCenter: parent.verticalCenter }
            IconButtonStyle { objectName: "gallery.icon44"; size: 44; systemImage: "forward.fill"; anchors.verticalCenter: parent.verticalCenter }
            SettingsToolbarButton { objectName: "gallery.settings"; anchors.verticalCenter: parent.verticalCenter }
        }

        Row {
            spacing: 8
            PressStyle {
                objectName: "gallery.press"
                contentItem: Chip { title: "Press me"; systemImage: "hand.tap.fill" }
            }
            Chip { objectName: "gallery.chip"; title: "Selected"; systemImage: "star.fill"; selected: true }
        }
        Chip { objectName: "gallery.chipLong"; title: "A chip with a rather long title that grows" }

        CardPressStyle {
            objectName: "gallery.cardPress"
            width: page.width
            cornerRadius: 20
            contentItem: CardModifier {
                padding: 14
                Row {
                    spacing: 10
                    SymbolImage { name: "book.fill"; size: TextStyle.title2; color: Theme.colors.accent }
                    Text { text: "Tappable card"; font.pixelSize: TextStyle.body; color: Theme.colors.ink }
                }
            }
        }

        Column {
            width: page.width
            spacing: 8
            AnswerButtonStyle { objectName: "gallery.answerIdle"; width: parent.width; text: "der Tisch" }
            AnswerButtonStyle { objectName: "gallery.answerRight"; width: parent.width; text: "die Lampe"; answerState: "right" }
            AnswerButtonStyle { objectName: "gallery.answerWrong"; width: parent.width; text: "das Haus"; answerState: "wrong" }
            AnswerButtonStyle { objectName: "gallery.answerDimmed"; width: parent.width; text: "der Stuhl"; answerState: "dimmed" }
        }

        AnswerVerdict { objectName: "gallery.verdictRight"; width: page.width; correct: true }
        AnswerVerdict { objectName: "gallery.verdictWrong"; width: page.width; correct: false }

        Row {
            width: page.width
            spacing: 8
            StatTile { objectName: "gallery.stat"; width: (page.width - 16) / 3; value: 1234; label: "learned"; tint: Theme.colors.accent }
            StatTile { width: (page.width - 16) / 3; value: 7; label: "mastered"; tint: Theme.colors.success }
            StatTile { width: (page.width - 16) / 3; value: 3; label: "days in a row, a long label"; tint: Theme.colors.gold }
        }

        Column {
            width: page.width
            spacing: 8
            ProgressBar { objectName: "gallery.progressZero"; width: 300; height: 8; value: 0 }
            ProgressBar { objectName: "gallery.progressDot"; width: 300; height: 8; value: 0.01 }
            ProgressBar { objectName: "gallery.progressHalf"; width: 300; height: 8; value: 0.5; tint: Theme.colors.success }
            ProgressBar { objectName: "gallery.progressOver"; width: 300; height: 8; value: 1.3 }
        }

        AutoAdvanceButton {
            objectName: "gallery.autoAdvance"
            width: page.width
            title: "Next word"
            systemImage: "arrow.right"
            armed: true
            duration: 1.8
            onTriggered: window.advanced++
        }
        AutoAdvanceButton {
            objectName: "gallery.autoAdvanceIdle"
            width: page.width
            title: "Next"
            armed: false
            onTriggered: window.idleTaps++
        }

        Row {
            spacing: 10
            Repeater {
                model: ["mic.fill", "book.fill", "checkmark.circle.fill", "xmark.circle.fill", "gearshape",
                        "flame.fill", "chevron.right", "waveform", "pause.fill", "star.fill"]
                SymbolImage { required property string modelData; name: modelData; size: TextStyle.title3; color: Theme.colors.ink }
            }
        }
        Row {
            spacing: 12
            Repeater {
                model: ["der", "die", "das"]
                Text {
                    required property string modelData
                    text: modelData
                    font.pixelSize: TextStyle.title3
                    font.weight: Font.Bold
                    color: Theme.colors.articleColor(modelData)
                }
            }
            Rectangle { objectName: "gallery.roadBackground"; width: 40; height: 24; radius: 6; color: Theme.colors.roadBackground }
            Rectangle { width: 24; height: 24; radius: 12; color: Theme.colors.roadGold }
            Rectangle { width: 24; height: 24; radius: 12; color: Theme.colors.roadSuccess }
        }
    }
}
