#pragma once

#include <QSize>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <vector>

class SimPlatform;

// A screen or kit item the screenshot tool can draw: a scene file under scenes/ that shows it,
// the window size it is drawn at, and what it needs of the platform before it loads.
struct Screen
{
    QString name;
    QString scene;
    QSize size;
    // A string-table folder under tests/data that stands in for the shipped one; empty: shipped.
    QString resources;
    // Puts the simulated platform in the state the screen shows (view-model state, data).
    std::function<void(SimPlatform &, const QVariantMap &state)> setUp;
    // The C++ objects the scene's root takes as required properties (view models the main
    // window would hand down), made after setUp with `owner` as their parent.
    std::function<QVariantMap(QObject *owner)> objects = {};
};

// The screens of each group, one file each (<group>screens.cpp); ctest draws a group per test.
[[nodiscard]] std::vector<Screen> kitScreens();
[[nodiscard]] std::vector<Screen> settingsScreens();
[[nodiscard]] std::vector<Screen> languagePickerScreens();
[[nodiscard]] std::vector<Screen> onboardingScreens();
[[nodiscard]] std::vector<Screen> dashboardScreens();
[[nodiscard]] std::vector<Screen> statsScreens();
[[nodiscard]] std::vector<Screen> pickersScreens();
[[nodiscard]] std::vector<Screen> windowScreens();
[[nodiscard]] std::vector<Screen> shortcutListScreens();

struct ScreenGroup
{
    QString name;
    std::vector<Screen> screens;
};

[[nodiscard]] const std::vector<ScreenGroup> &screenGroups();
[[nodiscard]] std::vector<Screen> shortcutEditorScreens();
