#include "roundedshadow.h"

#include <QCache>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGTexture>
#include <QSGTextureMaterial>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Blurs the coverage of `image` (an opaque shape on transparency) with a Gaussian of `sigma` and
// paints it in `color`, premultiplied.
void blurInto(QImage &image, double sigma, QRgb color)
{
    const int reach = int(std::ceil(3 * sigma));
    std::vector<double> kernel(2 * reach + 1);
    double sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        kernel[i + reach] = std::exp(-double(i * i) / (2 * sigma * sigma));
        sum += kernel[i + reach];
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
            for (int i = -reach; i <= reach; ++i) {
                const int xi = std::clamp(x + i, 0, w - 1);
                v += kernel[i + reach] * alpha[std::size_t(y) * w + xi];
            }
            pass[std::size_t(y) * w + x] = v;
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double v = 0;
            for (int i = -reach; i <= reach; ++i) {
                const int yi = std::clamp(y + i, 0, h - 1);
                v += kernel[i + reach] * pass[std::size_t(yi) * w + x];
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

// The shadow's node, which owns the texture its material draws.
class ShadowNode : public QSGGeometryNode
{
public:
    ~ShadowNode() override { delete texture; }
    QSGTexture *texture = nullptr;
};

} // namespace

RoundedShadow::RoundedShadow(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

RoundedShadow::Picture RoundedShadow::picture(int radius, int blur, QRgb color)
{
    // The blur as the shadows of the platform draw it: a Gaussian whose deviation follows
    // the radius, reaching as far as the radius.
    const double sigma = std::max(0.5, (blur + 1) / 3.3333);
    const int reach = std::max(1, int(std::ceil(3 * sigma)));
    // Each corner holds the rounded corner and the blur on both sides of its edge, so the
    // middle row and column are the same all along.
    const int border = reach + radius + reach;
    const int size = 2 * border + 1;
    static QCache<QString, Picture> cache(64);
    const QString key = QStringLiteral("%1/%2/%3").arg(radius).arg(blur).arg(color, 8, 16, QLatin1Char('0'));
    if (Picture *known = cache.object(key))
        return *known;
    Picture made;
    made.border = border;
    made.reach = reach;
    made.image = QImage(size, size, QImage::Format_ARGB32_Premultiplied);
    made.image.fill(Qt::transparent);
    {
        QPainter painter(&made.image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        const QRectF shape(reach, reach, size - 2 * reach, size - 2 * reach);
        painter.drawRoundedRect(shape, radius, radius);
    }
    blurInto(made.image, sigma, color);
    cache.insert(key, new Picture(made));
    return made;
}

void RoundedShadow::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    m_pictureChanged = true;
    changed();
}

void RoundedShadow::setBlur(qreal blur)
{
    if (qFuzzyCompare(blur, m_blur))
        return;
    m_blur = blur;
    m_pictureChanged = true;
    changed();
}

void RoundedShadow::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    m_pictureChanged = true;
    changed();
}

void RoundedShadow::setHorizontalOffset(qreal offset)
{
    if (qFuzzyCompare(offset, m_horizontalOffset))
        return;
    m_horizontalOffset = offset;
    changed();
}

void RoundedShadow::setVerticalOffset(qreal offset)
{
    if (qFuzzyCompare(offset, m_verticalOffset))
        return;
    m_verticalOffset = offset;
    changed();
}

void RoundedShadow::changed()
{
    emit appearanceChanged();
    update();
}

void RoundedShadow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode *RoundedShadow::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<ShadowNode *>(old);
    if (width() <= 0 || height() <= 0 || m_color.alpha() == 0) {
        delete node;
        return nullptr;
    }
    const int radius = std::max(0, int(std::lround(std::min({m_radius, width() / 2, height() / 2}))));
    const int blur = std::max(0, int(std::lround(m_blur)));
    const Picture pic = picture(radius, blur, m_color.rgba());
    if (!node) {
        node = new ShadowNode;
        auto *geometry = new QSGGeometry(
            QSGGeometry::defaultAttributes_TexturedPoint2D(), 16, 54, QSGGeometry::UnsignedShortType);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        quint16 *index = geometry->indexDataAsUShort();
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                const quint16 topLeft = quint16(row * 4 + column);
                const quint16 quad[6] = {topLeft, quint16(topLeft + 1), quint16(topLeft + 4),
                    quint16(topLeft + 1), quint16(topLeft + 5), quint16(topLeft + 4)};
                std::copy(std::begin(quad), std::end(quad), index);
                index += 6;
            }
        }
        node->setGeometry(geometry);
        node->setFlag(QSGNode::OwnsGeometry);
        auto *material = new QSGTextureMaterial;
        material->setFiltering(QSGTexture::Linear);
        node->setMaterial(material);
        node->setFlag(QSGNode::OwnsMaterial);
        m_pictureChanged = true;
    }
    auto *material = static_cast<QSGTextureMaterial *>(node->material());
    if (m_pictureChanged || !node->texture) {
        delete node->texture;
        node->texture = window()->createTextureFromImage(pic.image);
        material->setTexture(node->texture);
        m_pictureChanged = false;
    }
    // The shape's rectangle grown by the blur's reach, moved by the offsets; each corner keeps
    // the picture's corner size unless the shape is smaller than two corners.
    const double left = m_horizontalOffset - pic.reach;
    const double top = m_verticalOffset - pic.reach;
    const double right = m_horizontalOffset + width() + pic.reach;
    const double bottom = m_verticalOffset + height() + pic.reach;
    const double bx = std::min<double>(pic.border, (right - left) / 2);
    const double by = std::min<double>(pic.border, (bottom - top) / 2);
    const double xs[4] = {left, left + bx, right - bx, right};
    const double ys[4] = {top, top + by, bottom - by, bottom};
    const double size = pic.image.width();
    const double us[4] = {0, pic.border / size, (pic.border + 1) / size, 1};
    QSGGeometry::TexturedPoint2D *v = node->geometry()->vertexDataAsTexturedPoint2D();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            v[row * 4 + column].set(float(xs[column]), float(ys[row]), float(us[column]), float(us[row]));
    }
    node->markDirty(QSGNode::DirtyGeometry | QSGNode::DirtyMaterial);
    return node;
}
