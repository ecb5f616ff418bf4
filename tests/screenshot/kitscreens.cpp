/*
 * Registers one card picture and three of the same footer scene, which vary in string-table folder
 * and, for the long slogan, window size; none needs platform setup.
 */
#include "screens.h"

std::vector<Screen> kitScreens()
{
    return {
        {QStringLiteral("card"), QStringLiteral("CardScene.qml"), {600, 200}, {}, {}},
        {QStringLiteral("footer"), QStringLiteral("FooterScene.qml"), {600, 150}, {}, {}},
        {QStringLiteral("footer-long-slogan"), QStringLiteral("FooterScene.qml"), {360, 200},
            QStringLiteral("screenshot/long-slogan"), {}},
        {QStringLiteral("footer-missing-keys"), QStringLiteral("FooterScene.qml"), {600, 150},
            QStringLiteral("screenshot/no-texts"), {}},
    };
}
