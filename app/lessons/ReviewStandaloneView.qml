import QtQuick
import Quendal

// The review the Learn tab pushes from its review card: a review block behind the review area's
// package gate, titled "Review", with the silent-mode switch for the top bar. `closed` once the
// block is over (the screen is to be popped).
//
//   ReviewStandaloneView { readiness: app.readiness; onClosed: stack.pop() }
SoundScreenFrame {
    id: root
    objectName: "reviewStandalone"

    signal closed()

    title: qsTr("Review")
    area: "review"
    content: Component {
        ReviewBlockView {
            silent: root.silentMode.on
            colors: root.colors
            onFinished: root.closed()
        }
    }
}
