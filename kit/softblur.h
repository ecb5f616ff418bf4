#pragma once

#include <QImage>

// A Gaussian blur of an image's coverage, for the soft edges the screens draw without an effect
// pass (shadows, glows).
namespace SoftBlur {

// The deviation of the Gaussian a blur of `radius` points uses: the platform's shadows reach
// about as far as their radius.
[[nodiscard]] double sigmaForRadius(double radius);
// How far, in pixels, a blur of `sigma` spreads beyond a shape's edge.
[[nodiscard]] int reach(double sigma);
// Blurs the alpha of `image` (ARGB32, premultiplied) with a Gaussian of `sigma` and paints the
// result in `color`, premultiplied. The image keeps its size: leave `reach(sigma)` pixels of
// transparency around the shape for the blur to spread into.
void blurInto(QImage &image, double sigma, QRgb color);

} // namespace SoftBlur
