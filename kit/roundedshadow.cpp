#include "roundedshadow.h"

#include <QCache>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include "gradientpaint.h"
#include "softblur.h"

#include <algorithm>
#include <cmath>

namespace {

// The shadow's node: nine pictures, the corners, the edges and the middle of one texture, which
// it owns. Plain picture nodes draw on every renderer, the software one included.
class ShadowNode : public QSGNode
{
public:
    ~ShadowNode() override { delete texture; }
    QSGTexture *texture = nullptr;
    QSGImageNode *patches[9] = {};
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
    const double sigma = SoftBlur::sigmaForRadius(blur);
    const int reach = SoftBlur::reach(sigma);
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
    SoftBlur::blurInto(made.image, sigma, color);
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

void RoundedShadow::setFillOpacity(qreal opacity)
{
    if (qFuzzyCompare(opacity, m_fillOpacity))
        return;
    m_fillOpacity = opacity;
    m_pictureChanged = true;
    changed();
}

void RoundedShadow::setGlyph(const QString &glyph)
{
    if (glyph == m_glyph)
        return;
    m_glyph = glyph;
    m_pictureChanged = true;
    changed();
}

void RoundedShadow::setGlyphFont(const QFont &font)
{
    if (font == m_glyphFont)
        return;
    m_glyphFont = font;
    m_pictureChanged = true;
    emit glyphFontChanged();
    update();
}

RoundedShadow::Picture RoundedShadow::glyphPicture(
    const QString &glyph, const QFont &font, QSize size, int blur, QRgb color)
{
    const double sigma = SoftBlur::sigmaForRadius(blur);
    const int reach = SoftBlur::reach(sigma);
    static QCache<QString, Picture> cache(32);
    const QString key = QStringLiteral("%1/%2/%3x%4/%5/%6")
                            .arg(glyph, font.key())
                            .arg(size.width())
                            .arg(size.height())
                            .arg(blur)
                            .arg(color, 8, 16, QLatin1Char('0'));
    if (Picture *known = cache.object(key))
        return *known;
    Picture made;
    made.reach = reach;
    made.image
        = QImage(size.width() + 2 * reach, size.height() + 2 * reach, QImage::Format_ARGB32_Premultiplied);
    made.image.fill(Qt::transparent);
    {
        // Placed as a one-line text centred in the box, as the symbol places its glyph.
        QPainter painter(&made.image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(GradientPaint::labelOrigin(font, glyph, QRectF(QPointF(reach, reach), size)), glyph);
    }
    SoftBlur::blurInto(made.image, sigma, color);
    cache.insert(key, new Picture(made));
    return made;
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
    if (newGeometry.size() != oldGeometry.size()) {
        // A glyph's picture is as big as the box.
        if (!m_glyph.isEmpty())
            m_pictureChanged = true;
        update();
    }
}

QSGNode *RoundedShadow::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<ShadowNode *>(old);
    QColor colour = m_color;
    colour.setAlphaF(float(std::clamp<qreal>(colour.alphaF() * m_fillOpacity, 0, 1)));
    if (width() <= 0 || height() <= 0 || colour.alpha() == 0) {
        delete node;
        return nullptr;
    }
    const int radius = std::max(0, int(std::lround(std::min({m_radius, width() / 2, height() / 2}))));
    const int blur = std::max(0, int(std::lround(m_blur)));
    const bool ofGlyph = !m_glyph.isEmpty();
    const QSize box(int(std::ceil(width())), int(std::ceil(height())));
    const Picture pic = ofGlyph ? glyphPicture(m_glyph, m_glyphFont, box, blur, colour.rgba())
                                : picture(radius, blur, colour.rgba());
    if (!node) {
        node = new ShadowNode;
        for (QSGImageNode *&patch : node->patches) {
            patch = window()->createImageNode();
            patch->setFiltering(QSGTexture::Linear);
            patch->setOwnsTexture(false);
            node->appendChildNode(patch);
        }
        m_pictureChanged = true;
    }
    if (m_pictureChanged || !node->texture) {
        // The patches take the new texture before the old one goes: the renderer still
        // compares their materials with the texture they had.
        QSGTexture *previous = node->texture;
        node->texture = window()->createTextureFromImage(pic.image);
        for (QSGImageNode *patch : node->patches)
            patch->setTexture(node->texture);
        delete previous;
        m_pictureChanged = false;
    }
    if (ofGlyph) {
        // One picture, as big as the box and the blur around it; the other patches draw nothing.
        const QRectF whole(m_horizontalOffset - pic.reach, m_verticalOffset - pic.reach, pic.image.width(),
            pic.image.height());
        for (QSGImageNode *patch : node->patches) {
            patch->setRect(patch == node->patches[0] ? whole : QRectF());
            patch->setSourceRect(QRectF(QPointF(0, 0), pic.image.size()));
        }
        return node;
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
    const double us[4] = {0, double(pic.border), pic.border + 1.0, size};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            QSGImageNode *patch = node->patches[row * 3 + column];
            patch->setRect(QRectF(QPointF(xs[column], ys[row]), QPointF(xs[column + 1], ys[row + 1])));
            patch->setSourceRect(QRectF(QPointF(us[column], us[row]), QPointF(us[column + 1], us[row + 1])));
        }
    }
    return node;
}
