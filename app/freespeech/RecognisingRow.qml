pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Basic
import Quendal

// What a speaking screen shows while its take is recognised: a spinner, running only while the
// row shows, and "Recognising…".
//
//   RecognisingRow { objectName: "freeSpeech.recognising"; visible: speech.transcript === FreeSpeechModel.Recognising }
Row {
    id: row

    property ThemePalette colors: Theme.colors

    spacing: 10
    Basic.BusyIndicator {
        width: 20
        height: 20
        running: row.visible
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Recognising…")
        font.pixelSize: TextStyle.subheadline
        color: row.colors.inkSecondary
    }
}
