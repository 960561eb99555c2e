#pragma once
// The race protocol's messages in both directions, with the keys each carries: what the app sends
// and the server must understand, and what the server sends and the app reads. Besides "t".
#include <span>
#include <string_view>

namespace quendal::race::protocol {

struct MessageShape {
    std::string_view type;
    std::span<const std::string_view> keys;
};

// The app's messages, each with exactly the keys it sets.
std::span<const MessageShape> clientMessages();
// The server's messages, each with the keys the app reads from it.
std::span<const MessageShape> serverMessages();
// The shape of the type in the catalogue, or nullptr.
const MessageShape *findShape(std::span<const MessageShape> catalogue, std::string_view type);

// "search", "create", "join" and "reset": the messages that greet the server.
bool isGreeting(std::string_view type);
// What a racer sends to its room: "newRace", its reports and reactions, "leaveRace", "back",
// "endRace".
bool isRoomMessage(std::string_view type);

} // namespace quendal::race::protocol
