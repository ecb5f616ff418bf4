#include "softblur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace SoftBlur {

double sigmaForRadius(double radius) { return std::max(0.5, (radius + 1) / 3.3333); }

int reach(double sigma) { return std::max(1, int(std::ceil(3 * sigma))); }

void blurInto(QImage &image, double sigma, QRgb color)
{
    const int spread = reach(sigma);
    std::vector<double> kernel(2 * spread + 1);
    double sum = 0;
    for (int i = -spread; i <= spread; ++i) {
        kernel[i + spread] = std::exp(-double(i * i) / (2 * sigma * sigma));
        sum += kernel[i + spread];
    }
    for (double &k : kernel)
        k /= sum;
    const int w = image.width();
    const int h = image.height();
    std::vector<double> alpha(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[std::size_t(y) * w + x] = qAlpha(line[x]);
    }
    std::vector<double> pass(alpha.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double v = 0;
            for (int i = -spread; i <= spread; ++i) {
                const int xi = std::clamp(x + i, 0, w - 1);
                v += kernel[i + spread] * alpha[std::size_t(y) * w + xi];
            }
            pass[std::size_t(y) * w + x] = v;
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double v = 0;
            for (int i = -spread; i <= spread; ++i) {
                const int yi = std::clamp(y + i, 0, h - 1);
                v += kernel[i + spread] * pass[std::size_t(yi) * w + x];
            }
            alpha[std::size_t(y) * w + x] = v;
        }
    }
    // Back into the image: the colour, premultiplied, scaled by the blurred coverage.
    const QRgb premultiplied = qPremultiply(color);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double f = alpha[std::size_t(y) * w + x] / 255.0;
            line[x] = qRgba(int(std::lround(qRed(premultiplied) * f)),
                int(std::lround(qGreen(premultiplied) * f)), int(std::lround(qBlue(premultiplied) * f)),
                int(std::lround(qAlpha(premultiplied) * f)));
        }
    }
}

} // namespace SoftBlur
