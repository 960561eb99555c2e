pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The playback speed, as three segments stored at once in the shared setting "playbackRate".
// A stored speed that is none of the three selects no segment.
SegmentedPicker {
    readonly property SpeedPickerModel model: picker

    title: qsTr("Speed")
    segmentName: "speed"
    labels: picker.labels
    currentIndex: picker.selectedIndex
    implicitWidth: 358
    implicitHeight: 36
    Accessible.name: qsTr("Playback speed for you and the reference")

    onChosen: index => picker.choose(index)

    SpeedPickerModel {
        id: picker
        settings: SpeechSettings
    }
}
