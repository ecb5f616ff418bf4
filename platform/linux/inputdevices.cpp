/*
 * Turns the text of the kernel's input device list into records and picks out the event nodes of
 * keyboards other than our own. parse cuts the text into blocks and hands their lines to
 * parseLine, which fills one InputDeviceInfo per block; keyboardNodes and deviceNodes then filter
 * those records through isKeyboard and isOwnKeyboard. isOwnKeyboardNode puts the same identity
 * test to an open descriptor, filling a record from ioctls instead of text. No results are kept
 * between calls, so each query parses its text afresh.
 */
#include "platform/linux/inputdevices.h"

#include <QFile>

#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

// The kernel prints its bitmaps in words of its own `long`, most significant word first and
// leading zero words left out; a 64-bit build runs on a 64-bit kernel.
constexpr int kWordBits = int(sizeof(long) * 8);

std::vector<quint64> parseBitmap(QByteArrayView text)
{
    std::vector<quint64> words;
    const QList<QByteArray> parts = text.toByteArray().split(' ');
    // Walking backwards puts the least significant word at index 0, as hasBit expects: "1 0"
    // becomes {0, 1}, which on a 64-bit build sets bit 64.
    for (auto it = parts.crbegin(); it != parts.crend(); ++it) {
        if (it->isEmpty())
            continue;
        bool ok = false;
        const quint64 word = it->toULongLong(&ok, 16);
        // An unreadable word still takes its place as 0; skipping it would shift the words above
        // it onto wrong bit numbers.
        words.push_back(ok ? word : 0);
    }
    return words;
}

// Reads the hex digits between `key` and the next space, so "Bus=0003 Vendor=046d" gives 3 for
// "Bus=". A missing field, or one that is not a 16-bit hex number, gives 0.
quint16 hexField(QByteArrayView line, QByteArrayView key)
{
    const qsizetype at = line.indexOf(key);
    if (at < 0)
        return 0;
    QByteArrayView rest = line.sliced(at + key.size());
    const qsizetype end = rest.indexOf(' ');
    if (end >= 0)
        rest = rest.first(end);
    return quint16(rest.toByteArray().toUShort(nullptr, 16));
}

int eventNodeOf(const QStringList &handlers)
{
    for (const QString &handler : handlers) {
        if (!handler.startsWith(QLatin1String("event")))
            continue;
        bool ok = false;
        // "event3" gives 3; a handler with anything but a number after "event" is passed over and
        // the search goes on.
        const int n = handler.mid(5).toInt(&ok);
        if (ok && n >= 0)
            return n;
    }
    return -1;
}

void parseLine(QByteArrayView line, InputDeviceInfo &device)
{
    // Slices without checking, so it may only be given a prefix the line has just been found to
    // start with.
    const auto value
        = [line](QByteArrayView prefix) { return QString::fromUtf8(line.sliced(prefix.size())); };
    if (line.startsWith("I: ")) {
        device.bus = hexField(line, "Bus=");
        device.vendor = hexField(line, "Vendor=");
        device.product = hexField(line, "Product=");
        device.version = hexField(line, "Version=");
    } else if (line.startsWith("N: Name=")) {
        QString name = value("N: Name=");
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
            name = name.mid(1, name.size() - 2);
        device.name = name;
    } else if (line.startsWith("P: Phys=")) {
        device.phys = value("P: Phys=");
    } else if (line.startsWith("S: Sysfs=")) {
        device.sysfs = value("S: Sysfs=");
    } else if (line.startsWith("U: Uniq=")) {
        device.uniq = value("U: Uniq=");
    } else if (line.startsWith("H: Handlers=")) {
        device.handlers = value("H: Handlers=").split(u' ', Qt::SkipEmptyParts);
        device.eventNode = eventNodeOf(device.handlers);
    } else if (line.startsWith("B: EV=")) {
        device.evBits = parseBitmap(line.sliced(6));
    } else if (line.startsWith("B: KEY=")) {
        device.keyBits = parseBitmap(line.sliced(7));
    }
}

} // namespace

bool InputDeviceInfo::hasBit(const std::vector<quint64> &bits, int bit)
{
    const std::size_t word = std::size_t(bit / kWordBits);
    // The kernel leaves out leading zero words, so a bit past the stored words is simply not set.
    // The range tests must stay ahead of the index and the shift.
    return bit >= 0 && word < bits.size() && ((bits[word] >> (bit % kWordBits)) & 1);
}

