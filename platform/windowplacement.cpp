#include "platform/windowplacement.h"

#include <algorithm>

namespace WindowPlacement {

QSize fitted(QSize wanted, QSize minimum, QRect area, QMargins frame)
{
    QSize size = wanted;
    if (!area.isEmpty()) {
        const QSize room = area.size().shrunkBy(frame);
        size = size.boundedTo(room.expandedTo(QSize(1, 1)));
    }
    return size.expandedTo(minimum);
}

QPoint centred(QSize frameSize, QRect over, QRect area)
{
    int x = over.x() + (over.width() - frameSize.width()) / 2;
    int y = over.y() + (over.height() - frameSize.height()) / 2;
    if (!area.isEmpty()) {
        // Right and bottom first: what does not fit keeps its top-left corner on the screen.
        x = std::max(area.left(), std::min(x, area.left() + area.width() - frameSize.width()));
        y = std::max(area.top(), std::min(y, area.top() + area.height() - frameSize.height()));
    }
    return {x, y};
}

} // namespace WindowPlacement
