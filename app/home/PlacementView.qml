import QtQuick
import Quendal

// The placement (level) test. Still being built: it finds no level, so it reports none.
UnbuiltScreenView {
    objectName: "placement"
    title: qsTr("Placement test")
    systemImage: "hourglass"

    // The found level ("A1" … "C1"), once the test can find one.
    signal done(string level)
}
