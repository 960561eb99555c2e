pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The practice screen's result below the band: the quality banner, the package notice, the busy
// row or the failure, else the take's sounds, the trend, the drill button, the sound hint and the
// word chips; under all but an empty section the take's playback bar with the band's hint.
//
//   PracticeResultSection { width: parent.width; stage: practice.result; player: practice.player
//                           readiness: practice.readiness }
Column {
    id: root

    required property PracticeResultStage stage
    property QtObject player: null
    property Readiness readiness: null
    // Plays the whole reference of the text.
    property var referenceHandler: null
    property ThemePalette colors: Theme.colors

    spacing: 10

    QualityBanner {
        objectName: "result.quality"
        width: root.width
        visible: root.stage.content === PracticeResultStage.Quality
        quality: root.stage.quality !== "" ? root.stage.quality : "ok"
        measurement: root.stage.measurement
    }

    Rectangle {
        objectName: "result.package"
        width: root.width
        visible: root.stage.content === PracticeResultStage.Package
        height: visible ? 320 : 0
        radius: 12
        color: root.colors.card
        NeedsPackageView {
            x: 12
            y: 12
            width: parent.width - 24
            height: parent.height - 24
            readiness: root.readiness
            area: "speak"
        }
    }

    Row {
        objectName: "result.assessing"
        visible: root.stage.content === PracticeResultStage.Assessing
        spacing: 10
        MicSpinner {
            anchors.verticalCenter: parent.verticalCenter
            running: parent.visible
            color: root.colors.inkSecondary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Assessing…")
            font.pixelSize: TextStyle.subheadline
            color: root.colors.inkSecondary
        }
    }

    Row {
        objectName: "result.error"
        visible: root.stage.content === PracticeResultStage.Error
        width: root.width
        spacing: 6
        SymbolImage {
            id: errorSymbol
            name: "exclamationmark.triangle"
            size: TextStyle.subheadline
            color: root.colors.warning
        }
        Text {
            objectName: "result.errorText"
            width: root.width - errorSymbol.width - 6
            text: root.stage.errorText
            font.pixelSize: TextStyle.subheadline
            color: root.colors.warning
            wrapMode: Text.Wrap
        }
    }

    // The panel.
    Column {
        objectName: "result.panel"
        visible: root.stage.content === PracticeResultStage.Panel
        width: root.width
        spacing: 10

        Rectangle {
            objectName: "result.soundRow"
            visible: root.stage.showsSoundRow
            width: parent.width
            height: row.implicitHeight + 16
            radius: 12
            color: root.colors.card
            SoundRowView {
                id: row
                x: 8
                y: 8
                width: parent.width - 16
                row: root.stage.soundRow
            }
        }
        Row {
            objectName: "result.trend"
            visible: root.stage.trendText !== ""
            spacing: 5
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: root.stage.trendSymbol
                size: TextStyle.caption
                color: root.colors.inkSecondary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.stage.trendText
                font.pixelSize: TextStyle.caption
                font.weight: Font.DemiBold
                color: root.colors.inkSecondary
            }
        }
        PrimaryButtonStyle {
            objectName: "result.drill"
            visible: root.stage.drillTitle !== ""
            width: parent.width
            text: root.stage.drillTitle
            systemImage: "scope"
            onClicked: root.stage.openDrill()
        }
        Rectangle {
            objectName: "result.hint"
            visible: root.stage.soundHint !== ""
            width: parent.width
            height: hintRow.implicitHeight + 20
            radius: 12
            color: root.colors.card
            Row {
                id: hintRow
                x: 10
                y: 10
                width: parent.width - 20
                spacing: 8
                SymbolImage {
                    id: mouth
                    name: "mouth"
                    size: TextStyle.subheadline
                    color: root.colors.ink
                }
                Text {
                    width: hintRow.width - mouth.width - 8
                    text: root.stage.soundHint
                    font.pixelSize: TextStyle.subheadline
                    color: root.colors.ink
                    wrapMode: Text.Wrap
                }
            }
        }
        AssessmentResultView {
            objectName: "result.words"
            width: parent.width
            result: root.stage.words
        }
    }

    // The take's playback.
    PlaybackBar {
        objectName: "result.playback"
        visible: root.stage.showsPlayback
        width: root.width
        player: root.player
        range: root.stage.range
        referenceHandler: root.referenceHandler
    }
    Text {
        objectName: "result.bandText"
        visible: root.stage.showsPlayback
        width: root.width
        text: qsTr("Tap the band: first your sound, then the reference. Drag to listen continuously.")
        font.pixelSize: TextStyle.caption2
        color: root.colors.inkTertiary
        wrapMode: Text.Wrap
    }
}
