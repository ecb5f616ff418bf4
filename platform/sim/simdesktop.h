#pragma once

#include "platform/accessibilitytrust.h"
#include "platform/alerts.h"
#include "platform/audio.h"
#include "platform/eventtaps.h"
#include "platform/power.h"
#include "platform/workspace.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <deque>
#include <vector>

class SimMainQueue;

// The tap chain in memory. Tests type with inject(); posted events are recorded and, like the
// platform's, reach the taps again a turn of the main queue later.
class SimEventTaps : public EventTaps
{
public:
    explicit SimEventTaps(SimMainQueue &queue)
        : m_queue(queue)
    { }

    TapId createTap(quint64 eventMask, Callback callback) override;
    void enableTap(TapId tap, bool enabled) override;
    void invalidateTap(TapId tap) override;
    void postEvent(const KeyEvent &event) override;

    // Sends an event through the enabled taps, head first; returns what came out of the chain.
    std::optional<KeyEvent> inject(const KeyEvent &event);
    // Sends a key-down then a key-up of the same key.
    void type(quint16 keyCode, quint64 flags = 0);
    // The system switches a tap off: it is disabled and its callback gets the notice.
    void disableTap(TapId tap, KeyEvent::Type notice);

    void setCanCreateTaps(bool can) { m_canCreate = can; }
    [[nodiscard]] const QList<KeyEvent> &posted() const { return m_posted; }
    QList<KeyEvent> takePosted() { return std::exchange(m_posted, {}); }
    // Events that left the chain (what applications would see).
    [[nodiscard]] const QList<KeyEvent> &delivered() const { return m_delivered; }
    [[nodiscard]] int liveTapCount() const { return int(m_taps.size()); }
    [[nodiscard]] int enabledTapCount() const;

private:
    struct Tap
    {
        TapId id;
        quint64 mask;
        Callback callback;
        bool enabled = false;
    };
    SimMainQueue &m_queue;
    std::vector<Tap> m_taps; // head of the chain first
    TapId m_nextId = 1;
    bool m_canCreate = true;
    QList<KeyEvent> m_posted;
    QList<KeyEvent> m_delivered;
};

class SimAccessibilityTrust : public AccessibilityTrust
{
public:
    [[nodiscard]] bool isTrusted(bool prompt) override
    {
        if (prompt)
            ++m_promptedChecks;
        return m_trusted;
    }
    void setTrusted(bool trusted) { m_trusted = trusted; }
    [[nodiscard]] int promptedChecks() const { return m_promptedChecks; }

private:
    bool m_trusted = true;
    int m_promptedChecks = 0;
};

// Alerts answered from a script, one at a time on the simulated queue; unscripted alerts are
// answered with their last button.
class SimAlerts : public Alerts
{
public:
    explicit SimAlerts(SimMainQueue &queue)
        : m_queue(queue)
    { }
    void show(const Alert &alert, Answer answer) override;
    void scriptResponses(std::initializer_list<int> responses) { m_script.insert(m_script.end(), responses); }
    [[nodiscard]] const QList<Alert> &shown() const { return m_shown; }

private:
    void showNext();

    SimMainQueue &m_queue;
    std::deque<int> m_script;
    QList<Alert> m_shown;
    std::deque<std::pair<Alert, Answer>> m_waiting;
    bool m_showing = false;
};

class SimWorkspace : public Workspace
{
public:
    void openApplication(const QString &path, Completion completion) override;
    void openUrl(const QString &url, Completion completion) override;
    void openPermissionSettings() override { ++m_permissionSettingsOpened; }
    [[nodiscard]] QString desktopEntryName(const QString &path, const QString &languageCode) const override;
    [[nodiscard]] QString desktopEntryPath(const QString &desktopId) const override
    {
        return m_desktopEntries.value(desktopId);
    }
    [[nodiscard]] ApplicationFileProblem applicationFileProblem(const QString &path) const override
    {
        return m_fileProblems.value(path);
    }

    void setFailure(const QString &error) { m_failure = error; }
    [[nodiscard]] const QStringList &openedApplications() const { return m_applications; }
    [[nodiscard]] const QStringList &openedUrls() const { return m_urls; }
    [[nodiscard]] int permissionSettingsOpened() const { return m_permissionSettingsOpened; }
    // A desktop entry at `path` whose Name is `name`; with a language code, its Name in that
    // language.
    void setDesktopEntryName(const QString &path, const QString &name, const QString &languageCode = {});

private:
    QHash<QString, QHash<QString, QString>> m_entryNames; // path → language code ("" untranslated) → Name

public:
    // The installed entries by id; an id without one is not installed.
    void setDesktopEntry(const QString &desktopId, const QString &path)
    {
        m_desktopEntries[desktopId] = path;
    }
    // Files that cannot be chosen as applications, with the reason; every other file can.
    void setApplicationFileProblem(const QString &path, const ApplicationFileProblem &problem)
    {
        m_fileProblems[path] = problem;
    }

private:
    QHash<QString, QString> m_desktopEntries;
    QHash<QString, ApplicationFileProblem> m_fileProblems;
    QStringList m_applications;
    QStringList m_urls;
    QString m_failure;
    int m_permissionSettingsOpened = 0;
};

class SimPower : public Power
{
public:
    void sleep(Completion completion) override;
    void runScript(ScriptTask task, Completion completion) override;
    void lockScreen() override { m_requests.append(QStringLiteral("lock")); }

    // Makes the next sleep requests fail to be made at all.
    void setSleepUnavailable(const QString &error) { m_sleepError = error; }
    // "sleep", "lock", "script:eject", "script:sleep"
    [[nodiscard]] const QStringList &requests() const { return m_requests; }

private:
    QStringList m_requests;
    QString m_sleepError;
};

class SimAudio : public Audio
{
public:
    int defaultOutputDevice(DeviceId *device) override;
    int volume(DeviceId device, float *volume) override;
    int setVolume(DeviceId device, float volume) override;
    void playSystemSound(int soundId) override { m_sounds.append(soundId); }

    // Device 0 means none: every call on it fails.
    void setDefaultDevice(DeviceId device) { m_device = device; }
    void setDeviceVolume(DeviceId device, float volume) { m_volumes[device] = volume; }
    [[nodiscard]] float deviceVolume(DeviceId device) const { return m_volumes.value(device); }
    [[nodiscard]] const QList<int> &sounds() const { return m_sounds; }

    static constexpr int kNoDeviceStatus = 560947818; // the "!obj" status of a missing object

private:
    DeviceId m_device = 41;
    QHash<DeviceId, float> m_volumes{{41, 0.5f}};
    QList<int> m_sounds;
};
