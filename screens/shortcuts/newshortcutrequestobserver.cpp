#include "newshortcutrequestobserver.h"

#include "engine/shortcutviewmodel.h"
#include "platform/mainqueue.h"
#include "platform/notificationcenter.h"
#include "platform/platform.h"

NewShortcutRequestObserver::NewShortcutRequestObserver(QObject *parent)
    : QObject(parent)
{ }

NewShortcutRequestObserver::~NewShortcutRequestObserver()
{
    // QML may let go of the sheet after the platform is gone at exit.
    if (m_active && Platform::isInstalled())
        Platform::current().notificationCenter().removeObservers(this);
}

void NewShortcutRequestObserver::setViewModel(ShortcutViewModel *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    m_viewModel = viewModel;
    emit viewModelChanged();
}

void NewShortcutRequestObserver::setActive(bool on)
{
    if (m_active == on)
        return;
    m_active = on;
    NotificationCenter &center = Platform::current().notificationCenter();
    if (on) {
        center.addObserver(
            kNewShortcutRequestedNotification,
            [this](const QVariantMap &) {
                // Run on the main queue, like a block observer; by then the sheet may be gone.
                Platform::current().mainQueue().async([self = QPointer(this)] {
                    if (self && self->m_active)
                        self->handleRequest();
                });
            },
            this);
    } else {
        center.removeObservers(this);
    }
    emit activeChanged();
}

void NewShortcutRequestObserver::handleRequest()
{
    if (!m_viewModel || m_viewModel->isAddingShortcut() || m_viewModel->isEditingShortcut())
        return;
    m_viewModel->setIsAddingShortcut(true);
    emit addingRequested();
}
