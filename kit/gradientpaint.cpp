#include "gradientpaint.h"

#include "softblur.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QSGImageNode>

#include <algorithm>
#include <cmath>

GradientPaint::GradientPaint(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setAntialiasing(true);
    // Repainted on a change of size too, as any other change.
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void GradientPaint::changed()
{
    emit appearanceChanged();
    update();
}

void GradientPaint::componentComplete()
{
    QQuickItem::componentComplete();
    updateImplicitSize();
}

void GradientPaint::updateImplicitSize()
{
    // Measured once its properties are all set: each font on the way there would load a face.
    if (!isComponentComplete())
        return;
    if (m_shape != Shape::Label) {
        setImplicitSize(0, 0);
        return;
    }
    const QFontMetricsF metrics(m_font);
    const qreal lineHeight = m_lineHeight > 0 ? m_lineHeight : std::ceil(metrics.height());
    setImplicitSize(metrics.horizontalAdvance(m_text) + 2 * reach(), lineHeight + 2 * reach());
}

void GradientPaint::setShape(Shape shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    updateImplicitSize();
    changed();
}

void GradientPaint::setColors(const QVariantList &colors)
{
    if (colors == m_colors)
        return;
    m_colors = colors;
    changed();
}

void GradientPaint::setPositions(const QVariantList &positions)
{
    if (positions == m_positions)
        return;
    m_positions = positions;
    changed();
}

void GradientPaint::setStart(QPointF start)
{
    if (start == m_start)
        return;
    m_start = start;
    changed();
}

QPointF GradientPaint::end() const { return m_end.value_or(QPointF(width(), height())); }

void GradientPaint::setEnd(QPointF end)
{
    if (m_end == end)
        return;
    m_end = end;
    changed();
}

void GradientPaint::resetEnd()
{
    if (!m_end)
        return;
    m_end.reset();
    changed();
}

void GradientPaint::setRadial(bool radial)
{
    if (radial == m_radial)
        return;
    m_radial = radial;
    changed();
}

void GradientPaint::setHorizontalRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_horizontalRadius))
        return;
    m_horizontalRadius = radius;
    changed();
}

void GradientPaint::setVerticalRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_verticalRadius))
        return;
    m_verticalRadius = radius;
    changed();
}

void GradientPaint::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    changed();
}

void GradientPaint::setLineWidth(qreal width)
{
    if (qFuzzyCompare(width, m_lineWidth))
        return;
    m_lineWidth = width;
    changed();
}

void GradientPaint::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateImplicitSize();
    emit textChanged();
    update();
}

void GradientPaint::setFont(const QFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    updateImplicitSize();
    emit fontChanged();
    update();
}

void GradientPaint::setLineHeight(qreal height)
{
    if (qFuzzyCompare(height, m_lineHeight))
        return;
    m_lineHeight = height;
    updateImplicitSize();
    emit lineHeightChanged();
    update();
}

void GradientPaint::setHollowScale(QSizeF scale)
{
    if (scale == m_hollowScale)
        return;
    m_hollowScale = scale;
    changed();
}

void GradientPaint::setBlur(qreal blur)
{
    if (qFuzzyCompare(blur, m_blur))
        return;
    m_blur = blur;
    updateImplicitSize();
    changed();
}

int GradientPaint::reach() const
{
    return m_blur > 0 ? SoftBlur::reach(SoftBlur::sigmaForRadius(m_blur)) : 0;
}

QBrush GradientPaint::brush(const QRectF &box) const
{
    QList<QColor> colors;
    for (const QVariant &value : m_colors)
        colors.append(value.value<QColor>());
    if (colors.isEmpty())
        return Qt::NoBrush;
    if (colors.size() == 1)
        return colors.first();
    QGradientStops stops;
    for (qsizetype i = 0; i < colors.size(); ++i) {
        const qreal position
            = i < m_positions.size() ? m_positions[i].toReal() : qreal(i) / qreal(colors.size() - 1);
        stops.append({std::clamp<qreal>(position, 0, 1), colors[i]});
    }
    if (m_radial) {
        // A circle of the horizontal radius, stretched to the vertical one.
        const qreal rx = m_horizontalRadius > 0 ? m_horizontalRadius : box.width() / 2;
        const qreal ry = m_verticalRadius > 0 ? m_verticalRadius : box.height() / 2;
        if (rx <= 0 || ry <= 0)
            return colors.last();
        QRadialGradient gradient(QPointF(0, 0), rx);
        gradient.setStops(stops);
        QBrush brush(gradient);
        QTransform transform;
        transform.translate(box.center().x(), box.center().y());
        transform.scale(1, ry / rx);
        brush.setTransform(transform);
        return brush;
    }
    QLinearGradient gradient(m_start, end());
    gradient.setStops(stops);
    return gradient;
}

