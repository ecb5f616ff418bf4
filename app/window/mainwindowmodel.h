#pragma once

#include "dashboard/modulevisibilitymanager.h"
#include "dashboard/tipsviewmodel.h"
#include "devices/keyboardviewmodel.h"
#include "engine/shortcutviewmodel.h"
#include "platform/mainqueue.h"

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>

// What the main view owns and decides: the view models behind the window, made once in a fixed
// order when the main view is first installed (making the keyboard view model starts the device
// side and monitoring, so nothing of the engine or the devices runs before), and the window's
// own flags: which sheet is shown, whether the add form is to open once the shortcut sheet is on
// screen, and the identity of the content, which flips at every language change so the content
// is made anew while the objects, the sheets and the watches stay.
class MainWindowModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(KeyboardViewModel *keyboardViewModel READ keyboardViewModel CONSTANT)
    Q_PROPERTY(ShortcutViewModel *shortcutViewModel READ shortcutViewModel CONSTANT)
    Q_PROPERTY(ModuleVisibilityManager *moduleVisibilityManager READ moduleVisibilityManager CONSTANT)
    Q_PROPERTY(TipsViewModel *tipsViewModel READ tipsViewModel CONSTANT)
    // The shortcut sheet is shown; the sheet clears it when it is dismissed.
    Q_PROPERTY(
        bool showShortcutView READ showShortcutView WRITE setShowShortcutView NOTIFY showShortcutViewChanged)
    // The settings sheet is shown; cleared when it is dismissed.
    Q_PROPERTY(bool showSettings READ showSettings WRITE setShowSettings NOTIFY showSettingsChanged)
    // Flips at every language change; the content is made anew at each flip.
    Q_PROPERTY(bool needsRefresh READ needsRefresh NOTIFY needsRefreshChanged)
    // Set by a Ctrl+N that opened the shortcut sheet, until that sheet is dismissed.
    Q_PROPERTY(
        bool showAddShortcutDirectly READ showAddShortcutDirectly NOTIFY showAddShortcutDirectlyChanged)
public:
    // The delay between the shortcut sheet coming on screen and the add form opening over it.
    static constexpr double kAddFormDelay = 0.3;

    explicit MainWindowModel(QObject *parent = nullptr);
    ~MainWindowModel() override;

    [[nodiscard]] KeyboardViewModel *keyboardViewModel() const { return m_keyboard.get(); }
    [[nodiscard]] ShortcutViewModel *shortcutViewModel() const { return m_shortcuts.get(); }
    [[nodiscard]] ModuleVisibilityManager *moduleVisibilityManager() const { return m_modules.get(); }
    [[nodiscard]] TipsViewModel *tipsViewModel() const { return m_tips.get(); }

    [[nodiscard]] bool showShortcutView() const { return m_showShortcutView; }
    void setShowShortcutView(bool value);
    [[nodiscard]] bool showSettings() const { return m_showSettings; }
    void setShowSettings(bool value);
    [[nodiscard]] bool needsRefresh() const { return m_needsRefresh; }
    [[nodiscard]] bool showAddShortcutDirectly() const { return m_showAddShortcutDirectly; }

    // The window's content was first shown: the device list is refreshed when one is due.
    Q_INVOKABLE void appeared();
    // The shortcut sheet came on screen / was dismissed, whatever dismissed it.
    Q_INVOKABLE void shortcutSheetAppeared();
    Q_INVOKABLE void shortcutSheetDismissed();
    // A click on the status pill: monitoring is switched off when on, on when off.
    Q_INVOKABLE void toggleMonitoring();

signals:
    void showShortcutViewChanged();
    void showSettingsChanged();
    void needsRefreshChanged();
    void showAddShortcutDirectlyChanged();

private:
    void newShortcutRequested();
    void languageChanged();
    void setShowAddShortcutDirectly(bool value);

    // In the order they are made; destroyed in the reverse order.
    std::unique_ptr<KeyboardViewModel> m_keyboard;
    std::unique_ptr<ShortcutViewModel> m_shortcuts;
    std::unique_ptr<ModuleVisibilityManager> m_modules;
    std::unique_ptr<TipsViewModel> m_tips;

    bool m_showShortcutView = false;
    bool m_showSettings = false;
    bool m_needsRefresh = false;
    bool m_showAddShortcutDirectly = false;
    bool m_appeared = false;
    MainQueue::TimerId m_addFormTimer = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
