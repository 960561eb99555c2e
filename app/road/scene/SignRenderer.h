#pragma once
// The word signs that hang from the road's gates, drawn on demand at 3 pixels per point from the
// word, its article, an optional second line on a hanging plate and a status badge, and kept
// for the 64 most recently rendered keys (the earliest rendered is evicted first, however often
// it was used since). A sign never gets wider than 4096 pixels: longer text is shrunk, then
// elided. UI thread.
#include <deque>
#include <optional>
#include <string>

#include <QImage>
#include <QSizeF>
#include <QString>

#include "app/scene/SceneTexture.h"
#include "core/road/SignKey.h"

namespace quendal {

class SignRenderer {
public:
    using Badge = SignBadge;
    using Key = SignKey;

    struct Sign {
        SceneTexture texture;
        QSizeF size;             // of the image, in points
        double plateHeight = 77; // of the main plate, in points
    };

    static constexpr int kCapacity = 64;
    static constexpr double kPixelsPerPoint = 3;
    static constexpr int kMaxPixelWidth = 4096;
    static constexpr double kPlateHeight = 77;

    // `platePath`: the plate picture ("sign"); the plates are drawn without it while it is missing.
    explicit SignRenderer(QString platePath);

    // The sign of `key`, rendered at the first request and then from the cache.
    Sign texture(const Key &key);
    // The sign image of `key`, drawn afresh; `plate` may be null.
    static QImage render(const Key &key, const QImage *plate);

    // The badge's symbol name and fill colour.
    static const char *symbol(Badge badge);
    static QColor fill(Badge badge);

private:
    QString m_platePath;
    std::optional<QImage> m_plate;
    std::deque<std::pair<Key, Sign>> m_cache; // in the order rendered, oldest first

    const QImage *plate();
};

} // namespace quendal
