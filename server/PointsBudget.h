#pragma once
// How many race points a token may still win: within any hour at most `perHour`, and from races
// against any one other token at most `perOpponent`. Racing honestly stays well inside both;
// farming points with tokens of one's own (or one friend) runs into them within minutes.
#include <deque>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QHash>
#include <QString>

namespace quendal::server {

struct PointsBounds {
    int perHour = 1200;
    int perOpponent = 600; // per hour, from races that other token ran in too
};

class PointsBudget {
public:
    explicit PointsBudget(PointsBounds bounds)
        : m_bounds(bounds)
    {
    }

    // The part of `delta` the token may win now (monotonic ms) in a race against `opponents`,
    // counted as won.
    int grant(const QString &token, const std::vector<QString> &opponents, int delta, qint64 nowMs);
    // Forgets what was won more than an hour ago.
    void prune(qint64 nowMs);
    // Tokens and pairs with points inside the hour (what the budget holds in memory).
    std::size_t tracked() const { return m_tokens.size() + m_pairs.size(); }

private:
    struct Won {
        qint64 at = 0;
        int points = 0;
    };
    using Window = std::deque<Won>;

    static int spent(Window &window, qint64 nowMs);

    PointsBounds m_bounds;
    std::unordered_map<QString, Window> m_tokens;
    std::map<std::pair<QString, QString>, Window> m_pairs;
};

} // namespace quendal::server
