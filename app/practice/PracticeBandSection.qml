pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The practice screen's voice band with, until the learner first drags over it and not while
// recording, the hint that teaches scrubbing.
//
//   PracticeBandSection { width: parent.width; band: practice.band }
Column {
    id: root

    required property PracticeBand band
    property ThemePalette colors: Theme.colors

    spacing: 10

    VoiceRibbonView {
        objectName: "practice.band"
        width: root.width
        ribbon: root.band.view
    }
    Row {
        objectName: "practice.scrubHint"
        visible: root.band.showsScrubHint
        width: root.width
        spacing: 6
        SymbolImage {
            id: hand
            name: "hand.draw"
            size: TextStyle.caption
            color: root.colors.inkSecondary
        }
        Text {
            width: root.width - hand.width - 6
            text: qsTr("Drag your finger across the band to hear it. Slow over one sound, fast over the whole word.")
            font.pixelSize: TextStyle.caption
            color: root.colors.inkSecondary
            wrapMode: Text.Wrap
        }
    }
}
