#pragma once

#include "platform/accessibilitytrust.h"
#include "platform/alerts.h"
#include "platform/audio.h"
#include "platform/eventtaps.h"
#include "platform/power.h"
#include "platform/workspace.h"

class Console;

// Stand-ins for the desktop services this build has no Linux backend for yet: each answers
// plainly that it cannot do the job, so nothing pretends to have worked.
namespace Unavailable {

class Trust : public AccessibilityTrust
{
public:
    [[nodiscard]] bool isTrusted(bool) override { return false; }
};

class Taps : public EventTaps
{
public:
    TapId createTap(quint64, Callback) override { return 0; }
    void enableTap(TapId, bool) override { }
    void invalidateTap(TapId) override { }
    void postEvent(const KeyEvent &) override { }
};

// Writes the alert to the console and answers with its last button (the one that declines).
class ConsoleAlerts : public Alerts
{
public:
    explicit ConsoleAlerts(Console &console) : m_console(console) { }
    int runModal(const Alert &alert) override;

private:
    Console &m_console;
};

class NoWorkspace : public Workspace
{
public:
    void openApplication(const QString &, Completion completion) override { fail(completion); }
    void openUrl(const QString &, Completion completion) override { fail(completion); }
    void openPermissionSettings() override { }

private:
    static void fail(const Completion &completion);
};

class NoPower : public Power
{
public:
    void sleep(Completion completion) override { fail(completion); }
    void runScript(const QString &, Completion completion) override { fail(completion); }
    void lockScreen() override { }

private:
    static void fail(const Completion &completion);
};

class NoAudio : public Audio
{
public:
    static constexpr int kStatus = -1;
    int defaultOutputDevice(DeviceId *device) override
    {
        *device = 0;
        return kStatus;
    }
    int volume(DeviceId, float *) override { return kStatus; }
    int setVolume(DeviceId, float) override { return kStatus; }
    void playSystemSound(int) override { }
};

} // namespace Unavailable
