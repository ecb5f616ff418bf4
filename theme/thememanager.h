#pragma once

#include "theme/theme.h"

#include <QObject>
#include <QString>

// The user defaults key of the chosen theme's raw value.
inline const QString kSelectedThemeDefaultsKey = QStringLiteral("selectedTheme");

// Keeps the user's colour theme and stores every choice; the palette reads it at each call.
class ThemeManager : public QObject
{
    Q_OBJECT
    // Spelled with its namespace so the meta-object finds the enum for QML.
    Q_PROPERTY(Themes::Theme currentTheme READ currentTheme WRITE setCurrentTheme NOTIFY currentThemeChanged)
public:
    ThemeManager();
    ~ThemeManager() override;

    [[nodiscard]] static ThemeManager &shared();

    [[nodiscard]] Theme currentTheme() const { return m_currentTheme; }
    // Stores the raw value and notifies even when the theme is the one already chosen.
    void setCurrentTheme(Theme theme);

signals:
    void currentThemeChanged();

private:
    Theme m_currentTheme = Theme::system;
};
