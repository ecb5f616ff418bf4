#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window goes on the desktop, as plain arithmetic on rectangles: `area` is the screen's
// available geometry (without panels and docks), `frame` the decorations the window manager
// puts around a window's content.
namespace WindowPlacement {

// The content size of a window that wants `wanted` but must fit in `area` with its frame;
// never below `minimum`, which wins over the screen.
[[nodiscard]] QSize fitted(QSize wanted, QSize minimum, QRect area, QMargins frame);

// The top-left corner of a frame of `frameSize` centred over `over` and moved inside `area`;
// one taller or wider than the area starts at its top or left edge.
[[nodiscard]] QPoint centred(QSize frameSize, QRect over, QRect area);

} // namespace WindowPlacement
