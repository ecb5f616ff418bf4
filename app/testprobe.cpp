#include "app/testprobe.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>
#include <QStringBuilder>

namespace {
QString field(QString text) { return text.replace(u'\t', u' ').replace(u'\n', u' '); }

QString numbers(const QRect &rect)
{
    return QString::number(rect.x()) % u'\t' % QString::number(rect.y()) % u'\t'
        % QString::number(rect.width()) % u'\t' % QString::number(rect.height());
}

// Each named item with its place and the part of it that its clipping views let be seen.
void listItems(const QQuickItem *item, const QString &window, QRect seen, QString &out)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    const QRect place = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))
                            .translated(item->window()->position())
                            .toAlignedRect();
    if (item->clip())
        seen &= place;
    if (!item->objectName().isEmpty()) {
        const QVariant text = item->property("text");
        out += u"item\t" % window % u'\t' % item->objectName() % u'\t' % numbers(place) % u'\t'
            % (text.canConvert<QString>() ? field(text.toString()) : QString()) % u'\t'
            % numbers(seen & place) % u'\n';
    }
    for (const QQuickItem *child : item->childItems())
        listItems(child, window, seen, out);
}
} // namespace

TestProbe::TestProbe(QString path)
    : m_path(std::move(path))
{
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &TestProbe::write);
    m_timer.start();
}

TestProbe *TestProbe::fromEnvironment(QObject *parent)
{
    const QString path = qEnvironmentVariable("TARNELLO_TEST_PROBE");
    if (path.isEmpty())
        return nullptr;
    auto *probe = new TestProbe(path);
    probe->setParent(parent);
    return probe;
}

void TestProbe::write() const
{
    QString out;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        auto *quick = qobject_cast<QQuickWindow *>(window);
        if (!quick || !quick->isVisible())
            continue;
        const QRect frame = quick->geometry();
        const QString name = quick->objectName().isEmpty() ? QStringLiteral("-") : quick->objectName();
        out += u"window\t" % name % u'\t' % field(quick->title()) % u'\t' % numbers(frame) % u'\t'
            % QString::number(quick->isActive() ? 1 : 0) % u'\t' % QString::number(quick->winId()) % u'\n';
        listItems(quick->contentItem(), name, frame, out);
    }
    QSaveFile file(m_path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(out.toUtf8());
        file.commit();
    }
}
