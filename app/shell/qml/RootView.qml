import QtQuick
import Quendal

// The root view as far as it stands: the title and where the language package is. Showing it,
// or a new container reaching it (before the welcome the view is kept), starts the package check.
Item {
    id: view
    objectName: "rootView"
    required property Readiness readiness

    Column {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 12

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Quendal"
            font.pixelSize: TextStyle.largeTitle
            font.weight: Font.Bold
            color: Theme.colors.ink
        }

        Text {
            objectName: "packageStatus"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("Language package: %1").arg(view.readiness ? view.readiness.packageStatusText : "")
            font.pixelSize: TextStyle.body
            color: Theme.colors.inkSecondary
        }
    }

    Component.onCompleted: QuendalApp.rootViewShown()
    onReadinessChanged: QuendalApp.rootViewShown()
}
