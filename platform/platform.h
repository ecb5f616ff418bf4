#pragma once

#include <memory>

class UserDefaults;
class NotificationCenter;
class MainQueue;
class Clock;
class Console;
class Resources;
class Locale;
class DesktopKeys;
class Appearance;
class EventTaps;
class AccessibilityTrust;
class Alerts;
class Workspace;
class Power;
class Audio;
class KeyMonitors;
class Hid;
class Bluetooth;

// Every desktop service the system uses, one object each. A backend (platform/linux, platform/sim)
// fills all of them in one place; nothing else reaches the operating system.
class Platform
{
public:
    virtual ~Platform();

    [[nodiscard]] UserDefaults &userDefaults() const { return *m_userDefaults; }
    [[nodiscard]] NotificationCenter &notificationCenter() const { return *m_notificationCenter; }
    [[nodiscard]] MainQueue &mainQueue() const { return *m_mainQueue; }
    [[nodiscard]] Clock &clock() const { return *m_clock; }
    [[nodiscard]] Console &console() const { return *m_console; }
    [[nodiscard]] Resources &resources() const { return *m_resources; }
    [[nodiscard]] Locale &locale() const { return *m_locale; }
    [[nodiscard]] DesktopKeys &desktopKeys() const { return *m_desktopKeys; }
    [[nodiscard]] Appearance &appearance() const { return *m_appearance; }
    [[nodiscard]] EventTaps &eventTaps() const { return *m_eventTaps; }
    [[nodiscard]] AccessibilityTrust &accessibilityTrust() const { return *m_accessibilityTrust; }
    [[nodiscard]] Alerts &alerts() const { return *m_alerts; }
    [[nodiscard]] Workspace &workspace() const { return *m_workspace; }
    [[nodiscard]] Power &power() const { return *m_power; }
    [[nodiscard]] Audio &audio() const { return *m_audio; }
    [[nodiscard]] KeyMonitors &keyMonitors() const { return *m_keyMonitors; }
    [[nodiscard]] Hid &hid() const { return *m_hid; }
    [[nodiscard]] Bluetooth &bluetooth() const { return *m_bluetooth; }

    // The platform in use. Installing one first destroys every shared service, so services
    // never outlive the platform they were made with.
    [[nodiscard]] static Platform &current();
    [[nodiscard]] static bool isInstalled();
    static void install(std::unique_ptr<Platform> platform);
    static void uninstall();

protected:
    Platform();

    // Declared so that each service is destroyed before those it may use: the console last,
    // the store before it, the clock before the queue whose time it may read.
    std::unique_ptr<Console> m_console;
    std::unique_ptr<UserDefaults> m_userDefaults;
    std::unique_ptr<NotificationCenter> m_notificationCenter;
    std::unique_ptr<MainQueue> m_mainQueue;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<Resources> m_resources;
    std::unique_ptr<Locale> m_locale;
    std::unique_ptr<DesktopKeys> m_desktopKeys;
    std::unique_ptr<Appearance> m_appearance;
    std::unique_ptr<AccessibilityTrust> m_accessibilityTrust;
    std::unique_ptr<Alerts> m_alerts;
    std::unique_ptr<Workspace> m_workspace;
    std::unique_ptr<Power> m_power;
    std::unique_ptr<Audio> m_audio;
    // After the queue, so they go before it: both backends schedule work on the main queue.
    std::unique_ptr<Hid> m_hid;
    std::unique_ptr<Bluetooth> m_bluetooth;
    // Next to last, so it goes before the others: a key-posting backend may use the power and
    // audio services.
    std::unique_ptr<EventTaps> m_eventTaps;
    // Last, so it goes first: a backend's global monitors may be taps of m_eventTaps.
    std::unique_ptr<KeyMonitors> m_keyMonitors;
};
