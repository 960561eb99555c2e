pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// A small map of one road drive on its region of the world map: the road dashed, a dot per gate
// (green when passed cleanly, orange after trouble, white ahead), the finish flag and the car,
// which glides to its next place.
//
//   RoadMiniMap { region: "forest"; gateCount: 5; attempts: [{ passed: true, heartSpent: false }]; index: 1 }
Item {
    id: root

    property string region
    property int gateCount: 0
    // One per finished gate: { passed, heartSpent }.
    property var attempts: []
    property int index: 0
    property bool finished: false
    property ThemePalette colors: Theme.colors
    readonly property RoadMiniMapModel model: layout

    implicitWidth: 132
    implicitHeight: 78

    Accessible.role: Accessible.Graphic
    Accessible.name: layout.accessibleLabel

    RoadMiniMapModel {
        id: layout
        region: root.region
        gateCount: root.gateCount
        attempts: root.attempts
        index: root.index
        finished: root.finished
        size: Qt.size(root.width, root.height)
    }

    // The shadow under the rounded map.
    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 3
        anchors.bottomMargin: -3
        radius: 14
        color: Qt.rgba(0, 0, 0, 0.18)
        antialiasing: true
    }

    WorldMapPicture {
        objectName: "minimap.picture"
        anchors.fill: parent
        region: root.region
        stretch: true
        topRadius: 14
        bottomRadius: 14
        // Olive where the map has no picture.
        fallbackColor: Qt.rgba(0.3, 0.4, 0.25, 1)
    }

    Canvas {
        id: road
        objectName: "minimap.road"
        anchors.fill: parent
        readonly property var points: layout.road
        onPointsChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            if (points.length < 2)
                return
            ctx.strokeStyle = Qt.rgba(1, 1, 1, 0.75)
            ctx.lineWidth = 1.6
            ctx.lineCap = "round"
            ctx.lineJoin = "round"
            ctx.setLineDash([2 / 1.6, 3 / 1.6])
            ctx.beginPath()
            ctx.moveTo(points[0].x, points[0].y)
            for (let i = 1; i < points.length; ++i)
                ctx.lineTo(points[i].x, points[i].y)
            ctx.stroke()
        }
    }

    Repeater {
        model: layout.gates
        delegate: Rectangle {
            required property int index
            required property real cx
            required property real cy
            required property string outcome
            objectName: "minimap.gate" + index
            x: cx - 3
            y: cy - 3
            width: 6
            height: 6
            radius: 3
            antialiasing: true
            // Orange: the platform's standard orange, not the theme's.
            color: outcome === "passed" ? root.colors.success
                 : outcome === "trouble" ? "#FF9500" : Qt.rgba(1, 1, 1, 0.9)
            border.width: outcome === "open" ? 0.8 : 0
            border.color: Qt.rgba(0, 0, 0, 0.35)
        }
    }

    SymbolImage {
        objectName: "minimap.flag"
        name: "flag.checkered"
        size: 10
        font.weight: Font.Bold
        color: "white"
        x: layout.flag.x - width / 2
        y: layout.flag.y - 6 - height / 2
    }

    SymbolImage {
        id: car
        objectName: "minimap.car"
        name: "car.side.fill"
        size: 13
        font.weight: Font.Bold
        color: root.colors.gold
        x: layout.car.x - width / 2
        y: layout.car.y - 5 - height / 2
        transform: Scale {
            origin.x: car.width / 2
            xScale: layout.carMirrored ? -1 : 1
        }
        Behavior on x { NumberAnimation { duration: 1100; easing.type: Easing.InOutQuad } }
        Behavior on y { NumberAnimation { duration: 1100; easing.type: Easing.InOutQuad } }
    }

    // The edge of the map.
    Rectangle {
        anchors.fill: parent
        radius: 14
        color: "transparent"
        antialiasing: true
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.35)
    }
}
