pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// What a speaking screen says about its take's speech recognition before a take: the one-time
// download (offered and started here), its progress, its failure (with a retry), or that the
// device cannot recognise the language. Nothing while recognition is ready. `name` prefixes the
// object names.
//
//   RecognitionNotice { name: "freeSpeech"; take: speech.take }
Column {
    id: root

    required property string name
    required property SpeakingTake take
    // A SpeakingTake notice.
    readonly property int notice: root.take.notice
    property ThemePalette colors: Theme.colors

    spacing: 14
    visible: notice !== SpeakingTake.None

    Rectangle {
        objectName: root.name + ".needsDownload"
        visible: root.notice === SpeakingTake.NeedsDownload
        width: root.width
        implicitHeight: cardColumn.implicitHeight + 24
        radius: 12
        antialiasing: true
        color: root.colors.secondaryFill
        Column {
            id: cardColumn
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 8
            SymbolLabel {
                width: parent.width
                symbol: "arrow.down.circle"
                text: qsTr("%1 speech recognition needs a one-time download.").arg(root.take.languageName)
            }
            Text {
                width: parent.width
                text: qsTr("Afterwards everything works offline. Recording and listening already work without it.")
                font.pixelSize: TextStyle.caption
                color: root.colors.inkSecondary
                wrapMode: Text.Wrap
            }
            PrimaryButtonStyle {
                objectName: root.name + ".download"
                compact: true
                text: qsTr("Download now")
                onClicked: root.take.downloadAssets()
            }
        }
    }
    Column {
        objectName: root.name + ".downloading"
        visible: root.notice === SpeakingTake.Downloading
        width: root.width
        spacing: 8
        SymbolLabel {
            width: parent.width
            symbol: "arrow.down.circle"
            text: qsTr("Downloading %1 speech recognition…").arg(root.take.languageName)
        }
        ProgressBar {
            width: parent.width
            height: 6
            value: root.take.downloadFraction
        }
    }
    ErrorCard {
        objectName: root.name + ".downloadFailed"
        visible: root.notice === SpeakingTake.Failed
        width: root.width
        error: root.take.noticeError
        retry: function() { root.take.downloadAssets() }
    }
    SymbolLabel {
        objectName: root.name + ".unsupported"
        visible: root.notice === SpeakingTake.Unsupported
        width: root.width
        symbol: "exclamationmark.triangle"
        size: TextStyle.footnote
        tint: root.colors.inkSecondary
        text: qsTr("On-device %1 speech recognition is not available on this device.").arg(root.take.languageName)
    }
}
