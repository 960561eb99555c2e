import QtQuick
import Quendal

// The Progress tab. Its figures and the recordings history are still being built.
UnbuiltScreenView {
    objectName: "tab.progress"
    title: qsTr("Progress")
    systemImage: "chart.line.uptrend.xyaxis"
}
