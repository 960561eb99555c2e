pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A feature screen behind its area's requirements: the screen when everything the area needs is
// on the device (or there is no readiness to ask), otherwise the needs-package notice in its
// place. It follows the readiness, so the screen appears by itself once the package or the
// speech assets arrive; the screen is made only while it shows.
//
//   RequirementGate {
//       anchors.fill: parent
//       readiness: app.readiness
//       area: "lesson"
//       content: Component { LessonView { … } }
//   }
Item {
    id: root

    property Readiness readiness: null
    property string area
    property Component content
    property ThemePalette colors: Theme.colors
    readonly property bool opens: gate.opens
    // The gated screen while it shows.
    readonly property Item contentItem: screen.item

    implicitWidth: 390
    implicitHeight: 844

    RequirementGateModel {
        id: gate
        readiness: root.readiness
        area: root.area
    }

    BoundLoader {
        id: screen
        anchors.fill: parent
        active: gate.opens
        sourceComponent: root.content
    }
    BoundLoader {
        anchors.fill: parent
        active: !gate.opens
        sourceComponent: NeedsPackageView {
            readiness: root.readiness
            area: root.area
        }
    }
}
