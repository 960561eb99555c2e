import QtQuick
import Quendal

// The picture header over the list of a SoundTopicsView. A file of its own whose root is the
// component: Qt 6.4's ListView cannot make the components of a file bound to its components.
// It reads its view's palette, untyped, from the parent of the list it heads (naming the view's
// type here would make the view and its header need each other).
//
//   ListView { header: SoundTopicsHeader {} }   // the list of a SoundTopicsView
Component {
    Item {
        id: head
        readonly property var view: ListView.view ? ListView.view.parent : null
        width: ListView.view ? ListView.view.width - 32 : 0
        height: picture.implicitHeight + 24
        WorldHeader {
            id: picture
            y: 16
            width: parent.width
            image: "header-sounds.jpg"
            title: qsTr("Sounds")
            subtitle: qsTr("Practise one sound at a time: listen to the pair, say it, compare.")
            pictureHeight: 132
            colors: head.view ? head.view.colors : Theme.colors
        }
    }
}
