#pragma once
// A texture of a sprite scene as the frame model sees it: a rectangle of a shared image with
// its size in points. The renderer uploads each image once per window. A null texture (no
// image, size zero) stands for a name the art does not have.
#include <memory>

#include <QImage>
#include <QRect>
#include <QSizeF>

namespace quendal {

struct SceneTexture {
    std::shared_ptr<const QImage> image;
    QRect source;  // in the image's pixels
    QSizeF size;   // in points

    bool isNull() const { return !image; }
    // The same image part, not merely equal pixels.
    bool operator==(const SceneTexture &other) const
    {
        return image == other.image && source == other.source && size == other.size;
    }

    // The whole of `image`, at `pixelsPerPoint`.
    static SceneTexture fromImage(QImage image, double pixelsPerPoint);
};

} // namespace quendal
