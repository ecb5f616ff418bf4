#pragma once

#include "platform/appearance.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/desktopkeys.h"
#include "platform/locale.h"
#include "platform/platform.h"

#include <QStringList>

class SimMainQueue;
class SimUserDefaults;
class SimEventTaps;
class SimAccessibilityTrust;
class SimAlerts;
class SimWorkspace;
class SimPower;
class SimAudio;
class SimKeyMonitors;
class SimHid;
class SimBluetooth;

// Wall clock and monotonic clock that move with the simulated main queue's virtual time.
class SimClock : public Clock
{
public:
    explicit SimClock(const SimMainQueue &queue)
        : m_queue(queue)
    { }
    [[nodiscard]] double now() const override;
    [[nodiscard]] double monotonic() const override;
    // Sets the wall clock (seconds since 2001); it keeps moving with virtual time.
    void setNow(double referenceSeconds);
    void setNow(const QDateTime &dateTime) { setNow(ReferenceTime::fromDateTime(dateTime)); }

private:
    const SimMainQueue &m_queue;
    double m_offset = 0.0;
};

class SimConsole : public Console
{
public:
    SimConsole()
        : Console(false)
    { }
    // The lines as a real console would write them, escapes and all.
    [[nodiscard]] const QStringList &lines() const { return m_lines; }
    QStringList takeLines() { return std::exchange(m_lines, {}); }

protected:
    void putLine(const QString &line) override { m_lines.append(line); }

private:
    QStringList m_lines;
};

class SimLocale : public Locale
{
public:
    [[nodiscard]] QStringList preferredLanguages() const override { return m_languages; }
    [[nodiscard]] QString currentLocaleName() const override { return m_localeName; }
    void setPreferredLanguages(const QStringList &languages) { m_languages = languages; }
    void setCurrentLocaleName(const QString &name) { m_localeName = name; }

private:
    QStringList m_languages{QStringLiteral("en-US")};
    QString m_localeName{QStringLiteral("en_US")};
};

class SimAppearance : public Appearance
{
    Q_OBJECT
public:
    [[nodiscard]] bool isDark() const override { return m_dark; }
    [[nodiscard]] QColor accentColor() const override { return m_accent; }
    void setDark(bool dark);
    void setAccentColor(const QColor &color);

private:
    bool m_dark = false;
    QColor m_accent{0x00, 0x7A, 0xFF};
};

// Keys as the engine names them, and nothing reserved beyond the system's own combinations.
class SimDesktopKeys : public DesktopKeys
{
public:
    [[nodiscard]] std::optional<QString> label(QStringView) const override { return std::nullopt; }
    [[nodiscard]] QList<QStringList> reservedCombinations() const override { return {}; }
};

// The whole platform in memory, with virtual time. Tests install a fresh one for each case.
class SimPlatform : public Platform
{
public:
    SimPlatform();

    // Installs a new simulated platform (resetting every shared service) and returns it.
    static SimPlatform &install();

    [[nodiscard]] SimUserDefaults &simDefaults() const;
    [[nodiscard]] SimMainQueue &simQueue() const;
    [[nodiscard]] SimClock &simClock() const;
    [[nodiscard]] SimConsole &simConsole() const;
    [[nodiscard]] SimLocale &simLocale() const;
    [[nodiscard]] SimAppearance &simAppearance() const;
    [[nodiscard]] SimEventTaps &simTaps() const;
    [[nodiscard]] SimAccessibilityTrust &simTrust() const;
    [[nodiscard]] SimAlerts &simAlerts() const;
    [[nodiscard]] SimWorkspace &simWorkspace() const;
    [[nodiscard]] SimPower &simPower() const;
    [[nodiscard]] SimAudio &simAudio() const;
    [[nodiscard]] SimKeyMonitors &simKeyMonitors() const;
    [[nodiscard]] SimHid &simHid() const;
    [[nodiscard]] SimBluetooth &simBluetooth() const;

    // Another desktop's key names and reserved combinations (a real backend's table, which is
    // plain data), for screens and checks as that desktop's users meet them.
    void setDesktopKeys(std::unique_ptr<DesktopKeys> keys) { m_desktopKeys = std::move(keys); }
};
