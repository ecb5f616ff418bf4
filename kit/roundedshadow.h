#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QQuickItem>
#include <QtQmlIntegration/qqmlintegration.h>

// The soft shadow of a rounded rectangle as big as this item: a Gaussian blur of the shape,
// `blur` points in radius, in `color`, moved by the offsets, drawn around and under the item's
// bounds. It is drawn as one stretched picture of a shadow's corners and edges, made once per
// radius, blur and colour, so a window full of cards draws its shadows with no effect pass.
// With a `glyph`, the shadow is that of the glyph in `glyphFont`, centred in the item, as a
// symbol draws it.
class RoundedShadow : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY appearanceChanged)
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY appearanceChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged)
    // A see-through shape casts a fainter shadow: the colour's alpha is scaled by this.
    Q_PROPERTY(qreal fillOpacity READ fillOpacity WRITE setFillOpacity NOTIFY appearanceChanged)
    Q_PROPERTY(QString glyph READ glyph WRITE setGlyph NOTIFY appearanceChanged)
    Q_PROPERTY(QFont glyphFont READ glyphFont WRITE setGlyphFont NOTIFY glyphFontChanged)
    Q_PROPERTY(
        qreal horizontalOffset READ horizontalOffset WRITE setHorizontalOffset NOTIFY appearanceChanged)
    Q_PROPERTY(qreal verticalOffset READ verticalOffset WRITE setVerticalOffset NOTIFY appearanceChanged)
public:
    explicit RoundedShadow(QQuickItem *parent = nullptr);

    [[nodiscard]] qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    [[nodiscard]] qreal blur() const { return m_blur; }
    void setBlur(qreal blur);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    [[nodiscard]] qreal fillOpacity() const { return m_fillOpacity; }
    void setFillOpacity(qreal opacity);
    [[nodiscard]] QString glyph() const { return m_glyph; }
    void setGlyph(const QString &glyph);
    [[nodiscard]] QFont glyphFont() const { return m_glyphFont; }
    void setGlyphFont(const QFont &font);
    [[nodiscard]] qreal horizontalOffset() const { return m_horizontalOffset; }
    void setHorizontalOffset(qreal offset);
    [[nodiscard]] qreal verticalOffset() const { return m_verticalOffset; }
    void setVerticalOffset(qreal offset);

    // The picture the shadow is stretched from: the shape blurred, in premultiplied colour.
    // `border` is the size of each corner; the middle row and column are one pixel.
    struct Picture
    {
        QImage image;
        int border = 0;
        // How far the blur reaches beyond the shape.
        int reach = 0;
    };
    [[nodiscard]] static Picture picture(int radius, int blur, QRgb color);
    // The blurred glyph centred in a box of `size`, grown by the blur's reach on every side.
    [[nodiscard]] static Picture glyphPicture(
        const QString &glyph, const QFont &font, QSize size, int blur, QRgb color);

signals:
    void appearanceChanged();
    void glyphFontChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void changed();

    qreal m_radius = 0;
    qreal m_blur = 8;
    QColor m_color = QColor(0, 0, 0, 64);
    qreal m_fillOpacity = 1;
    QString m_glyph;
    QFont m_glyphFont;
    qreal m_horizontalOffset = 0;
    qreal m_verticalOffset = 0;
    bool m_pictureChanged = true;
};
