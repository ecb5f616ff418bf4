#include "screens.h"

std::vector<Screen> languagePickerScreens()
{
    return {};
}
