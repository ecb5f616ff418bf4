#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

// The action sentence and the key chips' texts and colours for QML, shared by every screen that lists
// shortcuts. Pass LanguageManager.revision to the sentence and SystemColors.revision to the
// colours, so a binding runs again at a language or appearance change, and only then.
class ShortcutPresentation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The key caps of the window's New command as the desktop writes it ("Ctrl", "N").
    Q_PROPERTY(QStringList newShortcutKeyCaps READ newShortcutKeyCaps CONSTANT)
public:
    using QObject::QObject;

    // A shortcut as a map (ShortcutViewModel.shortcuts, a list row's fields): "actionType",
    // "path", "url", "systemActionType". An action that cannot be read tells nothing.
    Q_INVOKABLE QString actionDescription(const QVariantMap &shortcut, int revision = 0) const;
    // The same from a list model row's roles.
    Q_INVOKABLE QString actionDescriptionOf(const QString &actionType, const QString &path,
        const QString &url, const QString &systemActionType, int revision = 0) const;
    // The stored shortcut with `shortcutId`; empty when none is stored.
    Q_INVOKABLE QString actionDescriptionOfShortcut(const QString &shortcutId, int revision = 0) const;

    // What a chip shows for a stored key name: the desktop's word for the key ("Super" for
    // Command on Linux), else the name itself. The colours still go by the stored name.
    Q_INVOKABLE QString keyLabel(const QString &keyName) const;
    Q_INVOKABLE QColor keyColor(const QString &keyName, int revision = 0) const;
    Q_INVOKABLE QColor keyBackgroundColor(const QString &keyName, int revision = 0) const;

    // How many of the chips `widths`, `spacing` apart, fit whole in `available`: all of them, or
    // as many as leave room for an ellipsis chip `ellipsisWidth` wide after them.
    Q_INVOKABLE static int fittingKeyCount(
        const QVariantList &widths, qreal spacing, qreal ellipsisWidth, qreal available);

    [[nodiscard]] static QStringList newShortcutKeyCaps();
};