bool InputDeviceInfo::isKeyboard() const
{
    if (eventNode < 0 || !hasEv(EV_KEY))
        return false;
    // The three letter rows of the kernel's numbering.
    constexpr std::pair<int, int> kLetterRows[] = {{KEY_Q, KEY_P}, {KEY_A, KEY_L}, {KEY_Z, KEY_M}};
    // Codes run without a gap inside each row (16 to 25, 30 to 38, 44 to 50), so these ranges
    // cover exactly the 26 letters.
    for (const auto &[first, last] : kLetterRows) {
        for (int key = first; key <= last; ++key) {
            if (!hasKey(key))
                return false;
        }
    }
    return true;
}

namespace InputDevices {

QList<InputDeviceInfo> parse(QByteArrayView text)
{
    QList<InputDeviceInfo> devices;
    bool open = false;
    qsizetype start = 0;
    while (start < text.size()) {
        // A last line without a newline ends at the end of the text; `start` then lands past it
        // and the loop stops.
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        QByteArrayView line = text.sliced(start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty()) {
            open = false;
            continue;
        }
        // Each block starts with its I: line; a block without one still counts.
        if (!open || line.startsWith("I: ")) {
            devices.append(InputDeviceInfo{});
            open = true;
        }
        parseLine(line, devices.last());
    }
    return devices;
}

bool isOwnKeyboard(const InputDeviceInfo &device)
{
    // A mirror has its source keyboard's ids and a name of its own, so only the phys test
    // recognises it.
    if (device.name == kOwnKeyboardName
        || (!device.phys.isEmpty() && (device.phys == kOwnKeyboardPhys || device.phys == kOwnMirrorPhys)))
        return true;
    return device.bus == kOwnKeyboardBus && device.vendor == kOwnKeyboardVendor
        && device.product == kOwnKeyboardProduct;
}

bool isOwnKeyboardNode(int fd)
{
    // A failed ioctl leaves its fields at their defaults, which match none of our identity values.
    InputDeviceInfo device;
    // The ioctls are offered one byte less than the buffer holds, so the text stays terminated
    // even when it is cut short.
    char text[256] = {};
    if (ioctl(fd, EVIOCGNAME(sizeof text - 1), text) >= 0)
        device.name = QString::fromUtf8(text);
    std::memset(text, 0, sizeof text);
    if (ioctl(fd, EVIOCGPHYS(sizeof text - 1), text) >= 0)
        device.phys = QString::fromUtf8(text);
    input_id id{};
    if (ioctl(fd, EVIOCGID, &id) >= 0) {
        device.bus = id.bustype;
        device.vendor = id.vendor;
        device.product = id.product;
    }
    return isOwnKeyboard(device);
}

QList<int> keyboardNodes(QByteArrayView text)
{
    QList<int> nodes;
    for (const InputDeviceInfo &device : parse(text)) {
        if (device.isKeyboard() && !isOwnKeyboard(device) && !nodes.contains(device.eventNode))
            nodes.append(device.eventNode);
    }
    return nodes;
}

QList<int> deviceNodes(QByteArrayView text, const QString &deviceId)
{
    QString uniq;
    if (deviceId.startsWith(QLatin1String("hid_")))
        uniq = deviceId.mid(4);
    else if (deviceId.startsWith(QLatin1String("bt_")))
        uniq = deviceId.mid(3);
    QList<int> nodes;
    // Many devices report an empty Uniq, and an empty id would match all of those keyboards. An
    // unknown prefix, or nothing after a known one, ends here too.
    if (uniq.isEmpty())
        return nodes;
    for (const InputDeviceInfo &device : parse(text)) {
        if (device.isKeyboard() && !isOwnKeyboard(device)
            && device.uniq.compare(uniq, Qt::CaseInsensitive) == 0 && !nodes.contains(device.eventNode))
            nodes.append(device.eventNode);
    }
    return nodes;
}

QList<int> readKeyboardNodes(const QString &devicesFile)
{
    QFile file(devicesFile);
    // A /proc file reports size 0; readAll reads on to the end all the same.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return keyboardNodes(file.readAll());
}

QString nodePath(const QString &inputDir, int eventNode)
{
    return inputDir + QStringLiteral("/event") + QString::number(eventNode);
}

bool anyKeyboardReadable(const QString &devicesFile, const QString &inputDir)
{
    const QList<int> nodes = readKeyboardNodes(devicesFile);
    // access() judges by the real user and group ids. With no nodes, as when the devices file
    // cannot be read, the answer is false.
    return std::any_of(nodes.cbegin(), nodes.cend(), [&inputDir](int node) {
        return ::access(QFile::encodeName(nodePath(inputDir, node)).constData(), R_OK) == 0;
    });
}

} // namespace InputDevices
