#pragma once

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// The four switches of the dashboard modules, kept in the defaults store ("showCalendar",
// "showDailyTip", "showClock", "showShortcutStats"; an absent key reads as on). Every read goes
// to the store. The properties take any value; the switch row's rule that the last module shown
// stays on is switchModule().
class ModuleVisibilityManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main window owns the one module visibility manager; screens take it as a property.")
    Q_PROPERTY(bool showCalendar READ showCalendar WRITE setShowCalendar NOTIFY changed)
    Q_PROPERTY(bool showDailyTip READ showDailyTip WRITE setShowDailyTip NOTIFY changed)
    Q_PROPERTY(bool showClock READ showClock WRITE setShowClock NOTIFY changed)
    Q_PROPERTY(bool showShortcutStats READ showShortcutStats WRITE setShowShortcutStats NOTIFY changed)
    Q_PROPERTY(bool hasMultipleVisibleModules READ hasMultipleVisibleModules NOTIFY changed)
public:
    enum class Module { calendar, dailyTip, clock, shortcutStats };
    Q_ENUM(Module)

    explicit ModuleVisibilityManager(QObject *parent = nullptr);

    [[nodiscard]] static QString defaultsKey(Module module);

    [[nodiscard]] bool isShown(Module module) const;
    // Stores the value and announces the change, whatever the other switches are.
    void setShown(Module module, bool on);

    [[nodiscard]] bool showCalendar() const { return isShown(Module::calendar); }
    void setShowCalendar(bool on) { setShown(Module::calendar, on); }
    [[nodiscard]] bool showDailyTip() const { return isShown(Module::dailyTip); }
    void setShowDailyTip(bool on) { setShown(Module::dailyTip, on); }
    [[nodiscard]] bool showClock() const { return isShown(Module::clock); }
    void setShowClock(bool on) { setShown(Module::clock, on); }
    [[nodiscard]] bool showShortcutStats() const { return isShown(Module::shortcutStats); }
    void setShowShortcutStats(bool on) { setShown(Module::shortcutStats, on); }

    // More than one of the four is on (the statistics count too).
    [[nodiscard]] bool hasMultipleVisibleModules() const;

    // What a switch of the row does: switching on is always stored; switching off only while
    // another module is still shown. A refused switch-off changes and announces nothing.
    void switchModule(Module module, bool on);
    // The same for QML, by property name ("showCalendar"); another name changes nothing. (QML
    // reads enum values only when they begin with a capital letter.)
    Q_INVOKABLE void switchModule(const QString &property, bool on);

    // The tooltip of a switch by its symbol name ("calendar", "sparkles", "clock", "keyboard");
    // empty for any other name.
    Q_INVOKABLE QString helpText(const QString &icon, int revision = 0) const;

signals:
    void changed();
};
