pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC
import Quendal

// The one button that starts or retries the language package's download, by the readiness's
// status: "Download now", "Download over cellular now" (waiting for Wi-Fi) or "Retry"; nothing
// while downloading, preparing, ready or unknown, and nothing at all without a readiness. A
// request that needs the learner's consent to use cellular data opens the consent question.
//
//   PackageActionButton { readiness: app.readiness; look: "prominent"; inPlaceCellularChoice: true }
Item {
    id: root

    property Readiness readiness: null
    // "compact" for rows, "prominent" (full width) for cards and full screens.
    property string look: "compact"
    // A missing package on cellular is offered as two full-width buttons at once.
    property bool inPlaceCellularChoice: false
    property ThemePalette colors: Theme.colors
    readonly property PackageActionModel model: action
    readonly property bool consentOpen: consent.opened

    implicitWidth: action.kind === PackageActionModel.Single ? (root.look === "compact" ? small.implicitWidth : 280)
                 : action.kind === PackageActionModel.CellularChoice ? 280 : 0
    implicitHeight: action.kind === PackageActionModel.Single ? (root.look === "compact" ? small.implicitHeight : wide.implicitHeight)
                  : action.kind === PackageActionModel.CellularChoice ? choice.implicitHeight : 0

    PackageActionModel {
        id: action
        readiness: root.readiness
        inPlaceCellularChoice: root.inPlaceCellularChoice
        onConsentChanged: consentShown ? consent.open() : consent.close()
    }

    PackageSmallButton {
        id: small
        objectName: visible ? "package.action" : ""
        visible: action.kind === PackageActionModel.Single && root.look === "compact"
        prominent: true
        text: action.label
        colors: root.colors
        onClicked: action.tap()
    }
    PrimaryButtonStyle {
        id: wide
        objectName: visible ? "package.action" : ""
        visible: action.kind === PackageActionModel.Single && root.look !== "compact"
        width: root.width
        compact: true
        text: action.label
        colors: root.colors
        onClicked: action.tap()
    }
    Column {
        id: choice
        visible: action.kind === PackageActionModel.CellularChoice
        width: root.width
        spacing: 8

        PrimaryButtonStyle {
            objectName: choice.visible ? "package.action" : ""
            width: parent.width
            text: action.label
            colors: root.colors
            onClicked: action.downloadOverCellular()
        }
        SecondaryButtonStyle {
            objectName: choice.visible ? "package.wifi" : ""
            width: parent.width
            compact: true
            text: action.wifiLabel
            colors: root.colors
            onClicked: action.downloadOverWifi()
        }
    }

    // The consent question, over the whole window; it stays attached while the button is empty.
    QQC.Popup {
        id: consent
        objectName: "package.consent"
        parent: QQC.Overlay.overlay
        x: 0
        y: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        padding: 0
        modal: true
        closePolicy: QQC.Popup.CloseOnEscape | QQC.Popup.CloseOnPressOutside
        onClosed: action.dismissConsent()
        background: Rectangle { color: Qt.rgba(0, 0, 0, 0.4) }

        contentItem: Item {
            MouseArea {
                anchors.fill: parent
                onClicked: consent.close()
            }
            Column {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 8
                spacing: 8

                ListSection {
                    width: parent.width
                    colors: root.colors
                    Item {
                        width: parent.width
                        implicitHeight: question.implicitHeight + 24
                        Column {
                            id: question
                            x: 16
                            y: 12
                            width: parent.width - 32
                            spacing: 4
                            Text {
                                width: parent.width
                                text: action.consentTitle
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                font.pixelSize: TextStyle.footnote
                                font.weight: Font.DemiBold
                                color: root.colors.inkSecondary
                            }
                            Text {
                                objectName: "package.consent.message"
                                width: parent.width
                                text: action.consentMessage
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                font.pixelSize: TextStyle.footnote
                                color: root.colors.inkSecondary
                            }
                        }
                    }
                    ListRow {
                        objectName: consent.opened ? "package.cellular" : ""
                        title: "Download over cellular"
                        tappable: true
                        colors: root.colors
                        onClicked: action.chooseCellular(true)
                    }
                    ListRow {
                        objectName: consent.opened ? "package.wifi" : ""
                        title: action.wifiLabel
                        tappable: true
                        separator: false
                        colors: root.colors
                        onClicked: action.chooseCellular(false)
                    }
                }
                ListSection {
                    width: parent.width
                    colors: root.colors
                    ListRow {
                        objectName: "package.consent.cancel"
                        title: "Cancel"
                        tappable: true
                        separator: false
                        colors: root.colors
                        onClicked: consent.close()
                    }
                }
            }
        }
    }
}
