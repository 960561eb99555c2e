pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// Everything the learner needs at the current gate: the prompt line with its badge, the tempo,
// hear-again and save buttons, then by phase the word strip, the sounds of the last take, the
// comparison with the last attempt, the hint and the note, the decision, the hold-to-talk hint,
// the pause panel or the syllable drill.
//
//   RoadGateCard { width: parent.width; model: roadModel }
Column {
    id: root
    objectName: "road.gateCard"

    required property RoadGameViewModel model
    property ThemePalette colors: Theme.colors
    readonly property RoadGame game: model.game
    readonly property RoadSession session: model.session
    readonly property color promptColor: Qt.rgba(0.78, 0.66, 1, 1)

    function toneColor(tone: int): color {
        switch (tone) {
        case RoadPlay.White95: return Qt.rgba(1, 1, 1, 0.95)
        case RoadPlay.White85: return Qt.rgba(1, 1, 1, 0.85)
        case RoadPlay.White80: return Qt.rgba(1, 1, 1, 0.8)
        case RoadPlay.Green: return root.colors.success
        case RoadPlay.Orange: return "orange"
        default: return root.promptColor
        }
    }

    spacing: 12

    // Header: badge and prompt, then tempo, hear again and save.
    Item {
        width: root.width
        height: Math.max(46, buttons.height)

        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            Accessible.role: Accessible.StaticText
            Accessible.name: root.model.promptText
            Accessible.description: root.model.currentWord

            Item {
                id: badge
                width: 46
                height: 46
                readonly property color tint: root.toneColor(root.model.promptTone)
                Rectangle {
                    anchors.centerIn: parent
                    visible: root.model.badgeActive
                    width: 34 + 22 * (root.session ? root.session.micLevel : 0)
                    height: width
                    radius: width / 2
                    color: "transparent"
                    border.width: 2
                    border.color: Qt.rgba(badge.tint.r, badge.tint.g, badge.tint.b, 0.6)
                    Behavior on width { NumberAnimation { duration: 80; easing.type: Easing.OutQuad } }
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: 34
                    height: 34
                    radius: 17
                    color: Qt.rgba(badge.tint.r, badge.tint.g, badge.tint.b, root.model.badgeActive ? 0.28 : 0.16)
                }
                SymbolImage {
                    objectName: "road.prompt.symbol"
                    anchors.centerIn: parent
                    name: root.model.promptSymbol
                    size: 15
                    color: badge.tint
                    // The car faces the way it drives.
                    transform: Scale { xScale: root.model.promptSymbol === "car.side.fill" ? -1 : 1; origin.x: 9 }
                }
            }
            Text {
                objectName: "road.prompt"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, root.width - 46 - 10 - buttons.width - 4)
                text: root.model.promptText
                font.pixelSize: TextStyle.title3
                font.weight: Font.Bold
                color: badge.tint
                // A long prompt on a narrow phone takes a second line rather than losing its end.
                wrapMode: Text.WordWrap
            }
        }
        Row {
            id: buttons
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            spacing: 8
            PressStyle {
                objectName: "road.tempo"
                Accessible.name: "Reference tempo"
                Accessible.description: root.model.tempoLabel
                onClicked: root.model.cycleTempo()
                contentItem: Rectangle {
                    implicitWidth: Math.max(44, tempoText.implicitWidth + 12)
                    implicitHeight: 44
                    radius: 22
                    color: Qt.rgba(1, 1, 1, 0.14)
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, 0.12)
                    Text {
                        id: tempoText
                        anchors.centerIn: parent
                        text: root.model.tempoLabel
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        color: root.model.tempoSlow ? root.colors.gold : "white"
                    }
                }
            }
            RoadCircleIcon {
                objectName: "road.hearAgain"
                card: true
                enabled: root.model.canHearAgain
                symbol: root.model.showsAnswerButton ? "eye.fill" : "speaker.wave.2.fill"
                label: root.model.showsAnswerButton ? "Show the answer" : "Say it to me"
                onClicked: root.model.hearAgain()
            }
            RoadCircleIcon {
                objectName: "road.save"
                card: true
                symbol: root.model.saved ? "star.fill" : "star"
                tint: root.model.saved ? "yellow" : "white"
                label: root.model.saved ? "Saved" : "Save"
                onClicked: root.model.toggleSaved()
            }
        }
    }

    WordInfoStrip {
        visible: root.model.showsStrip
        width: root.width
        word: root.model.currentWord
        card: root.model.card
        colors: root.colors
        onExampleTapped: root.model.speakExample()
    }

    SoundRowView {
        objectName: "road.soundRow"
        visible: root.model.showsSoundRow
        width: root.width
        row: root.model.soundRow
        colors: root.colors
    }

    Loader {
        active: root.model.drilling
        visible: active
        width: root.width
        sourceComponent: RoadDrillPanel { model: root.model; colors: root.colors }
    }

    Row {
        objectName: "road.comparison"
        visible: !root.model.drilling && root.model.comparisonText !== ""
        spacing: 6
        SymbolImage { name: root.model.comparisonSymbol; size: TextStyle.caption; color: Qt.rgba(1, 1, 1, 0.85) }
        Text {
            text: root.model.comparisonText
            font.pixelSize: TextStyle.caption
            font.weight: Font.DemiBold
            color: Qt.rgba(1, 1, 1, 0.85)
        }
    }

    RoadHintRow {
        objectName: "road.hint"
        visible: root.model.showsHint
        width: root.width
        text: root.game ? root.game.hint : ""
        colors: root.colors
    }

    RoadHintRow {
        objectName: "road.note"
        visible: root.model.showsNote
        width: root.width
        text: root.game ? root.game.note : ""
        symbol: "ear"
        symbolColor: "white"
        fill: Qt.rgba(1, 1, 1, 0.12)
        colors: root.colors
    }

    // The decision after the second note: stacked, the move-on button goes on top.
    RoadButtonPair {
        objectName: "road.decision"
        visible: !root.model.drilling && root.model.phase === RoadGame.Decide
        width: root.width
        firstText: "Try again"
        firstSymbol: "arrow.counterclockwise"
        firstName: "road.decision.retry"
        secondText: root.model.moveOnText
        secondSymbol: root.model.moveOnSymbol
        secondPrimary: true
        secondName: "road.decision.moveOn"
        swapWhenStacked: true
        colors: root.colors
        onFirstClicked: root.model.retryGate()
        onSecondClicked: root.model.moveOn()
    }

    Item {
        objectName: "road.holdHint"
        visible: root.model.showsHoldHint
        width: root.width
        height: Math.max(hintText.implicitHeight, mic.visible ? mic.height : 0)
        Text {
            id: hintText
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - (mic.visible ? mic.width + 10 : 0)
            text: root.model.holdHint
            font.pixelSize: TextStyle.footnote
            font.weight: Font.DemiBold
            color: Qt.rgba(1, 1, 1, 0.75)
            wrapMode: Text.WordWrap
            maximumLineCount: 2
        }
        RoadHoldMic {
            id: mic
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            visible: !SpeechSettings.autoListen
            holding: root.session ? root.session.holding : false
            level: root.session ? root.session.micLevel : 0
            colors: root.colors
            onPressed: root.model.holdBegan()
            onReleased: root.model.holdEnded()
        }
    }

    RoadButtonPair {
        objectName: "road.pausePanel"
        visible: !root.model.drilling && root.model.phase === RoadGame.Paused
        width: root.width
        firstText: "Resume"
        firstSymbol: "play.fill"
        firstPrimary: true
        firstName: "road.resume"
        secondText: "Leave road"
        secondSymbol: "xmark"
        secondName: "road.leave"
        colors: root.colors
        onFirstClicked: root.model.resume()
        onSecondClicked: root.model.leave()
    }

    Text {
        objectName: "road.listeningHint"
        visible: root.model.showsListeningHint
        width: root.width
        text: "Listening road: no sound check here. The gate opens as soon as you say the word."
        font.pixelSize: TextStyle.caption
        color: Qt.rgba(1, 1, 1, 0.75)
        wrapMode: Text.WordWrap
    }
}
