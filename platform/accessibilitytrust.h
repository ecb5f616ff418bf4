#pragma once

// Whether this process may watch the session's keys and post its own.
class AccessibilityTrust
{
public:
    virtual ~AccessibilityTrust() = default;
    // With `prompt`, the platform also asks the user to grant the permission when it is missing.
    [[nodiscard]] virtual bool isTrusted(bool prompt) = 0;
};
