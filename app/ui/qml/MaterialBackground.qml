import QtQuick

// A translucent material behind a control: the `backdrop` under it, blurred and lightly tinted,
// cut to a rounded rectangle (a capsule or a circle when `radius` is half the height) with a
// smooth edge. Without a backdrop, or where the renderer draws no shaders, a plain `fill`.
//
//   MaterialBackground { anchors.fill: parent; radius: height / 2; backdrop: barBackdrop }
Item {
    id: root

    property MaterialBackdrop backdrop: null
    property real radius: 0
    // Over the blur; its alpha is how much of it covers the backdrop.
    property color tint: Qt.rgba(0, 0, 0, 0.2)
    property color fill: tint
    readonly property bool blurs: backdrop !== null && backdrop.sourceItem !== null
                                  && GraphicsInfo.api !== GraphicsInfo.Software
                                  && GraphicsInfo.shaderType === GraphicsInfo.RhiShader

    // This item's top left on the backdrop's source item. Summing the positions up the parents
    // (instead of one mapToItem) makes the binding follow every ancestor that moves.
    readonly property point origin: {
        const source = backdrop ? backdrop.sourceItem : null
        if (!source)
            return Qt.point(0, 0)
        let x = 0
        let y = 0
        for (let p = root; p; p = p.parent) {
            if (p === source.parent)
                return Qt.point(x - source.x, y - source.y)
            x += p.x
            y += p.y
        }
        return root.mapToItem(source, 0, 0)
    }

    Rectangle {
        anchors.fill: parent
        visible: !root.blurs
        radius: root.radius
        color: root.fill
        antialiasing: true
    }
    Loader {
        anchors.fill: parent
        active: root.blurs
        sourceComponent: ShaderEffect {
            readonly property rect copied: root.backdrop ? root.backdrop.area : Qt.rect(0, 0, 1, 1)
            readonly property size texels: root.backdrop ? root.backdrop.textureSize : Qt.size(1, 1)
            property MaterialBackdrop source: root.backdrop
            property vector4d area: Qt.vector4d((root.origin.x - copied.x) / copied.width,
                                                (root.origin.y - copied.y) / copied.height,
                                                root.width / copied.width, root.height / copied.height)
            property vector2d texel: Qt.vector2d(1 / texels.width, 1 / texels.height)
            property vector2d extent: Qt.vector2d(root.width, root.height)
            property real radius: root.radius
            property vector4d tint: Qt.vector4d(root.tint.r, root.tint.g, root.tint.b, root.tint.a)
            fragmentShader: "qrc:/shaders/material.frag.qsb"
        }
    }
}
