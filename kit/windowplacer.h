#pragma once

#include <QObject>
#include <QSize>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QWindow>

// Places the program's windows on the desktop: the main window fitted to its screen, sheets
// centred over the window they belong to; both inside the screen's available area.
class WindowPlacer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Gives a window that is not shown yet the size it wants, as far as its screen has room for
    // it (its minimum size wins), centred on the screen.
    Q_INVOKABLE void fitToScreen(QWindow *window, int width, int height) const;
    // Moves and shrinks a shown window back inside its screen's available area, now that the
    // window manager's frame around it is known; a window inside it is left as it is.
    Q_INVOKABLE void keepOnScreen(QWindow *window) const;
    // Centres `sheet` over `parent`, inside the available area of the parent's screen.
    Q_INVOKABLE void centreOver(QWindow *sheet, QWindow *parent) const;
    // Gives `window` a size the user cannot change: the window manager offers no resize.
    Q_INVOKABLE void setFixedSize(QWindow *window, QSize size) const;
};
