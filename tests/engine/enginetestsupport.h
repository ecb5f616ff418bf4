#pragma once

// Small helpers for driving the shortcut engine on the simulated platform.

#include "engine/keynames.h"
#include "platform/keyevent.h"
#include "platform/notificationcenter.h"
#include "platform/sim/simdesktop.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"

#include <QStringList>
#include <QTest>

namespace EngineTest {

inline quint16 codeOf(const QString &name)
{
    for (int code = 0; code < 128; ++code) {
        const QString *n = KeyNames::keyName(quint16(code));
        if (n && *n == name)
            return quint16(code);
    }
    bool ok = false;
    const int code = name.toInt(&ok); // an unnamed key, given by its code
    if (!ok)
        qFatal("no key named %s", qPrintable(name));
    return quint16(code);
}

// Plays a script of key events in virtual time: "dC:c" key-down of C with Command held,
// "uC" its key-up, "w0.2" wait 0.2 s, "rC:c" an auto-repeat key-down. Modifier letters:
// c Command, s Shift, t Control, o Option. A key may be given by its code ("d96").
inline void play(SimPlatform &sim, const QString &script)
{
    const QStringList tokens = script.split(u' ', Qt::SkipEmptyParts);
    for (const QString &token : tokens) {
        const QChar kind = token.at(0);
        const QString rest = token.mid(1);
        if (kind == u'w') {
            sim.simQueue().advance(rest.toDouble());
            continue;
        }
        const QString key = rest.section(u':', 0, 0);
        const QString mods = rest.section(u':', 1);
        KeyEvent event;
        event.type = kind == u'u' ? KeyEvent::Type::keyUp : KeyEvent::Type::keyDown;
        event.autorepeat = kind == u'r';
        event.keyCode = codeOf(key);
        event.sourceStateId = 7;
        for (QChar m : mods) {
            event.flags |= m == u'c' ? KeyEvent::kFlagCommand
                : m == u's'          ? KeyEvent::kFlagShift
                : m == u't'          ? KeyEvent::kFlagControl
                : m == u'o'          ? KeyEvent::kFlagOption
                                     : 0;
        }
        sim.simTaps().inject(event);
    }
}

// Counts posts of one notification and keeps their payloads.
class Posts
{
public:
    Posts(NotificationCenter &center, const QString &name)
        : m_center(center)
    {
        center.addObserver(
            name, [this](const QVariantMap &info) { m_payloads.append(info); }, this);
    }
    ~Posts() { m_center.removeObservers(this); }
    Posts(const Posts &) = delete;
    Posts &operator=(const Posts &) = delete;
    [[nodiscard]] int count() const { return int(m_payloads.size()); }
    [[nodiscard]] const QList<QVariantMap> &payloads() const { return m_payloads; }

private:
    NotificationCenter &m_center;
    QList<QVariantMap> m_payloads;
};

} // namespace EngineTest
