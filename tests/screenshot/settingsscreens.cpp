#include "screens.h"

std::vector<Screen> settingsScreens()
{
    return {};
}
