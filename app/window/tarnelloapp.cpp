#include "tarnelloapp.h"

#include "engine/shortcutviewmodel.h"
#include "language/languagemanager.h"
#include "platform/console.h"
#include "platform/notificationcenter.h"
#include "platform/platform.h"
#include "platform/userdefaults.h"
#include "screens/shortcuts/newshortcutrequestobserver.h"

#include <QGuiApplication>
#include <QStringBuilder>

namespace {

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

TarnelloApp::TarnelloApp(QObject *parent)
    : QObject(parent)
{
    (void)LanguageManager::shared();
    const UserDefaults &defaults = Platform::current().userDefaults();
    const bool launchedBefore = defaults.boolean(QStringLiteral("appHasLaunchedBefore")).value_or(false);
    const bool selectedLanguage = defaults.boolean(QStringLiteral("hasSelectedLanguage")).value_or(false);
    m_isFirstLaunch = !launchedBefore;
    m_hasSelectedLanguage = selectedLanguage;
    Platform::current().console().writeLine(QStringLiteral("启动状态：首次启动 = ")
        % boolText(m_isFirstLaunch) % QStringLiteral(", 已选择语言 = ") % boolText(m_hasSelectedLanguage));

    Platform::current().notificationCenter().addObserver(
        kLanguageChangedNotification,
        [this](const QVariantMap &) {
            Platform::current().console().writeLine(QStringLiteral("收到语言变更通知，更新界面"));
            emit newShortcutTitleChanged();
        },
        this);
}

TarnelloApp::~TarnelloApp() { Platform::current().notificationCenter().removeObservers(this); }

void TarnelloApp::nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("tarnello"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tarnello"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tarnello"));
}

void TarnelloApp::setIsFirstLaunch(bool value)
{
    if (value == m_isFirstLaunch)
        return;
    m_isFirstLaunch = value;
    emit isFirstLaunchChanged();
}

void TarnelloApp::setHasSelectedLanguage(bool value)
{
    if (value == m_hasSelectedLanguage)
        return;
    m_hasSelectedLanguage = value;
    emit hasSelectedLanguageChanged();
}

QString TarnelloApp::newShortcutTitle() const
{
    return LanguageManager::localizedString(QStringLiteral("shortcut.add"));
}

void TarnelloApp::requestNewShortcut()
{
    Platform::current().notificationCenter().post(kNewShortcutRequestedNotification);
}
