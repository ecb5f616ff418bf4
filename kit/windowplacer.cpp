#include "kit/windowplacer.h"

#include "platform/windowplacement.h"

#include <QScreen>
#include <QWindow>

namespace {
// Qt's own bound for a window's size (QWINDOWSIZE_MAX, not public).
constexpr int kLargestSize = (1 << 24) - 1;

QRect availableArea(const QWindow *window)
{
    const QScreen *screen = window ? window->screen() : nullptr;
    return screen ? screen->availableGeometry() : QRect();
}

// The decorations around a window; before the window manager has framed it, those of another
// window of ours (the same manager draws them alike), else none.
QMargins frameOf(const QWindow *window, const QWindow *other = nullptr)
{
    const QMargins own = window->frameMargins();
    return own.isNull() && other ? other->frameMargins() : own;
}
// Puts the frame's top-left corner at `corner`. With the frame known, the content is placed
// (Qt's frame-inclusive placement is lost on a window shown again after a hide: the manager then
// puts the content where the frame should go); otherwise the manager is asked to put the frame
// there.
void moveFrameTo(QWindow *window, QPoint corner, QMargins frame)
{
    if (frame.isNull())
        window->setFramePosition(corner);
    else
        window->setPosition(corner + QPoint(frame.left(), frame.top()));
}
} // namespace

void WindowPlacer::fitToScreen(QWindow *window, int width, int height) const
{
    if (!window)
        return;
    const QRect area = availableArea(window);
    const QMargins frame = frameOf(window);
    const QSize size = WindowPlacement::fitted(QSize(width, height), window->minimumSize(), area, frame);
    window->resize(size);
    if (!area.isEmpty())
        moveFrameTo(window, WindowPlacement::centred(size.grownBy(frame), area, area), frame);
}

void WindowPlacer::keepOnScreen(QWindow *window) const
{
    if (!window)
        return;
    const QRect area = availableArea(window);
    const QRect frameRect = window->frameGeometry();
    if (area.isEmpty() || area.contains(frameRect))
        return;
    const QMargins frame = window->frameMargins();
    const QSize size = WindowPlacement::fitted(window->size(), window->minimumSize(), area, frame);
    if (size != window->size())
        window->resize(size);
    moveFrameTo(window, WindowPlacement::centred(size.grownBy(frame), frameRect, area), frame);
}

void WindowPlacer::centreOver(QWindow *sheet, QWindow *parent) const
{
    if (!sheet)
        return;
    const QRect area = availableArea(parent ? parent : sheet);
    const QRect over = parent ? parent->frameGeometry() : area;
    const QMargins frame = frameOf(sheet, parent);
    moveFrameTo(sheet, WindowPlacement::centred(sheet->size().grownBy(frame), over, area), frame);
}

void WindowPlacer::setFixedSize(QWindow *window, QSize size) const
{
    if (!window || size.isEmpty())
        return;
    // Loosened first, so that neither old bound holds the new size back.
    window->setMinimumSize(QSize(0, 0));
    window->setMaximumSize(QSize(kLargestSize, kLargestSize));
    window->resize(size);
    window->setMinimumSize(size);
    window->setMaximumSize(size);
}
