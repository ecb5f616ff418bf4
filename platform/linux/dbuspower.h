#pragma once

#include "platform/power.h"

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

#include <functional>

class QDBusError;

// Sleep and lock through logind, the eject of removable drives through UDisks2, all over the
// system bus and asynchronously; the sleep script falls back to `systemctl suspend`.
class DBusPower : public Power
{
public:
    // Starts a program detached from us with an argument vector (never a shell); false, with
    // the reason in `error`, when it could not be started.
    using Launcher
        = std::function<bool(const QString &program, const QStringList &arguments, QString *error)>;

    explicit DBusPower(QDBusConnection systemBus, Launcher launch = startDetached);
    ~DBusPower() override;

    void sleep(Completion completion) override;
    void runScript(ScriptTask task, Completion completion) override;
    void lockScreen() override;

    static bool startDetached(const QString &program, const QStringList &arguments, QString *error);

    // True when the call never reached a service that could act on it (nobody owns the name,
    // the bus is gone, nothing answered, or the service has no such object or method), as
    // opposed to the service's own refusal.
    [[nodiscard]] static bool requestNotMade(const QDBusError &error);

private:
    void ejectRemovableDrives(Completion completion);
    void lockSession(const QString &sessionPath);

    QDBusConnection m_bus;
    Launcher m_launch;
    // Parent of every pending call: destroying the backend drops the calls' handlers with it.
    QObject m_calls;
};
