/*
 * Wraps a whole picture as a texture; at 2 pixels per point, 200 pixels give 100 points.
 */
#include "app/scene/SceneTexture.h"

namespace quendal {

SceneTexture SceneTexture::fromImage(QImage image, double pixelsPerPoint)
{
    if (image.isNull())
        return {};
    // Measured before the image is moved from.
    const QRect source = image.rect();
    const QSizeF size(source.width() / pixelsPerPoint, source.height() / pixelsPerPoint);
    return {std::make_shared<const QImage>(std::move(image)), source, size};
}

} // namespace quendal
