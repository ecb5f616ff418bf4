#pragma once

#include "platform/mainqueue.h"

#include <functional>
#include <memory>

// The keyboard view model's Accessibility prompts: the check with the system's prompt, the
// alert that offers the permission help, one re-check kRecheckDelay after the help was opened,
// and the alert that confirms the permission. Each start of the shortcut tap they make asks the
// monitoring switch first.
class AccessibilityPrompts
{
public:
    static constexpr double kRecheckDelay = 5.0;

    // `switchIsOn` reads the monitoring switch at the moment a prompt would start the tap.
    explicit AccessibilityPrompts(std::function<bool()> switchIsOn);
    AccessibilityPrompts(const AccessibilityPrompts &) = delete;
    AccessibilityPrompts &operator=(const AccessibilityPrompts &) = delete;

    void checkAccessibility();

private:
    void showAccessibilityAlert();
    void recheckAccessibility();
    static void showAccessibilityGrantedAlert();
    // A main-queue task that runs only while these prompts (and so their view model) exist.
    [[nodiscard]] MainQueue::Task whileAlive(std::function<void(AccessibilityPrompts &)> task);

    std::function<bool()> m_switchIsOn;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
