pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A screen's error banner: the open error of the first of `areas` (in priority order) that has
// one in `center`, as a card at the top, closed with its close button. The screen's own content
// goes inside and is laid out below the banner.
//
//   ErrorBanner {
//       anchors.fill: parent
//       center: ErrorCenter
//       areas: ["package", "check"]
//       PracticeView { anchors.fill: parent }
//   }
Item {
    id: banner

    property QtObject center: null
    property var areas: []
    default property alias content: contentArea.data

    readonly property ErrorBannerModel model: bannerModel
    readonly property Item card: errorCard

    // The error on screen; it stays while its card leaves.
    property var displayedError
    property bool leaving: false

    function sync() {
        if (bannerModel.shown) {
            leave.stop()
            leaving = false
            displayedError = bannerModel.error
            enter.restart()
        } else if (displayedError !== undefined) {
            enter.stop()
            leaving = true
            leave.restart()
        }
    }

    ErrorBannerModel {
        id: bannerModel
        center: banner.center
        areas: banner.areas
        onErrorChanged: banner.sync()
    }
    Component.onCompleted: sync()

    // The top inset: the card with 8 points above, 6 below and 16 at each side.
    Item {
        id: inset
        width: parent.width
        height: errorCard.visible && !banner.leaving ? errorCard.implicitHeight + 8 + 6 : 0
        z: 1

        Behavior on height {
            NumberAnimation { duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
        }

        ErrorCard {
            id: errorCard

            // 0 in place, 1 moved out above the top edge and faded.
            property real away: 0

            x: 16
            y: 8 - away * (implicitHeight + 8)
            width: inset.width - 32
            opacity: 1 - away
            error: banner.displayedError
            center: banner.center
            dismissHandler: function() { bannerModel.dismiss() }
        }
    }

    Item {
        id: contentArea
        anchors.top: inset.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }

    NumberAnimation {
        id: enter
        target: errorCard
        property: "away"
        from: 1
        to: 0
        duration: 200
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
    }
    SequentialAnimation {
        id: leave
        NumberAnimation {
            target: errorCard
            property: "away"
            to: 1
            duration: 200
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
        }
        ScriptAction {
            script: {
                banner.displayedError = undefined
                banner.leaving = false
            }
        }
    }
}
