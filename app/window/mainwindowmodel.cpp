#include "mainwindowmodel.h"

#include "tarnelloapp.h"

#include "language/languagemanager.h"
#include "platform/notificationcenter.h"
#include "platform/platform.h"
#include "screens/shortcuts/newshortcutrequestobserver.h"
#include "theme/thememanager.h"

MainWindowModel::MainWindowModel(QObject *parent)
    : QObject(parent)
{
    m_keyboard = std::make_unique<KeyboardViewModel>();
    m_shortcuts = std::make_unique<ShortcutViewModel>();
    (void)ThemeManager::shared();
    (void)LanguageManager::shared();
    m_modules = std::make_unique<ModuleVisibilityManager>();
    m_tips = std::make_unique<TipsViewModel>();

    // An edit started from a row of the main window shows its form over the shortcut sheet.
    connect(m_shortcuts.get(), &ShortcutViewModel::isEditingShortcutChanged, this, [this] {
        if (m_shortcuts->isEditingShortcut() && !m_showShortcutView)
            setShowShortcutView(true);
    });

    NotificationCenter &center = Platform::current().notificationCenter();
    center.addObserver(
        kNewShortcutRequestedNotification, [this](const QVariantMap &) { newShortcutRequested(); }, this);
    center.addObserver(
        kLanguageChangedNotification, [this](const QVariantMap &) { languageChanged(); }, this);
}

MainWindowModel::~MainWindowModel()
{
    Platform::current().notificationCenter().removeObservers(this);
    if (m_addFormTimer)
        Platform::current().mainQueue().cancel(m_addFormTimer);
    m_tips.reset();
    m_modules.reset();
    m_shortcuts.reset();
    m_keyboard.reset();
}

void MainWindowModel::setShowShortcutView(bool value)
{
    if (value == m_showShortcutView)
        return;
    m_showShortcutView = value;
    emit showShortcutViewChanged();
}

void MainWindowModel::setShowSettings(bool value)
{
    if (value == m_showSettings)
        return;
    m_showSettings = value;
    emit showSettingsChanged();
}

void MainWindowModel::setShowAddShortcutDirectly(bool value)
{
    if (value == m_showAddShortcutDirectly)
        return;
    m_showAddShortcutDirectly = value;
    emit showAddShortcutDirectlyChanged();
}

void MainWindowModel::appeared()
{
    if (m_appeared)
        return;
    m_appeared = true;
    m_keyboard->refreshDeviceList();
}

void MainWindowModel::shortcutSheetAppeared()
{
    if (!m_showAddShortcutDirectly)
        return;
    if (m_addFormTimer)
        Platform::current().mainQueue().cancel(m_addFormTimer);
    m_addFormTimer = Platform::current().mainQueue().after(
        kAddFormDelay, whileAlive<MainWindowModel>(*this, m_alive, [](MainWindowModel &self) {
            self.m_addFormTimer = 0;
            // A sheet dismissed in the meantime leaves no raised flag behind, and an edit form
            // shown in the meantime keeps its shortcut.
            if (self.m_showShortcutView && self.m_showAddShortcutDirectly
                && !self.m_shortcuts->isEditingShortcut())
                self.m_shortcuts->setIsAddingShortcut(true);
        }));
}

void MainWindowModel::shortcutSheetDismissed()
{
    setShowShortcutView(false);
    setShowAddShortcutDirectly(false);
    if (m_addFormTimer) {
        Platform::current().mainQueue().cancel(m_addFormTimer);
        m_addFormTimer = 0;
    }
}

void MainWindowModel::toggleMonitoring() { m_keyboard->setIsEnabled(!m_keyboard->isEnabled()); }

void MainWindowModel::newShortcutRequested()
{
    if (m_showShortcutView) {
        // With an edit form shown both flags raised would save a second shortcut with the
        // edited one's combination: the command does nothing then.
        if (!m_shortcuts->isEditingShortcut())
            m_shortcuts->setIsAddingShortcut(true);
        return;
    }
    setShowShortcutView(true);
    setShowAddShortcutDirectly(true);
}

void MainWindowModel::languageChanged()
{
    m_needsRefresh = !m_needsRefresh;
    emit needsRefreshChanged();
    m_tips->loadTips();
    m_tips->showRandomTip();
}
