#pragma once
// Lowering a picture's colour the way a saturation filter does, for the pictures of cards and of
// the world map.
#include <QImage>

namespace quendal::ImageTone {

// Each pixel moved towards its luminance (Rec. 709 weights): 1 keeps the colours (the same image
// is returned), 0 gives grey.
QImage withSaturation(const QImage &image, qreal saturation);

} // namespace quendal::ImageTone
