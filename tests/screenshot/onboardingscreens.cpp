#include "screens.h"

std::vector<Screen> onboardingScreens()
{
    return {};
}
