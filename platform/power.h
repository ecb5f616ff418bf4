#pragma once

#include <QString>

#include <functional>
#include <optional>

// Power and session actions: sleep, lock, and the eject of every removable disk.
class Power
{
public:
    using Completion = std::function<void(bool ok, const QString &detail)>;

    // The two scripted tasks the system knows, and their scripts; any other script is refused.
    enum class ScriptTask { ejectDisks, sleep };
    inline static const QString kEjectDisksScript = QStringLiteral(
        "tell application \"Finder\"\n    eject (every disk whose ejectable is true)\nend tell");
    inline static const QString kSleepScript
        = QStringLiteral("tell application \"System Events\"\n    sleep\nend tell");

    // The task a script's text stands for, or nothing for any other text: a backend is handed
    // the task, never the text, so no script from elsewhere can reach one.
    [[nodiscard]] static std::optional<ScriptTask> scriptTask(const QString &source)
    {
        if (source == kEjectDisksScript)
            return ScriptTask::ejectDisks;
        if (source == kSleepScript)
            return ScriptTask::sleep;
        return std::nullopt;
    }

    virtual ~Power() = default;
    // Asks the system to sleep now; `ok` false (with the error) when the request could not even
    // be made, in which case the caller falls back to the sleep script.
    virtual void sleep(Completion completion) = 0;
    // Runs one of the known scripted tasks; `detail` is the output on success, the error otherwise.
    virtual void runScript(ScriptTask task, Completion completion) = 0;
    virtual void lockScreen() = 0;
};
