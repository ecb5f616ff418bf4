#include "screens.h"

namespace {

// The lists' screens, then the editor's.
std::vector<Screen> shortcutScreens()
{
    std::vector<Screen> screens = shortcutListScreens();
    std::vector<Screen> editor = shortcutEditorScreens();
    screens.insert(screens.end(), editor.begin(), editor.end());
    return screens;
}

} // namespace

const std::vector<ScreenGroup> &screenGroups()
{
    static const std::vector<ScreenGroup> groups{
        {QStringLiteral("kit"), kitScreens()},
        {QStringLiteral("settings"), settingsScreens()},
        {QStringLiteral("languagepicker"), languagePickerScreens()},
        {QStringLiteral("onboarding"), onboardingScreens()},
        {QStringLiteral("dashboard"), dashboardScreens()},
        {QStringLiteral("stats"), statsScreens()},
        {QStringLiteral("pickers"), pickersScreens()},
        {QStringLiteral("shortcuts"), shortcutScreens()},
        {QStringLiteral("window"), windowScreens()},
    };
    return groups;
}
