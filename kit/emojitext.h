#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QtQmlIntegration/qqmlintegration.h>

// One emoji, or a flag's pair of regional letters, drawn from the colour emoji face at
// `pixelSize`, sized as a line of text would be. A colour glyph is a PNG picture inside the
// font, and the font engine decodes it again at every layout and measure: a text item does so
// each time it is made, so a sheet made anew at every showing decoded its flags every time.
// Here the size and the picture are made once per text, size and pixel ratio, for the whole
// program, and each item only copies its picture.
class EmojiText : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(qreal pixelSize READ pixelSize WRITE setPixelSize NOTIFY pixelSizeChanged)

public:
    explicit EmojiText(QQuickItem *parent = nullptr);

    // The face emoji are drawn from, named outright: left to fallback, a font walks through
    // every face of the system before it finds them.
    static constexpr QStringView family = u"Noto Color Emoji";

    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString &text);
    [[nodiscard]] qreal pixelSize() const { return m_pixelSize; }
    void setPixelSize(qreal size);

    // What `text` at `pixelSize` measures, and its picture at `ratio` device pixels per point,
    // made on first use and kept. Safe from any thread (each window may render on its own).
    [[nodiscard]] static QSizeF measure(const QString &text, qreal pixelSize);
    [[nodiscard]] static QImage picture(const QString &text, qreal pixelSize, qreal ratio);

    void paint(QPainter *painter) override;

signals:
    void textChanged();
    void pixelSizeChanged();

protected:
    void componentComplete() override;

private:
    void updateImplicitSize();

    QString m_text;
    qreal m_pixelSize = 17;
};
