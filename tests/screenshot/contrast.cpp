#include "contrast.h"

#include "theme/color.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace Contrast {

namespace {

bool isText(const QQuickItem *item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput")
        || item->inherits("QQuickTextEdit");
}

double effectiveOpacity(const QQuickItem *item)
{
    double opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

// Where the item is seen: its painted text, cut by every clipping ancestor and the window.
QRectF shownRect(const QQuickItem *item, const QQuickWindow &window)
{
    QRectF rect = item->mapRectToScene(item->boundingRect());
    for (const QQuickItem *above = item->parentItem(); above; above = above->parentItem()) {
        if (above->clip())
            rect &= above->mapRectToScene(QRectF(0, 0, above->width(), above->height()));
    }
    return rect & QRectF(0, 0, window.width(), window.height());
}

QString describe(const QQuickItem *item, const QString &text)
{
    QString name = item->objectName();
    if (name.isEmpty())
        name = u'"' + (text.size() > 40 ? text.left(40) + u'…' : text) + u'"';
    if (const QQmlContext *context = qmlContext(item))
        name += QStringLiteral(" (") + context->baseUrl().fileName() + u')';
    return name;
}

struct Candidate
{
    QQuickItem *item;
    QString text;
    QColor color;
    double alpha;
    QRectF rect;
    int pixelSize;
    int weight;
};

// The text's colour at the opacity it is drawn with.
QColor shown(const Candidate &candidate)
{
    QColor color = candidate.color;
    color.setAlphaF(float(candidate.alpha));
    return color;
}

void collect(QQuickItem *item, const QQuickWindow &window, QList<Candidate> &found)
{
    // A control that cannot be used now need not stand out (it is dimmed on purpose).
    if (!item->isVisible() || item->opacity() <= 0 || !item->isEnabled())
        return;
    if (isText(item)) {
        const QString text = item->property("text").toString().trimmed();
        const QColor color = item->property("color").value<QColor>();
        const double alpha = color.alphaF() * effectiveOpacity(item);
        const QRectF rect = shownRect(item, window);
        const QFont font = item->property("font").value<QFont>();
        // The icon font's glyphs are symbols, not text; a text marked decorative only lights up
        // another one.
        const bool symbol = font.family() == u"Material Icons" || item->property("decorative").toBool();
        if (!symbol && !text.isEmpty() && alpha > 0.05 && rect.width() >= 2 && rect.height() >= 2) {
            const int pixelSize
                = font.pixelSize() > 0 ? font.pixelSize() : int(std::lround(font.pointSizeF() * 4 / 3));
            found.append({item, text, color, alpha, rect, pixelSize, font.weight()});
        }
    }
    for (QQuickItem *child : item->childItems())
        collect(child, window, found);
}

} // namespace

double ratio(const QColor &a, const QColor &b) { return Color::contrastRatio(a, b); }

double required(int pixelSize, int weight)
{
    const bool large = pixelSize >= 18 || (weight >= QFont::Bold && pixelSize >= 14);
    return large ? 3.0 : 4.5;
}

QList<Finding> check(QQuickWindow &window)
{
    QList<Candidate> candidates;
    collect(window.contentItem(), window, candidates);
    for (const Candidate &candidate : std::as_const(candidates))
        candidate.item->setOpacity(0);
    const QImage behind = window.grabWindow().convertToFormat(QImage::Format_RGB32);
    const double scale = behind.devicePixelRatio();

    QList<Finding> findings;
    for (const Candidate &candidate : std::as_const(candidates)) {
        const QRect pixels = QRectF(candidate.rect.topLeft() * scale, candidate.rect.size() * scale)
                                 .toAlignedRect()
                                 .intersected(behind.rect());
        // The ratio against each pixel behind the text; a quarter of its area may be worse.
        QList<std::pair<double, QColor>> ratios;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(behind.constScanLine(y));
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                const QColor background = QColor::fromRgb(line[x]);
                ratios.append({ratio(shown(candidate), background), background});
            }
        }
        if (ratios.isEmpty())
            continue;
        const qsizetype at = ratios.size() / 4;
        std::nth_element(ratios.begin(), ratios.begin() + at, ratios.end(),
            [](const auto &a, const auto &b) { return a.first < b.first; });
        const auto &[value, background] = ratios.at(at);
        const double least = required(candidate.pixelSize, candidate.weight);
        if (value + 1e-6 < least) {
            findings.append({describe(candidate.item, candidate.text), value, least,
                Color::blendedOver(shown(candidate), background), background, candidate.pixelSize});
        }
    }
    return findings;
}

} // namespace Contrast
