pragma ComponentBehavior: Bound
import QtQuick
import Quendal

// The one window. Its content is keyed by the application's window identity: whenever that
// changes (a new service container after the welcome, a new learning language) the whole view
// tree below is destroyed and built anew over the new stores.
Window {
    id: root
    width: 390
    height: 844
    visible: true
    title: "Quendal"
    color: Theme.colors.background

    Repeater {
        model: [QuendalApp.windowIdentity]
        delegate: RootView {
            width: root.width
            height: root.height
            models: QuendalApp.models
            readiness: QuendalApp.readiness
            words: QuendalApp.words
            play: QuendalApp.play
            learn: QuendalApp.learn
            road: QuendalApp.road
            onContentArrived: QuendalApp.rebuildServices()
            onPackageCheckEnded: QuendalApp.packageCheckEnded()
        }
    }
}
