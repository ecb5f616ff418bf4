#include "screens.h"

const std::vector<ScreenGroup> &screenGroups()
{
    static const std::vector<ScreenGroup> groups{
        {QStringLiteral("kit"), kitScreens()},
        {QStringLiteral("settings"), settingsScreens()},
        {QStringLiteral("languagepicker"), languagePickerScreens()},
        {QStringLiteral("onboarding"), onboardingScreens()},
        {QStringLiteral("dashboard"), dashboardScreens()},
        {QStringLiteral("shortcuts"), shortcutListScreens()},
    };
    return groups;
}
