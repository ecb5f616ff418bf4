#include "devices/keyboardservice.h"

#include "platform/sharedinstances.h"

KeyboardService::KeyboardService() = default;
KeyboardService::~KeyboardService() = default;

KeyboardService &KeyboardService::shared()
{
    return SharedInstances::get<KeyboardService>();
}
