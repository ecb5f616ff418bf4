#pragma once

#include "engine/keynames.h"
#include "engine/shortcutindex.h"
#include "platform/eventtaps.h"

#include <QSet>
#include <QString>

#include <optional>

class ShortcutService;

// The shortcut service's key tap: the session tap it installs, the names of the keys held down
// now, the rule that a pause longer than simultaneousThreshold between key-downs starts a new
// combination, and the match of the held keys against the service's list, which queues the
// firing shortcut on the main queue. It only watches: every event passes on unchanged.
class ShortcutKeyTap
{
public:
    static constexpr double simultaneousThreshold = 0.3;

    explicit ShortcutKeyTap(ShortcutService &service);
    ~ShortcutKeyTap();
    ShortcutKeyTap(const ShortcutKeyTap &) = delete;
    ShortcutKeyTap &operator=(const ShortcutKeyTap &) = delete;

    // Creates the tap at the head of the session's chain and enables it; false when the
    // platform gives none.
    bool install();
    // Disables and removes the tap, if there is one, and forgets the held keys.
    void remove();

    KeyEvent handleKeyEvent(KeyEvent::Type type, const KeyEvent &event);
    [[nodiscard]] static std::optional<QString> keyName(quint16 keyCode);
    bool shouldProcessEvent(const KeyEvent &event) const;
    void checkShortcutMatch();
    // The list was replaced or added to: the next match rebuilds the index from it.
    void invalidateIndex() { m_indexStale = true; }

    [[nodiscard]] QSet<QString> currentPressedKeys() const { return m_currentPressedKeys.names(); }

private:
    void pressed(int index, quint64 flags);
    void released(int index, quint64 flags);
    // The walk over the list with its diagnostics, for when key logging is on.
    void checkShortcutMatchLogged();
    void fire(const Shortcut &shortcut);

    ShortcutService &m_service;
    ShortcutIndex m_index;
    bool m_indexStale = true;
    KeySet m_currentPressedKeys;
    double m_lastKeyPressTime; // monotonic seconds
    EventTaps::TapId m_eventTap = 0;
};
