import QtQuick

// What the materials of one bar blur: a small, live copy of the part of `sourceItem` under the bar
// (`sourceRect`, or all of it), one texel for every `downsample` points. One copy serves every
// material of the bar, so the scene under it is drawn once more, not once per control. The source
// item's parent must hold the materials too (see MaterialBackground).
//
//   MaterialBackdrop { id: barBackdrop; sourceItem: scene; sourceRect: Qt.rect(0, 0, width, 140) }
ShaderEffectSource {
    id: root

    property real downsample: 4
    // The part of the source copied, in the source item's coordinates.
    readonly property rect area: sourceRect.width > 0 && sourceRect.height > 0
                                 ? sourceRect
                                 : Qt.rect(0, 0, sourceItem ? sourceItem.width : 0, sourceItem ? sourceItem.height : 0)

    visible: false
    live: true
    hideSource: false
    recursive: false
    smooth: true
    textureSize: Qt.size(Math.max(1, Math.ceil(area.width / downsample)),
                         Math.max(1, Math.ceil(area.height / downsample)))
}
