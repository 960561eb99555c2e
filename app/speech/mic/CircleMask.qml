pragma ComponentBehavior: Bound
import QtQuick

// A round hit area for `target`: only points inside the largest circle centred in it count.
//   MouseArea { containmentMask: CircleMask { target: parent } }
QtObject {
    property Item target

    function contains(point: point): bool {
        if (!target)
            return false
        const r = Math.min(target.width, target.height) / 2
        const dx = point.x - target.width / 2
        const dy = point.y - target.height / 2
        return dx * dx + dy * dy <= r * r
    }
}
