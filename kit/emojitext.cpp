#include "emojitext.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QPainter>

#include <cmath>

namespace {

struct Key
{
    QString text;
    qreal pixelSize;
    qreal ratio;
    bool operator==(const Key &) const = default;
};

size_t qHash(const Key &key, size_t seed = 0) { return qHashMulti(seed, key.text, key.pixelSize, key.ratio); }

// A handful of entries in all: the tips' emoji, the language flags, the website presets.
struct Store
{
    QMutex mutex;
    QHash<Key, QSizeF> sizes;
    QHash<Key, QImage> pictures;
};

Store &store()
{
    static Store s;
    return s;
}

QFont emojiFont(qreal pixelSize)
{
    QFont font(EmojiText::family.toString());
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    return font;
}

} // namespace

EmojiText::EmojiText(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void EmojiText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateImplicitSize();
    emit textChanged();
    update();
}

void EmojiText::setPixelSize(qreal size)
{
    if (qFuzzyCompare(size, m_pixelSize))
        return;
    m_pixelSize = size;
    updateImplicitSize();
    emit pixelSizeChanged();
    update();
}

void EmojiText::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    updateImplicitSize();
}

void EmojiText::updateImplicitSize()
{
    // Measured once all properties are set: a size on the way there would load a face.
    if (!isComponentComplete())
        return;
    const QSizeF size = measure(m_text, m_pixelSize);
    setImplicitSize(size.width(), size.height());
}

QSizeF EmojiText::measure(const QString &text, qreal pixelSize)
{
    if (text.isEmpty())
        return {};
    Store &s = store();
    const Key key{text, pixelSize, 0};
    const QMutexLocker lock(&s.mutex);
    const auto found = s.sizes.constFind(key);
    if (found != s.sizes.cend())
        return *found;
    const QFontMetricsF metrics(emojiFont(pixelSize));
    const QSizeF size(std::ceil(metrics.horizontalAdvance(text)), std::ceil(metrics.height()));
    s.sizes.insert(key, size);
    return size;
}

QImage EmojiText::picture(const QString &text, qreal pixelSize, qreal ratio)
{
    const QSizeF size = measure(text, pixelSize);
    if (size.isEmpty() || ratio <= 0)
        return {};
    Store &s = store();
    const Key key{text, pixelSize, ratio};
    const QMutexLocker lock(&s.mutex);
    const auto found = s.pictures.constFind(key);
    if (found != s.pictures.cend())
        return *found;
    QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QFont font = emojiFont(pixelSize);
        painter.setFont(font);
        painter.drawText(QPointF(0, QFontMetricsF(font).ascent()), text);
    }
    s.pictures.insert(key, image);
    return image;
}

void EmojiText::paint(QPainter *painter)
{
    const QImage image = picture(m_text, m_pixelSize, painter->device()->devicePixelRatioF());
    if (image.isNull())
        return;
    // Drawn where a text item would draw it: at the start, centred across its height.
    const QSizeF size = image.deviceIndependentSize();
    painter->drawImage(QPointF(0, (height() - size.height()) / 2), image);
}
