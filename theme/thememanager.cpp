#include "theme/thememanager.h"

#include "platform/platform.h"
#include "platform/sharedinstances.h"
#include "platform/userdefaults.h"

ThemeManager::ThemeManager()
{
    // An absent value, or one that names no theme, means the system's.
    const std::optional<QString> stored
        = Platform::current().userDefaults().string(kSelectedThemeDefaultsKey);
    if (stored) {
        if (const std::optional<Theme> theme = Themes::fromRawValue(*stored))
            m_currentTheme = *theme;
    }
}

ThemeManager::~ThemeManager() = default;

ThemeManager &ThemeManager::shared() { return SharedInstances::get<ThemeManager>(); }

void ThemeManager::setCurrentTheme(Theme theme)
{
    m_currentTheme = theme;
    // Stored before the notice, so an observer that reads the store sees the new choice.
    Platform::current().userDefaults().setString(kSelectedThemeDefaultsKey, Themes::rawValue(theme));
    emit currentThemeChanged();
}