void GradientPaint::drawShape(QPainter &painter, const QRectF &box) const
{
    const QBrush fill = brush(box);
    switch (m_shape) {
    case Shape::Box: {
        const qreal r = std::clamp<qreal>(m_radius, 0, std::min(box.width(), box.height()) / 2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, r, r);
        break;
    }
    case Shape::Outline: {
        const qreal w = std::max<qreal>(0, m_lineWidth);
        if (w == 0)
            break;
        const QRectF inside = box.adjusted(w / 2, w / 2, -w / 2, -w / 2);
        const qreal r = std::clamp<qreal>(m_radius - w / 2, 0, std::min(inside.width(), inside.height()) / 2);
        painter.setPen(QPen(fill, w));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(inside, r, r);
        break;
    }
    case Shape::Label: {
        if (m_text.isEmpty())
            break;
        const QPointF origin = labelOrigin(m_font, m_text, box);
        painter.setFont(m_font);
        painter.setPen(QPen(fill, 0));
        painter.drawText(origin, m_text);
        if (m_hollowScale.isValid() && !m_hollowScale.isEmpty()) {
            painter.save();
            painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            painter.translate(box.center());
            painter.scale(m_hollowScale.width(), m_hollowScale.height());
            painter.translate(-box.center());
            painter.setPen(QPen(Qt::black, 0));
            painter.drawText(origin, m_text);
            painter.restore();
        }
        break;
    }
    }
}

QPointF GradientPaint::labelOrigin(const QFont &font, const QString &text, const QRectF &box)
{
    const QFontMetricsF metrics(font);
    return {box.left() + (box.width() - metrics.horizontalAdvance(text)) / 2,
        box.top() + (box.height() - std::ceil(metrics.height())) / 2 + metrics.ascent()};
}

void GradientPaint::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds(0, 0, width(), height());
    if (m_blur <= 0) {
        drawShape(*painter, bounds);
        return;
    }
    // Blurred: the shape in one colour, drawn inside the margin the blur spreads into.
    const qreal ratio = painter->device()->devicePixelRatioF();
    QImage picture(QSize(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio))),
        QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return;
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QPainter inner(&picture);
        inner.setRenderHint(QPainter::Antialiasing);
        inner.setRenderHint(QPainter::TextAntialiasing);
        const int margin = reach();
        drawShape(inner, bounds.adjusted(margin, margin, -margin, -margin));
    }
    const QColor colour = m_colors.isEmpty() ? QColor(Qt::black) : m_colors.first().value<QColor>();
    SoftBlur::blurInto(picture, SoftBlur::sigmaForRadius(m_blur) * ratio, colour.rgba());
    painter->drawImage(bounds, picture);
}

QSGNode *GradientPaint::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // A new node for every new picture: the old one takes its texture with it.
    delete old;
    // Qt Quick asks a hidden item for its node as well: what is not shown holds no picture.
    const QSize size(qRound(width()), qRound(height()));
    if (size.isEmpty() || !isVisible() || !window())
        return nullptr;
    const qreal ratio = window()->effectiveDevicePixelRatio();
    QImage picture(size * ratio, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return nullptr;
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        if (antialiasing())
            painter.setRenderHints(
                QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.scale(qreal(picture.width()) / size.width(), qreal(picture.height()) / size.height());
        paint(&painter);
    }
    QSGTexture *texture = window()->createTextureFromImage(picture);
    if (!texture)
        return nullptr;
    QSGImageNode *node = window()->createImageNode();
    node->setOwnsTexture(true);
    node->setTexture(texture);
    node->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
    node->setRect(QRectF(QPointF(0, 0), size));
    node->setSourceRect(QRectF(QPointF(0, 0), texture->textureSize()));
    return node;
}

void GradientPaint::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemVisibleHasChanged || change == ItemDevicePixelRatioHasChanged)
        update();
    QQuickItem::itemChange(change, value);
}
