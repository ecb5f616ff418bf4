#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// One device block of /proc/bus/input/devices.
struct InputDeviceInfo
{
    quint16 bus = 0;
    quint16 vendor = 0;
    quint16 product = 0;
    quint16 version = 0;
    QString name;
    QString phys;
    QString sysfs;
    QString uniq;
    QStringList handlers;
    // N of the device's eventN node, or -1 when it has none.
    int eventNode = -1;
    // The EV and KEY capability bitmaps, least significant word first.
    std::vector<quint64> evBits;
    std::vector<quint64> keyBits;

    [[nodiscard]] bool hasEv(int bit) const { return hasBit(evBits, bit); }
    [[nodiscard]] bool hasKey(int bit) const { return hasBit(keyBits, bit); }
    // Has an event node that reports keys, among them every letter: not a mouse, a power
    // button, a lid switch or a remote's media keys.
    [[nodiscard]] bool isKeyboard() const;

private:
    static bool hasBit(const std::vector<quint64> &bits, int bit);
};

// Keyboard discovery from the kernel's device list, and the identity of our own uinput keyboard,
// which is never read as an input.
namespace InputDevices {

inline const QString kDevicesFile = QStringLiteral("/proc/bus/input/devices");
inline const QString kInputDir = QStringLiteral("/dev/input");
inline const QString kUinputPath = QStringLiteral("/dev/uinput");

// Our own keyboard: what it is created with and recognised by.
inline const QString kOwnKeyboardName = QStringLiteral("Tarnello virtual keyboard");
inline const QString kOwnKeyboardPhys = QStringLiteral("tarnello/virtual-keyboard");
// The mirrors of grabbed keyboards keep the keyboard's ids; their phys tells them apart.
inline const QString kOwnMirrorPhys = QStringLiteral("tarnello/remapped-keyboard");
inline constexpr quint16 kOwnKeyboardBus = 0x06; // BUS_VIRTUAL
inline constexpr quint16 kOwnKeyboardVendor = 0x7461;
inline constexpr quint16 kOwnKeyboardProduct = 0x726e;

[[nodiscard]] QList<InputDeviceInfo> parse(QByteArrayView text);
[[nodiscard]] bool isOwnKeyboard(const InputDeviceInfo &device);
// The same asked of an open event node (its name, phys and id); false for what is not a device.
[[nodiscard]] bool isOwnKeyboardNode(int fd);
// The event nodes of the keyboards in `text`, ours left out, in the order listed.
[[nodiscard]] QList<int> keyboardNodes(QByteArrayView text);
// The same from a devices file; empty when the file cannot be read.
[[nodiscard]] QList<int> readKeyboardNodes(const QString &devicesFile);
// The event nodes of the keyboards that `deviceId` names: "hid_<serial>" or "bt_<address>",
// matched against each keyboard's Uniq without regard to case.
[[nodiscard]] QList<int> deviceNodes(QByteArrayView text, const QString &deviceId);
[[nodiscard]] QString nodePath(const QString &inputDir, int eventNode);
// Whether this process may read at least one keyboard's event node.
[[nodiscard]] bool anyKeyboardReadable(const QString &devicesFile, const QString &inputDir);

} // namespace InputDevices
