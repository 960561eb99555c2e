pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendal

// A plain button that only reacts: its label shrinks to 0.92 while pressed with a quick spring, and a
// light haptic plays at touch-down. Give it a `contentItem`.
T.AbstractButton {
    id: control

    padding: 0
    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight
    scale: pressed ? 0.92 : 1.0

    onPressedChanged: {
        if (pressed)
            Haptics.lightImpact()
    }

    // Qt's spring steps every 16 ms with v += spring·diff − damping·v; these values give a spring
    // with a 0.22 s response and a damping fraction of 0.6.
    Behavior on scale {
        SpringAnimation { spring: 13.05; damping: 0.548; epsilon: 0.001 }
    }
}
