#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

// The keyboards of the HID layer: their properties and, for a watched keyboard, its input values.
class Hid
{
public:
    // Identifies one attached keyboard for as long as it stays attached; 0 is none.
    using DeviceRef = quint64;

    // One attached keyboard and its properties, as the platform reports them: "Product",
    // "Transport" and "SerialNumber" are strings, "UniqueID", "LocationID", "PrimaryUsagePage"
    // and "PrimaryUsage" numbers; a property the device lacks is absent from the map.
    struct Device
    {
        DeviceRef ref = 0;
        QVariantMap properties;
        [[nodiscard]] QVariant property(const QString &key) const { return properties.value(key); }
    };

    // One input value of an element: its usage page and usage, and its integer value.
    struct Value
    {
        quint32 usagePage = 0;
        quint32 usage = 0;
        qint64 integerValue = 0;
    };
    using ValueCallback = std::function<void(const Value &value)>;

    virtual ~Hid() = default;

    // Makes the manager that matches generic desktop keyboards (page 1, usage 6); false when the
    // platform refuses to make one.
    virtual bool createManager() = 0;
    // Opens the manager; 0 on success, otherwise the platform's (negative) error code.
    virtual int open() = 0;
    virtual void close() = 0;
    // The keyboards attached now, or none when the platform gives no set. Safe on any thread:
    // the scan worker asks it.
    [[nodiscard]] virtual std::optional<QList<Device>> copyDevices() const = 0;
    // Registers the input-value callback of a device (main thread; values arrive there); an
    // empty callback removes it. A device that is gone is ignored.
    virtual void registerInputValueCallback(DeviceRef device, ValueCallback callback) = 0;
};
