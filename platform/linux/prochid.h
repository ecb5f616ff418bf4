#pragma once

#include "platform/hid.h"
#include "platform/linux/inputdevices.h"

#include <QString>

#include <linux/input.h>

#include <map>
#include <memory>
#include <span>

class QSocketNotifier;

// The kernel's keyboards as HID devices: their properties from the input device list, their
// values from their event nodes. A device's ref is its event node number plus one.
class ProcHid : public Hid
{
public:
    ProcHid(QString devicesFile, QString inputDir);
    ~ProcHid() override;

    bool createManager() override { return true; }
    int open() override;
    void close() override;
    [[nodiscard]] std::optional<QList<Device>> copyDevices() const override;
    void registerInputValueCallback(DeviceRef device, ValueCallback callback) override;
    // What event node `node` delivered to another reader that holds it grabbed: a grab keeps
    // the node's events from our own reader, so the one that grabbed hands them over.
    void takeGrabbedEvents(int node, std::span<const input_event> events);

    // What a listed keyboard reports: Product from its name, Transport from its bus,
    // SerialNumber from a non-empty Uniq, and the keyboard usage.
    [[nodiscard]] static QVariantMap properties(const InputDeviceInfo &device);
    // The transport names of the buses keyboards come on; empty for others.
    [[nodiscard]] static QString transportName(quint16 bus);

private:
    struct Reader;
    void readNode(DeviceRef device);
    void handleEvents(DeviceRef device, std::span<const input_event> events);

    QString m_devicesFile;
    QString m_inputDir;
    std::map<DeviceRef, std::unique_ptr<Reader>> m_readers;
};
