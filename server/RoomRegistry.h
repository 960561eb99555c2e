#pragma once
// Where the hub keeps its rooms beyond its own process. The embedded registry keeps nothing (the
// process is the only one); the Redis registry lets another instance take a room over.
#include <optional>

#include <QJsonObject>
#include <QString>

namespace quendal::server {

class Room;

class RoomRegistry {
public:
    virtual ~RoomRegistry() = default;
    // Claims a new room code for this instance; false when another holds it.
    virtual bool reserve(const QString &code) = 0;
    // A code claimed ahead for this instance, if one is ready (the new room then waits for
    // nothing).
    virtual std::optional<QString> reservedCode() { return std::nullopt; }
    // Keeps the room's state where another instance finds it.
    virtual void save(const Room &room) = 0;
    // The state of a room this instance took over, or nothing.
    virtual std::optional<QJsonObject> load(const QString &code) = 0;
    // The room closed.
    virtual void release(const QString &code) = 0;
};

class EmbeddedRoomRegistry final : public RoomRegistry {
public:
    bool reserve(const QString &) override { return true; }
    void save(const Room &) override {}
    std::optional<QJsonObject> load(const QString &) override { return std::nullopt; }
    void release(const QString &) override {}
};

} // namespace quendal::server
