#pragma once
// Reads the server's frames into messages. A frame that is no readable message is dropped; the
// first unreadable frame of each type yields one warning line, so a newer server's unknown shape
// is logged once per type and reader rather than on every frame.
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/race/RaceMessage.h"

namespace quendal {

class RaceFrameReader {
public:
    struct Result {
        std::optional<RaceMessage> message; // none for an unreadable frame
        // "message <type> not readable (<n> bytes) – newer server?", the first time a type is unreadable.
        std::optional<std::string> warning;
    };

    // `frame` is the frame's UTF-8 JSON, from a text or a binary frame alike.
    Result read(std::string_view frame);

    // The frame's "t" when it is text, else "?".
    static std::string probeType(std::string_view frame);

    // Types of the unreadable frames seen so far.
    const std::set<std::string> &loggedUnreadable() const { return m_loggedUnreadable; }

private:
    std::set<std::string> m_loggedUnreadable;
};

} // namespace quendal
