#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class ShortcutViewModel;

// Posted by the window's New command (Ctrl+N), without payload.
inline const QString kNewShortcutRequestedNotification = QStringLiteral("NewShortcutRequested");

// The shortcut list sheet's answer to "NewShortcutRequested": registered only while `active`
// (the sheet is shown), so at most one exists, and each post, on a later turn of the main queue,
// opens the add form unless an add or edit form is already open. With an edit form open nothing
// changes: raising the add flag too would save the add form over the edited shortcut's exemption.
class NewShortcutRequestObserver : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ShortcutViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
public:
    explicit NewShortcutRequestObserver(QObject *parent = nullptr);
    ~NewShortcutRequestObserver() override;

    [[nodiscard]] ShortcutViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(ShortcutViewModel *viewModel);
    [[nodiscard]] bool active() const { return m_active; }
    void setActive(bool on);

signals:
    void viewModelChanged();
    void activeChanged();
    // The add form was opened by a request.
    void addingRequested();

private:
    void handleRequest();

    QPointer<ShortcutViewModel> m_viewModel;
    bool m_active = false;
};
