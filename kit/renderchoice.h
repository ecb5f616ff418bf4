#pragma once

#include <QString>

// How the program's windows draw. With a GPU, Qt Quick's default (OpenGL through the GPU);
// without one, Mesa would rasterise OpenGL on the processor and redraw the whole window for every
// change, a second's clock tick included. Qt Quick's own software renderer then costs less: it
// repaints only what changed, and the screens draw nothing it cannot (no shader effects).
namespace RenderChoice {

// Whether `driDir` holds a device node of a GPU (a render node, or a card node).
[[nodiscard]] bool hasGpu(const QString &driDir = QStringLiteral("/dev/dri"));
// Whether windows should take the software renderer: no GPU and no renderer asked for by the
// user (QT_QUICK_BACKEND, QSG_RHI_BACKEND), or Mesa told to rasterise on the processor.
[[nodiscard]] bool wantsSoftware(const QString &driDir = QStringLiteral("/dev/dri"));
// Sets it for every window of the process; call it before the first window exists.
void applyForThisMachine();

} // namespace RenderChoice
