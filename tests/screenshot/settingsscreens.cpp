#include "screens.h"

#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"

namespace {

// "Follow the system" chosen, with the system in the language the picture is drawn in.
void followSystemLanguage(SimPlatform &sim, const QVariantMap &)
{
    const QString code
        = sim.simDefaults().string(QStringLiteral("selectedLanguage")).value_or(QStringLiteral("en"));
    sim.simLocale().setPreferredLanguages({code});
    sim.simDefaults().setString(QStringLiteral("selectedLanguage"), QStringLiteral("system"));
}

} // namespace

std::vector<Screen> settingsScreens()
{
    // The matrix draws each with each theme chosen, so every theme row is drawn checked.
    return {
        {QStringLiteral("settings"), QStringLiteral("SettingsScene.qml"), {300, 400}, {}, {}},
        {QStringLiteral("settings-scrolled"), QStringLiteral("SettingsScrolledScene.qml"), {300, 400}, {},
            {}},
        {QStringLiteral("settings-system-language"), QStringLiteral("SettingsScene.qml"), {300, 400}, {},
            followSystemLanguage},
        {QStringLiteral("settings-missing-keys"), QStringLiteral("SettingsScene.qml"), {300, 400},
            QStringLiteral("screenshot/no-texts"), {}},
    };
}
