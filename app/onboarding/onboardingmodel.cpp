/*
 * Builds the introduction's page list once at construction, relays language notifications as a
 * signal and passes the user's two actions to the platform. The pages carry text keys rather than
 * texts, so a language change leaves the list valid and the view only has to look the keys up
 * again. The platform must be installed before a model is made.
 */
#include "onboardingmodel.h"

#include "language/languagemanager.h"
#include "platform/notificationcenter.h"
#include "platform/platform.h"
#include "platform/userdefaults.h"
#include "platform/workspace.h"
#include "theme/themecolors.h"

#include <QVariantMap>

OnboardingModel::OnboardingModel(QObject *parent)
    : QObject(parent)
    , m_pages(makePages())
{
    // The trailing `this` is the owner under which the destructor removes the registration. The
    // lambda holds a raw pointer to the model, so a registration left behind would call into a
    // destroyed object.
    Platform::current().notificationCenter().addObserver(
        kLanguageChangedNotification, [this](const QVariantMap &) { emit languageChanged(); }, this);
}

OnboardingModel::~OnboardingModel()
{
    // A model can outlive the platform it was made with only in a test that tears the platform
    // down under a live view; then there is nothing left to unregister from.
    if (Platform::isInstalled())
        Platform::current().notificationCenter().removeObservers(this);
}

// Colours are copied into the pages as values, so m_pages keeps those read at construction, while
// a later call of this static method reads them afresh.
QList<OnboardingPage> OnboardingModel::makePages()
{
    // List order is page order, and pageCount() follows the list's size. The privacy,
    // accessibility and bluetooth pages pass {} and so have an empty imageName.
    return {
        {QStringLiteral("onboarding.welcome.title"), QStringLiteral("onboarding.welcome.description"),
            QStringLiteral("keyboard.badge.ellipsis"), ThemeColors::accent()},
        {QStringLiteral("onboarding.privacy.title"), QStringLiteral("onboarding.privacy.description"), {},
            ThemeColors::purple()},
        {QStringLiteral("onboarding.accessibility.title"),
            QStringLiteral("onboarding.accessibility.description"), {}, ThemeColors::amber()},
        {QStringLiteral("onboarding.shortcuts.title"), QStringLiteral("onboarding.shortcuts.description"),
            QStringLiteral("command"), ThemeColors::blue()},
        {QStringLiteral("onboarding.bluetooth.title"), QStringLiteral("onboarding.bluetooth.description"), {},
            ThemeColors::indigo()},
        {QStringLiteral("onboarding.getstarted.title"), QStringLiteral("onboarding.getstarted.description"),
            QStringLiteral("sparkles"), ThemeColors::success()},
    };
}

// OnboardingPage is a plain struct whose fields QML cannot read, hence the maps; their key names
// are what the view binds to and must change together with it.
QVariantList OnboardingModel::pagesValue() const
{
    QVariantList list;
    list.reserve(m_pages.size());
    for (const OnboardingPage &page : m_pages) {
        list.append(QVariantMap{
            {QStringLiteral("title"), page.title},
            {QStringLiteral("description"), page.description},
            {QStringLiteral("imageName"), page.imageName},
            {QStringLiteral("color"), page.color},
        });
    }
    return list;
}

void OnboardingModel::leave()
{
    Platform::current().userDefaults().setBool(kAppHasLaunchedBeforeDefaultsKey, true);
}

void OnboardingModel::openAccessibilitySettings()
{
    Platform::current().workspace().openPermissionSettings();
}
