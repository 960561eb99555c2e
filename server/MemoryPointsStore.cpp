/*
 * Keeps point totals in memory by token and then key; a first addition starts from zero, and
 * reading an unknown token creates no entry.
 */
#include "server/PointsStore.h"

namespace quendal::server {

qint64 MemoryPointsStore::add(const QString &token, const QString &key, qint64 delta, const QString &)
{
    return m_totals[token][key] += delta;
}

PointsStore::Totals MemoryPointsStore::totals(const QString &token) const
{
    const auto it = m_totals.find(token);
    return it == m_totals.end() ? Totals{} : it->second;
}

void MemoryPointsStore::reset(const QString &token)
{
    m_totals.erase(token);
}

} // namespace quendal::server
