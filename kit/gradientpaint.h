#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QQuickItem>
#include <QSizeF>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class QGradient;

// A shape painted once into a picture and redrawn only when one of its properties changes: a
// rounded box, the edge of one or a line of text, filled with `colors` (one colour, or a linear
// gradient from `start` to `end`, or a radial one from the centre out to the radii), optionally
// blurred. It stands for the effect passes a scene graph would run every frame, and draws the
// same on every renderer, the software one included. The picture is held once, by the scene
// graph's texture (a painted item keeps a second copy of it under the software renderer), and a
// hidden item holds none.
class GradientPaint : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Shape shape READ shape WRITE setShape NOTIFY appearanceChanged)
    Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY appearanceChanged)
    Q_PROPERTY(QVariantList positions READ positions WRITE setPositions NOTIFY appearanceChanged)
    Q_PROPERTY(QPointF start READ start WRITE setStart NOTIFY appearanceChanged)
    Q_PROPERTY(QPointF end READ end WRITE setEnd RESET resetEnd NOTIFY appearanceChanged)
    Q_PROPERTY(bool radial READ radial WRITE setRadial NOTIFY appearanceChanged)
    Q_PROPERTY(
        qreal horizontalRadius READ horizontalRadius WRITE setHorizontalRadius NOTIFY appearanceChanged)
    Q_PROPERTY(qreal verticalRadius READ verticalRadius WRITE setVerticalRadius NOTIFY appearanceChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY appearanceChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY appearanceChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(qreal lineHeight READ lineHeight WRITE setLineHeight NOTIFY lineHeightChanged)
    Q_PROPERTY(QSizeF hollowScale READ hollowScale WRITE setHollowScale NOTIFY appearanceChanged)
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY appearanceChanged)
    Q_PROPERTY(int reach READ reach NOTIFY appearanceChanged)
public:
    enum class Shape {
        // The item's box, its corners rounded by `radius`.
        Box,
        // The edge of that box, `lineWidth` wide, inside the item's bounds.
        Outline,
        // `text` on one line in `font`, centred in the item.
        Label,
    };
    Q_ENUM(Shape)

    explicit GradientPaint(QQuickItem *parent = nullptr);

    [[nodiscard]] Shape shape() const { return m_shape; }
    void setShape(Shape shape);
    [[nodiscard]] QVariantList colors() const { return m_colors; }
    void setColors(const QVariantList &colors);
    // Where each colour sits between 0 and 1; without them the colours are evenly spaced.
    [[nodiscard]] QVariantList positions() const { return m_positions; }
    void setPositions(const QVariantList &positions);
    // In item pixels; the end is the item's bottom-right corner unless set.
    [[nodiscard]] QPointF start() const { return m_start; }
    void setStart(QPointF start);
    [[nodiscard]] QPointF end() const;
    void setEnd(QPointF end);
    void resetEnd();
    [[nodiscard]] bool radial() const { return m_radial; }
    void setRadial(bool radial);
    // The radial gradient's reach from the centre; 0 is half the item's size.
    [[nodiscard]] qreal horizontalRadius() const { return m_horizontalRadius; }
    void setHorizontalRadius(qreal radius);
    [[nodiscard]] qreal verticalRadius() const { return m_verticalRadius; }
    void setVerticalRadius(qreal radius);
    [[nodiscard]] qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    [[nodiscard]] qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width);
    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString &text);
    [[nodiscard]] QFont font() const { return m_font; }
    void setFont(const QFont &font);
    // The height of the text's line; 0 is the font's own.
    [[nodiscard]] qreal lineHeight() const { return m_lineHeight; }
    void setLineHeight(qreal height);
    // When set, the text is drawn less a copy of itself scaled by this about the item's centre:
    // an outline that lies on the filled glyph.
    [[nodiscard]] QSizeF hollowScale() const { return m_hollowScale; }
    void setHollowScale(QSizeF scale);
    // The radius of a Gaussian blur of the whole picture; the shape is then drawn `reach`
    // pixels inside the item's bounds, so that the blur has room to spread.
    [[nodiscard]] qreal blur() const { return m_blur; }
    void setBlur(qreal blur);
    [[nodiscard]] int reach() const;

    // Paints the picture's content at the item's size.
    void paint(QPainter *painter);
    void componentComplete() override;

    // Where a one-line `text` in `font` starts (its baseline's left end) when centred in `box`:
    // the glyphs sit as a text of the font's own line height would, whatever height the box has.
    [[nodiscard]] static QPointF labelOrigin(const QFont &font, const QString &text, const QRectF &box);

signals:
    void appearanceChanged();
    void textChanged();
    void fontChanged();
    void lineHeightChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void changed();
    void updateImplicitSize();
    [[nodiscard]] QBrush brush(const QRectF &box) const;
    void drawShape(QPainter &painter, const QRectF &box) const;

    Shape m_shape = Shape::Box;
    QVariantList m_colors;
    QVariantList m_positions;
    QPointF m_start;
    std::optional<QPointF> m_end;
    bool m_radial = false;
    qreal m_horizontalRadius = 0;
    qreal m_verticalRadius = 0;
    qreal m_radius = 0;
    qreal m_lineWidth = 1;
    QString m_text;
    QFont m_font;
    qreal m_lineHeight = 0;
    QSizeF m_hollowScale;
    qreal m_blur = 0;
};
