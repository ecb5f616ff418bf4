#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// The standard colours the pickers' tables name, by name, in the desktop's appearance: the
// kit's standard colours plus the cyan and black that only the preset sites use.
class PickerColors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // An unknown name gives gray. Pass SystemColors.revision from a binding.
    Q_INVOKABLE static QColor named(const QString &name, int revision = 0);
};
