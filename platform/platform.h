#pragma once

#include <memory>

class UserDefaults;
class NotificationCenter;
class MainQueue;
class Clock;
class Console;
class Resources;
class Locale;
class Appearance;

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
    [[nodiscard]] Appearance &appearance() const { return *m_appearance; }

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
    std::unique_ptr<Appearance> m_appearance;
};
