pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The end of a road: the stars as the screen reveals them, "Road finished", the counts, the best
// streak, the words saved for later, and one of three sets of finish buttons: "Continue" for a
// lesson; "Keep going: more due words" while review words are due; else "Drive again" and
// "Choose a road".
//
//   RoadSummary { width: parent.width; model: roadModel }
Column {
    id: root
    objectName: "road.summary"

    required property RoadGameViewModel model
    property ThemePalette colors: Theme.colors
    readonly property RoadGame game: model.game

    spacing: 14

    Item {
        objectName: "road.stars"
        width: root.width
        // 4 points above and below the stars.
        height: starRow.implicitHeight + 8
        Accessible.role: Accessible.StaticText
        Accessible.name: root.model.starsLabel
        // The glow: gold fading to clear 110 points out from the centre, there once a star shows.
        Canvas {
            id: glow
            objectName: "road.stars.glow"
            anchors.centerIn: parent
            width: 220
            height: 220
            readonly property color gold: root.colors.gold
            opacity: root.model.shownStars > 0 ? 0.35 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 500; easing.type: Easing.OutQuad } }
            onGoldChanged: requestPaint()
            onAvailableChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                const gradient = ctx.createRadialGradient(110, 110, 0, 110, 110, 110)
                gradient.addColorStop(0, Qt.rgba(gold.r, gold.g, gold.b, 1))
                gradient.addColorStop(1, Qt.rgba(gold.r, gold.g, gold.b, 0))
                ctx.fillStyle = gradient
                ctx.fillRect(0, 0, width, height)
            }
        }
        Row {
            id: starRow
            anchors.centerIn: parent
            spacing: 8
            Repeater {
                model: 3
                Item {
                    id: star
                    required property int index
                    readonly property bool filled: index < root.model.shownStars
                    objectName: "road.star" + index
                    width: symbol.implicitWidth
                    height: symbol.implicitHeight
                    property real grown: filled ? 1 : 0.82
                    property real bounce: 1
                    scale: grown * bounce
                    Behavior on grown { SpringAnimation { spring: 5; damping: 0.5 } }
                    // The bounce each time the star fills or empties.
                    onFilledChanged: pop.restart()
                    SymbolBounce { id: pop; item: star }
                    // The filled star's yellow shadow, 8 points soft: the star itself blurred,
                    // at 0.6 behind it (none where the renderer draws no shaders).
                    MaterialBackdrop {
                        id: silhouette
                        sourceItem: symbol
                        sourceRect: Qt.rect(-12, -12, symbol.width + 24, symbol.height + 24)
                        downsample: 2.5
                        live: star.filled
                    }
                    MaterialBackground {
                        x: symbol.x - 12
                        y: symbol.y - 12
                        width: symbol.width + 24
                        height: symbol.height + 24
                        z: -1
                        backdrop: silhouette
                        tint: "transparent"
                        opacity: star.filled ? 0.6 : 0
                        Behavior on opacity { NumberAnimation { duration: 200 } }
                    }
                    SymbolImage {
                        id: symbol
                        name: star.filled ? "star.fill" : "star"
                        size: 36
                        color: star.filled ? "yellow" : Qt.rgba(1, 1, 1, 0.35)
                    }
                }
            }
        }
    }
    Text {
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        text: "Road finished"
        font.pixelSize: TextStyle.title2
        font.weight: Font.Bold
        color: "white"
    }
    Text {
        objectName: "road.summary.count"
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: root.model.countLine
        font.pixelSize: TextStyle.subheadline
        color: "white"
    }
    Row {
        visible: root.model.bestStreakLine !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 6
        SymbolImage { name: "flame.fill"; size: TextStyle.subheadline; color: "orange" }
        Text {
            text: root.model.bestStreakLine
            font.pixelSize: TextStyle.subheadline
            color: "orange"
        }
    }
    Text {
        objectName: "road.summary.saved"
        visible: text !== ""
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: root.model.savedForLater
        textFormat: Text.PlainText
        font.pixelSize: TextStyle.subheadline
        color: Qt.rgba(1, 1, 1, 0.8)
    }
    Text {
        visible: root.model.listeningRoad
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: "Listening road: every word you said counted. Roads with a check are marked in the list."
        font.pixelSize: TextStyle.caption
        color: Qt.rgba(1, 1, 1, 0.75)
    }

    PrimaryButtonStyle {
        objectName: "road.finish.continue"
        visible: root.model.finishSet === RoadPlay.Continue
        width: root.width
        text: "Continue"
        systemImage: "arrow.right.circle.fill"
        colors: root.colors
        onClicked: root.model.continueLesson()
    }
    PrimaryButtonStyle {
        objectName: "road.finish.fresh"
        visible: root.model.finishSet === RoadPlay.KeepGoing
        width: root.width
        text: "Keep going: more due words"
        systemImage: "arrow.right.circle.fill"
        colors: root.colors
        onClicked: root.model.keepGoing()
    }
    RoadButtonPair {
        visible: root.model.finishSet === RoadPlay.KeepGoing
        width: root.width
        firstText: "Same words again"
        firstSymbol: "arrow.counterclockwise"
        firstName: "road.finish.again"
        secondText: "Choose a road"
        secondSymbol: "map"
        secondName: "road.finish.choose"
        colors: root.colors
        onFirstClicked: root.model.restartRoad()
        onSecondClicked: root.model.leave()
    }
    RoadButtonPair {
        visible: root.model.finishSet === RoadPlay.Again
        width: root.width
        firstText: "Drive again"
        firstSymbol: "arrow.counterclockwise"
        firstName: "road.finish.again"
        secondText: "Choose a road"
        secondSymbol: "map"
        secondPrimary: true
        secondName: "road.finish.choose"
        swapWhenStacked: true
        colors: root.colors
        onFirstClicked: root.model.restartRoad()
        onSecondClicked: root.model.leave()
    }
}
