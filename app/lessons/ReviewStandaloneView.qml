pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The review the Learn tab pushes from its review card: a review block behind the review area's
// package gate, titled "Review", with the silent-mode switch for the top bar. `closed` once the
// block is over (the screen is to be popped).
//
//   ReviewStandaloneView { env: learn; readiness: app.readiness; onClosed: stack.pop() }
SoundScreenFrame {
    id: root
    objectName: "reviewStandalone"

    required property LearnEnvironment env

    signal closed()

    settings: root.env ? root.env.settings : null
    title: qsTr("Review")
    area: "review"
    content: Component {
        ReviewBlockView {
            env: root.env
            silent: root.silentMode.on
            onFinished: root.closed()
        }
    }
}
