/*
 * Holds one double of seconds and converts to and from Unix time by a fixed shift. The constructor
 * from a raw number is private, so callers must name the unit and epoch through a factory.
 */
#pragma once
// A moment in time as learner files store it: seconds since 2001-01-01 00:00:00 UTC.
#include <compare>

namespace quendal {

class Instant {
public:
    // Seconds between 1970-01-01 and 2001-01-01 (UTC).
    static constexpr double kReferenceOffset = 978307200.0;

    constexpr Instant() = default;
    static constexpr Instant fromReferenceSeconds(double s) { return Instant(s); }
    static constexpr Instant fromUnixSeconds(double s) { return Instant(s - kReferenceOffset); }
    // For example, 978307201000 ms is 978307201 Unix seconds, stored as 1.
    static constexpr Instant fromUnixMilliseconds(double ms) { return fromUnixSeconds(ms / 1000.0); }

    constexpr double referenceSeconds() const { return m_seconds; }
    constexpr double unixSeconds() const { return m_seconds + kReferenceOffset; }
    constexpr double unixMilliseconds() const { return unixSeconds() * 1000.0; }

    constexpr Instant plusSeconds(double s) const { return Instant(m_seconds + s); }
    constexpr double secondsSince(Instant other) const { return m_seconds - other.m_seconds; }

    // Comparing doubles gives a partial ordering: a NaN instant is unordered, even against itself.
    constexpr auto operator<=>(const Instant &) const = default;

private:
    constexpr explicit Instant(double s) : m_seconds(s) {}
    double m_seconds = 0.0;
};

} // namespace quendal
