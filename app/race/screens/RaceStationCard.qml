pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC
import Quendal

// The station card of the station the own car is at: the header (station, kind, attempt), the
// prompt, and the options in a row, a grid of two or one column, or the speaking dock; the
// verdict with the correction or the solution once the station is decided; the short stop. The
// round judges every tap.
Column {
    id: root

    required property RaceViewModel race
    property ThemePalette colors: Theme.colors
    readonly property raceCardContent card: root.race.card
    readonly property bool open: root.card.open
    readonly property string block: root.card.block

    spacing: 10
    visible: root.card.shown

    // Header.
    Item {
        width: root.width
        height: Math.max(titleText.implicitHeight, statusText.implicitHeight)
        Text {
            id: titleText
            objectName: "race.card.title"
            width: parent.width - statusText.implicitWidth - 8
            wrapMode: Text.WordWrap
            text: root.card.title
            font.pixelSize: TextStyle.footnote
            font.weight: Font.DemiBold
            color: root.colors.inkTertiary
        }
        Text {
            id: statusText
            objectName: "race.card.status"
            anchors.right: parent.right
            text: root.card.status
            font.pixelSize: TextStyle.footnote
            color: root.colors.inkTertiary
        }
    }

    // Prompt block.
    Row {
        visible: root.block === "task" && root.card.kind === "hear"
        spacing: 12
        QQC.Button {
            objectName: "race.hear"
            width: 56
            height: 56
            Accessible.name: qsTr("What do you hear?")
            contentItem: SymbolImage {
                name: "speaker.wave.3.fill"
                size: 28
                color: root.colors.accent
            }
            background: Rectangle {
                radius: 12
                color: root.colors.accentSoft
            }
            onClicked: root.race.replay()
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("What do you hear?")
            font.pixelSize: TextStyle.title3
            font.weight: Font.Bold
            color: root.colors.ink
        }
    }
    LearningText {
        objectName: "race.card.prompt"
        visible: root.block === "task" && root.card.showsPrompt
        width: root.width
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        rightToLeft: root.card.promptRightToLeft
        content: root.card.prompt
        font.pixelSize: root.card.largePrompt ? 30 : TextStyle.body
        font.weight: root.card.largePrompt ? Font.Bold : Font.DemiBold
        color: root.colors.ink
    }
    Text {
        visible: (root.block === "task" || root.block === "solution") && root.card.meaning !== ""
        width: root.width
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        text: root.card.meaning
        font.pixelSize: TextStyle.subheadline
        font.weight: Font.DemiBold
        color: root.colors.goldInk
    }

    // Answer block: a row (article, right or wrong), a grid of two or one column.
    Row {
        id: optionRow
        visible: root.block === "task" && root.card.layout === "row"
        width: root.width
        spacing: 10

        QQC.Button {
            objectName: "race.listen.row"
            visible: root.card.kind === "trueFalse"
            width: 44
            height: 44
            anchors.verticalCenter: parent.verticalCenter
            enabled: root.open
            Accessible.name: qsTr("Listen")
            contentItem: SymbolImage {
                name: "speaker.wave.2.fill"
                size: TextStyle.body
                color: root.colors.accent
            }
            background: Rectangle {
                radius: 10
                color: root.colors.accentSoft
            }
            onClicked: root.race.replay()
        }
        Repeater {
            model: optionRow.visible ? root.card.options : []
            delegate: AnswerButtonStyle {
                id: rowOption
                required property raceCardOption modelData
                readonly property int count: root.card.options.length
                readonly property real spare: root.card.kind === "trueFalse" ? 54 : 0
                width: (optionRow.width - spare - (count - 1) * optionRow.spacing) / count
                topPadding: 16
                bottomPadding: 16
                text: rowOption.modelData.text
                font.pixelSize: TextStyle.title3
                font.weight: root.card.kind === "article" ? Font.Black : Font.DemiBold
                enabled: rowOption.modelData.enabled
                answerState: rowOption.modelData.wrong ? "wrong" : "idle"
                onClicked: root.race.pick(rowOption.modelData.index)

                Rectangle {
                    visible: rowOption.modelData.stripe !== ""
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 18; rightMargin: 18; bottomMargin: 6 }
                    height: 4
                    radius: 2
                    color: rowOption.modelData.stripe !== "" ? root.colors.articleColor(rowOption.modelData.stripe) : "transparent"
                }
            }
        }
    }
    Grid {
        id: optionGrid
        objectName: "race.options"
        visible: root.block === "task" && (root.card.layout === "grid" || root.card.layout === "column")
        width: root.width
        columns: root.card.layout === "grid" ? 2 : 1
        rowSpacing: 8
        columnSpacing: 8
        LayoutMirroring.enabled: root.card.optionsRightToLeft
        LayoutMirroring.childrenInherit: true

        Repeater {
            model: optionGrid.visible ? root.card.options : []
            delegate: AnswerButtonStyle {
                id: option
                required property raceCardOption modelData
                objectName: "race.answer." + option.modelData.index
                width: (optionGrid.width - (optionGrid.columns - 1) * optionGrid.columnSpacing) / optionGrid.columns
                text: option.modelData.text
                font.pixelSize: TextStyle.subheadline
                font.weight: Font.DemiBold
                enabled: option.modelData.enabled
                answerState: option.modelData.wrong ? "wrong" : "idle"
                onClicked: root.race.pick(option.modelData.index)
            }
        }
    }

    // The speaking station: the check's loading line or error card, and the microphone dock.
    RaceSpeakDock {
        visible: root.block === "task" && root.card.kind === "speak"
        width: root.width
        race: root.race
        open: root.open
    }

    // Solution block.
    AnswerVerdict {
        objectName: "race.verdict"
        visible: root.block === "solution"
        width: root.width
        correct: root.card.correct
    }
    CorrectionView {
        objectName: "race.correction"
        visible: root.block === "solution" && root.card.showsCorrection
        width: root.width
        rightToLeft: root.card.promptRightToLeft
        base: root.card.correctionBase
        rightText: root.card.resolution
        showBase: root.card.showBase
        fontSize: TextStyle.title3
    }
    LearningText {
        objectName: "race.resolution"
        visible: root.block === "solution" && !root.card.showsCorrection
        width: root.width
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        rightToLeft: root.card.promptRightToLeft
        content: root.card.resolution
        font.pixelSize: TextStyle.title2
        font.weight: Font.Bold
        color: root.colors.ink
    }
    Text {
        objectName: "race.why"
        visible: root.block === "solution" && root.card.why !== ""
        width: root.width
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        text: root.card.why
        font.pixelSize: TextStyle.footnote
        color: root.colors.inkSecondary
    }

    // Short stop.
    Item {
        objectName: "race.penalty"
        visible: root.block === "penalty"
        width: root.width
        height: Math.max(stopColumn.implicitHeight, cross.implicitHeight)

        Row {
            spacing: 12
            Text {
                id: cross
                anchors.verticalCenter: parent.verticalCenter
                text: "✕"
                font.pixelSize: 40
                font.weight: Font.Black
                color: root.colors.danger
            }
            Column {
                id: stopColumn
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Text {
                    text: qsTr("Twice wrong – short stop")
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: root.colors.ink
                }
                Text {
                    text: root.card.resolution
                    textFormat: Text.PlainText
                    font.pixelSize: TextStyle.title3
                    font.weight: Font.DemiBold
                    color: root.colors.ink
                }
            }
        }
        Text {
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            text: String(root.card.penaltyRemaining)
            font.pixelSize: 34
            font.weight: Font.Bold
            color: root.colors.inkSecondary
        }
    }
}
