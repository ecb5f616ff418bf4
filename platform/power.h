#pragma once

#include <QString>

#include <functional>

// Power and session actions: sleep, lock, and the eject of every removable disk.
class Power
{
public:
    using Completion = std::function<void(bool ok, const QString &detail)>;

    // The two scripted tasks the system knows; any other script is refused.
    inline static const QString kEjectDisksScript = QStringLiteral(
        "tell application \"Finder\"\n    eject (every disk whose ejectable is true)\nend tell");
    inline static const QString kSleepScript
        = QStringLiteral("tell application \"System Events\"\n    sleep\nend tell");

    virtual ~Power() = default;
    // Asks the system to sleep now; `ok` false (with the error) when the request could not even
    // be made, in which case the caller falls back to the sleep script.
    virtual void sleep(Completion completion) = 0;
    // Runs one of the known scripts; `detail` is the output on success, the error otherwise.
    virtual void runScript(const QString &source, Completion completion) = 0;
    virtual void lockScreen() = 0;
};
