pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// The learning-language chooser as a sheet: taps stay on it; its "Done" (named `closeName`) and
// the chooser's own dismissal both end in `closed`.
//
//   LanguageChoiceSheet { closeName: "languages.close"; settings: view.learn.settings; onClosed: view.showLanguages = false }
Rectangle {
    id: sheet

    property string closeName
    // The settings store the choice is written to.
    required property QtObject settings
    property ThemePalette colors: Theme.colors

    signal closed()

    color: colors.background

    // Taps stay on the sheet.
    MouseArea { anchors.fill: parent }
    LanguageChoiceView {
        anchors.fill: parent
        mode: LanguageChoiceModel.Settings
        settings: sheet.settings
        onDismiss: sheet.closed()
    }
    T.AbstractButton {
        objectName: sheet.closeName
        anchors.right: parent.right
        anchors.rightMargin: 16
        implicitWidth: closeText.implicitWidth
        implicitHeight: 44
        Accessible.name: closeText.text
        contentItem: Text {
            id: closeText
            text: "Done"
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: TextStyle.body
            font.weight: Font.DemiBold
            color: sheet.colors.accent
        }
        onClicked: sheet.closed()
    }
}
