#pragma once

#include "platform/keyevent.h"

#include <functional>
#include <optional>

// Session-wide keyboard event taps. A tap is inserted at the head of the chain, so the tap
// made last sees an event first; its callback passes the event on (return it), replaces it
// (return another) or drops it (return no value). Events posted with postEvent enter at the
// device level and pass every tap again.
class EventTaps
{
public:
    using TapId = quint64;
    using Callback = std::function<std::optional<KeyEvent>(KeyEvent::Type type, const KeyEvent &event)>;

    virtual ~EventTaps() = default;

    // Returns 0 when no tap can be made (usually: the input permission is missing). The new tap
    // is disabled until enableTap(id, true).
    virtual TapId createTap(quint64 eventMask, Callback callback) = 0;
    virtual void enableTap(TapId tap, bool enabled) = 0;
    // Removes the tap for good; its callback is never called again.
    virtual void invalidateTap(TapId tap) = 0;
    // Posts a synthetic key event at the device level.
    virtual void postEvent(const KeyEvent &event) = 0;
};
