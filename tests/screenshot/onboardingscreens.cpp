#include "screens.h"

std::vector<Screen> onboardingScreens()
{
    // Each page at the introduction's smallest size, where its texts are tightest, and the
    // permission page (the tallest) in a larger window, where the column stays centred.
    return {
        {QStringLiteral("onboarding-welcome"), QStringLiteral("OnboardingWelcomeScene.qml"), {520, 480}, {},
            {}},
        {QStringLiteral("onboarding-privacy"), QStringLiteral("OnboardingPrivacyScene.qml"), {520, 480}, {},
            {}},
        {QStringLiteral("onboarding-accessibility"), QStringLiteral("OnboardingAccessibilityScene.qml"),
            {520, 480}, {}, {}},
        {QStringLiteral("onboarding-shortcuts"), QStringLiteral("OnboardingShortcutsScene.qml"), {520, 480},
            {}, {}},
        {QStringLiteral("onboarding-bluetooth"), QStringLiteral("OnboardingBluetoothScene.qml"), {520, 480},
            {}, {}},
        {QStringLiteral("onboarding-getstarted"), QStringLiteral("OnboardingGetStartedScene.qml"), {520, 480},
            {}, {}},
        {QStringLiteral("onboarding-accessibility-large"), QStringLiteral("OnboardingAccessibilityScene.qml"),
            {800, 600}, {}, {}},
    };
}
