#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The Bluetooth stack: paired devices, whether we may use it, and its power state.
class Bluetooth
{
public:
    // Access to Bluetooth, in the platform's raw values.
    enum Authorization : int { notDetermined = 0, restricted = 1, denied = 2, allowedAlways = 3 };
    // The stack's state, in the platform's raw values.
    enum State : int {
        unknown = 0,
        resetting = 1,
        unsupported = 2,
        unauthorized = 3,
        poweredOff = 4,
        poweredOn = 5
    };

    struct PairedDevice
    {
        std::optional<QString> name;
        std::optional<QString> address;
        bool connected = false;
    };

    using StateHandler = std::function<void(int state)>;
    using AuthorizationHandler = std::function<void()>;
    using ConnectionHandler = std::function<void(bool connected)>;

    virtual ~Bluetooth() = default;

    [[nodiscard]] virtual int authorization() const = 0;
    // The paired devices in the platform's order, or none when the platform gives no list.
    // Safe on any thread: the scan worker asks it.
    [[nodiscard]] virtual std::optional<QList<PairedDevice>> pairedDevices() const = 0;
    // The state handler runs on the main thread once, soon after it is set, with the current
    // state, then at every change of state; an empty handler stops the calls.
    virtual void setStateHandler(StateHandler handler) = 0;
    // Runs on the main thread when the authorization changes.
    virtual void setAuthorizationHandler(AuthorizationHandler handler) = 0;
    // Runs on the main thread when a paired device connects (true) or disconnects (false).
    virtual void setConnectionHandler(ConnectionHandler handler) = 0;
};
