#pragma once
// Where a gate picture's two posts and its cross beam sit, as fractions of the picture, and the
// table of them by gate texture name from the content file "gates" ({name: {"left", "right",
// "beam"}}, all three required). Also the order in which a gate's sprites go into the scene.
#include <map>
#include <optional>
#include <span>
#include <string>

#include <QByteArray>

namespace quendal {

struct GateGeometry {
    double left = 0.227;  // x of the left post, from the left edge
    double right = 0.862; // x of the right post
    double beam = 0.34;   // y of the cross beam, from the top edge

    bool operator==(const GateGeometry &) const = default;

    // The table of the learning language at first use, for the life of the process; empty when
    // the file is missing, unreadable or invalid. UI thread.
    static const std::map<std::string, GateGeometry> &all();
    // The table in `data`; nothing when it is not a valid table (one bad entry spoils it all).
    static std::optional<std::map<std::string, GateGeometry>> decode(const QByteArray &data);
};

// A gate's sprites, in the order they are added to the scene.
enum class GatePart { frame, signGlow, sign, barrier, post };
// All five for a word gate, only the frame for the finish gate.
std::span<const GatePart> gatePartOrder(bool isFinish);

} // namespace quendal
